// A point and a direction seen in a frame turned about a centre, and the
// ball-over-robot tests on which every contact rests.
#pragma once

#include "zandova/team.h"
#include "zandova_strategy.h"

#include <cstdint>

namespace zandova {

struct ResultadoGiro {
    int32_t Distancia;
    int32_t Direcao_Ponto;
    int32_t Direcao_B_Girada;
    int32_t Direcao_Ponto_Girada;
    int32_t X_Girado;
    int32_t Y_Girado;
};

// A: angle of the new frame's x axis; B: a direction to re-express;
// (Xc, Yc): the centre; (Xp, Yp): the point.
ResultadoGiro Gira_Ponto(int32_t A, int32_t B, int32_t Xc, int32_t Yc, int32_t Xp, int32_t Yp);

// Whether a ball centred at (X, Y) is within reach of any of the six robots
// (blue robots against 72.32590180769, yellow robots against 73).
bool Bola_Sobre_Robo(int32_t X, int32_t Y, const TEstadoEquipe &Azul, const TEstadoEquipe &Amarelo);

// The same for every robot but (Robo, Equipe), all against 73.
bool Bola_Sobre_Outro_Robo(int32_t X, int32_t Y, const TEstadoEquipe &Azul,
                           const TEstadoEquipe &Amarelo, uint8_t Robo, CorEquipe Equipe);

} // namespace zandova
