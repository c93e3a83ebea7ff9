// The automatic referee beside a match: what it is shown after a step, and
// the operator's command that carries out its call.
#pragma once

#include "zandova/match.h"
#include "zandova/match_state.h"
#include "zandova/referee/referee.h"

namespace zandova {

// The row of the referee after a step: the centres of the ball and of the
// six robots as the state has them (the trace's numbers), and whether it is
// a play row (the step left the match in play and the clock advanced).
ObservacaoArbitro Observacao_Da_Partida(const EstadoPartida &estado, long passo,
                                        bool linha_de_jogo);

// The button the call presses.
Comando Comando_Da_Chamada(const ChamadaArbitro &chamada);

} // namespace zandova
