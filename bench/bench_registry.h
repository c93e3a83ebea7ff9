// The benchmark groups, registered by the program's main.
#pragma once

#include "zandova/strategy.h"

#include <benchmark/benchmark.h>

namespace zandova::bench {

void Registra_Passo();
void Registra_Partida();
void Registra_Chamadas();

// One play step per iteration, each on the next crowded state of a busy
// match, with these strategies (step_bench.cpp).
void Passo_De_Jogo(benchmark::State &state, Estrategias estrategias);

} // namespace zandova::bench
