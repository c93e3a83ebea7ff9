// zandova-check: checks a strategy library before a match. It plays the
// library as blue and as yellow, against a parked team and against the
// sample strategy, through every placement situation with play in between,
// each run in a host process of its own, and reports what the library did
// wrong: invalid placements, play commands the simulator changes or cannot
// obey, writes outside its command record, faults; and its call time.
#include "command_line/command_line.h"
#include "isolation/sandbox_reexec.h"
#include "strategy_check/strategy_check.h"
#include "zandova/strategy.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zandova;
using linha::ErroUso;

constexpr int kSaidaProblemas = 3;

constexpr const char *kUso =
    "usage: zandova-check [--json] [--play-steps N] [--call-limit MS] [--sandbox] LIB\n"
    "\n"
    "Checks a strategy library before a match: plays it as blue and as yellow, against a\n"
    "parked team and against the sample strategy, through every placement situation with\n"
    "play in between, and reports every invalid placement (situation, robot, position,\n"
    "rule broken), play commands out of range, writes outside its command record,\n"
    "faults (crash, exit, no answer), and the time of its calls.\n"
    "The library's code runs, as a user: each run in a host process of its own, which\n"
    "can start no other process, but which can read and write what you can. Check a\n"
    "library you do not trust with --sandbox.\n"
    "  --json            one JSON object on standard output instead of text\n"
    "  --sandbox         run inside the tournament's sandbox (bubblewrap): the library\n"
    "                    sees only itself and the system's libraries, no network, no\n"
    "                    home, and the tournament's limits of memory and processes\n"
    "  --play-steps N    play steps after each placement (default 50)\n"
    "  --call-limit MS   longest time a call may take (default 1000 ms)\n"
    "  --help            show this help\n"
    "\n"
    "Exit status: 0 clean, 1 the library cannot be used, 2 bad command line,\n"
    "3 problems found; when the library failed in a run, its first fault's, as\n"
    "zandova-match exits: 6 a crash, 7 a call to exit, 8 no answer.\n";

struct Opcoes {
    std::string biblioteca;
    bool json = false;
    bool caixa = false;
    OpcoesVerificacao verificacao;
    bool ajuda = false;
};

Opcoes le_opcoes(const std::vector<std::string> &argumentos) {
    Opcoes opcoes;
    linha::LeitorOpcoes leitor;
    leitor.Sem_Valor("--help", [&] { opcoes.ajuda = true; });
    leitor.Sem_Valor("-h", [&] { opcoes.ajuda = true; });
    leitor.Sem_Valor("--json", [&] { opcoes.json = true; });
    leitor.Sem_Valor("--sandbox", [&] { opcoes.caixa = true; });
    leitor.Com_Valor("--play-steps", [&](const std::string &v) {
        opcoes.verificacao.Passos_De_Jogo = linha::Numero(v, "--play-steps", 0, 100'000);
    });
    leitor.Com_Valor("--call-limit", [&](const std::string &v) {
        opcoes.verificacao.Limite_Chamada =
            std::chrono::milliseconds(linha::Numero(v, "--call-limit", 1, 3'600'000));
    });
    const std::vector<std::string> resto = leitor.Le(argumentos, true);
    if (opcoes.ajuda) {
        return opcoes;
    }
    for (const std::string &argumento : resto) {
        if (argumento.starts_with("-")) {
            throw ErroUso("unknown option '" + argumento + "'");
        }
    }
    if (resto.size() != 1) {
        throw ErroUso(resto.empty() ? "no library given" : "one library at a time");
    }
    opcoes.biblioteca = linha::Biblioteca("the library", resto.front());
    return opcoes;
}

} // namespace

int main(int argc, char **argv) {
    Opcoes opcoes;
    if (const std::optional<int> saida =
            linha::Le_Opcoes_Do_Programa(argc, argv, "zandova-check", kUso, le_opcoes, opcoes)) {
        return *saida;
    }
    if (opcoes.caixa) {
        // The same command again inside the sandbox, with the library's
        // path made absolute (the sandbox starts in its private /tmp).
        const std::filesystem::path biblioteca = std::filesystem::absolute(opcoes.biblioteca);
        std::vector<std::string> argumentos;
        for (int i = 1; i < argc; ++i) {
            const std::string_view argumento = argv[i];
            if (argumento != "--sandbox") {
                argumentos.emplace_back(argumento == opcoes.biblioteca ? biblioteca.string()
                                                                       : std::string(argumento));
            }
        }
        std::cerr << "zandova-check: " << caixa::Reexecuta_Na_Caixa({biblioteca}, argumentos)
                  << '\n';
        return linha::kSaidaBiblioteca;
    }
    // Not dumpable: the library, which runs as the same user in its hosts,
    // can then not open this process's descriptors in /proc and write into
    // the report.
    ::prctl(PR_SET_DUMPABLE, 0);
    // The report gets a descriptor of its own and standard output becomes
    // standard error: the hosts inherit it, and whatever the library
    // prints must never mix with the report (--json is read by programs).
    std::cout.flush();
    const int relatorio = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (relatorio < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::cerr << "zandova-check: cannot set the report apart from the library's output: "
                  << std::strerror(errno) << '\n';
        return linha::kSaidaBiblioteca;
    }
    ResultadoVerificacao resultado;
    try {
        resultado = Verifica_Estrategia(opcoes.biblioteca, opcoes.verificacao);
    } catch (const ErroEstrategia &erro) {
        std::istringstream linhas(erro.what());
        for (std::string linha; std::getline(linhas, linha);) {
            std::cerr << "zandova-check: " << linha << '\n';
        }
        return linha::kSaidaBiblioteca;
    }
    const std::string texto =
        opcoes.json ? Json_Verificacao(resultado) : Texto_Verificacao(resultado);
    for (std::size_t feito = 0; feito < texto.size();) {
        const ssize_t n = ::write(relatorio, texto.data() + feito, texto.size() - feito);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            std::cerr << "zandova-check: cannot write the report: " << std::strerror(errno) << '\n';
            return linha::kSaidaBiblioteca;
        }
        feito += static_cast<std::size_t>(n);
    }
    // A fault is named by the status every program that plays matches
    // gives it, so that scripts tell a crash from a wrong placement alike.
    if (const FalhaEstrategia *falha = resultado.Primeira_Falha()) {
        return Saida_Da_Falha(*falha);
    }
    return resultado.Limpa() ? linha::kSaidaOk : kSaidaProblemas;
}
