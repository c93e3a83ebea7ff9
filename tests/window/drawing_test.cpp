// The strategies' drawings in the window: off until the operator asks,
// drawn over the field where the mapping puts them, per team and per
// layer, the choice remembered; live from a library that draws, and from a
// recording in the replay.
#include "window_fixture.h"

#include "recording/match_file.h"
#include "session/match_session.h"
#include "view/strategy_drawing_view.h"
#include "window/field_view.h"
#include "window/qt_surface.h"
#include "window/replay_controller.h"
#include "zandova/strategy.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace zandova::teste_janela {

namespace {

// Blue draws a red line and a note, yellow a magenta cross on layer "b"
// and a cyan circle on layer "c".
PorEquipe<DesenhoEquipe> Desenhos_De_Exemplo() {
    PorEquipe<DesenhoEquipe> d{};
    d[CorEquipe::Azul].Acrescenta({TipoForma::Linha, Cor_Vermelha, 2, 0, 200, 450, 600, 450, 0, 0},
                                  "a");
    d[CorEquipe::Azul].Define_Nota(1, "goleiro");
    d[CorEquipe::Amarelo].Acrescenta({TipoForma::Cruz, Cor_Magenta, 0, 0, 900, 250, 0, 0, 0, 0},
                                     "b");
    d[CorEquipe::Amarelo].Acrescenta({TipoForma::Circulo, Cor_Ciano, 1, 0, 650, 700, 100, 0, 0, 0},
                                     "c");
    return d;
}

QImage Figura_Da_Vista(janela::JanelaPrincipal &campo) {
    return campo.Vista().grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor Cor_Da_Vista(const QImage &figura, janela::JanelaPrincipal &campo, double x, double y) {
    const MapeamentoVista m = campo.Vista().Superficie().Mapeamento();
    return figura.pixelColor(static_cast<int>(m.Coluna(x)), static_cast<int>(m.Linha(y)));
}

// Some pixel within one of the field point's is near the colour.
bool Cor_Perto(const QImage &figura, janela::JanelaPrincipal &campo, double x, double y, Cor cor) {
    const MapeamentoVista m = campo.Vista().Superficie().Mapeamento();
    const int coluna = static_cast<int>(m.Coluna(x));
    const int linha = static_cast<int>(m.Linha(y));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = figura.pixelColor(coluna + dx, linha + dy);
            if (std::abs(c.red() - cor.Vermelho) + std::abs(c.green() - cor.Verde) +
                    std::abs(c.blue() - cor.Azul) <=
                40) {
                return true;
            }
        }
    }
    return false;
}

QAction *Acao(janela::JanelaPrincipal &campo, const char *nome) {
    return campo.findChild<QAction *>(nome);
}

// Every drawing shown again (menu items checked), for the next test and
// the next window.
void Mostra_Tudo(janela::JanelaPrincipal &campo, bool ligado) {
    for (const char *nome :
         {"ItemMenu_Desenhos_Azul", "ItemMenu_Desenhos_Amarelo", "ItemMenu_Notas"}) {
        Acao(campo, nome)->setChecked(true);
    }
    for (QAction *camada : campo.findChild<QMenu *>("Menu_Camadas")->actions()) {
        camada->setChecked(true);
    }
    Acao(campo, "ItemMenu_Desenhos")->setChecked(ligado);
}

} // namespace

class TesteDesenhos : public QObject {
    Q_OBJECT

  private slots:
    void desligados_por_padrao_e_a_escolha_lembrada();
    void formas_onde_o_mapeamento_as_poe();
    void por_equipe_e_por_camada();
    void ao_vivo_de_uma_biblioteca_e_na_reproducao();
};

void TesteDesenhos::desligados_por_padrao_e_a_escolha_lembrada() {
    auto campo = Nova_Janela();
    QVERIFY(campo);
    Mostra_Tudo(*campo, false);
    const QImage antes = Figura_Da_Vista(*campo);
    campo->Mostra_Desenhos(Desenhos_De_Exemplo(), campo->Partida().Estado);
    QCOMPARE(Figura_Da_Vista(*campo), antes);

    Escolhe(*campo, "ItemMenu_Desenhos");
    QVERIFY(Acao(*campo, "ItemMenu_Desenhos")->isChecked());
    QVERIFY(Figura_Da_Vista(*campo) != antes);
    {
        auto outra = Nova_Janela();
        QVERIFY(outra);
        QVERIFY(Acao(*outra, "ItemMenu_Desenhos")->isChecked());
    }
    Escolhe(*campo, "ItemMenu_Desenhos");
    QCOMPARE(Figura_Da_Vista(*campo), antes);
    auto terceira = Nova_Janela();
    QVERIFY(!Acao(*terceira, "ItemMenu_Desenhos")->isChecked());
}

// The window shows exactly the field with the drawings painted over it by
// the view, and they land where the mapping puts their field points.
void TesteDesenhos::formas_onde_o_mapeamento_as_poe() {
    auto campo = Nova_Janela();
    QVERIFY(campo);
    Mostra_Tudo(*campo, true);
    const PorEquipe<DesenhoEquipe> desenhos = Desenhos_De_Exemplo();
    const QImage campo_so = [&] {
        campo->Mostra_Desenhos({}, campo->Partida().Estado);
        return Figura_Da_Vista(*campo);
    }();
    campo->Mostra_Desenhos(desenhos, campo->Partida().Estado);
    const QImage figura = Figura_Da_Vista(*campo);

    janela::SuperficieQt esperada([](const QRect &) {}, janela::SuperficieQt::Fundo::Transparente);
    esperada.Redimensiona(campo_so.size());
    esperada.Aplica_Mapeamento(campo->Vista().Superficie().Mapeamento());
    Desenha_Desenhos(esperada, desenhos, campo->Partida().Estado, FiltroDesenhos{});
    QImage composta = campo_so;
    {
        QPainter pintor(&composta);
        pintor.drawImage(0, 0, esperada.Imagem());
    }
    QCOMPARE(figura, composta.convertToFormat(QImage::Format_RGB32));

    QVERIFY(Cor_Perto(figura, *campo, 400, 450, Cor_Da_Paleta(Cor_Vermelha)));
    QVERIFY(Cor_Perto(figura, *campo, 900, 250, Cor_Da_Paleta(Cor_Magenta)));
    QVERIFY(Cor_Perto(figura, *campo, 900 + 10, 250 + 10, Cor_Da_Paleta(Cor_Magenta)));
    QVERIFY(Cor_Perto(figura, *campo, 750, 700, Cor_Da_Paleta(Cor_Ciano)));
    QVERIFY(Cor_Perto(figura, *campo, 650, 600, Cor_Da_Paleta(Cor_Ciano)));
    // Inside the circle, off the line: the field as it was.
    QCOMPARE(Cor_Da_Vista(figura, *campo, 650, 650), Cor_Da_Vista(campo_so, *campo, 650, 650));
    Mostra_Tudo(*campo, false);
}

void TesteDesenhos::por_equipe_e_por_camada() {
    auto campo = Nova_Janela();
    QVERIFY(campo);
    Mostra_Tudo(*campo, true);
    campo->Mostra_Desenhos(Desenhos_De_Exemplo(), campo->Partida().Estado);
    const auto vermelha = [&] {
        return Cor_Perto(Figura_Da_Vista(*campo), *campo, 400, 450, Cor_Da_Paleta(Cor_Vermelha));
    };
    const auto magenta = [&] {
        return Cor_Perto(Figura_Da_Vista(*campo), *campo, 900, 250, Cor_Da_Paleta(Cor_Magenta));
    };
    const auto ciano = [&] {
        return Cor_Perto(Figura_Da_Vista(*campo), *campo, 750, 700, Cor_Da_Paleta(Cor_Ciano));
    };
    QVERIFY(vermelha() && magenta() && ciano());
    Escolhe(*campo, "ItemMenu_Desenhos_Azul");
    QVERIFY(!vermelha() && magenta() && ciano());
    Escolhe(*campo, "ItemMenu_Desenhos_Azul");
    QAction *camada_b = campo->findChild<QAction *>("Camada_b");
    QVERIFY(camada_b != nullptr);
    camada_b->trigger();
    QVERIFY(vermelha() && !magenta() && ciano());
    QCOMPARE(campo->Filtro_Desenhos().Camadas_Ocultas, std::vector<std::string>{"b"});
    {
        // The hidden layer stays hidden in the next window.
        auto outra = Nova_Janela();
        QAction *b = outra->findChild<QAction *>("Camada_b");
        QVERIFY(b != nullptr && !b->isChecked());
    }
    camada_b->trigger();
    QVERIFY(vermelha() && magenta() && ciano());
    Mostra_Tudo(*campo, false);
}

// A library that draws, played in the window: after steps its drawings
// are over the field (a circle round the ball) and its notes beside the
// robots; the window's recording plays them again in the replay.
void TesteDesenhos::ao_vivo_de_uma_biblioteca_e_na_reproducao() {
    BibliotecaEstrategia desenhista(std::filesystem::path(ZANDOVA_BIN_DIR) / "Desenhista.so",
                                    CorEquipe::Azul);
    BibliotecaEstrategia amostra(std::filesystem::path(ZANDOVA_BIN_DIR) / "Tatica2.so",
                                 CorEquipe::Amarelo);
    auto campo = std::make_unique<janela::JanelaPrincipal>(
        Estrategias{desenhista.Como_Estrategia(), amostra.Como_Estrategia()});
    Retem_Cronometro(*campo);
    campo->show();
    QVERIFY(QTest::qWaitForWindowExposed(campo.get()));
    Mostra_Tudo(*campo, true);
    Respondedor respondedor;
    Clica(*campo, "Botao_Inicializar");
    Clica(*campo, "Botao_Iniciar");
    QVERIFY(Avanca_Passos(*campo, 30));
    const EstadoPartida &estado = campo->Partida().Estado;
    const QImage figura = Figura_Da_Vista(*campo);
    QVERIFY(Cor_Perto(figura, *campo, estado.Estado_Bola.X + 30, estado.Estado_Bola.Y,
                      Cor_Da_Paleta(Cor_Laranja)));
    QVERIFY(campo->findChild<QAction *>("Camada_bola") != nullptr);
    QVERIFY(campo->findChild<QAction *>("Camada_alvos") != nullptr);

    // The recording of the window's match has them too.
    Clica(*campo, "Botao_Paralizar");
    const PorEquipe<const DesenhoEquipe *> agora{
        {campo->Sessao().Desenho(CorEquipe::Azul), campo->Sessao().Desenho(CorEquipe::Amarelo)}};
    QVERIFY(agora[CorEquipe::Azul] != nullptr);
    QCOMPARE(agora[CorEquipe::Amarelo], nullptr);
    QCOMPARE(std::string(agora[CorEquipe::Azul]->Nota(1)), std::string("goleiro"));
    const DesenhoEquipe ultimo = *agora[CorEquipe::Azul];
    const QImage ao_vivo = Figura_Da_Vista(*campo);
    const long passo = estado.Tempo_Decorrido / 20;

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("desenhos.zandova");
    QCOMPARE(campo->Reproducao().Salva_Partida(arquivo), QString());
    QVERIFY(campo->Reproducao().Abre(arquivo));
    QVERIFY(campo->Reproducao().Gravacao()->Tem_Desenhos());
    QCOMPARE(campo->Reproducao().Gravacao()->Desenhos(passo)[CorEquipe::Azul].N_Formas,
             ultimo.N_Formas);
    campo->Reproducao().Vai_Para(1);
    QVERIFY(Figura_Da_Vista(*campo) != ao_vivo);
    campo->Reproducao().Vai_Para(passo);
    QCOMPARE(Figura_Da_Vista(*campo), ao_vivo);
    Mostra_Tudo(*campo, false);
}

int Executa_Teste_Desenhos(int argc, char **argv) {
    TesteDesenhos teste;
    return QTest::qExec(&teste, argc, argv);
}

} // namespace zandova::teste_janela

#include "drawing_test.moc"
