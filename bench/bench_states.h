// Realistic states for the benchmarks: snapshots of a busy match where
// robots crowd each other and the ball, and hand-made ball situations whose
// step is known to end in a robot contact or a corner rebound.
#pragma once

#include "zandova/match.h"
#include "zandova/match_state.h"

#include <cstdint>
#include <vector>

namespace zandova::bench {

// The set-piece buttons, one after the other, as the busy match presses
// them: FaltaE1, FaltaE2, PenaltiE1, PenaltiE2, Tiro_de_Meta_E1,
// Tiro_de_Meta_E2, Bola_Presa, FaltaE1...
inline Comando Botao_Bola_Parada(long i) {
    return static_cast<Comando>(static_cast<long>(Comando::FaltaE1) + i % 7);
}

// Play states of the busy match with at least two robots within reach of
// the ball and two robots nearly touching, spread over the whole match.
const std::vector<EstadoPartida> &Estados_Agitados();

// A ball state and the robots' records around it.
struct CenaBola {
    TBola Bola;
    TEstadoEquipe Azul{};
    TEstadoEquipe Amarelo{};
    TEstadoObjeto Estado() const { return {Bola.Direcao, Bola.Velocidade, Bola.X, Bola.Y}; }
};

// The ball rolling into the front of a moving robot (code Bola_Robo).
CenaBola Cena_Contato_Robo();
// The ball rolling into the bottom-left corner piece.
CenaBola Cena_Rebote_Canto();

} // namespace zandova::bench
