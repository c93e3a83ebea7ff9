// The ball meeting a robot during its own motion: the reach test and the
// rebound from the robot's face.
#pragma once

#include "ball/ball_state.h"
#include "zandova/rules.h"

#include <cstdint>

namespace zandova {

// Writes code 23 with the robot and its team when the tentative ball
// (direcao, xb, yb) is within reach of a robot; the last one found wins.
bool Detecta_Contato_Robo(const TEstadoEquipe &Azul, const TEstadoEquipe &Amarelo, int32_t direcao,
                          int32_t xb, int32_t yb, TOcorrencia &Ocorrencia);

// The rebound from robot (Robo, Equipe) of the ball that started the step
// in state inicio.
void Rebate_Bola_Robo(uint8_t Robo, CorEquipe Equipe, const TEstadoEquipe &Azul,
                      const TEstadoEquipe &Amarelo, const TEstadoObjeto &inicio,
                      EstadoBolaNovo &novo);

} // namespace zandova
