// Corners of a robot square.
#pragma once

#include "match/numeric.h"

#include <cstdint>

namespace zandova {

struct PontoInteiro {
    int32_t x;
    int32_t y;
};

// The offsets of a robot corner from the centre for every direction a
// corner can take (45..404 degrees), worked out once; the placement and
// overlap tests ask for dozens of corners a step.
class TabelaCantos {
  public:
    static constexpr int32_t kMenor = 45;
    static constexpr int32_t kMaior = 404;

    TabelaCantos();
    PontoInteiro operator[](int32_t t) const {
        return t >= kMenor && t <= kMaior ? deslocamentos_[t - kMenor] : Deslocamento(t);
    }
    // The offset along the direction t, by the formula.
    static PontoInteiro Deslocamento(int32_t t);

  private:
    PontoInteiro deslocamentos_[kMaior - kMenor + 1];
};

// Worked out the first time a corner is asked for.
const TabelaCantos &Tabela_Cantos();

// Corner K (1..4) of the robot square at (X, Y) with heading Angulo:
// 1 the highest, 2 the leftmost, 3 the lowest, 4 the rightmost.
inline PontoInteiro Canto_Robo(int32_t X, int32_t Y, int32_t Angulo, int K) {
    // Only the heading modulo 90 matters: the square looks the same after a
    // quarter turn. The heading is read as a non-negative 16-bit value.
    const int32_t t = (as_uint16(Angulo) % 90) + 45 + 90 * (K - 1);
    const PontoInteiro d = Tabela_Cantos()[t];
    return {X + d.x, Y + d.y};
}

} // namespace zandova
