// zandova-tournament-worker: plays the matches of a tournament, one request
// line in, one answer line out (see tools/tournament_protocol.h and
// docs/tournament.md). zandova-tournament starts a pool of them.
//
// This process never loads a strategy library: each match is played by a
// child of its own, which loads both libraries afresh (so that their static
// variables start as they do in a match played alone) and which takes with
// it whatever a strategy does wrong. Only this process writes answers.
#include "isolation/leak_checker_off.h"
#include "tournament/match_run.h"
#include "tournament/tournament_protocol.h"
#include "zandova/referee/ruleset.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

using namespace zandova;
using namespace zandova::torneio;

constexpr int kSaidaOk = 0;
constexpr int kSaidaFalha = 1;
constexpr int kSaidaUso = 2;

constexpr const char *kUso =
    "usage: zandova-tournament-worker\n"
    "\n"
    "Plays Zandova matches for zandova-tournament: reads one JSON request a line on\n"
    "standard input and writes one JSON answer a line on standard output, until the\n"
    "end of its input. Each match is played by a child process of its own. See\n"
    "docs/tournament.md for the lines.\n"
    "\n"
    "Exit status: 0 end of input, 1 the answers cannot be written or the worker\n"
    "cannot start, 2 bad command line.\n";

// The last ruleset read, kept while its file stays the same: every match
// of a tournament names the same file.
class RegrasLidas {
  public:
    const RegrasArbitro &Le(const std::string &caminho) {
        struct stat estado {};
        const bool visto = ::stat(caminho.c_str(), &estado) == 0;
        if (!(visto && regras_ && caminho == caminho_ && mesma_versao(estado))) {
            regras_.reset();
            RegrasArbitro lidas = Le_Regras(caminho);
            caminho_ = caminho;
            estado_ = estado;
            regras_ = lidas;
        }
        return *regras_;
    }

  private:
    bool mesma_versao(const struct stat &estado) const {
        return estado.st_dev == estado_.st_dev && estado.st_ino == estado_.st_ino &&
               estado.st_size == estado_.st_size &&
               estado.st_mtim.tv_sec == estado_.st_mtim.tv_sec &&
               estado.st_mtim.tv_nsec == estado_.st_mtim.tv_nsec;
    }

    std::string caminho_;
    struct stat estado_ {};
    std::optional<RegrasArbitro> regras_;
};

std::string atende(std::string_view linha, Jogador &jogador, RegrasLidas &regras_lidas) {
    Pedido pedido;
    try {
        pedido = Le_Pedido(linha);
    } catch (const ErroPedido &erro) {
        return Linha_Erro(erro.Id(), erro.what());
    }
    RegrasArbitro regras = Regras_Padrao();
    if (pedido.Regras) {
        try {
            regras = regras_lidas.Le(*pedido.Regras);
        } catch (const ErroRegras &erro) {
            return Linha_Erro(pedido.Id, erro.what());
        }
    }
    return jogador.Joga(pedido, regras);
}

// The whole line at once, straight to the descriptor: no buffer that a
// child could inherit and write out again.
bool escreve(int respostas, const std::string &linha) {
    std::size_t feito = 0;
    while (feito < linha.size()) {
        const ssize_t n = ::write(respostas, linha.data() + feito, linha.size() - feito);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        feito += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 1) {
        const std::string_view opcao = argv[1];
        if (argc == 2 && (opcao == "--help" || opcao == "-h")) {
            std::cout << kUso;
            return kSaidaOk;
        }
        std::cerr << "zandova-tournament-worker: takes no arguments ('" << opcao << "')\n" << kUso;
        return kSaidaUso;
    }
    // Not dumpable: a strategy, which runs as the same user in a child,
    // can then neither attach to this process nor open its descriptors in
    // /proc (and write a forged answer among the real ones).
    ::prctl(PR_SET_DUMPABLE, 0);
    // The watch learns of its children's end through a signalfd: SIGCHLD
    // stays pending, never delivered. A reader gone away is seen by write.
    sigset_t filhos;
    sigemptyset(&filhos);
    sigaddset(&filhos, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &filhos, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // The answers get a descriptor of their own, closed on exec, and
    // standard output becomes standard error: a strategy host started to
    // judge a match again inherits the standard three, and what its
    // strategy prints must never land among the answers.
    const int respostas = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (respostas < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::cerr << "zandova-tournament-worker: cannot set the answers apart: "
                  << std::strerror(errno) << '\n';
        return kSaidaFalha;
    }

    std::optional<Jogador> jogador;
    try {
        jogador.emplace();
    } catch (const std::system_error &erro) {
        std::cerr << "zandova-tournament-worker: " << erro.what() << '\n';
        return kSaidaFalha;
    }
    RegrasLidas regras_lidas;

    std::ios::sync_with_stdio(false);
    std::string linha;
    while (std::getline(std::cin, linha)) {
        if (linha.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        if (!escreve(respostas, atende(linha, *jogador, regras_lidas))) {
            std::cerr << "zandova-tournament-worker: cannot write an answer: "
                      << std::strerror(errno) << '\n';
            return kSaidaFalha;
        }
    }
    return kSaidaOk;
}
