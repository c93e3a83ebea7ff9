#include "tools/match_run.h"

#include "tools/busy_strategies.h"
#include "tools/match_child.h"
#include "tools/match_watch.h"
#include "zandova/unattended_match.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <system_error>
#include <tuple>
#include <utility>

namespace zandova::torneio {

namespace {

std::string numero(double valor) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%g", valor);
    return texto;
}

const std::string &biblioteca(const Pedido &pedido, CorEquipe equipe) {
    return equipe == CorEquipe::Azul ? pedido.Azul : pedido.Amarela;
}

CorEquipe equipe(uint8_t codigo) {
    return codigo == static_cast<uint8_t>(CorEquipe::Amarelo) ? CorEquipe::Amarelo
                                                              : CorEquipe::Azul;
}

// The page's text, up to its first NUL or its end.
std::string mensagem(const PaginaPartida &pagina) {
    return std::string(pagina.Mensagem, strnlen(pagina.Mensagem, sizeof pagina.Mensagem));
}

// The child got to the end of what it had to do and said so (or, should
// its word have been lost, exited as it does after it).
bool terminou_bem(const Vigilia &vigilia) {
    return vigilia.Motivo == Parada::Nenhuma &&
           (vigilia.Avisou || (WIFEXITED(vigilia.Status) && WEXITSTATUS(vigilia.Status) == 0));
}

// Why the match stopped, or nothing when it was played to its end; the
// team blamed is set with it.
std::optional<std::string> causa(const Vigilia &vigilia, const PaginaPartida &pagina,
                                 const Pedido &pedido, CorEquipe &culpada) {
    culpada = equipe(pagina.Equipe.load(std::memory_order_relaxed));
    switch (vigilia.Motivo) {
    case Parada::Chamada:
        culpada = vigilia.Culpada;
        return "no answer within " + std::to_string(pedido.Limite_Chamada_Ms) + " ms";
    case Parada::Partida:
        culpada = vigilia.Culpada;
        return "match ran past " + numero(pedido.Limite_Partida_S) + " s";
    case Parada::Nenhuma:
        break;
    }
    const auto fim = static_cast<FimFilho>(pagina.Fim.load(std::memory_order_acquire));
    if (terminou_bem(vigilia) && fim == FimFilho::Jogada) {
        return std::nullopt;
    }
    if (terminou_bem(vigilia) && fim == FimFilho::Recusada) {
        culpada = equipe(pagina.Equipe_Recusada.load(std::memory_order_relaxed));
        return mensagem(pagina);
    }
    if (WIFSIGNALED(vigilia.Status)) {
        return Descreve_Sinal(WTERMSIG(vigilia.Status));
    }
    return "called exit(" + std::to_string(WEXITSTATUS(vigilia.Status)) + ")";
}

std::string resposta(const Pedido &pedido, const RegrasArbitro &regras, const Vigilia &vigilia,
                     const PaginaPartida &pagina) {
    if (terminou_bem(vigilia) && static_cast<FimFilho>(pagina.Fim.load(
                                     std::memory_order_acquire)) == FimFilho::Nao_Carregou) {
        return Linha_Erro(pedido.Id, mensagem(pagina));
    }
    Resultado resultado;
    resultado.Id = pedido.Id;
    resultado.Gols_Azul = pagina.Gols_Azul.load(std::memory_order_relaxed);
    resultado.Gols_Amarelo = pagina.Gols_Amarelo.load(std::memory_order_relaxed);
    resultado.Passos = pagina.Passo.load(std::memory_order_relaxed);
    resultado.Versao_Regras = regras.Versao;
    for (std::size_t botao = 0; botao < resultado.Chamadas.size(); ++botao) {
        resultado.Chamadas[botao] = pagina.Chamadas[botao].load(std::memory_order_relaxed);
    }
    resultado.Duracao_S = vigilia.Duracao_S;
    // What the child wrote is believed only within what a match can give.
    const bool legivel = resultado.Gols_Azul >= 0 && resultado.Gols_Amarelo >= 0 &&
                         resultado.Passos >= 0 && resultado.Passos <= pedido.Passos &&
                         std::all_of(resultado.Chamadas.begin(), resultado.Chamadas.end(),
                                     [&](int32_t n) { return n >= 0 && n <= resultado.Passos; });
    if (!legivel) {
        return Linha_Erro(pedido.Id, "the match's process left its report unreadable (a strategy "
                                     "wrote over the worker's shared page)");
    }
    CorEquipe culpada = CorEquipe::Azul;
    if (auto texto = causa(vigilia, pagina, pedido, culpada)) {
        resultado.Falta_Partida =
            Falta{culpada, biblioteca(pedido, culpada), resultado.Passos, std::move(*texto)};
    }
    return Linha_Resultado(resultado);
}

// The request as the child reads it from its page; nothing when a path
// does not fit.
std::optional<std::string> escreve_pedido(const Pedido &pedido, const RegrasArbitro &regras,
                                          PartidaPedida &pedida) {
    for (const auto &[campo, caminho, destino] :
         {std::tuple{"blue", &pedido.Azul, pedida.Azul},
          std::tuple{"yellow", &pedido.Amarela, pedida.Amarela}}) {
        if (caminho->size() >= kMaiorCaminho) {
            return std::string("request: '") + campo + "' is longer than " +
                   std::to_string(kMaiorCaminho - 1) + " bytes";
        }
        std::memcpy(destino, caminho->c_str(), caminho->size() + 1);
    }
    pedida.Abertura = pedido.Abertura ? static_cast<uint8_t>(*pedido.Abertura) : kSemAbertura;
    pedida.Passos = pedido.Passos;
    pedida.Limite_Partida_S = pedido.Limite_Partida_S;
    pedida.Regras = regras;
    return std::nullopt;
}

// Every table the rules build on first use, every library function they
// bind on first call and the heap a match grows, made in the worker before
// it forks any child: the children then share them instead of each paying
// a page fault for each (a few microseconds on bare metal, tens under some
// virtual machines). A busy match of the project's own strategies, with
// every set piece and the referee, goes through all of them.
void aquece_nucleo() {
    constexpr long kPassos = 2000;
    constexpr long kPressaoACada = 100;
    constexpr std::array<Comando, 7> kBotoes = {
        Comando::FaltaE1,         Comando::FaltaE2,         Comando::PenaltiE1, Comando::PenaltiE2,
        Comando::Tiro_de_Meta_E1, Comando::Tiro_de_Meta_E2, Comando::Bola_Presa};
    std::vector<Pressao> pressoes;
    for (long k = kPressaoACada, i = 0; k <= kPassos; k += kPressaoACada, ++i) {
        pressoes.push_back({k, kBotoes[static_cast<std::size_t>(i) % kBotoes.size()]});
    }
    PartidaAutomatica partida(Estrategias_Agitadas());
    partida.Agenda(std::move(pressoes));
    partida.Liga_Arbitro(Regras_Padrao());
    partida.Carrega();
    partida.Inicia();
    for (long k = 1; k <= kPassos; ++k) {
        partida.Passo(k);
    }
}

[[noreturn]] void falha_sistema(const char *o_que) {
    throw std::system_error(errno, std::generic_category(), o_que);
}

} // namespace

Jogador::Jogador() {
    // Two mappings: each child keeps only its own.
    for (PaginaPartida *&pagina : paginas_) {
        void *memoria = ::mmap(nullptr, sizeof(PaginaPartida), PROT_READ | PROT_WRITE,
                               MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memoria == MAP_FAILED) {
            falha_sistema("cannot map the pages shared with the matches");
        }
        pagina = static_cast<PaginaPartida *>(memoria);
    }
    sigset_t filhos;
    sigemptyset(&filhos);
    sigaddset(&filhos, SIGCHLD);
    sinais_ = ::signalfd(-1, &filhos, SFD_NONBLOCK | SFD_CLOEXEC);
    if (sinais_ < 0) {
        falha_sistema("cannot listen for the matches' ends");
    }
    aquece_nucleo();
    prepara_reserva(nullptr);
}

Jogador::~Jogador() {
    if (reserva_.Pid > 0) {
        ::close(reserva_.Canal);
        a_recolher_.push_back(reserva_.Pid);
    }
    for (const pid_t pid : a_recolher_) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(sinais_);
    for (PaginaPartida *pagina : paginas_) {
        ::munmap(pagina, sizeof(PaginaPartida));
    }
}

void Jogador::prepara_reserva(const PaginaPartida *ocupada) {
    PaginaPartida *pagina = paginas_[0] == ocupada ? paginas_[1] : paginas_[0];
    PaginaPartida *outra = pagina == paginas_[0] ? paginas_[1] : paginas_[0];
    new (pagina) PaginaPartida{};
    int canais[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, canais) != 0) {
        return;
    }
    const pid_t pai = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Each child keeps only its own page, unmapped from it before any
        // strategy runs: no match can write on the page of the one before
        // or after it.
        ::munmap(outra, sizeof(PaginaPartida));
        Vive_Reserva(canais[1], *pagina, pai);
    }
    const int erro = errno;
    ::close(canais[1]);
    if (pid < 0) {
        ::close(canais[0]);
        errno = erro;
        return;
    }
    // Also here: the worker may signal the group before the child made it.
    ::setpgid(pid, pid);
    ::fcntl(canais[0], F_SETFL, O_NONBLOCK);
    reserva_ = {pid, canais[0], pagina};
}

void Jogador::recolhe() {
    std::erase_if(a_recolher_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

std::string Jogador::Joga(const Pedido &pedido, const RegrasArbitro &regras) {
    recolhe();
    // A reserve that died waiting (it cannot take the word) is replaced once.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        if (reserva_.Pid < 0) {
            prepara_reserva(nullptr);
            if (reserva_.Pid < 0) {
                return Linha_Erro(pedido.Id, std::string("cannot start a process for the match: ") +
                                                 std::strerror(errno));
            }
        }
        const Filho filho = std::exchange(reserva_, Filho{});
        if (auto erro = escreve_pedido(pedido, regras, filho.Pagina->Pedida)) {
            reserva_ = filho;
            return Linha_Erro(pedido.Id, *erro);
        }
        const auto inicio = Relogio::now();
        const char palavra = 1;
        if (::write(filho.Canal, &palavra, 1) != 1) {
            ::close(filho.Canal);
            Encerra_Grupo(filho.Pid);
            a_recolher_.push_back(filho.Pid);
            continue;
        }
        // The next match's child, forked while this one plays.
        prepara_reserva(filho.Pagina);
        const Vigilia vigilia = Vigia(filho.Pid, filho.Canal, sinais_, *filho.Pagina,
                                      {pedido.Limite_Chamada_Ms, pedido.Limite_Partida_S}, inicio);
        ::close(filho.Canal);
        if (vigilia.Avisou) {
            a_recolher_.push_back(filho.Pid);
        }
        return resposta(pedido, regras, vigilia, *filho.Pagina);
    }
    return Linha_Erro(pedido.Id, "cannot start a process for the match: its process died before "
                                 "it was given the match, twice");
}

} // namespace zandova::torneio
