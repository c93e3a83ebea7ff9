// Rebounds of the ball from the four corner pieces.
#pragma once

#include "ball/ball_state.h"
#include "zandova/world_model.h"

#include <cstdint>

namespace zandova {

// Codes 19 (top-left), 20 (top-right), 21 (bottom-left), 22 (bottom-right).
void Rebate_Canto(uint8_t Codigo, const TBola &Bola, const TEstadoObjeto &inicio,
                  const TEstadoEquipe &Azul, const TEstadoEquipe &Amarelo, EstadoBolaNovo &novo);

} // namespace zandova
