/* A strategy for soak and determinism runs whose every output is a hash of
 * its inputs and a seed. It keeps no state, so a match played again from the
 * same seeds is the same match, whichever build plays it.
 *
 * Placements are always valid: each robot takes one of six places (with a
 * few units of jitter and any heading) that lie inside the team's box of
 * every situation, clear of the walls, of the other team, of each other and
 * of every ball spot. Commands in play and on hold are hostile: headings and
 * speeds are often arbitrary 16-bit values, and X and Y are sometimes
 * arbitrary too (the robot then fails the box check and stands still). */
#ifndef ZANDOVA_RANDOM_STRATEGY_H
#define ZANDOVA_RANDOM_STRATEGY_H

#include "zandova_strategy.h"

#ifdef __cplusplus
extern "C" {
#endif

/* lado: 0 when the strategy plays blue, 1 yellow (it reads its own robots'
 * positions from that team's record). */
void Acoes_Aleatorias(uint32_t semente, uint8_t lado, TEstadoEquipe *Comandos,
                      const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                      const TEstadoObjeto *Bola, uint8_t Situacao);

#ifdef __cplusplus
}
#endif

#endif
