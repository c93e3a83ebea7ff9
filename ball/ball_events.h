// The ball-event handler: the ball's state at the end of the step, by event.
#pragma once

#include "match/occurrence.h"
#include "match/world_model.h"

#include <cstdint>

namespace zandova {

// Estado_Bola receives the new ball state; Situacao becomes 2 or 3 after a
// goal.
void Trata_Evento_Bola(const TBola &Bola, TEstadoEquipe Estado_Azul, TEstadoEquipe Estado_Amarelo,
                       TEstadoObjeto &Estado_Bola, uint8_t &Situacao, TOcorrencia Ocorrencia);

// Counts the goal of event 26 (yellow scores) or 27 (blue scores).
void Marca_Gol(uint8_t Codigo, uint8_t &Situacao);

} // namespace zandova
