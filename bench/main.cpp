// zandova-bench: the benchmarks, then where a step's time goes: the step
// beside its floor, and the C library calls it makes (counted by
// zandova-bench-calls, found beside this program) at their measured cost.
#include "bench_registry.h"

#include "zandova/strategy.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// CPU nanoseconds per iteration of every benchmark that ran.
class Relator : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal: the figures are also kept in files.
    Relator() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    // Keys each run by its benchmark name and stores the CPU time per iteration in nanoseconds,
    // for plain iteration runs and for the mean aggregate, then passes the runs on so the console
    // table still prints. GetTimeUnitMultiplier gives units per second, so 2.5 in microseconds
    // becomes 2.5 / 1e6 * 1e9 = 2500 ns.
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean") {
                const double por_segundo = benchmark::GetTimeUnitMultiplier(run.time_unit);
                tempos_ns[run.benchmark_name()] = run.GetAdjustedCPUTime() / por_segundo * 1e9;
            }
        }
        // Without this call the console would show nothing, since the override replaces the
        // printing.
        ConsoleReporter::ReportRuns(runs);
    }
    // Read by resumo once RunSpecifiedBenchmarks has returned; a benchmark left out by a filter
    // has no entry.
    std::map<std::string, double> tempos_ns;
};

// One row printed by zandova-bench-calls: a function name and its mean calls per step in the
// sample play step, the busy play step and the sample placement step, in that column order.
struct Chamadas {
    std::string funcao;
    double jogo_amostra = 0;
    double jogo_agitada = 0;
    double colocacao = 0;
};

// Returns an empty list when the executable's directory cannot be found, when popen fails, or when
// the program prints no row. If the program is missing, the shell only writes an error to stderr,
// so this case also comes back empty.
std::vector<Chamadas> le_chamadas() {
    std::vector<Chamadas> chamadas;
    std::string programa;
    try {
        programa = (zandova::Diretorio_Executavel() / "zandova-bench-calls").string();
    } catch (const std::exception &) {
        return chamadas;
    }
    std::FILE *saida = popen(programa.c_str(), "r");
    if (saida == nullptr) {
        return chamadas;
    }
    char linha[256];
    while (std::fgets(linha, sizeof linha, saida) != nullptr) {
        // Lines starting with '#' are the program's header lines.
        if (linha[0] == '#') {
            continue;
        }
        std::istringstream campos(linha);
        Chamadas c;
        // A row that does not parse into a name and three numbers is dropped.
        if (campos >> c.funcao >> c.jogo_amostra >> c.jogo_agitada >> c.colocacao) {
            chamadas.push_back(c);
        }
    }
    pclose(saida);
    return chamadas;
}

// Returns 0 for a name that did not run, and the callers read 0 as "absent" and leave that line
// out.
double tempo(const std::map<std::string, double> &tempos, const std::string &nome) {
    const auto i = tempos.find(nome);
    return i == tempos.end() ? 0.0 : i->second;
}

// A zero or missing denominator gives 0 rather than infinity or NaN, so an absent floor prints a
// ratio of 0.00.
double razao(double a, double b) { return b > 0 ? a / b : 0.0; }

// Prints nothing unless both play-step benchmarks ran. The optional lines after that appear only
// when their own benchmark has a time.
void resumo(const std::map<std::string, double> &t) {
    const double jogo_amostra = tempo(t, "Processa_Jogada/jogo/amostra");
    const double jogo_agitada = tempo(t, "Processa_Jogada/jogo/agitada");
    const double colocacao = tempo(t, "Processa_Jogada/colocacao/amostra");
    if (jogo_amostra == 0 || jogo_agitada == 0) {
        return;
    }
    const double chao_amostra = tempo(t, "Referencia/chao/amostra");
    const double chao_agitada = tempo(t, "Referencia/chao/agitada");
    std::printf("\nOne step, CPU ns (each includes putting a crowded state back: %.1f ns)\n",
                tempo(t, "Referencia/restaura_estado"));
    std::printf("  %-28s %10s %10s\n", "", "sample", "busy");
    std::printf("  %-28s %10.1f %10.1f\n", "play step", jogo_amostra, jogo_agitada);
    std::printf("  %-28s %10.1f %10.1f\n", "floor (records + strategies)", chao_amostra,
                chao_agitada);
    // For example, a 900 ns step over a 300 ns floor prints 3.00.
    std::printf("  %-28s %10.2f %10.2f\n", "step / floor", razao(jogo_amostra, chao_amostra),
                razao(jogo_agitada, chao_agitada));

    const double quadro = tempo(t, "Chamadas/quadro_do_passo");
    const double vigiada = tempo(t, "Processa_Jogada/jogo/amostra/vigiada");
    const double isolada = tempo(t, "Processa_Jogada/jogo/amostra/isolada");
    if (quadro > 0) {
        std::printf("\nStrategy calls, per play step\n");
        std::printf("  call frames of both teams: %.1f ns, %.1f%% of the sample step, %.1f%% of "
                    "the busy one\n",
                    quadro, 100 * razao(quadro, jogo_amostra), 100 * razao(quadro, jogo_agitada));
    }
    if (vigiada > 0) {
        std::printf("  in process under the fault guard: %.1f ns (%+.1f ns)\n", vigiada,
                    vigiada - jogo_amostra);
    }
    if (isolada > 0) {
        // The figures are divided by 1000 so they print in microseconds.
        std::printf("  isolated in host processes (--isolate), wall time: %.1f us (%+.1f us)\n",
                    isolada / 1000, (isolada - jogo_amostra) / 1000);
    }
    if (const double forte = tempo(t, "Processa_Jogada/jogo/nivel_mais_forte"); forte > 0) {
        std::printf("  blue the ladder's strongest level (in process): %.1f ns (%+.1f ns)\n", forte,
                    forte - jogo_amostra);
    }
    if (const double desenhando = tempo(t, "Processa_Jogada/jogo/amostra/desenhando_20");
        desenhando > 0) {
        std::printf("  blue drawing 20 shapes and 3 notes a call: %.1f ns (%+.1f ns)\n", desenhando,
                    desenhando - jogo_amostra);
    }

    // The counting program runs here, after every benchmark has finished, in a process of its own.
    const std::vector<Chamadas> chamadas = le_chamadas();
    if (chamadas.empty()) {
        std::printf("\n(zandova-bench-calls not found beside this program: no call counts)\n");
        return;
    }
    std::printf("\nC library calls per step (counted) at their cost per call (measured)\n");
    std::printf("  %-10s %8s | %8s %8s %6s | %8s %8s %6s | %8s\n", "function", "ns/call", "sample",
                "ns/step", "share", "busy", "ns/step", "share", "placing");
    double soma_amostra = 0;
    double soma_agitada = 0;
    for (const Chamadas &c : chamadas) {
        // A function with no libm benchmark (floor, ceil, trunc and nearbyintl are never
        // registered) costs 0 here. ns per step is calls per step times ns per call: 12 cos calls
        // at 20 ns give 240 ns, and the share compares that with the whole play step.
        const double custo = tempo(t, "libm/" + c.funcao);
        const double ns_amostra = c.jogo_amostra * custo;
        const double ns_agitada = c.jogo_agitada * custo;
        soma_amostra += ns_amostra;
        soma_agitada += ns_agitada;
        std::printf("  %-10s %8.1f | %8.2f %8.1f %5.1f%% | %8.2f %8.1f %5.1f%% | %8.2f\n",
                    c.funcao.c_str(), custo, c.jogo_amostra, ns_amostra,
                    100 * razao(ns_amostra, jogo_amostra), c.jogo_agitada, ns_agitada,
                    100 * razao(ns_agitada, jogo_agitada), c.colocacao);
    }
    // The totals are the sums of the rows above and cover only the counted functions.
    std::printf("  %-10s %8s | %8s %8.1f %5.1f%% | %8s %8.1f %5.1f%% |\n", "all", "", "",
                soma_amostra, 100 * razao(soma_amostra, jogo_amostra), "", soma_agitada,
                100 * razao(soma_agitada, jogo_agitada));
    std::printf("  (sqrt is an inline instruction in this build, its ns/call that of the "
                "instruction; floor, ceil\n   and trunc are inlined and not timed; "
                "sin, cos, tan and their long double kin of whole\n   degrees come from a "
                "table, atan of small whole slopes from the values kept)\n");
    std::printf("  placement step, sample strategies: %.1f ns\n", colocacao);

    const double sem = tempo(t, "Partida/amostra");
    const double com = tempo(t, "Partida/amostra/rastro");
    const double sem_ag = tempo(t, "Partida/agitada");
    const double com_ag = tempo(t, "Partida/agitada/rastro");
    // This line depends only on the sample pair. When the busy pair is missing, razao prints its
    // ratio as 0.
    if (sem > 0 && com > 0) {
        std::printf("\nMatch with trace / without: sample %.2f, busy %.2f\n", razao(com, sem),
                    razao(com_ag, sem_ag));
    }
}

} // namespace

// All three registries must register before the run. resumo reads the reporter's times after the
// run and before Shutdown.
int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    zandova::bench::Registra_Passo();
    zandova::bench::Registra_Partida();
    zandova::bench::Registra_Chamadas();
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    resumo(relator.tempos_ns);
    benchmark::Shutdown();
    return 0;
}
