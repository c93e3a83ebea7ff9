/*
 * Move_Bola_Livre and Rebate_Lateral both leave the new ball state as they receive it.
 */
#include "ball/side_rebound.h"

namespace zandova {

void Move_Bola_Livre(const TBola &, const TEstadoObjeto &, EstadoBolaNovo &) {}

void Rebate_Lateral(uint8_t, const TBola &, const TEstadoObjeto &, const TEstadoEquipe &,
                    const TEstadoEquipe &, EstadoBolaNovo &) {}

} // namespace zandova
