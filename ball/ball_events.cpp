#include "ball/ball_events.h"

#include "match/goal_counters.h"

namespace zandova {

void Trata_Evento_Bola(const TBola &, TEstadoEquipe, TEstadoEquipe, TEstadoObjeto &, uint8_t &,
                       TOcorrencia) {}

void Marca_Gol(uint8_t, uint8_t &) {}

} // namespace zandova
