#include "tournament/match_watch.h"

#include "zandova/strategy_fault.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace zandova::torneio {

namespace {

using namespace std::chrono;

// Samples come every tenth of the call limit, so a call is stopped within
// 10 % past it; never more often than every millisecond, and at least
// every tenth of a second for the wall-time limit and the blame.
constexpr int64_t kAmostrasPorLimite = 10;
constexpr auto kMenorIntervalo = milliseconds(1);
constexpr auto kMaiorIntervalo = milliseconds(100);

bool terminou(pid_t filho) {
    siginfo_t info{};
    // WNOWAIT: the child stays a zombie, so its process group can still
    // be signalled without the chance of a reused number.
    return ::waitid(P_PID, static_cast<id_t>(filho), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == filho;
}

// What the child's end of the channel shows.
enum class Canal { Calado, Avisou, Fechado };

Canal le_canal(int canal) {
    char palavra = 0;
    const ssize_t lido = ::read(canal, &palavra, 1);
    return lido == 1 ? Canal::Avisou : lido == 0 ? Canal::Fechado : Canal::Calado;
}

// Sleeps until the child says something, a child ends, or `ate` runs out.
// A closed channel is left out: the child is ending, and only SIGCHLD
// tells when it is gone.
void espera(int canal, bool fechado, int sinais, Relogio::duration ate) {
    const auto ns = duration_cast<nanoseconds>(std::max(ate, Relogio::duration::zero()));
    const timespec prazo{static_cast<time_t>(ns.count() / 1'000'000'000),
                         static_cast<long>(ns.count() % 1'000'000'000)};
    std::array<pollfd, 2> fontes{{{fechado ? -1 : canal, POLLIN, 0}, {sinais, POLLIN, 0}}};
    if (::ppoll(fontes.data(), fontes.size(), &prazo, nullptr) > 0 && fontes[1].revents != 0) {
        signalfd_siginfo info{};
        while (::read(sinais, &info, sizeof info) == sizeof info) {
        }
    }
}

CorEquipe equipe_da_pagina(const PaginaPartida &pagina) {
    return pagina.Equipe.load(std::memory_order_relaxed) == static_cast<uint8_t>(CorEquipe::Amarelo)
               ? CorEquipe::Amarelo
               : CorEquipe::Azul;
}

} // namespace

Vigilia Vigia(pid_t filho, int canal, int sinais, const PaginaPartida &pagina,
              const LimitesPartida &limites, Relogio::time_point inicio) {
    const auto limite_chamada = milliseconds(limites.Chamada_Ms);
    const auto intervalo = std::clamp<Relogio::duration>(limite_chamada / kAmostrasPorLimite,
                                                         kMenorIntervalo, kMaiorIntervalo);
    const auto fim_partida =
        inicio + duration_cast<Relogio::duration>(duration<double>(limites.Partida_S));
    Vigilia vigilia;
    // Time in each team's calls, as the samples saw it.
    std::array<Relogio::duration, 2> em_chamada{};
    uint64_t marcador_visto = 0;
    Relogio::time_point visto_desde = inicio;
    Relogio::time_point amostra_anterior = inicio;

    Canal visto = Canal::Calado;
    while (true) {
        if (visto != Canal::Fechado) {
            visto = le_canal(canal);
        }
        vigilia.Avisou = visto == Canal::Avisou;
        if (vigilia.Avisou || terminou(filho)) {
            break;
        }
        const auto agora = Relogio::now();
        const uint64_t marcador = pagina.Marcador.load(std::memory_order_acquire);
        const CorEquipe equipe = equipe_da_pagina(pagina);
        const bool em_curso = marcador % 2 == 1;
        if (em_curso) {
            em_chamada[static_cast<std::size_t>(equipe)] += agora - amostra_anterior;
            if (marcador != marcador_visto) {
                marcador_visto = marcador;
                visto_desde = agora;
            } else if (agora - visto_desde >= limite_chamada) {
                vigilia.Motivo = Parada::Chamada;
                vigilia.Culpada = equipe;
                break;
            }
        }
        amostra_anterior = agora;
        if (agora >= fim_partida) {
            vigilia.Motivo = Parada::Partida;
            const auto azul = em_chamada[static_cast<std::size_t>(CorEquipe::Azul)];
            const auto amarela = em_chamada[static_cast<std::size_t>(CorEquipe::Amarelo)];
            vigilia.Culpada = em_curso || azul == amarela ? equipe
                              : azul > amarela            ? CorEquipe::Azul
                                                          : CorEquipe::Amarelo;
            break;
        }
        auto ate = std::min<Relogio::duration>(intervalo, fim_partida - agora);
        if (em_curso) {
            ate = std::min<Relogio::duration>(ate, visto_desde + limite_chamada - agora);
        }
        espera(canal, visto == Canal::Fechado, sinais, ate);
    }
    vigilia.Duracao_S = duration<double>(Relogio::now() - inicio).count();
    Encerra_Grupo(filho);
    if (!vigilia.Avisou) {
        while (::waitpid(filho, &vigilia.Status, 0) < 0 && errno == EINTR) {
        }
    }
    return vigilia;
}

void Encerra_Grupo(pid_t filho) {
    ::kill(-filho, SIGKILL);
    ::kill(filho, SIGKILL);
}

std::string Descreve_Sinal(int sinal) {
    // In the words every front end uses for a strategy that crashed.
    FalhaEstrategia falha;
    falha.Tipo = FalhaEstrategia::Motivo::Sinal;
    falha.Sinal = sinal;
    return Texto_Motivo(falha);
}

} // namespace zandova::torneio
