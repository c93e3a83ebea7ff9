/*
 * Works out a corner's offset from the robot centre by formula, for directions outside the corner
 * offset table.
 */
#include "robots/robot_corners.h"

#include "zandova/rules.h"

namespace zandova {

PontoInteiro Deslocamento_Do_Canto(int32_t t) {
    PontoInteiro d{0, 0};
    if (t != 90 && t != 270) {
        d.x = round_half_even(campo::kRoboMeiaDiagonal * cos_graus(t));
    }
    // Directions run 45..404 in Canto_Robo, so the horizontal axis is met at 180 and 360, never at
    // 0.
    if (t != 180 && t != 360) {
        d.y = round_half_even(campo::kRoboMeiaDiagonal * sin_graus(t));
    }
    return d;
}

} // namespace zandova
