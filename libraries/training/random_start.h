// A start drawn at random: the ball and the six robots where the placement
// rules accept them, and the match in play from there.
#pragma once

#include "training/random_generator.h"
#include "zandova/match_state.h"

#include <cstdint>

namespace zandova::treino {

struct InicioSorteado {
    TEstadoObjeto Bola{}; // at rest
    TEstadoEquipe Azul{}; // each robot at rest: Angulo 0..359, X, Y
    TEstadoEquipe Amarelo{};
};

// Whether a ball centred here is on the field with its whole disc clear of
// the walls and of the corner pieces.
bool Bola_Livre(int32_t x, int32_t y);

// The ball first, anywhere it is free; then the robots in the order blue 1,
// yellow 1, blue 2, ..., each anywhere on the field (any heading) where a
// placement step would accept it: inside the walls, off the corner pieces,
// clear of the robots placed before it and of the ball.
InicioSorteado Sorteia_Inicio(GeradorAleatorio &gerador);

// The match in play from the drawn start: every object at rest at its
// place with nothing left to erase, the published records and both teams'
// command records holding the places, as a placement step leaves them.
void Aplica_Inicio(EstadoPartida &estado, const InicioSorteado &inicio);

} // namespace zandova::treino
