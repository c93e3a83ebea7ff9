// A robot's reaction to what its move meets (Move_Robo, a TRobo operation
// defined in robot_collisions.cpp) and its push of the ball.
#pragma once

#include "zandova/team.h"
#include "zandova_strategy.h"

#include <cstdint>

namespace zandova {

struct PoseRobo {
    int32_t Angulo;
    int32_t Velocidade;
    int32_t X;
    int32_t Y;
};

struct PoseBola {
    int32_t Direcao;
    int32_t Velocidade;
    int32_t X;
    int32_t Y;
};

// The robot (Numero, Lado) with pose robo, stopped where it stands, pushes
// the ball: the ball takes its new direction, speed and place, and the
// robot its speed after the push. Estado_Azul and Estado_Amarelo are the
// robots as they stand, for the test against the other robots.
void Empurra_Bola(uint8_t Numero, CorEquipe Lado, PoseRobo &robo, PoseBola &bola,
                  const TEstadoEquipe &Estado_Azul, const TEstadoEquipe &Estado_Amarelo);

} // namespace zandova
