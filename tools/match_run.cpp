#include "tools/match_run.h"

#include "recording/match_file.h"
#include "tools/busy_strategies.h"
#include "tools/match_answer.h"
#include "tools/match_child.h"
#include "tools/match_rejudge.h"
#include "tools/match_watch.h"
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
    PartidaAutomatica partida(Estrategias_Agitadas());
    partida.Agenda(std::move(pressoes));
    partida.Liga_Arbitro(Regras_Padrao());
    partida.Carrega();
    partida.Inicia();
    for (long k = 1; k <= kPassos; ++k) {
        partida.Passo(k);
    }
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

// A page of its own for each match, mapped for it and unmapped once its
// answer is made: nothing a match could write is ever read for another.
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

Jogador::Jogador() {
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

Jogador::Jogador(Rejulgamento rejulgamento) : Jogador() { rejulgamento_ = std::move(rejulgamento); }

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
    libera_pagina(reserva_.Pagina);
}

void Jogador::prepara_reserva(PaginaPartida *ocupada) {
    PaginaPartida *pagina = nova_pagina();
    if (pagina == nullptr) {
        return;
    }
    int canais[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, canais) != 0) {
        const int erro = errno;
        libera_pagina(pagina);
        errno = erro;
        return;
    }
    const pid_t pai = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The page of the match playing now is the worker's and that
        // match's: unmapped here before any strategy runs.
        if (ocupada != nullptr) {
            ::munmap(ocupada, sizeof(PaginaPartida));
        }
        Vive_Reserva(canais[1], *pagina, pai);
    }
    const int erro = errno;
    ::close(canais[1]);
    if (pid < 0) {
        ::close(canais[0]);
        libera_pagina(pagina);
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
        limpa_antes(pedido);
        const auto inicio = Relogio::now();
        const char palavra = 1;
        if (::write(filho.Canal, &palavra, 1) != 1) {
            ::close(filho.Canal);
            Encerra_Grupo(filho.Pid);
            a_recolher_.push_back(filho.Pid);
            libera_pagina(filho.Pagina);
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
        RespostaPartida resposta;
        if (Jogada_Ate_O_Fim(pedido, vigilia, *filho.Pagina)) {
            resposta = Resposta_Da_Partida(pedido, regras, vigilia, *filho.Pagina);
            libera_pagina(filho.Pagina);
        } else {
            libera_pagina(filho.Pagina);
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
