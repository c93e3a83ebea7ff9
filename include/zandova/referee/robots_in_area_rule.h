// R2 and R3: too many robots of one team in an area with the ball for too
// long. R2 watches a team in its own area (a penalty for the other team),
// R3 a team in the other team's area (a goal kick for the defenders).
#pragma once

#include "zandova/referee/observation.h"
#include "zandova/referee/referee_call.h"
#include "zandova/referee/ruleset.h"

namespace zandova {

class TRegraRobosNaArea {
  public:
    // Regra is Dois_Defensores or Dois_Atacantes; time is the team counted.
    TRegraRobosNaArea(RegraArbitro regra, CorEquipe time);

    RegraArbitro Regra() const { return regra_; }

    // This rule's parameters within the ruleset. Asked for several times on
    // every play row: defined here, so that it costs a comparison.
    const RegraRobosNaArea &Parametros(const RegrasArbitro &regras) const {
        return regra_ == RegraArbitro::Dois_Defensores ? regras.Dois_Defensores
                                                       : regras.Dois_Atacantes;
    }

    // Counts a play row: one more when the ball and Robos or more of the
    // team's robots are in the area, else back to 0.
    void Conta(const ObservacaoArbitro &observacao, const RegrasArbitro &regras);

    bool No_Limite(const RegrasArbitro &regras) const {
        return contagem_ >= Parametros(regras).Linhas;
    }

    ChamadaArbitro Chamada(const ObservacaoArbitro &observacao, const RegrasArbitro &regras) const;

    void Reinicia() { contagem_ = 0; }

    bool operator==(const TRegraRobosNaArea &) const = default;

  private:
    // The owner of the area the rule watches.
    CorEquipe Dona_Da_Area() const;

    RegraArbitro regra_;
    CorEquipe time_;
    int32_t contagem_ = 0;
};

} // namespace zandova
