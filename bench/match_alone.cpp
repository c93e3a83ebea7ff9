// zandova-bench-match-alone: the reference for the tournament's overhead.
// Plays the matches a tournament benchmark asks of its workers (the two
// libraries, the openings in turn, the referee on), in this one process,
// with the libraries loaded once, and prints the wall and CPU time of one
// match as a JSON line.
#include "zandova/referee/ruleset.h"
#include "zandova/strategy.h"
#include "zandova/unattended_match.h"

#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

using namespace zandova;

// The openings in the tournament's order; nothing is the kick-off.
const std::array<std::optional<Comando>, 7> kAberturas = {
    std::nullopt,       Comando::FaltaE1,         Comando::FaltaE2,         Comando::PenaltiE1,
    Comando::PenaltiE2, Comando::Tiro_de_Meta_E1, Comando::Tiro_de_Meta_E2,
};

struct Uso {
    double Cpu_S;
    long Faltas;
};

Uso uso() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    const auto segundos = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
    return {segundos(uso.ru_utime) + segundos(uso.ru_stime), uso.ru_minflt + uso.ru_majflt};
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        std::cerr << "usage: zandova-bench-match-alone BLUE_LIB YELLOW_LIB MATCHES STEPS\n";
        return 2;
    }
    const BibliotecasPartida bibliotecas(argv[1], argv[2]);
    const long partidas = std::atol(argv[3]);
    const long passos = std::atol(argv[4]);
    long gols = 0;
    const Uso antes_uso = uso();
    const auto antes = std::chrono::steady_clock::now();
    for (long n = 0; n < partidas; ++n) {
        PartidaAutomatica partida(bibliotecas.Funcoes());
        if (const auto &abertura = kAberturas[static_cast<std::size_t>(n) % kAberturas.size()]) {
            partida.Agenda({{1, *abertura}});
        }
        partida.Liga_Arbitro(Regras_Padrao());
        partida.Carrega();
        partida.Inicia();
        for (long k = 1; k <= passos; ++k) {
            partida.Passo(k);
        }
        gols += partida.Estado().Gols_Azul + partida.Estado().Gols_Amarelo;
    }
    const std::chrono::duration<double> parede = std::chrono::steady_clock::now() - antes;
    const double cpu = uso().Cpu_S - antes_uso.Cpu_S;
    const long faltas = uso().Faltas - antes_uso.Faltas;
    std::cout << "{\"matches\": " << partidas
              << ", \"wall_ms\": " << parede.count() * 1e3 / partidas
              << ", \"cpu_ms\": " << cpu * 1e3 / partidas
              << ", \"faults\": " << static_cast<double>(faltas) / partidas
              << ", \"goals\": " << gols << "}\n";
    return 0;
}
