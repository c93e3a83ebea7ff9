#include "tournament/match_run.h"

#include "busy_strategies.h"
#include "recording/match_file.h"
#include "session/match_session.h"
#include "tournament/match_answer.h"
#include "tournament/match_child.h"
#include "tournament/match_rejudge.h"
#include "tournament/match_watch.h"
#include "zandova/unattended_match.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>
#include <tuple>
#include <utility>

namespace zandova::torneio {

namespace {

// The request as the child reads it from its page; nothing when a path
// does not fit.
std::optional<std::string> escreve_pedido(const Pedido &pedido, const RegrasArbitro &regras,
                                          PartidaPedida &pedida) {
    const PedidoGravacao sem_gravacao;
    const PedidoGravacao &gravacao = pedido.Gravacao ? *pedido.Gravacao : sem_gravacao;
    for (const auto &[campo, caminho, destino] :
         {std::tuple{"blue", &pedido.Azul, pedida.Azul},
          std::tuple{"yellow", &pedido.Amarela, pedida.Amarela},
          std::tuple{"record.path", &gravacao.Arquivo, pedida.Gravacao},
          std::tuple{"record.blue", &gravacao.Azul, pedida.Gravacao_Azul},
          std::tuple{"record.yellow", &gravacao.Amarela, pedida.Gravacao_Amarela}}) {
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
    SessaoPartida(Estrategias_Agitadas(), {kPassos, std::move(pressoes), Regras_Padrao()}).Joga();
}

// Whatever lies where the match file goes is from before: the file there
// after the match is this match's, or there is none.
void limpa_antes(const Pedido &pedido) {
    if (pedido.Gravacao) {
        std::error_code ignorado;
        std::filesystem::remove(pedido.Gravacao->Arquivo, ignorado);
        std::filesystem::remove(arquivo_partida::Caminho_Parcial(pedido.Gravacao->Arquivo),
                                ignorado);
    }
}

// A match file that the answer does not name (a match stopped by a fault,
// a file half written) is not left for a reader to take for one.
void limpa_depois(const Pedido &pedido, const RespostaPartida &resposta) {
    if (pedido.Gravacao) {
        std::error_code ignorado;
        std::filesystem::remove(arquivo_partida::Caminho_Parcial(pedido.Gravacao->Arquivo),
                                ignorado);
        if (!resposta.Gravacao) {
            std::filesystem::remove(pedido.Gravacao->Arquivo, ignorado);
        }
    }
}

[[noreturn]] void falha_sistema(const char *o_que) {
    throw std::system_error(errno, std::generic_category(), o_que);
}

PaginaPartida *nova_pagina() {
    void *memoria = ::mmap(nullptr, sizeof(PaginaPartida), PROT_READ | PROT_WRITE,
                           MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memoria == MAP_FAILED) {
        return nullptr;
    }
    return new (memoria) PaginaPartida{};
}

void libera_pagina(PaginaPartida *pagina) {
    if (pagina != nullptr) {
        ::munmap(pagina, sizeof(PaginaPartida));
    }
}

} // namespace

// Each match has a page of its own. A page goes back to the worker's free
// pages only once the process that played on it is reaped, every thread of
// it gone; and each child unmaps, before it runs any strategy, every page
// but its own. So no process that runs strategies ever maps a page that
// another match will be read from, and a page is used again only when
// nothing that could have written it is left: mapping a fresh one for every
// match costs the worker a page fault for each of its pages.
PaginaPartida *Jogador::toma_pagina() {
    if (livres_.empty()) {
        PaginaPartida *pagina = nova_pagina();
        if (pagina != nullptr) {
            mapeadas_.push_back(pagina);
        }
        return pagina;
    }
    PaginaPartida *pagina = livres_.back();
    livres_.pop_back();
    pagina->~PaginaPartida();
    return new (pagina) PaginaPartida{};
}

void Jogador::devolve_pagina(PaginaPartida *pagina) {
    if (pagina != nullptr) {
        livres_.push_back(pagina);
    }
}

Jogador::Jogador() {
    try {
        filtro_.emplace();
    } catch (const std::runtime_error &erro) {
        // Every match then says why it cannot be played.
        erro_filtro_ = erro.what();
    }
    sigset_t filhos;
    sigemptyset(&filhos);
    sigaddset(&filhos, SIGCHLD);
    sinais_ = ::signalfd(-1, &filhos, SFD_NONBLOCK | SFD_CLOEXEC);
    if (sinais_ < 0) {
        falha_sistema("cannot listen for the matches' ends");
    }
    aquece_nucleo();
    prepara_reserva();
}

Jogador::Jogador(Rejulgamento rejulgamento) : Jogador() { rejulgamento_ = std::move(rejulgamento); }

Jogador::~Jogador() {
    if (reserva_.Pid > 0) {
        ::close(reserva_.Canal);
        a_recolher_.push_back({reserva_.Pid, nullptr});
    }
    for (const Recolha &recolha : a_recolher_) {
        while (::waitpid(recolha.Pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(sinais_);
    for (PaginaPartida *pagina : mapeadas_) {
        libera_pagina(pagina);
    }
}

void Jogador::prepara_reserva() {
    if (!filtro_) {
        errno = ENOSYS;
        return;
    }
    PaginaPartida *pagina = toma_pagina();
    if (pagina == nullptr) {
        return;
    }
    int canais[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, canais) != 0) {
        const int erro = errno;
        devolve_pagina(pagina);
        errno = erro;
        return;
    }
    const pid_t pai = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Every other page (the match playing now, the free ones, those of
        // children not yet reaped) is unmapped here before any strategy
        // runs: this match can write on its own page only.
        for (PaginaPartida *outra : mapeadas_) {
            if (outra != pagina) {
                ::munmap(outra, sizeof(PaginaPartida));
            }
        }
        Vive_Reserva(canais[1], *pagina, pai, *filtro_);
    }
    const int erro = errno;
    ::close(canais[1]);
    if (pid < 0) {
        ::close(canais[0]);
        devolve_pagina(pagina);
        errno = erro;
        return;
    }
    // Also here: the worker may signal the group before the child made it.
    ::setpgid(pid, pid);
    ::fcntl(canais[0], F_SETFL, O_NONBLOCK);
    reserva_ = {pid, canais[0], pagina};
}

void Jogador::recolhe() {
    std::erase_if(a_recolher_, [this](const Recolha &recolha) {
        if (::waitpid(recolha.Pid, nullptr, WNOHANG) == 0) {
            return false;
        }
        devolve_pagina(recolha.Pagina);
        return true;
    });
}

std::string Jogador::Joga(const Pedido &pedido, const RegrasArbitro &regras) {
    recolhe();
    if (!filtro_) {
        return Linha_Erro(pedido.Id, "cannot confine the match's process: " + erro_filtro_);
    }
    if (pedido.Separadas) {
        // No shared process at all: the worker's own judgement is the match.
        limpa_antes(pedido);
        const RespostaPartida resposta = Rejulga_Partida(pedido, regras, rejulgamento_);
        limpa_depois(pedido, resposta);
        return resposta.Linha;
    }
    // A reserve that died waiting (it cannot take the word) is replaced once.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        if (reserva_.Pid < 0) {
            prepara_reserva();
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
        limpa_antes(pedido);
        const auto inicio = Relogio::now();
        const char palavra = 1;
        if (::write(filho.Canal, &palavra, 1) != 1) {
            ::close(filho.Canal);
            Encerra_Grupo(filho.Pid);
            a_recolher_.push_back({filho.Pid, filho.Pagina});
            continue;
        }
        // The next match's child, forked while this one plays.
        prepara_reserva();
        const Vigilia vigilia = Vigia(filho.Pid, filho.Canal, sinais_, *filho.Pagina,
                                      {pedido.Limite_Chamada_Ms, pedido.Limite_Partida_S}, inicio);
        ::close(filho.Canal);
        RespostaPartida resposta;
        const bool jogada = Jogada_Ate_O_Fim(pedido, vigilia, *filho.Pagina);
        if (jogada) {
            resposta = Resposta_Da_Partida(pedido, regras, vigilia, *filho.Pagina);
        }
        // The page is free again once its child is reaped (by the watch,
        // or later when it said it was done and exits on its own).
        if (vigilia.Avisou) {
            a_recolher_.push_back({filho.Pid, filho.Pagina});
        } else {
            devolve_pagina(filho.Pagina);
        }
        if (!jogada) {
            limpa_antes(pedido);
            resposta = Rejulga_Partida(pedido, regras, rejulgamento_);
        }
        limpa_depois(pedido, resposta);
        return resposta.Linha;
    }
    return Linha_Erro(pedido.Id, "cannot start a process for the match: its process died before "
                                 "it was given the match, twice");
}

} // namespace zandova::torneio
