// zandova-bench-draw: the window's drawing on its QPainter surface, off
// screen: one Desenha_Objetos of the six robots and the ball on crowded
// states of the busy match, and one painting of the field (Desenha_Campo
// before the strategies are loaded, so that it paints and runs no step), at
// the window's default client size and at 1920 x 1080.
#include "app/qt_surface.h"
#include "bench/bench_states.h"

#include "match/headless_window.h"
#include "sample_strategies_in_process.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <string>

namespace {

using namespace zandova;

// The status bar and toolbar heights of the window, pixels.
constexpr int kAlturaBarraFerramentas = 41;
constexpr int kAlturaBarraStatus = 21;

// A window without a screen that draws on a real QPainter surface of the
// size of the drawing area of a client area of the given size.
class JanelaDesenho : public JanelaSemTela {
  public:
    JanelaDesenho(int largura, int altura)
        : geometria_{largura, altura, kAlturaBarraFerramentas, kAlturaBarraStatus},
          superficie_([](const QRect &) {}) {
        superficie_.Redimensiona(
            QSize(largura, altura - kAlturaBarraFerramentas - kAlturaBarraStatus));
    }
    SuperficieDesenho *Superficie() override { return &superficie_; }
    GeometriaCliente Geometria() const override { return geometria_; }

  private:
    GeometriaCliente geometria_;
    janela::SuperficieQt superficie_;
};

struct Tamanho {
    int largura;
    int altura;
};

void Desenha_Objetos(benchmark::State &state, Tamanho tamanho) {
    const std::vector<bench::Fotografia> &estados = bench::Estados_Agitados();
    JanelaDesenho janela(tamanho.largura, tamanho.altura);
    TCampo campo({Acoes_Robos_Tatica1, Acoes_Robos_Tatica2}, janela);
    campo.Cria_Campo();
    campo.Estrategias_Carregadas = true;
    campo.Desenha_Objetos();
    // Every object keeps its saved background from one iteration to the
    // next, as it does from one step to the next.
    const auto restaura = [&](std::size_t i) {
        TEquipe azul = campo.Equipe_Azul;
        TEquipe amarelo = campo.Equipe_Amarelo;
        TBola bola = campo.Bola;
        estados[i].Restaura(campo);
        for (int n = 1; n <= 3; ++n) {
            campo.Equipe_Azul.Robo(n).Desenhado = azul.Robo(n).Desenhado;
            campo.Equipe_Azul.Robo(n).Fundo = azul.Robo(n).Fundo;
            campo.Equipe_Amarelo.Robo(n).Desenhado = amarelo.Robo(n).Desenhado;
            campo.Equipe_Amarelo.Robo(n).Fundo = amarelo.Robo(n).Fundo;
        }
        campo.Bola.Desenhado = bola.Desenhado;
        campo.Bola.Fundo = bola.Fundo;
    };
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        restaura(i);
        state.ResumeTiming();
        campo.Desenha_Objetos();
        i = i + 1 == estados.size() ? 0 : i + 1;
    }
}

void Desenha_Campo(benchmark::State &state, Tamanho tamanho) {
    JanelaDesenho janela(tamanho.largura, tamanho.altura);
    TCampo campo({Acoes_Robos_Tatica1, Acoes_Robos_Tatica2}, janela);
    for (auto _ : state) {
        campo.Desenha_Campo();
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
