// The ball-event handler: the ball's state at the end of the step, by event.
#pragma once

#include "zandova/rules.h"
#include "zandova/world_model.h"

#include <cstdint>

namespace zandova {

// Estado_Bola receives the new ball state; after a goal Situacao becomes 2
// or 3 and the scorer's counter grows.
void Trata_Evento_Bola(const TBola &Bola, TEstadoEquipe Estado_Azul, TEstadoEquipe Estado_Amarelo,
                       TEstadoObjeto &Estado_Bola, uint8_t &Situacao, int32_t &Gols_Azul,
                       int32_t &Gols_Amarelo, TOcorrencia Ocorrencia);

// Counts the goal of event 26 (yellow scores) or 27 (blue scores).
void Marca_Gol(uint8_t Codigo, uint8_t &Situacao, int32_t &Gols_Azul, int32_t &Gols_Amarelo);

} // namespace zandova
