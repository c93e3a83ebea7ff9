// The ball step: predicts the ball's free motion over one step and records
// what it would meet (a side, a corner piece, a goal or a robot).
#pragma once

#include "zandova/rules.h"
#include "zandova/world_model.h"

#include <cstdint>

namespace zandova {

// Fills Ocorrencia with the ball's event of this step. Estado_Bola is the
// state at the start of the step. The boolean is not used by the step.
bool Movimenta_Bola(const TBola &Bola, const TEstadoEquipe &Estado_Azul,
                    const TEstadoEquipe &Estado_Amarelo, TEstadoObjeto Estado_Bola,
                    uint8_t Situacao, TOcorrencia &Ocorrencia);

// Side and corner detection for the predicted centre (xp, yp); writes
// Ocorrencia.Codigo (13..22) only when it reports true.
bool Verifica_Paredes(int32_t xp, int32_t yp, const TEstadoObjeto &inicio, TOcorrencia &Ocorrencia);

// Writes 26 or 27 when the predicted centre is wholly inside a goal.
void Verifica_Gol(int32_t xp, int32_t yp, TOcorrencia &Ocorrencia);

} // namespace zandova
