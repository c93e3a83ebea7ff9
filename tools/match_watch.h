// The worker's watch over the child that plays a match: it waits for the
// child to end, and stops it (with whatever it started) when a strategy's
// call runs past its limit or the whole match past its wall time. The
// child reads no clock: the worker samples the page's call marker, every
// tenth of the call limit, and only when the child has not ended yet.
#pragma once

#include "tools/match_page.h"

#include <chrono>
#include <cstdint>
#include <string>

#include <sys/types.h>

namespace zandova::torneio {

using Relogio = std::chrono::steady_clock;

struct LimitesPartida {
    int64_t Chamada_Ms = 1000;
    double Partida_S = 60;
};

// Why the worker stopped the child, if it did.
enum class Parada : uint8_t {
    Nenhuma,
    Chamada, // a call did not return within the call limit
    Partida, // the match ran past its wall-time limit
};

struct Vigilia {
    int Status = 0; // as waitpid gives it
    Parada Motivo = Parada::Nenhuma;
    // The team blamed for a stop: the one whose call was running, else the
    // one whose calls took more of the match's time.
    CorEquipe Culpada = CorEquipe::Azul;
    double Duracao_S = 0;
};

// Watches `filho`, started at `inicio`, until it ends, and reaps it. The
// worker keeps SIGCHLD blocked: the watch sleeps in sigtimedwait for it.
Vigilia Vigia(pid_t filho, const PaginaPartida &pagina, const LimitesPartida &limites,
              Relogio::time_point inicio);

// "signal SIGSEGV (segmentation fault)".
std::string Descreve_Sinal(int sinal);

} // namespace zandova::torneio
