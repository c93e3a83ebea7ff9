// The window's strategies run in host processes: a strategy that crashes,
// exits or hangs ends the match with a box that says so, and the window
// lives on; a write outside a command record is shown once; the load
// command loads a library rebuilt on disk; no display is said in words.
#include "hostile_faults.h"
#include "window/display_check.h"
#include "window/replay_controller.h"
#include "window/strategy_source.h"
#include "window_fixture.h"

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <map>
#include <unistd.h>

namespace zandova::teste_janela {

namespace fs = std::filesystem;

namespace {

fs::path Biblioteca(const QString &nome) {
    return fs::path(ZANDOVA_BIN_DIR) / (nome.toStdString() + ".so");
}

// A window as the program makes it: both strategies in hosts. Its timer
// is held, as Nova_Janela's is.
struct JanelaIsolada {
    JanelaIsolada(const fs::path &azul, const fs::path &amarela, int limite_ms)
        : fonte(azul, amarela, std::chrono::milliseconds(limite_ms)),
          campo(std::make_unique<janela::JanelaPrincipal>(fonte.Funcoes())) {
        campo->Usa_Fonte_Estrategias(&fonte);
        Retem_Cronometro(*campo);
        campo->show();
    }
    janela::FonteEstrategias fonte;
    std::unique_ptr<janela::JanelaPrincipal> campo;
};

} // namespace

class TesteEstrategias : public QObject {
    Q_OBJECT

  private slots:
    void falha_encerra_a_partida_data();
    void falha_encerra_a_partida();
    void falhas_da_tabela_ao_vivo_e_na_reproducao_data();
    void falhas_da_tabela_ao_vivo_e_na_reproducao();
    void escrita_fora_do_registro_aparece_uma_vez();
    void carregar_recarrega_biblioteca_alterada();
    void sem_tela_data();
    void sem_tela();
};

void TesteEstrategias::falha_encerra_a_partida_data() {
    QTest::addColumn<QString>("biblioteca");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("NULL") << "Hostil_Nulo"
                          << "terminou com o sinal SIGSEGV";
    QTest::newRow("abort") << "Hostil_Aborta"
                           << "terminou com o sinal SIGABRT";
    QTest::newRow("exit") << "Hostil_Sai"
                          << "chamou exit\\(0\\)";
    QTest::newRow("laço sem fim") << "Hostil_Laco"
                                  << "não respondeu em 300 ms";
}

// The yellow strategy fails at its 50th call, some way into the match: a
// box names it and what happened, the match is ended, and the window goes
// on: a new load starts the strategy again. The only real time here is the
// host's: the endless loop's call is cut at the 300 ms limit, inside the
// tick; the box follows from the event loop at once.
void TesteEstrategias::falha_encerra_a_partida() {
    QFETCH(QString, biblioteca);
    QFETCH(QString, motivo);
    JanelaIsolada janela(Biblioteca("Hostil_Base"), Biblioteca(biblioteca), 300);
    janela::JanelaPrincipal &campo = *janela.campo;
    QVERIFY(QTest::qWaitForWindowExposed(&campo));
    Respondedor respondedor;
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    // The failing step stops the timer: no tick after it.
    QVERIFY(campo.Avanca_Cronometro(200) < 200);
    QVERIFY(!campo.Cronometro().isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!respondedor.Vistas.isEmpty(), 5000);

    const CaixaVista &vista = respondedor.Vistas.first();
    QCOMPARE(vista.Titulo, QString("Error"));
    QCOMPARE(vista.Icone, QMessageBox::Critical);
    const QRegularExpression esperado(
        "^A estratégia amarela falhou no passo [0-9]+: " + motivo + "\\.\nArquivo: " +
        QRegularExpression::escape(QString::fromStdString(Biblioteca(biblioteca).string())) +
        "\nA partida foi encerrada\\.$");
    QVERIFY2(esperado.match(vista.Texto).hasMatch(), qPrintable(vista.Texto));
    QVERIFY(campo.isVisible());
    QVERIFY(!campo.Partida().Estado.Partida_Iniciada);
    QVERIFY(!campo.Partida().Estado.Estrategias_Carregadas);
    QVERIFY(!campo.Cronometro().isActive());

    Clica(campo, "Botao_Inicializar");
    QVERIFY(campo.Partida().Estado.Estrategias_Carregadas);
    QCOMPARE(respondedor.Vistas.size(), 1);
    QCOMPARE(campo.Partida().Estado.Equipe_Amarelo.Robo(1).Movimento.X, int16_t{1240});
}

void TesteEstrategias::falhas_da_tabela_ao_vivo_e_na_reproducao_data() {
    QTest::addColumn<int>("indice");
    const std::vector<teste::FalhaHostil> &falhas = teste::Tabela_Falhas().Falhas;
    for (std::size_t i = 0; i < falhas.size(); ++i) {
        QTest::newRow(falhas[i].Nome.c_str()) << static_cast<int>(i);
    }
}

// The faults that every front end's tests play, on each of the window's
// ways to play a match: live, Verificar and Continuar daqui of a match
// recorded without the fault name it alike (team, step, what happened,
// file), as zandova-match does in English, and the window stays.
void TesteEstrategias::falhas_da_tabela_ao_vivo_e_na_reproducao() {
    QFETCH(int, indice);
    const teste::TabelaFalhas &tabela = teste::Tabela_Falhas();
    const teste::FalhaHostil &falha = tabela.Falhas[static_cast<std::size_t>(indice)];
    const fs::path biblioteca = Biblioteca(QString::fromStdString(tabela.Biblioteca));
    QTemporaryDir pasta;
    const QString gravada = pasta.filePath("falha.zandova");
    QProcess executor;
    executor.start(QString(ZANDOVA_BIN_DIR) + "/zandova-match",
                   QStringList{"--blue", QString::fromStdString(biblioteca.string()), "--steps",
                               "300", "--record", gravada});
    QVERIFY(executor.waitForFinished(30000) && executor.exitCode() == 0);

    const teste::FalhaAtiva ativa(falha);
    const QString nomeada =
        QString::fromUtf8("A estratégia azul falhou no passo %1: %2.\nArquivo: %3")
            .arg(tabela.Passo)
            .arg(QString::fromStdString(falha.Causa_Janela))
            .arg(QString::fromStdString(biblioteca.string()));
    JanelaIsolada janela(biblioteca, Biblioteca("Tatica2"),
                         static_cast<int>(tabela.Limite_Chamada_Ms));
    janela::JanelaPrincipal &campo = *janela.campo;
    QVERIFY(QTest::qWaitForWindowExposed(&campo));
    {
        Respondedor respondedor;
        Clica(campo, "Botao_Inicializar");
        Clica(campo, "Botao_Iniciar");
        QVERIFY(campo.Avanca_Cronometro(300) < 300);
        QTRY_VERIFY_WITH_TIMEOUT(!respondedor.Vistas.isEmpty(), 5000);
        QCOMPARE(respondedor.Vistas.size(), 1);
        QCOMPARE(respondedor.Vistas[0].Texto,
                 nomeada + QString::fromUtf8("\nA partida foi encerrada."));
        QCOMPARE(respondedor.Vistas[0].Icone, QMessageBox::Critical);
    }
    QVERIFY(campo.Reproducao().Abre(gravada));
    {
        Respondedor respondedor;
        Escolhe(campo, "Acao_Verificar");
        QCOMPARE(respondedor.Vistas.size(), 1);
        QVERIFY2(respondedor.Vistas[0].Texto.startsWith(nomeada),
                 qPrintable(respondedor.Vistas[0].Texto));
        QCOMPARE(respondedor.Vistas[0].Icone, QMessageBox::Critical);
    }
    campo.Reproducao().Vai_Para(200);
    {
        Respondedor respondedor;
        Escolhe(campo, "Acao_Continuar_Daqui");
        QCOMPARE(respondedor.Vistas.size(), 1);
        QVERIFY2(respondedor.Vistas[0].Texto.startsWith(nomeada),
                 qPrintable(respondedor.Vistas[0].Texto));
    }
    QVERIFY(campo.Reproducao().Ativa());
    QVERIFY(campo.isVisible());
}

// The 1-based loop of a yellow strategy writes Robos[3]: a box that does not
// stop the match says so, once, whatever the steps that follow write.
void TesteEstrategias::escrita_fora_do_registro_aparece_uma_vez() {
    JanelaIsolada janela(Biblioteca("Hostil_Base"), Biblioteca("Hostil_Um_Baseado"), 1000);
    janela::JanelaPrincipal &campo = *janela.campo;
    QVERIFY(QTest::qWaitForWindowExposed(&campo));
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    QVERIFY(Avanca_Passos(campo, 25));
    const QList<QMessageBox *> avisos = campo.findChildren<QMessageBox *>("Aviso_Escrita_Fora");
    QCOMPARE(avisos.size(), 1);
    QVERIFY(avisos.first()->isVisible());
    QVERIFY2(avisos.first()->text().startsWith(
                 "A estratégia amarela escreveu fora do seu registro de comandos no passo "),
             qPrintable(avisos.first()->text()));
    QVERIFY(avisos.first()->text().contains(": Robos[3]. "));
    QVERIFY(campo.Partida().Estado.Partida_Iniciada);
    QVERIFY(campo.Cronometro().isActive());
    QCOMPARE(campo.Partida().Estado.Bola.Velocidade, int16_t{0});
}

// Rebuilt in place while the window runs: the load command after the end of
// the match loads the new file and says so in the status bar.
void TesteEstrategias::carregar_recarrega_biblioteca_alterada() {
    const fs::path dir =
        fs::temp_directory_path() / ("zandova-recarga-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path minha = dir / "Minha.so";
    fs::copy_file(Biblioteca("Tatica1"), minha, fs::copy_options::overwrite_existing);
    {
        JanelaIsolada janela(minha, Biblioteca("Tatica2"), 1000);
        janela::JanelaPrincipal &campo = *janela.campo;
        QVERIFY(QTest::qWaitForWindowExposed(&campo));
        Clica(campo, "Botao_Inicializar");
        QCOMPARE(campo.Partida().Estado.Equipe_Azul.Robo(1).Movimento.X, int16_t{-45});

        // As a linker writes its output: a new file in the old one's place.
        fs::copy_file(Biblioteca("Hostil_Base"), dir / "Minha.so.novo");
        fs::rename(dir / "Minha.so.novo", minha);
        Respondedor respondedor({"SIM"});
        Clica(campo, "Botao_Finalizar");
        Clica(campo, "Botao_Inicializar");
        QCOMPARE(campo.Texto_Painel(0), QString("Estratégia recarregada: Minha.so"));
        QVERIFY(campo.Partida().Estado.Estrategias_Carregadas);
        QCOMPARE(campo.Partida().Estado.Equipe_Azul.Robo(1).Movimento.X, int16_t{60});
    }
    fs::remove_all(dir);
}

void TesteEstrategias::sem_tela_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("plataforma");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("nada") << QStringList{} << ""
                          << ""
                          << ""
                          << "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    QTest::newRow("X11") << QStringList{} << ""
                         << ":0"
                         << ""
                         << "";
    QTest::newRow("Wayland") << QStringList{} << ""
                             << ""
                             << "wayland-0"
                             << "";
    QTest::newRow("offscreen pelo ambiente") << QStringList{} << "offscreen"
                                             << ""
                                             << ""
                                             << "";
    QTest::newRow("offscreen pelo argumento") << QStringList{"-platform", "offscreen"} << "xcb"
                                              << ""
                                              << ""
                                              << "";
    QTest::newRow("xcb sem DISPLAY")
        << QStringList{} << "xcb"
        << ""
        << "wayland-0"
        << "no display: the xcb platform needs DISPLAY, which is not set";
    QTest::newRow("lista wayland;xcb")
        << QStringList{} << "wayland;xcb"
        << ":0"
        << ""
        << "no display: the wayland platform needs WAYLAND_DISPLAY, which is not set";
}

namespace {
std::map<std::string, std::string> g_ambiente;
const char *le_ambiente(const char *nome) {
    const auto it = g_ambiente.find(nome);
    return it == g_ambiente.end() || it->second.empty() ? nullptr : it->second.c_str();
}
} // namespace

void TesteEstrategias::sem_tela() {
    QFETCH(QStringList, argumentos);
    QFETCH(QString, plataforma);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, motivo);
    g_ambiente = {{"QT_QPA_PLATFORM", plataforma.toStdString()},
                  {"DISPLAY", display.toStdString()},
                  {"WAYLAND_DISPLAY", wayland.toStdString()}};
    std::vector<std::string> lista;
    for (const QString &argumento : argumentos) {
        lista.push_back(argumento.toStdString());
    }
    const auto resposta = janela::Motivo_Sem_Tela(lista, le_ambiente);
    QCOMPARE(resposta.has_value(), !motivo.isEmpty());
    if (resposta) {
        QVERIFY2(QString::fromStdString(*resposta).startsWith(motivo), resposta->c_str());
    }
}

int Executa_Teste_Estrategias(int argc, char **argv) {
    TesteEstrategias teste;
    return QTest::qExec(&teste, argc, argv);
}

} // namespace zandova::teste_janela

#include "strategy_test.moc"
