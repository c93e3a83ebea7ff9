/*
 * Movimenta_Bola sets code 0 and returns true. Verifica_Paredes answers false, and Verifica_Gol
 * leaves its occurrence untouched.
 */
#include "ball/ball_step.h"

namespace zandova {

bool Movimenta_Bola(const TBola &, const TEstadoEquipe &, const TEstadoEquipe &, TEstadoObjeto,
                    uint8_t, TOcorrencia &Ocorrencia) {
    Ocorrencia.Codigo = 0;
    return true;
}

bool Verifica_Paredes(int32_t, int32_t, const TEstadoObjeto &, TOcorrencia &) { return false; }

void Verifica_Gol(int32_t, int32_t, TOcorrencia &) {}

} // namespace zandova
