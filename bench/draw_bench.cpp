// zandova-bench-draw: the window's drawing on its QPainter surface, off
// screen: one Desenha_Objetos of the six robots and the ball on crowded
// states of the busy match, and one painting of the field (Desenha_Campo
// before the strategies are loaded, so that it paints and runs no step), at
// the window's default client size and at 1920 x 1080.
#include "bench_states.h"
#include "view/match_view.h"
#include "window/qt_surface.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <string>

namespace {

using namespace zandova;

// The status bar and toolbar heights of the window, pixels.
constexpr int kAlturaBarraFerramentas = 41;
constexpr int kAlturaBarraStatus = 21;

// A real QPainter surface of the size of the drawing area of a client area
// of the given size, and the view on it.
struct Desenho {
    Desenho(int largura, int altura)
        : geometria{largura, altura, kAlturaBarraFerramentas, kAlturaBarraStatus},
          superficie([](const QRect &) {}), vista(superficie) {
        superficie.Redimensiona(
            QSize(largura, altura - kAlturaBarraFerramentas - kAlturaBarraStatus));
    }
    GeometriaCliente geometria;
    janela::SuperficieQt superficie;
    VistaPartida vista;
};

struct Tamanho {
    int largura;
    int altura;
};

// Every object keeps its saved background from one iteration to the next,
// as it does from one step to the next.
void Desenha_Objetos(benchmark::State &state, Tamanho tamanho) {
    const std::vector<EstadoPartida> &estados = bench::Estados_Agitados();
    Desenho desenho(tamanho.largura, tamanho.altura);
    desenho.vista.Desenha_Campo(desenho.geometria);
    desenho.vista.Desenha_Objetos(estados.front(), desenho.geometria);
    std::size_t i = 0;
    for (auto _ : state) {
        desenho.vista.Desenha_Objetos(estados[i], desenho.geometria);
        i = i + 1 == estados.size() ? 0 : i + 1;
    }
}

void Desenha_Campo(benchmark::State &state, Tamanho tamanho) {
    Desenho desenho(tamanho.largura, tamanho.altura);
    for (auto _ : state) {
        desenho.vista.Desenha_Campo(desenho.geometria);
    }
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The default client area of the window, and a full-HD one.
    const Tamanho tamanhos[] = {{602, 404}, {1920, 1080}};
    for (const Tamanho &t : tamanhos) {
        const std::string sufixo = std::to_string(t.largura) + "x" + std::to_string(t.altura);
        benchmark::RegisterBenchmark(("Desenha_Objetos/" + sufixo).c_str(), Desenha_Objetos, t)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Desenha_Campo/" + sufixo).c_str(), Desenha_Campo, t)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
