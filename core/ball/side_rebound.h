// Free motion of the ball and its rebounds from the four sides.
#pragma once

#include "ball/ball_state.h"
#include "zandova/world_model.h"

#include <cstdint>

namespace zandova {

// Code 0: the ball rolls freely, losing 2 % of its speed.
void Move_Bola_Livre(const TBola &Bola, const TEstadoObjeto &inicio, EstadoBolaNovo &novo);

// Codes 13 (top), 14 (bottom), 15 (left), 17 (right).
void Rebate_Lateral(uint8_t Codigo, const TBola &Bola, const TEstadoObjeto &inicio,
                    const TEstadoEquipe &Azul, const TEstadoEquipe &Amarelo, EstadoBolaNovo &novo);

} // namespace zandova
