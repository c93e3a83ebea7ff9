// Teams and balls that the physics tests set up again and again.
#pragma once

#include "zandova/world_model.h"

#include <cstdint>

namespace zandova::teste {

// Robots parked far off the field, out of reach of every ball and push.
inline TEstadoEquipe Equipe_Fora_Do_Campo(int16_t x) {
    TEstadoEquipe equipe{};
    for (int n = 1; n <= 3; ++n) {
        equipe[n] = {0, 0, static_cast<int16_t>(x + 200 * n), 5000};
    }
    return equipe;
}

// Robots on the field but far from the middle: only the robots that a case
// places itself can refuse a pushed position or meet the ball.
inline TEstadoEquipe Azul_Longe() {
    TEstadoEquipe e{};
    e[1] = {0, 0, 1000, 800};
    e[2] = {0, 0, 1100, 800};
    e[3] = {0, 0, 1200, 800};
    return e;
}

inline TEstadoEquipe Amarelo_Longe() {
    TEstadoEquipe e{};
    e[1] = {0, 0, 1000, 100};
    e[2] = {0, 0, 1100, 100};
    e[3] = {0, 0, 1200, 100};
    return e;
}

inline TBola Bola_Em(int16_t direcao, int16_t velocidade, int16_t x, int16_t y) {
    TBola bola;
    bola.Direcao = direcao;
    bola.Velocidade = velocidade;
    bola.X = x;
    bola.Y = y;
    return bola;
}

inline TBola Bola_De(const TEstadoObjeto &estado) {
    return Bola_Em(estado.Angulo, estado.Velocidade, estado.X, estado.Y);
}

// The ball as the step publishes it to the strategies.
inline TEstadoObjeto Publicado(const TBola &bola) {
    return {bola.Direcao, bola.Velocidade, bola.X, bola.Y};
}

} // namespace zandova::teste
