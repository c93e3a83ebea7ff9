// The child process of the worker that plays one match: the only process
// that loads the strategy libraries, so that whatever their code does (in a
// call, in a constructor run by dlopen) stays in it. It tells the worker
// how the match goes through the shared page.
#pragma once

#include "tools/match_page.h"
#include "tools/tournament_protocol.h"
#include "zandova/referee/ruleset.h"

#include <sys/types.h>

namespace zandova::torneio {

// Makes a fresh child of the worker `pai` fit to run strategies: it dies
// with the worker, leads a process group of its own (which the worker
// ends with it, and whatever it started), takes default signal handling
// back, reads nothing of the requests, and sends what a strategy prints
// to the worker's standard error, never to its answers. Its CPU time is
// capped a little past the match's wall-time limit, in case the worker
// cannot stop it.
void Prepara_Filho(pid_t pai, double limite_partida_s);

// Loads both libraries (each an instance of its own, also when both are
// one file), plays the match of the request under the referee, and writes
// every step's progress and the end to the page. Returns when the match is
// over, played or stopped by a refused placement or a library that cannot
// be loaded; a strategy that crashes or exits ends the process before.
void Joga_Partida(const Pedido &pedido, const RegrasArbitro &regras, PaginaPartida &pagina);

} // namespace zandova::torneio
