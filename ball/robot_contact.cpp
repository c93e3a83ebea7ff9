/*
 * Detecta_Contato_Robo answers false without touching the occurrence, and Rebate_Bola_Robo leaves
 * the new ball state unchanged.
 */
#include "ball/robot_contact.h"

namespace zandova {

bool Detecta_Contato_Robo(const TEstadoEquipe &, const TEstadoEquipe &, int32_t, int32_t, int32_t,
                          TOcorrencia &) {
    return false;
}

void Rebate_Bola_Robo(uint8_t, uint8_t, const TEstadoEquipe &, const TEstadoEquipe &,
                      const TEstadoObjeto &, EstadoBolaNovo &) {}

} // namespace zandova
