// The answer line of a match, from how its child ended (the watch) and
// what it left in its page.
#pragma once

#include "tools/match_page.h"
#include "tools/match_watch.h"
#include "tools/tournament_protocol.h"
#include "zandova/referee/ruleset.h"

#include <string>

namespace zandova::torneio {

// The match played to its end, or stopped by a fault (crash, exit, a call
// or the match past its limit, a refused placement) with the score when it
// stopped, or an error when it could not be played (a library that does
// not load). What the page holds is believed only within what a match can
// give.
std::string Resposta_Da_Partida(const Pedido &pedido, const RegrasArbitro &regras,
                                const Vigilia &vigilia, const PaginaPartida &pagina);

} // namespace zandova::torneio
