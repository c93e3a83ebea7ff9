// zandova-bench-calls: how many times one step calls each C library
// function, counted on the crowded states that the step benchmarks use.
// Linked against a copy of the core built without compiler builtins (so that
// sqrt, floor and their kind are real calls) and with every function wrapped
// by the linker (-Wl,--wrap): the counts are the calls the rules make, not
// what the compiler happened to inline. zandova-bench reads this output.
#include "bench_states.h"

#include "busy_strategies.h"
#include "sample_strategies_in_process.h"

#include <array>
#include <cstdio>

namespace {

enum Funcao { Cos, Sin, Tan, Atan, Sqrt, Nearbyint, Cosl, Sinl, Nearbyintl, Floor, Ceil, Trunc, N };
constexpr std::array<const char *, N> kNomes = {"cos",        "sin",       "tan",  "atan",
                                                "sqrt",       "nearbyint", "cosl", "sinl",
                                                "nearbyintl", "floor",     "ceil", "trunc"};
std::array<long, N> g_chamadas{};

} // namespace

extern "C" {
#define ZANDOVA_EMBRULHA(tipo, nome, indice)                                                       \
    tipo __real_##nome(tipo);                                                                      \
    tipo __wrap_##nome(tipo x) {                                                                   \
        ++g_chamadas[indice];                                                                      \
        return __real_##nome(x);                                                                   \
    }
ZANDOVA_EMBRULHA(double, cos, Cos)
ZANDOVA_EMBRULHA(double, sin, Sin)
ZANDOVA_EMBRULHA(double, tan, Tan)
ZANDOVA_EMBRULHA(double, atan, Atan)
ZANDOVA_EMBRULHA(double, sqrt, Sqrt)
ZANDOVA_EMBRULHA(double, nearbyint, Nearbyint)
ZANDOVA_EMBRULHA(long double, cosl, Cosl)
ZANDOVA_EMBRULHA(long double, sinl, Sinl)
ZANDOVA_EMBRULHA(long double, nearbyintl, Nearbyintl)
ZANDOVA_EMBRULHA(double, floor, Floor)
ZANDOVA_EMBRULHA(double, ceil, Ceil)
ZANDOVA_EMBRULHA(double, trunc, Trunc)
#undef ZANDOVA_EMBRULHA
}

namespace {

using namespace zandova;

// Mean calls per step over every crowded state, for one kind of step.
std::array<double, N> conta(Estrategias estrategias, bool colocacao) {
    TCampo campo(estrategias);
    campo.Estado.Estrategias_Carregadas = true;
    campo.Estado.Partida_Iniciada = true;
    campo.Estado.Partida_Paralisada = false;
    const std::vector<EstadoPartida> &estados = bench::Estados_Agitados();
    std::array<long, N> total{};
    long passos = 0;
    for (std::size_t i = 0; i < estados.size(); ++i) {
        campo.Estado = estados[i];
        if (colocacao) {
            // Every placement situation but 1, which nothing produces.
            campo.Estado.Situacao = static_cast<uint8_t>(i % 13 == 0 ? 0 : i % 13 + 1);
        }
        g_chamadas = {};
        campo.Processa_Jogada();
        for (int f = 0; f < N; ++f) {
            total[f] += g_chamadas[f];
        }
        ++passos;
    }
    std::array<double, N> media{};
    for (int f = 0; f < N; ++f) {
        media[f] = static_cast<double>(total[f]) / static_cast<double>(passos);
    }
    return media;
}

} // namespace

int main() {
    const Estrategias amostra = Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2);
    const std::array<double, N> jogo_amostra = conta(amostra, false);
    const std::array<double, N> jogo_agitada = conta(Estrategias_Agitadas(), false);
    const std::array<double, N> colocacao = conta(amostra, true);
    std::printf("# calls per step of each C library function, mean over %zu crowded states\n",
                bench::Estados_Agitados().size());
    std::printf("# function play/sample play/busy placement/sample\n");
    for (int f = 0; f < N; ++f) {
        std::printf("%s %.3f %.3f %.3f\n", kNomes[f], jogo_amostra[f], jogo_agitada[f],
                    colocacao[f]);
    }
    return 0;
}
