// What the referee is shown after each step: the step number, whether the
// row was a play row, and the centres of the ball and the six robots.
#pragma once

#include "zandova/rules.h"
#include "zandova_strategy.h"

#include <array>
#include <cstdint>

namespace zandova {

// A centre on the field, in whole units as the trace shows it. Wider than
// the int16_t of the published records so that differences never wrap.
struct PontoCampo {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const PontoCampo &) const = default;
};

struct ObservacaoArbitro {
    long Passo = 0;
    // The step ended in Em_Jogo and the match clock advanced during it
    // (E_Linha_De_Jogo). Set pieces, goals, pauses and dialogs give rows
    // that are not play rows.
    bool Linha_De_Jogo = false;
    PontoCampo Bola;
    std::array<PontoCampo, 3> Azul; // robot n is [n - 1]
    std::array<PontoCampo, 3> Amarelo;
};

// A play row from the situation after the step and the clock (ms) before and
// after it. The clock wraps as an int32_t count does, so "advanced" is
// "changed".
inline constexpr bool E_Linha_De_Jogo(uint8_t situacao_depois, int32_t tempo_antes,
                                      int32_t tempo_depois) {
    return situacao_depois == Em_Jogo && tempo_depois != tempo_antes;
}

inline const std::array<PontoCampo, 3> &Robos_De(const ObservacaoArbitro &observacao,
                                                 CorEquipe cor) {
    return cor == CorEquipe::Azul ? observacao.Azul : observacao.Amarelo;
}

} // namespace zandova
