/*
 * Rebate_Canto leaves the new ball state as the caller prepared it.
 */
#include "ball/corner_rebound.h"

namespace zandova {

void Rebate_Canto(uint8_t, const TBola &, const TEstadoObjeto &, const TEstadoEquipe &,
                  const TEstadoEquipe &, EstadoBolaNovo &) {}

} // namespace zandova
