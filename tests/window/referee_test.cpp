// The automatic referee in the window: off at start, turned on from the
// Configuração menu, its call pressed like the button and explained in the
// status bar, play resuming after the set piece is placed.
#include "window_fixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace zandova::teste_janela {

class TesteArbitro : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void desligado_no_inicio();
    void chama_bola_presa_e_o_jogo_segue();

  private:
    std::unique_ptr<janela::JanelaPrincipal> campo_;
};

void TesteArbitro::init() {
    campo_ = Nova_Janela();
    QVERIFY(campo_ != nullptr);
}

void TesteArbitro::cleanup() { campo_.reset(); }

void TesteArbitro::desligado_no_inicio() {
    QAction *item = campo_->findChild<QAction *>("ItemMenu_Arbitro");
    QVERIFY(item != nullptr);
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
    QVERIFY(!campo_->Arbitro_Ligado());
    QCOMPARE(item->text(), QString::fromUtf8("&Árbitro automático"));
    // In the Configuração menu, beside its other items.
    QMenu *configuracao = nullptr;
    for (QAction *menu : campo_->menuBar()->actions()) {
        if (menu->text() == QString::fromUtf8("&Configuração")) {
            configuracao = menu->menu();
        }
    }
    QVERIFY(configuracao != nullptr);
    QVERIFY(configuracao->actions().contains(item));
    QCOMPARE(configuracao->actions().first()->text(), QString::fromUtf8("&Robôs"));
}

// The sample strategies leave the ball still soon after the kick-off; with
// a referee that waits 50 rows the first call comes within seconds of play.
void TesteArbitro::chama_bola_presa_e_o_jogo_segue() {
    janela::JanelaPrincipal &campo = *campo_;
    RegrasArbitro regras = Regras_Padrao();
    regras.Bola_Presa.Linhas = 50;
    campo.Define_Regras_Arbitro(regras);
    Escolhe(campo, "ItemMenu_Arbitro");
    QVERIFY(campo.Arbitro_Ligado());
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");

    // The call is pressed as the operator presses Bola_Presa: the next step
    // places a free ball in the ball's quarter.
    // Thirty seconds of play at most.
    QVERIFY(Avanca_Ate(
        campo,
        [&] {
            const uint8_t s = campo.Partida().Estado.Situacao;
            return s >= Bola_Presa_Q1 && s <= Bola_Presa_Q4;
        },
        1500));
    const QString texto = campo.Texto_Painel(0);
    QVERIFY2(
        texto.startsWith(QString::fromUtf8("Árbitro: bola presa há 1 s, bola presa no quadrante ")),
        qPrintable(texto));
    const uint8_t quadrante = campo.Partida().Estado.Situacao - Bola_Presa_Q1 + 1;
    QVERIFY2(texto.endsWith(QString::number(quadrante)), qPrintable(texto));

    // Play resumes after the placement, as in the runner.
    QVERIFY(Avanca_Ate(
        campo, [&] { return campo.Partida().Estado.Situacao == Em_Jogo; }, 250));
    QVERIFY(campo.Cronometro().isActive());
    QVERIFY(!campo.Partida().Estado.Partida_Paralisada);
    const int32_t tempo = campo.Partida().Estado.Tempo_Decorrido;
    QVERIFY(Avanca_Passos(campo, 5));
    QVERIFY(campo.Partida().Estado.Tempo_Decorrido > tempo);

    // Off again: the window is back to the bare rules.
    Escolhe(campo, "ItemMenu_Arbitro");
    QVERIFY(!campo.Arbitro_Ligado());
}

int Executa_Teste_Arbitro(int argc, char **argv) {
    TesteArbitro teste;
    return QTest::qExec(&teste, argc, argv);
}

} // namespace zandova::teste_janela

#include "referee_test.moc"
