// What the worker and the child that plays a match share, in memory: the
// match to play, written by the worker; then, from the child, where the
// match is, which strategy is running, the score, the referee's calls and
// how the match ended. The worker samples it while the child plays (a call
// that does not return) and reads it once the child is done or gone,
// however it went: nothing in the child has to survive a fault for the
// worker to know what happened.
//
// A strategy runs in the child's address space and could scribble on the
// page, as it could on the match itself: the worker checks every value it
// reads from it.
#pragma once

#include "zandova/referee/observation.h"
#include "zandova/referee/referee_call.h"
#include "zandova/referee/ruleset.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace zandova::torneio {

// How the child ended its match, as it says before it exits.
enum class FimFilho : uint8_t {
    Nenhum,       // it did not get to say: a strategy ended it
    Jogada,       // the match was played to its last step
    Recusada,     // a placement was refused (Equipe_Recusada, Mensagem)
    Nao_Carregou, // a library could not be loaded (Mensagem)
    Nao_Gravou,   // the match file asked for could not be written (Mensagem)
};

// A path as long as the system allows, with its terminating NUL.
inline constexpr std::size_t kMaiorCaminho = 4096;
inline constexpr uint8_t kSemAbertura = 0xFF;

// The match a child is to play, written by the worker before it tells the
// child to start: the child is forked before its request arrives.
struct PartidaPedida {
    char Azul[kMaiorCaminho] = {};
    char Amarela[kMaiorCaminho] = {};
    // The match file to write (empty: none), and the libraries as its
    // header names them (empty: the ones played).
    char Gravacao[kMaiorCaminho] = {};
    char Gravacao_Azul[kMaiorCaminho] = {};
    char Gravacao_Amarela[kMaiorCaminho] = {};
    uint8_t Abertura = kSemAbertura; // a Comando, or the kick-off
    int32_t Passos = 0;
    double Limite_Partida_S = 0;
    RegrasArbitro Regras;
};

static_assert(std::is_trivially_copyable_v<PartidaPedida>,
              "the request travels in shared memory, byte for byte");

struct PaginaPartida {
    PartidaPedida Pedida;

    // Odd while a strategy runs (a call, or its library being loaded and
    // told its colour), even in between. Equipe says whose it is; a value
    // that stays odd across the worker's samples is a call that has not
    // returned.
    std::atomic<uint64_t> Marcador{0};
    std::atomic<uint8_t> Equipe{0}; // CorEquipe of the running (or last) strategy
    // The timer step being played: 0 while loading and on the load step.
    std::atomic<int32_t> Passo{0};
    std::atomic<int32_t> Gols_Azul{0};
    std::atomic<int32_t> Gols_Amarelo{0};
    std::array<std::atomic<int32_t>, kNumeroBotoes> Chamadas{}; // by BotaoArbitro
    std::atomic<uint8_t> Fim{0};                                // FimFilho
    std::atomic<uint8_t> Equipe_Recusada{0};                    // CorEquipe
    char Mensagem[3072] = {};

    // A strategy of this team starts running, then stops. One writer: a
    // load and a store, no locked instruction on the path of every call.
    void Entra(CorEquipe equipe) {
        Equipe.store(static_cast<uint8_t>(equipe), std::memory_order_relaxed);
        Marcador.store(Marcador.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
    void Sai() {
        Marcador.store(Marcador.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
};

static_assert(std::atomic<uint64_t>::is_always_lock_free,
              "the page is shared between processes: its atomics must not hide a lock");

} // namespace zandova::torneio
