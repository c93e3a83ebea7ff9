// Realistic states for the benchmarks: snapshots of a busy match where
// robots crowd each other and the ball, and hand-made ball situations whose
// step is known to end in a robot contact or a corner rebound.
#pragma once

#include "match/campo.h"

#include <cstdint>
#include <vector>

namespace zandova::bench {

// Everything a step reads and writes, so that a step can be replayed.
struct Fotografia {
    TEquipe Azul{kLadoAzul};
    TEquipe Amarelo{kLadoAmarelo};
    TBola Bola;
    TEstadoEquipe Estado_Azul{};
    TEstadoEquipe Estado_Amarelo{};
    TEstadoEquipe Comandos_Azul{};
    TEstadoEquipe Comandos_Amarelo{};
    TEstadoObjeto Estado_Bola{};
    uint8_t Situacao = Em_Jogo;

    static Fotografia De(const TCampo &campo);
    void Restaura(TCampo &campo) const;
};

// Play states of the busy match with at least two robots within reach of
// the ball and two robots nearly touching, spread over the whole match.
const std::vector<Fotografia> &Estados_Agitados();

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
