// Directions as the wall and corner rules test them.
#pragma once

#include <cstdint>

namespace zandova {

// Corner rebounds can store directions outside 0..360 (373, -9): every
// range test of the wall and corner rules reads them reduced into 0..359.
// 360 itself is a direction those rules name, and stays 360. The stored
// direction is never changed by this.
inline int32_t direcao_reduzida(int32_t direcao) {
    if (direcao == 360) {
        return 360;
    }
    return ((direcao % 360) + 360) % 360;
}

} // namespace zandova
