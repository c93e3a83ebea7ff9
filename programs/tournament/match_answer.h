// The answer line of a match, from how its child ended (the watch) and
// what it left in its page.
#pragma once

#include "tournament/match_page.h"
#include "tournament/match_watch.h"
#include "tournament/tournament_protocol.h"
#include "zandova/referee/ruleset.h"

#include <optional>
#include <string>

namespace zandova::torneio {

struct RespostaPartida {
    std::string Linha;
    // The match file the answer names: the one asked for, when the child
    // wrote it (a match played to its end or stopped by a refused
    // placement) and it is there.
    std::optional<std::string> Gravacao;
};

// The match played to its end, or stopped by a fault (crash, exit, a call
// or the match past its limit, a refused placement) with the score when it
// stopped, or an error when it could not be played (a library that does
// not load, a match file that cannot be written). What the page holds is
// believed only within what a match can give.
// Whether the child played the match to its last step and left a page
// that reads as a match: the only end the worker takes from the child. Any
// other (a crash, an exit, a call or the match past its limit, a refusal,
// a library said not to load) could have been staged by a strategy in the
// child, and the match is judged again (tools/match_rejudge.h).
bool Jogada_Ate_O_Fim(const Pedido &pedido, const Vigilia &vigilia, const PaginaPartida &pagina);

RespostaPartida Resposta_Da_Partida(const Pedido &pedido, const RegrasArbitro &regras,
                                    const Vigilia &vigilia, const PaginaPartida &pagina);

} // namespace zandova::torneio
