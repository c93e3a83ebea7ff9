// The child process of the worker that plays one match: the only process
// that loads the strategy libraries, so that whatever their code does (in a
// call, in a constructor run by dlopen) stays in it. It tells the worker
// how the match goes through the shared page.
#pragma once

#include "isolation/process_confinement.h"
#include "tournament/match_page.h"
#include "tournament/tournament_protocol.h"
#include "zandova/referee/ruleset.h"

#include <sys/types.h>

namespace zandova::torneio {

// The life of a reserve child, forked before its request comes so that
// the fork costs the worker nothing while it waits: it makes itself fit to
// run strategies (it dies with the worker `pai`, leads a process group of
// its own, which the worker ends with it and whatever it started, takes
// default signal handling back, reads nothing of the requests, and sends
// what a strategy prints to the worker's standard error, never to its
// answers), then waits on `canal` for the word to play the match written
// in its page. It plays it, says so on `canal` and exits. Its CPU time is
// capped a little past the match's wall-time limit, in case the worker
// cannot stop it. When the worker closes `canal` instead, there is no
// match for it: it exits.
// `filtro` confines it before anything else runs (see
// isolation/process_confinement.h); it is the worker's, built once.
[[noreturn]] void Vive_Reserva(int canal, PaginaPartida &pagina, pid_t pai,
                               const FiltroConfinamento &filtro);

// Loads both libraries (each an instance of its own, also when both are
// one file), plays the match of the request under the referee, and writes
// every step's progress and the end to the page; the match file, when the
// request asks for one, is written before the end. Returns when the match
// is over, played or stopped by a refused placement, a library that cannot
// be loaded or a match file that cannot be written; a strategy that
// crashes or exits ends the process before (and leaves no match file).
void Joga_Partida(const Pedido &pedido, const RegrasArbitro &regras, PaginaPartida &pagina);

} // namespace zandova::torneio
