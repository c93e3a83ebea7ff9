// Corners of a robot square.
#pragma once

#include "robots/robot_corner_offsets.h"
#include "world/integer_point.h"
#include "world/numeric.h"

#include <cstdint>

namespace zandova {

// The offset along the direction t (degrees) of a corner from the centre,
// by the formula: each coordinate rounded on its own, and exactly 0 along an
// axis the corner lies on.
PontoInteiro Deslocamento_Do_Canto(int32_t t);

// Corner K (1..4) of the robot square at (X, Y) with heading Angulo:
// 1 the highest, 2 the leftmost, 3 the lowest, 4 the rightmost.
inline PontoInteiro Canto_Robo(int32_t X, int32_t Y, int32_t Angulo, int K) {
    // Only the heading modulo 90 matters: the square looks the same after a
    // quarter turn. The heading is read as a non-negative 16-bit value, so
    // the direction always lies in the table (45..404).
    const int32_t t = (as_uint16(Angulo) % 90) + 45 + 90 * (K - 1);
    const PontoInteiro d = t >= kMenorDirecaoCanto && t <= kMaiorDirecaoCanto
                               ? kDeslocamentosCantos[t - kMenorDirecaoCanto]
                               : Deslocamento_Do_Canto(t);
    return {X + d.x, Y + d.y};
}

} // namespace zandova
