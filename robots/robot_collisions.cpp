/*
 * Empurra_Bola and TRobo::Move_Robo have empty bodies: every pose, team state and the ball are
 * left as passed in.
 */
#include "robots/robot_collisions.h"

#include "match/world_model.h"

namespace zandova {

void Empurra_Bola(uint8_t, uint8_t, PoseRobo &, PoseBola &, const TEstadoEquipe &,
                  const TEstadoEquipe &) {}

void TRobo::Move_Robo(const TEstadoEquipe &, const TEstadoEquipe &, TEstadoEquipe &,
                      TEstadoEquipe &, TEstadoObjeto &, TArea_Permitida, uint8_t,
                      TOcorrencia) const {}

} // namespace zandova
