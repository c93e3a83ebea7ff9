// The automatic referee: shown the state after every step, it answers with
// at most one set-piece button to press before the next step. It never moves
// anything itself. A small value: a snapshot of a match copies it whole.
#pragma once

#include "zandova/referee/observation.h"
#include "zandova/referee/referee_call.h"
#include "zandova/referee/robots_in_area_rule.h"
#include "zandova/referee/ruleset.h"
#include "zandova/referee/stuck_ball_rule.h"

#include <array>
#include <optional>

namespace zandova {

class Arbitro {
  public:
    // Throws std::invalid_argument when a parameter is out of its bounds.
    explicit Arbitro(RegrasArbitro regras);

    // One row. A row that is not a play row resets every count and calls
    // nothing. A play row is counted by every rule that is on; then the
    // limits are looked at in the order R2 blue, R2 yellow, R3 blue,
    // R3 yellow, R1, and the first rule at its limit calls. A call resets
    // every count, so the play row after a call starts from zero.
    std::optional<ChamadaArbitro> Observa(const ObservacaoArbitro &observacao);

    // Resets every count as a row that is not a play row does; the tally
    // of calls stays.
    void Reinicia();

    const RegrasArbitro &Regras() const { return regras_; }
    const ContagemChamadas &Chamadas() const { return chamadas_; }

    bool operator==(const Arbitro &) const = default;

  private:
    std::optional<ChamadaArbitro> Primeira_Chamada(const ObservacaoArbitro &observacao) const;

    RegrasArbitro regras_;
    // R2 and R3 of both teams, in the order their limits are looked at.
    std::array<TRegraRobosNaArea, 4> robos_na_area_;
    TRegraBolaPresa bola_presa_;
    ContagemChamadas chamadas_;
};

} // namespace zandova
