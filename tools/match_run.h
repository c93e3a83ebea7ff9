// One match of the worker: a child process plays it, the worker watches it
// and turns how it ended into the answer line.
#pragma once

#include "tools/match_page.h"
#include "tools/tournament_protocol.h"
#include "zandova/referee/ruleset.h"

#include <string>

namespace zandova::torneio {

// The answer to the request: the match played, or stopped by a fault
// (crash, exit, a call or the match past its limit, a refused placement),
// or an error when it cannot be played (a library that does not load).
// `pagina` is shared with the children (MAP_SHARED); it is reset here.
std::string Joga_Em_Filho(const Pedido &pedido, const RegrasArbitro &regras, PaginaPartida &pagina);

} // namespace zandova::torneio
