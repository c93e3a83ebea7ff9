// A point of whole field units, as the rules compute corners and contact
// points.
#pragma once

#include <cstdint>

namespace zandova {

struct PontoInteiro {
    int32_t x;
    int32_t y;
};

} // namespace zandova
