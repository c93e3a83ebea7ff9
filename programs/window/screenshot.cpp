// zandova-screenshot: opens the window with the sample strategies, loads
// them, starts a match, lets it run for a number of timer steps and saves a
// picture of the window; or shows a match file at a step (the replay), or
// its analysis. Meant for the offscreen platform (QT_QPA_PLATFORM=offscreen),
// where nothing appears on a screen.
#include "session/strategy_loading.h"
#include "window/analysis_window.h"
#include "window/main_window.h"
#include "window/replay_controller.h"
#include "window/replay_panel.h"
#include "zandova/strategy.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>

#include <charconv>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

using namespace zandova;

namespace {

constexpr const char *kUso =
    "usage: zandova-screenshot FILE.png [STEPS]\n"
    "       zandova-screenshot --replay MATCH STEP FILE.png\n"
    "       zandova-screenshot --analysis MATCH FILE.png\n"
    "       zandova-screenshot --drawings MATCH STEP FILE.png\n"
    "Saves a picture of the window after STEPS timer steps of a match between the\n"
    "sample strategies (default 150: three seconds); of the window showing the match\n"
    "file MATCH at STEP (with the strategies' drawings shown: --drawings); or of the\n"
    "analysis of MATCH.\n";
constexpr long kPassosPadrao = 150;
// Espera gives up after this many milliseconds.
constexpr int kEsperaMaxima = 60000; // ms

// Espera tests the condition before looking at the clock, so a condition that already holds
// returns true at once. Between tests it handles pending events for up to 20 ms, which keeps the
// window's timers and painting going. It returns false only once more than kEsperaMaxima ms have
// passed without the condition holding.
bool Espera(const std::function<bool()> &condicao) {
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > kEsperaMaxima) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The sample strategies beside the program; nullptr, with the reason on
// standard error, when they cannot be loaded.
std::unique_ptr<EstrategiasCarregadas> Carrega_Amostras() {
    // The libraries are looked for in the executable's own directory and are loaded in this
    // process. Only ErroEstrategia is caught here; any other exception goes on to the caller.
    try {
        const std::filesystem::path dir = Diretorio_Executavel();
        return std::make_unique<EstrategiasCarregadas>(
            Carrega_Estrategias(dir / kBibliotecaAzulPadrao, dir / kBibliotecaAmarelaPadrao,
                                CargaEstrategia{CargaEstrategia::Onde::Neste_Processo, {}}));
    } catch (const ErroEstrategia &erro) {
        std::cerr << "zandova-screenshot: " << erro.what() << '\n';
        return nullptr;
    }
}

} // namespace

// The window showing a match file at a step, or its analysis.
int figura_de_partida(int argc, char **argv) {
    // main calls this only when argv[1] is one of the three modes. --drawings is a replay with
    // drawings, so it needs MATCH STEP FILE (argc 5), while --analysis needs MATCH FILE (argc 4).
    const std::string modo = argv[1];
    const bool desenhos = modo == "--drawings";
    const bool reproducao = modo == "--replay" || desenhos;
    if (argc != (reproducao ? 5 : 4)) {
        std::cerr << kUso;
        return 2;
    }
    long passo = 0;
    if (reproducao) {
        const std::string texto = argv[3];
        // The whole argument must be a number: with "12x", from_chars stops at 'x', fim falls
        // short of the end and the step is refused.
        const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), passo);
        if (erro != std::errc() || fim != texto.data() + texto.size()) {
            std::cerr << "zandova-screenshot: '" << texto << "' is not a step\n" << kUso;
            return 2;
        }
    }
    // The output path is read before QApplication exists, because QApplication may take its own
    // options out of argv and lower argc.
    const QString saida = QString::fromLocal8Bit(argv[argc - 1]);
    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName("Zandova");
    // The window's choices (the drawings shown) are not the user's.
    QStandardPaths::setTestModeEnabled(true);
    const std::unique_ptr<EstrategiasCarregadas> bibliotecas = Carrega_Amostras();
    if (!bibliotecas) {
        return 1;
    }
    janela::JanelaPrincipal campo(Funcoes(*bibliotecas));
    campo.show();
    // The drawings action is switched on only for --drawings. If the action is not found, the
    // picture is taken as the window stands.
    if (QAction *acao = campo.findChild<QAction *>("ItemMenu_Desenhos")) {
        acao->setChecked(desenhos);
    }
    // Errors with the match file or the picture exit 1. Errors in the arguments exit 2.
    if (!campo.Reproducao().Abre(QString::fromLocal8Bit(argv[2]))) {
        std::cerr << "zandova-screenshot: " << argv[2] << ": cannot open the match file\n";
        return 1;
    }
    QImage figura;
    if (reproducao) {
        campo.Reproducao().Vai_Para(passo);
        // Handling events once lets the window repaint at the new step before grab() copies it.
        QApplication::processEvents();
        figura = campo.grab().toImage();
    } else {
        janela::JanelaAnalise *analise = campo.Reproducao().Mostra_Analise();
        // When there is no analysis window, the program exits 1 without a message.
        if (analise == nullptr) {
            return 1;
        }
        // The analysis window is sized to its size hint so the picture shows all of it.
        analise->adjustSize();
        QApplication::processEvents();
        figura = analise->grab().toImage();
    }
    if (!figura.save(saida)) {
        std::cerr << "zandova-screenshot: " << saida.toStdString()
                  << ": cannot write the picture\n";
        return 1;
    }
    return 0;
}

int main(int argc, char **argv) {
    // The modes are checked before the argument count, since they take four or five arguments and
    // the plain form allows at most three.
    if (argc >= 2 && (std::string(argv[1]) == "--replay" || std::string(argv[1]) == "--analysis" ||
                      std::string(argv[1]) == "--drawings")) {
        return figura_de_partida(argc, argv);
    }
    if (argc < 2 || argc > 3 || std::string(argv[1]) == "--help") {
        std::cerr << kUso;
        // --help on its own (argc 2) exits 0. No arguments, too many, or --help followed by an
        // extra argument exit 2.
        return argc == 2 ? 0 : 2;
    }
    long passos = kPassosPadrao;
    if (argc == 3) {
        const std::string texto = argv[2];
        const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), passos);
        // Besides trailing text, negative step counts are refused.
        if (erro != std::errc() || fim != texto.data() + texto.size() || passos < 0) {
            std::cerr << "zandova-screenshot: '" << texto << "' is not a number of steps\n" << kUso;
            return 2;
        }
    }

    const std::unique_ptr<EstrategiasCarregadas> bibliotecas = Carrega_Amostras();
    if (!bibliotecas) {
        return 1;
    }

    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName("Zandova");
    janela::JanelaPrincipal campo(Funcoes(*bibliotecas));
    campo.show();
    campo.activateWindow();
    // The match is started only after the window has become active, waiting at most kEsperaMaxima.
    if (!Espera([&] { return campo.isActiveWindow(); })) {
        std::cerr << "zandova-screenshot: the window never became active\n";
        return 1;
    }

    // The match is initialised and then started through the window's own menu actions, which are
    // found by their object names.
    campo.findChild<QAction *>("ItemMenu_Inicializar")->trigger();
    campo.findChild<QAction *>("ItemMenu_Iniciar")->trigger();
    // Each timer step is 20 units of Tempo_Decorrido, so the default 150 steps wait for 3000.
    const int32_t tempo = static_cast<int32_t>(passos * 20);
    // The condition is checked only between event passes, so the elapsed time may go past tempo
    // before the wait ends.
    if (!Espera([&] { return campo.Partida().Estado.Tempo_Decorrido >= tempo; })) {
        std::cerr << "zandova-screenshot: the match did not run\n";
        return 1;
    }
    // Pausing holds the match still, so what the picture shows is the state that was reached.
    campo.findChild<QAction *>("ItemMenu_Paralizar")->trigger();
    // The pointer resting on the start button: its hint in the status bar.
    QToolButton *iniciar = campo.findChild<QToolButton *>("Botao_Iniciar");
    // Sending the button's status tip by hand makes the status bar show its hint, as if the
    // pointer rested on it.
    QStatusTipEvent dica(iniciar->statusTip());
    QApplication::sendEvent(iniciar, &dica);
    QApplication::processEvents();

    // The file's suffix chooses the picture format.
    if (!campo.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::cerr << "zandova-screenshot: " << argv[1] << ": cannot write the picture\n";
        return 1;
    }
    return 0;
}
