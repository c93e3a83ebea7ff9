// The worker's watch over the child that plays a match: it waits for the
// child to say it is done, or to end, and stops it (with whatever it
// started) when a strategy's call runs past its limit or the whole match
// past its wall time. The child reads no clock: the worker samples the
// page's call marker, every tenth of the call limit, and only while the
// child has not finished.
#pragma once

#include "tournament/match_page.h"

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
    // The child said it was done: the page holds how the match ended, and
    // the child, stopped already, is left for the worker to reap.
    bool Avisou = false;
    int Status = 0; // as waitpid gives it, when the child did not say it was done
    Parada Motivo = Parada::Nenhuma;
    // The team blamed for a stop: the one whose call was running, else the
    // one whose calls took more of the match's time.
    CorEquipe Culpada = CorEquipe::Azul;
    double Duracao_S = 0;
};

// Watches `filho`, told to play at `inicio`, until it says it is done on
// `canal` (the worker's end, non-blocking) or ends; then stops it and
// whatever it started, and reaps it unless it said it was done. `sinais`
// is a signalfd of SIGCHLD, which the worker keeps blocked.
Vigilia Vigia(pid_t filho, int canal, int sinais, const PaginaPartida &pagina,
              const LimitesPartida &limites, Relogio::time_point inicio);

// Stops `filho` and every process it started (its process group).
void Encerra_Grupo(pid_t filho);

// "crashed with SIGSEGV (Segmentation fault)", as every front end names a
// strategy that crashed.
std::string Descreve_Sinal(int sinal);

} // namespace zandova::torneio
