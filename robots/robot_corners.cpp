#include "robots/robot_corners.h"

#include "match/numeric.h"
#include "view/field_geometry.h"

namespace zandova {

PontoInteiro Canto_Robo(int32_t X, int32_t Y, int32_t Angulo, int K) {
    // Only the heading modulo 90 matters: the square looks the same after a
    // quarter turn. The heading is read as a non-negative 16-bit value.
    const int32_t t = (as_uint16(Angulo) % 90) + 45 + 90 * (K - 1);
    PontoInteiro canto{X, Y};
    if (t != 90 && t != 270) {
        canto.x = X + round_half_even(campo::kRoboMeiaDiagonal * cos_graus(t));
    }
    if (t != 180 && t != 360) {
        canto.y = Y + round_half_even(campo::kRoboMeiaDiagonal * sin_graus(t));
    }
    return canto;
}

} // namespace zandova
