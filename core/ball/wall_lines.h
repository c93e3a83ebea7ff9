// Where the ball's centre stands when the ball touches a side.
#pragma once

#include "world/integer_point.h"
#include "zandova/rules.h"

#include <cstdint>

namespace zandova {

// Foot of the perpendicular from (x0, y0) on the contact line of the side
// of a ball event (13 top, 14 bottom, 15 left, 17 right).
inline PontoInteiro pe_lateral(uint8_t lateral, int32_t x0, int32_t y0) {
    switch (lateral) {
    case codigo::Bola_Topo:
        return {x0, campo::kContatoTopo};
    case codigo::Bola_Base:
        return {x0, campo::kContatoBase};
    case codigo::Bola_Esquerda:
        return {campo::kContatoEsquerda, y0};
    default:
        return {campo::kContatoDireita, y0};
    }
}

} // namespace zandova
