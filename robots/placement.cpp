/*
 * Verifica_Limites and Verifica_Sobreposicao report every pose as allowed, returning false without
 * touching Ocorrencia; TRobo::Valida_Posicao sets Ocorrencia.Codigo to 0 and accepts the position
 * whatever its arguments.
 */
#include "robots/placement.h"

#include "match/world_model.h"

namespace zandova {

bool Verifica_Limites(int32_t, int32_t, int32_t, TOcorrencia &) { return false; }

bool Verifica_Sobreposicao(uint8_t, uint8_t, int32_t, int32_t, int32_t, const TEstadoEquipe &,
                           const TEstadoEquipe &, const TEstadoObjeto &, TOcorrencia &) {
    return false;
}

bool TRobo::Valida_Posicao(const TEstadoEquipe &, const TEstadoEquipe &, const TEstadoEquipe &,
                           const TEstadoEquipe &, const TEstadoObjeto &, TArea_Permitida, uint8_t,
                           TOcorrencia &Ocorrencia) const {
    Ocorrencia.Codigo = 0;
    return true;
}

} // namespace zandova
