// The block of memory that a program and its strategy host share: the host
// loads one strategy library and answers calls through it. Each side
// publishes a sequence number; the other spins on it for a moment and then
// sleeps on it (a futex), so that calls made back to back cost no system
// call, and a host left waiting costs no processor.
#pragma once

#include "zandova/strategy_drawing.h"
#include "zandova_strategy.h"

#include <atomic>
#include <cstdint>

namespace zandova::canal {

// The host's state, from its start.
enum class EstadoHost : uint32_t {
    Carregando = 0, // the library is being loaded
    Pronto = 1,     // loaded: it answers calls
    Erro_Carga = 2, // the library cannot be used: the text is in Erro
};

// What a request asks for.
enum class Pedido : uint32_t {
    Chamada = 0, // one call of Acoes_Robos
    Termina = 1, // end the host
};

inline constexpr std::size_t kTamanhoErro = 8192;

struct Bloco {
    // The handshake: sequence numbers of the last request and of the last
    // answer, and whether the side that waits for the other sleeps.
    std::atomic<uint32_t> Pedido_Seq{0};
    std::atomic<uint32_t> Resposta_Seq{0};
    std::atomic<uint32_t> Host_Dormindo{0};
    std::atomic<uint32_t> Programa_Dormindo{0};
    std::atomic<uint32_t> Estado{static_cast<uint32_t>(EstadoHost::Carregando)};

    // The request.
    Pedido Tipo = Pedido::Chamada;
    uint8_t Situacao = 0;
    TEstadoEquipe Comandos{};
    TEstadoEquipe Azul{};
    TEstadoEquipe Amarelo{};
    TEstadoObjeto Bola{};

    // The answer: the command record as the call left it, the record of the
    // host's call frame written outside the command record (-1: none), and
    // the call's own time in the host.
    int32_t Escrita_Fora = -1;
    int64_t Duracao_Ns = 0;
    // Whether the library draws (set once it is loaded), and what the call
    // drew. Written by the host: the program makes it sound before use.
    uint32_t Desenha = 0;
    DesenhoEquipe Desenho{};

    // Why the library cannot be used (Erro_Carga).
    char Erro[kTamanhoErro] = {};
};

static_assert(std::atomic<uint32_t>::is_always_lock_free,
              "the handshake needs lock-free words shared between processes");

// The descriptor number of the block in the host.
inline constexpr int kDescritorBloco = 3;

// Wakes whoever sleeps on palavra.
void Acorda(std::atomic<uint32_t> &palavra);

// CLOCK_MONOTONIC now, nanoseconds.
int64_t Agora_Ns();

// Sleeps while *palavra == esperado for at most ns nanoseconds.
void Dorme_Por(std::atomic<uint32_t> &palavra, uint32_t esperado, int64_t ns);

inline void Pausa_Curta() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// The longest sleep between two looks at whether to go on waiting: how soon
// a program sees that its host died.
inline constexpr int64_t kFatiaSonoNs = 5'000'000;

// Publishes a new value of palavra and wakes the other side if it sleeps.
// With the waiter's order (dormindo set, then palavra read) one of the two
// always sees the other: no wake-up is lost, and none is made in vain.
inline void Publica(std::atomic<uint32_t> &palavra, uint32_t valor,
                    std::atomic<uint32_t> &dormindo) {
    palavra.store(valor);
    if (dormindo.load() != 0) {
        Acorda(palavra);
    }
}

// Waits until palavra differs from esperado, spinning first for about
// spin_ns, then sleeping in slices of at most fatia_ns. dormindo tells the
// other side to wake this one. Returns false when limite_ns (absolute,
// CLOCK_MONOTONIC; 0: none) passed first or continua() said to stop (it is
// asked after every slice of sleep).
template <typename Continua>
bool Espera_Mudanca(std::atomic<uint32_t> &palavra, uint32_t esperado,
                    std::atomic<uint32_t> &dormindo, int64_t spin_ns, int64_t limite_ns,
                    Continua continua, int64_t fatia_ns = kFatiaSonoNs) {
    const int64_t inicio = Agora_Ns();
    for (uint32_t n = 1; palavra.load(std::memory_order_acquire) == esperado; ++n) {
        Pausa_Curta();
        if (n % 64 == 0 && Agora_Ns() - inicio >= spin_ns) {
            for (;;) {
                dormindo.store(1);
                if (palavra.load() != esperado) {
                    dormindo.store(0);
                    return true;
                }
                const int64_t agora = Agora_Ns();
                if (limite_ns != 0 && agora >= limite_ns) {
                    dormindo.store(0);
                    return false;
                }
                const int64_t resta = limite_ns != 0 ? limite_ns - agora : fatia_ns;
                Dorme_Por(palavra, esperado, resta < fatia_ns ? resta : fatia_ns);
                dormindo.store(0);
                if (palavra.load() != esperado) {
                    return true;
                }
                if (!continua()) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace zandova::canal
