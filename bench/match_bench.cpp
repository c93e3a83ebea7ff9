// Whole five-minute matches in process, as a strategy writer runs them by
// the thousand: without a trace and with the CSV trace written to memory.
#include "bench_registry.h"

#include "bench_states.h"
#include "busy_strategies.h"
#include "sample_strategies_in_process.h"
#include "zandova/csv_trace.h"
#include "zandova/unattended_match.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

namespace zandova::bench {

namespace {

constexpr long kPassos = 15000;
// Match time of one match, seconds: the numerator of the real-time factor.
constexpr double kSegundosDePartida = kPassos * 0.02;
// The busy match gets a set piece every so many steps, every button in
// turn, as in its golden test.
constexpr long kPressaoACada = 400;

struct Partida {
    Estrategias estrategias;
    bool agitada;
    bool rastro;
};

void Joga(benchmark::State &state, Partida partida) {
    std::vector<Pressao> pressoes;
    if (partida.agitada) {
        for (long k = kPressaoACada, i = 0; k <= kPassos; k += kPressaoACada, ++i) {
            pressoes.push_back({k, Botao_Bola_Parada(i)});
        }
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::optional<RastroCsv> rastro;
        if (partida.rastro) {
            rastro.emplace(nullptr);
            rastro->Escreve_Cabecalho();
        }
        PartidaAutomatica jogo(partida.estrategias);
        jogo.Agenda(pressoes);
        if (jogo.Carrega().Erro_Mostrado) {
            state.SkipWithError("placement refused");
            break;
        }
        if (rastro) {
            rastro->Escreve_Linha(0, jogo.Estado());
        }
        jogo.Inicia();
        for (long k = 1; k <= kPassos; ++k) {
            jogo.Passo(k);
            if (rastro) {
                rastro->Escreve_Linha(k, jogo.Estado());
            }
        }
        benchmark::DoNotOptimize(jogo.Estado().Bola.X);
        if (rastro) {
            bytes = rastro->Texto().size();
            benchmark::DoNotOptimize(rastro->Texto().data());
        }
    }
    const auto iteracoes = static_cast<double>(state.iterations());
    state.counters["passos/s"] =
        benchmark::Counter(kPassos * iteracoes, benchmark::Counter::kIsRate);
    state.counters["x_tempo_real"] =
        benchmark::Counter(kSegundosDePartida * iteracoes, benchmark::Counter::kIsRate);
    if (partida.rastro) {
        state.counters["bytes_rastro"] = static_cast<double>(bytes);
    }
}

} // namespace

void Registra_Partida() {
    const Estrategias amostra = Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2);
    const auto registra = [](const char *nome, Partida partida) {
        benchmark::RegisterBenchmark(nome, Joga, partida)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    registra("Partida/amostra", {amostra, false, false});
    registra("Partida/amostra/rastro", {amostra, false, true});
    registra("Partida/agitada", {Estrategias_Agitadas(), true, false});
    registra("Partida/agitada/rastro", {Estrategias_Agitadas(), true, true});
}

} // namespace zandova::bench
