// R1: a ball that stays within a small box for a long time.
#pragma once

#include "zandova/referee/observation.h"
#include "zandova/referee/referee_call.h"
#include "zandova/referee/ruleset.h"

namespace zandova {

class TRegraBolaPresa {
  public:
    // Counts a play row. On the first play row since a reset, or when the
    // ball is more than Caixa from the anchor in x or in y, the ball becomes
    // the anchor and the count is 0; otherwise the count grows by one.
    void Conta(PontoCampo bola, const RegraBolaPresa &regra);

    bool No_Limite(const RegraBolaPresa &regra) const { return contagem_ >= regra.Linhas; }

    // The call of the row at the limit: in an area a penalty or a goal kick
    // by the defenders' reach, elsewhere a free ball in the ball's quarter.
    ChamadaArbitro Chamada(const ObservacaoArbitro &observacao, const RegrasArbitro &regras) const;

    void Reinicia() { *this = TRegraBolaPresa{}; }

    bool operator==(const TRegraBolaPresa &) const = default;

  private:
    bool ancorada_ = false;
    PontoCampo ancora_;
    int32_t contagem_ = 0;
};

} // namespace zandova
