// Corners of a robot square.
#pragma once

#include <cstdint>

namespace zandova {

struct PontoInteiro {
    int32_t x;
    int32_t y;
};

// Corner K (1..4) of the robot square at (X, Y) with heading Angulo:
// 1 the highest, 2 the leftmost, 3 the lowest, 4 the rightmost.
PontoInteiro Canto_Robo(int32_t X, int32_t Y, int32_t Angulo, int K);

} // namespace zandova
