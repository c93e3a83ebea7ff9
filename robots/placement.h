// Wall, goal and corner-piece limits of a robot pose, and its overlap with
// the other robots and the ball. TRobo::Valida_Posicao (in placement.cpp)
// combines them with the placement box.
#pragma once

#include "zandova/rules.h"
#include "zandova_strategy.h"

#include <cstdint>

namespace zandova {

// True when the pose is not allowed; the code is then in Ocorrencia.Codigo.
bool Verifica_Limites(int32_t X, int32_t Y, int32_t Angulo, TOcorrencia &Ocorrencia);

// True when the robot (Numero, Lado) at this pose overlaps another robot of
// Azul/Amarelo (code 11, naming it) or touches the ball (code 12).
bool Verifica_Sobreposicao(uint8_t Numero, uint8_t Lado, int32_t Angulo, int32_t X, int32_t Y,
                           const TEstadoEquipe &Azul, const TEstadoEquipe &Amarelo,
                           const TEstadoObjeto &Bola, TOcorrencia &Ocorrencia);

} // namespace zandova
