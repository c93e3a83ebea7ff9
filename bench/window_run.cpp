// zandova-bench-window: the window playing a match on Qt's offscreen
// platform for a while, then the share of one core it used meanwhile (user
// and system time over wall time) and the steps it ran. The operator's part
// is done in code: load, start, and resume whenever a goal paused the match.
//
//   zandova-bench-window [--seconds N] [--size WxH] [--sample]
//
// --size is the client area (default: the window's own); --sample plays the
// sample strategies instead of the busy ones.
#include "window/main_window.h"

#include "busy_strategies.h"
#include "sample_strategies_in_process.h"

#include <QApplication>
#include <QMenuBar>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/resource.h>

namespace {

double tempo_de_cpu() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    const auto segundos = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
    return segundos(uso.ru_utime) + segundos(uso.ru_stime);
}

} // namespace

int main(int argc, char **argv) {
    int segundos = 60;
    int largura = 0;
    int altura = 0;
    bool amostra = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            segundos = std::stoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &largura, &altura) != 2) {
                std::fprintf(stderr, "zandova-bench-window: --size wants WxH\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--sample") == 0) {
            amostra = true;
        } else {
            std::fprintf(stderr,
                         "usage: zandova-bench-window [--seconds N] [--size WxH] [--sample]\n");
            return 2;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc_qt = 1;
    QApplication aplicacao(argc_qt, argv);

    using namespace zandova;
    const Estrategias estrategias =
        amostra ? Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2)
                : Estrategias_Agitadas();
    janela::JanelaPrincipal janela(estrategias);
    if (largura > 0) {
        janela.resize(largura, altura + janela.menuBar()->sizeHint().height());
    }
    janela.show();
    janela.activateWindow();
    for (int espera = 0; espera < 200 && !janela.isActiveWindow(); ++espera) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (!janela.isActiveWindow()) {
        std::fprintf(stderr, "zandova-bench-window: the window did not become active\n");
        return 1;
    }
    zandova::TCampo &partida = janela.Partida();
    partida.Pressiona(Comando::Carregar);
    partida.Pressiona(Comando::Iniciar);

    QTimer operador;
    QObject::connect(&operador, &QTimer::timeout, [&partida] {
        if (partida.Estado.Partida_Paralisada) {
            partida.Pressiona(Comando::Recomecar);
        }
    });
    operador.start(1000);

    const double cpu_inicio = tempo_de_cpu();
    const auto inicio = std::chrono::steady_clock::now();
    const int32_t tempo_inicio = partida.Estado.Tempo_Decorrido;
    QTimer::singleShot(segundos * 1000, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    const double parede =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    const double cpu = tempo_de_cpu() - cpu_inicio;
    const QSize area = janela.centralWidget()->size();
    std::printf("window %dx%d (client area), %s strategies, %.1f s: %d steps (%.1f per second), "
                "CPU %.2f s = %.1f%% of one core\n",
                area.width(), area.height(), amostra ? "sample" : "busy", parede,
                (partida.Estado.Tempo_Decorrido - tempo_inicio) / 20,
                (partida.Estado.Tempo_Decorrido - tempo_inicio) / 20 / parede, cpu,
                100 * cpu / parede);
    return 0;
}
