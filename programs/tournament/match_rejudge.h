// A match judged again by the worker itself. The child that plays a match
// runs both strategies in one address space, so whatever it reports (the
// page, its end, its exit) a strategy there could have written: "the
// yellow call was running", "a refused placement, blue at fault", a crash
// after forging the opponent's colour. A match that did not end as played
// to its last step is therefore played again here, from the start, with
// each strategy in a host process of its own: the match, its score, its
// refusals and the time each team's calls took live in the worker's
// memory, which neither strategy can reach, and a host that crashes, exits
// or hangs can only be its own strategy. A match is deterministic, so an
// honest pair gives the same steps; a strategy that behaves otherwise
// alone gets the verdict it earns alone.
#pragma once

#include "tournament/match_answer.h"
#include "tournament/tournament_protocol.h"
#include "zandova/referee/ruleset.h"

#include <chrono>
#include <filesystem>

namespace zandova::torneio {

struct Rejulgamento {
    // The strategy host program (beside the worker).
    std::filesystem::path Host;
};

// The answer of the match played again in isolation: played to its end,
// or stopped by a strategy's fault (named by its own host), by the match
// running past its wall-time limit (the team whose calls took more of it),
// or by a refused placement (the team at fault on its own request; both,
// or neither: see Falta and ParadaSemCulpa); an error when a library
// cannot be loaded. The match file asked for is written here, as the
// child would have written it, when the match is played or refused.
RespostaPartida Rejulga_Partida(const Pedido &pedido, const RegrasArbitro &regras,
                                const Rejulgamento &como);

} // namespace zandova::torneio
