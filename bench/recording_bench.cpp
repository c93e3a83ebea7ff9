// zandova-bench-recording: the match file. Its size for a five-minute
// match (at most 150 KB), the time to open it cold and show any step (at
// most 10 ms), and what recording, verifying, converting and analysing a
// match cost.
#include "analysis/match_analysis.h"
#include "bench_states.h"
#include "busy_strategies.h"
#include "recording/csv_export.h"
#include "recording/match_replay.h"
#include "recording/unattended_recording.h"
#include "sample_strategies_in_process.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace zandova::bench {

namespace {

// 15000 steps, with a press every 400 steps, puts set pieces at steps 400, 800, ... 14800: 37
// presses, with buttons 0 to 36.
constexpr long kPassos = 15000;
// A set piece every so many steps, every button in turn, as the busy
// match of the other benchmarks.
constexpr long kPressaoACada = 400;
// These limits are only written out as counters, next to the measured values. Nothing here
// enforces them.
constexpr double kLimiteBytes = 150e3;
constexpr double kLimiteAbrirMs = 10.0;

// nome goes into the temporary file name and every benchmark name. pressoes chooses between the
// set-piece schedule and no presses.
struct Partida {
    const char *nome;
    Estrategias estrategias;
    bool pressoes;
};

std::vector<Pressao> Pressoes(bool com_pressoes) {
    std::vector<Pressao> pressoes;
    if (com_pressoes) {
        for (long k = kPressaoACada, i = 0; k <= kPassos; k += kPressaoACada, ++i) {
            pressoes.push_back({k, Botao_Bola_Parada(i)});
        }
    }
    return pressoes;
}

// A five-minute match played and recorded as the runner records it.
EscritorGravacao Grava(const Partida &partida) {
    // The scheduled presses are written as events first. Then come the row of step 0, built from
    // Carrega's report, and one row per step after Inicia: 15001 rows in all.
    const std::vector<Pressao> pressoes = Pressoes(partida.pressoes);
    EscritorGravacao escritor(CabecalhoGravacao{});
    for (const Pressao &pressao : pressoes) {
        escritor.Evento(Evento_Agendado(pressao));
    }
    PartidaAutomatica jogo(partida.estrategias);
    jogo.Agenda(pressoes);
    escritor.Linha(Linha_Do_Passo(jogo.Estado(), jogo.Carrega()));
    jogo.Inicia();
    for (long k = 1; k <= kPassos; ++k) {
        const RelatorioPasso relatorio = jogo.Passo(k);
        escritor.Linha(Linha_Do_Passo(jogo.Estado(), relatorio));
    }
    return escritor;
}

// Arquivo tells the two matches apart by address, so these objects must be the ones passed to the
// benchmarks.
const Partida kAmostra{"amostra", Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2),
                       false};
const Partida kAgitada{"agitada", Estrategias_Agitadas(), true};

// The match file on disk, written once per program run.
class ArquivoDaPartida {
  public:
    // The process id in the name keeps two concurrent runs from writing the same file. The match
    // is played and written here, and its size on disk is noted.
    explicit ArquivoDaPartida(const Partida &partida)
        : caminho_(
              std::filesystem::temp_directory_path() /
              ("zandova-bench-" + std::to_string(::getpid()) + "-" + partida.nome + ".zandova")) {
        const EscritorGravacao escritor = Grava(partida);
        escritor.Escreve(caminho_);
        bytes_ = std::filesystem::file_size(caminho_);
    }
    // These objects are statics, so the file is removed when the program exits.
    ~ArquivoDaPartida() { std::filesystem::remove(caminho_); }
    const std::filesystem::path &Caminho() const { return caminho_; }
    std::uintmax_t Bytes() const { return bytes_; }

  private:
    std::filesystem::path caminho_;
    std::uintmax_t bytes_ = 0;
};

// On its first call, control passes both declarations, so both files are written then. Any Partida
// other than kAmostra gets the busy file.
const ArquivoDaPartida &Arquivo(const Partida &partida) {
    static const ArquivoDaPartida amostra(kAmostra);
    static const ArquivoDaPartida agitada(kAgitada);
    return &partida == &kAmostra ? amostra : agitada;
}

// Playing and recording a match, with the file's size.
void Grava_Partida(benchmark::State &state, const Partida *partida) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const EscritorGravacao escritor = Grava(*partida);
        bytes = escritor.Bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    // The counter holds the size from the last iteration.
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["limite_bytes"] = kLimiteBytes;
}

// A reader made anew for each step: the header, the footer and index, one
// block. Every 1000th step in turn.
void Abre_Passo(benchmark::State &state, const Partida *partida) {
    // Fetching the path before the loop keeps the first-use writing of both files out of the timed
    // iterations.
    const std::filesystem::path &caminho = Arquivo(*partida).Caminho();
    long passo = 0;
    for (auto _ : state) {
        // A new reader each iteration means every timing includes opening the file and reading its
        // header, footer and index.
        LeitorGravacao leitor(caminho);
        benchmark::DoNotOptimize(leitor.Numeros(passo));
        // The step cycles 0, 1000, ... 15000. After that, 16000 % 15001 = 999, so later passes
        // land on other steps.
        passo = (passo + 1000) % (kPassos + 1);
    }
    state.counters["limite_ms"] = kLimiteAbrirMs;
}

void Verifica_Partida(benchmark::State &state, const Partida *partida) {
    for (auto _ : state) {
        LeitorGravacao leitor(Arquivo(*partida).Caminho());
        const ResultadoVerificacao resultado = Verifica(leitor, partida->estrategias);
        if (!resultado.Confere) {
            state.SkipWithError("the recording does not verify");
            break;
        }
    }
}

void Para_Csv(benchmark::State &state, const Partida *partida) {
    // Writing to /dev/null times the conversion without any disk writes.
    std::FILE *nada = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        LeitorGravacao leitor(Arquivo(*partida).Caminho());
        benchmark::DoNotOptimize(Escreve_Csv(leitor, nada));
    }
    std::fclose(nada);
}

void Analisa_Partida(benchmark::State &state, const Partida *partida) {
    for (auto _ : state) {
        LeitorGravacao leitor(Arquivo(*partida).Caminho());
        benchmark::DoNotOptimize(Analisa(leitor).Passos_De_Jogo);
    }
}

// Registers five benchmarks for each match, each name ending in the match's nome. Only the
// step-opening benchmark reports real time, so its figure includes time spent waiting on file
// reads.
void Registra() {
    for (const Partida *partida : {&kAmostra, &kAgitada}) {
        const std::string nome = partida->nome;
        benchmark::RegisterBenchmark(("Gravacao/grava/" + nome).c_str(), Grava_Partida, partida)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Gravacao/abre_um_passo/" + nome).c_str(), Abre_Passo,
                                     partida)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Gravacao/verifica/" + nome).c_str(), Verifica_Partida,
                                     partida)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Gravacao/csv/" + nome).c_str(), Para_Csv, partida)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Gravacao/analisa/" + nome).c_str(), Analisa_Partida, partida)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

} // namespace zandova::bench

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    zandova::bench::Registra();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
