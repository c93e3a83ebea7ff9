// What the strategy calls cost on top of the rules: the private call frame
// of every call (the copies and the check after it), the fault guard of
// calls made in this process, and the round trip to strategies isolated in
// host processes (wall time: the host's work is another process's).
#include "bench_registry.h"
#include "bench_states.h"

#include "match/call_frame.h"
#include "sample_strategies_in_process.h"
#include "session/fault_guard.h"
#include "zandova/isolated_strategy.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace zandova::bench {

namespace {

const Estrategias kAmostra = Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2);

// The frame's part of a step, both teams, as the match does it around the
// calls: the records copied in, the frame checked, the commands copied
// back. The strategies themselves are left out.
void Quadro_Do_Passo(benchmark::State &state) {
    const std::vector<EstadoPartida> &estados = Estados_Agitados();
    QuadroChamada quadro;
    std::size_t i = 0;
    for (auto _ : state) {
        EstadoPartida &e = const_cast<EstadoPartida &>(estados[i]);
        for (TEstadoEquipe *comandos : {&e.Comandos_Azul, &e.Comandos_Amarelo}) {
            quadro.Prepara(*comandos, e.Estado_Azul, e.Estado_Amarelo, e.Estado_Bola);
            benchmark::DoNotOptimize(quadro.Comandos());
            benchmark::ClobberMemory();
            benchmark::DoNotOptimize(
                quadro.Verifica_Escritas(e.Estado_Azul, e.Estado_Amarelo, e.Estado_Bola));
            *comandos = quadro.Comandos_Escritos();
        }
        i = i + 1 == estados.size() ? 0 : i + 1;
    }
}

// A play step as the runner plays it by default: in this process, each
// call watched by the fault guard.
void Passo_Vigiado(benchmark::State &state) {
    GuardaFalhas::Configuracao configuracao;
    configuracao.Programa = "zandova-bench";
    GuardaFalhas guarda(configuracao);
    const Estrategias vigiadas = {guarda.Protege(kAmostra.Azul, CorEquipe::Azul, "Tatica1"),
                                  guarda.Protege(kAmostra.Amarela, CorEquipe::Amarelo, "Tatica2")};
    Passo_De_Jogo(state, vigiadas);
}

// A play step with both sample strategies in host processes (--isolate).
void Passo_Isolado(benchmark::State &state) {
    const auto dir = Diretorio_Executavel();
    EstrategiaIsolada azul(dir / kBibliotecaAzulPadrao, CorEquipe::Azul);
    EstrategiaIsolada amarela(dir / kBibliotecaAmarelaPadrao, CorEquipe::Amarelo);
    Passo_De_Jogo(state, {azul.Como_Estrategia(), amarela.Como_Estrategia()});
    if (!azul.Respondendo() || !amarela.Respondendo()) {
        state.SkipWithError("a strategy host stopped answering");
    }
}

} // namespace

void Registra_Chamadas() {
    benchmark::RegisterBenchmark("Chamadas/quadro_do_passo", Quadro_Do_Passo);
    benchmark::RegisterBenchmark("Processa_Jogada/jogo/amostra/vigiada", Passo_Vigiado);
    benchmark::RegisterBenchmark("Processa_Jogada/jogo/amostra/isolada", Passo_Isolado)
        ->UseRealTime();
}

} // namespace zandova::bench
