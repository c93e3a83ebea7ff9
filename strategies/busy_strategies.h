// Strategies that keep a match busy, for benchmarks and determinism checks:
// during play every robot charges at the ball at full speed, backs off when
// it is stopped in a crowd and charges again, so that robots press on each
// other and on the ball and send it rolling into walls and corners.
// Stateless, like every strategy.
#pragma once

#include "zandova/strategy.h"
#include "zandova_strategy.h"

namespace zandova {

void Estrategia_Agitada_Azul(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                             const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                             uint8_t Situacao);
void Estrategia_Agitada_Amarela(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                                const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                                uint8_t Situacao);

inline Estrategias Estrategias_Agitadas() {
    return Estrategias_De_Funcoes(Estrategia_Agitada_Azul, Estrategia_Agitada_Amarela);
}

} // namespace zandova
