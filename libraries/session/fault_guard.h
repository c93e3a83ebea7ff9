// The fault guard of a program that calls strategies in its own process:
// a strategy that crashes (any fatal signal), calls exit, or does not
// return within the call limit ends the program with one line that names
// the team, the library, the step and what happened, after everything
// that was complete has been written out (the trace rows, the events).
//
// Each call is watched at the cost of two atomic stores: fatal signal
// handlers on an alternate stack, glibc's on_exit for the status of an exit
// called inside a call, and a watchdog thread that polls which call is
// running. One guard per process.
#pragma once

#include "zandova/strategy.h"
#include "zandova/strategy_fault.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace zandova {

class GuardaFalhas {
  public:
    struct Configuracao {
        // The program's name, which starts the line ("zandova-match").
        std::string Programa;
        std::chrono::milliseconds Limite_Chamada{1000};
        // The exit status of each kind of fault.
        int Saida_Sinal = 1;
        int Saida_Exit = 1;
        int Saida_Sem_Resposta = 1;
    };

    // Installs the handlers and starts the watchdog; throws
    // std::runtime_error when a guard is installed already.
    explicit GuardaFalhas(Configuracao configuracao);
    // Stops the watchdog and puts the previous handlers back.
    ~GuardaFalhas();
    GuardaFalhas(const GuardaFalhas &) = delete;
    GuardaFalhas &operator=(const GuardaFalhas &) = delete;

    // The team's strategy with every call watched. The guard must outlive
    // the strategy it returns.
    Estrategia Protege(Estrategia estrategia, CorEquipe lado, const std::string &biblioteca);

    // The step now played, as the line names it.
    void Define_Passo(long passo) { passo_.store(passo, std::memory_order_relaxed); }

    // Written out before the program ends on a fault, in the order given:
    // a function safe in a signal handler (write(2), no allocation, no
    // lock) and its argument. Called only while a strategy call runs, so
    // that nothing it writes out is being changed.
    using Descarga = void (*)(void *contexto);
    void Ao_Falhar(Descarga descarga, void *contexto);

  private:
    struct Vigiada {
        GuardaFalhas *Guarda = nullptr;
        Estrategia Interna;
        CorEquipe Lado = CorEquipe::Azul;
        std::string Biblioteca;
    };
    static bool Chama_Vigiada(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                              const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                              uint8_t Situacao);
    static const DesenhoEquipe *Desenho_Vigiada(void *contexto);
    void Vigia();

    Configuracao configuracao_;
    std::atomic<long> passo_{0};
    PorEquipe<Vigiada> vigiadas_;
    std::thread vigia_;
    std::mutex mutex_;
    std::condition_variable acorda_;
    bool parar_ = false;
};

} // namespace zandova
