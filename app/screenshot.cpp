// zandova-screenshot: opens the window with the sample strategies, loads
// them, starts a match, lets it run for a number of timer steps and saves a
// picture of the window. Meant for the offscreen platform
// (QT_QPA_PLATFORM=offscreen), where nothing appears on a screen.
#include "app/main_window.h"
#include "zandova/strategy.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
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

// Printed for --help, for a wrong argument count and after a bad step count.
constexpr const char *kUso = "usage: zandova-screenshot FILE.png [STEPS]\n"
                             "Saves a picture of the window after STEPS timer steps of a match\n"
                             "between the sample strategies (default 150: three seconds).\n";
constexpr long kPassosPadrao = 150;
constexpr int kEsperaMaxima = 60000; // ms

// Pumps the event loop in slices of at most 20 ms until the condition holds, and returns false
// once more than kEsperaMaxima (a minute) has passed. The condition is tested first, so one that
// already holds returns at once.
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

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3 || std::string(argv[1]) == "--help") {
        std::cerr << kUso;
        // Reaching this with argc 2 means --help was given, so usage exits with 0; a wrong
        // argument count exits with 2.
        return argc == 2 ? 0 : 2;
    }
    long passos = kPassosPadrao;
    if (argc == 3) {
        const std::string texto = argv[2];
        const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), passos);
        // from_chars must consume the whole text: "15x", an overflowing value and a negative count
        // such as "-3" are all refused.
        if (erro != std::errc() || fim != texto.data() + texto.size() || passos < 0) {
            std::cerr << "zandova-screenshot: '" << texto << "' is not a number of steps\n" << kUso;
            return 2;
        }
    }

    // The sample libraries are loaded from the executable's folder before QApplication exists, so
    // a load failure exits with 1 before any window is made.
    std::unique_ptr<BibliotecasPartida> bibliotecas;
    try {
        const std::filesystem::path dir = Diretorio_Executavel();
        bibliotecas = std::make_unique<BibliotecasPartida>(dir / kBibliotecaAzulPadrao,
                                                           dir / kBibliotecaAmarelaPadrao);
    } catch (const ErroEstrategia &erro) {
        std::cerr << "zandova-screenshot: " << erro.what() << '\n';
        return 1;
    }

    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName("Zandova");
    janela::JanelaPrincipal campo(bibliotecas->Funcoes());
    campo.show();
    campo.activateWindow();
    // The menu actions are triggered only after the window has become active.
    if (!Espera([&] { return campo.isActiveWindow(); })) {
        std::cerr << "zandova-screenshot: the window never became active\n";
        return 1;
    }

    // The match is driven through its menu actions, looked up by object name.
    campo.findChild<QAction *>("ItemMenu_Inicializar")->trigger();
    campo.findChild<QAction *>("ItemMenu_Iniciar")->trigger();
    // Each timer step is 20 ms of match time, so the default 150 steps wait for Tempo_Decorrido to
    // reach 3000.
    const int32_t tempo = static_cast<int32_t>(passos * 20);
    if (!Espera([&] { return campo.Partida().Estado.Tempo_Decorrido >= tempo; })) {
        std::cerr << "zandova-screenshot: the match did not run\n";
        return 1;
    }
    campo.findChild<QAction *>("ItemMenu_Paralizar")->trigger();
    // The pointer resting on the start button: its hint in the status bar.
    QToolButton *iniciar = campo.findChild<QToolButton *>("Botao_Iniciar");
    QStatusTipEvent dica(iniciar->statusTip());
    QApplication::sendEvent(iniciar, &dica);
    // Lets the pending repaints run so that grab sees the hint.
    QApplication::processEvents();

    // grab renders the widget itself, which also works on the offscreen platform; save takes the
    // picture format from the file name's suffix.
    if (!campo.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::cerr << "zandova-screenshot: " << argv[1] << ": cannot write the picture\n";
        return 1;
    }
    return 0;
}
