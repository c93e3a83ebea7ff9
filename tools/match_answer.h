// The answer line of a match, from how its child ended (the watch) and
// what it left in its page.
#pragma once

#include "tools/match_page.h"
#include "tools/match_watch.h"
#include "tools/tournament_protocol.h"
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
RespostaPartida Resposta_Da_Partida(const Pedido &pedido, const RegrasArbitro &regras,
                                    const Vigilia &vigilia, const PaginaPartida &pagina);

} // namespace zandova::torneio
