// The referee's geometry: which area a centre is in, and exact squared
// distances between centres.
#pragma once

#include "zandova/referee/observation.h"
#include "zandova/referee/ruleset.h"

#include <cstdint>
#include <limits>

namespace zandova {

// The area of team dona, goal included (no outer x limit).
inline bool Na_Area(PontoCampo centro, CorEquipe dona, const AreasArbitro &areas) {
    if (centro.Y < areas.Y_Min || centro.Y > areas.Y_Max) {
        return false;
    }
    return dona == CorEquipe::Azul ? centro.X <= areas.Azul_X_Max : centro.X >= areas.Amarelo_X_Min;
}

// Each square fits in 64 unsigned bits (a difference of two int32_t is below
// 2^32); their sum saturates, which only happens far beyond any reach.
inline uint64_t Distancia_Quadrada(PontoCampo a, PontoCampo b) {
    const auto quadrado = [](int64_t diferenca) {
        const auto modulo = static_cast<uint64_t>(diferenca < 0 ? -diferenca : diferenca);
        return modulo * modulo;
    };
    const uint64_t x = quadrado(static_cast<int64_t>(a.X) - b.X);
    const uint64_t y = quadrado(static_cast<int64_t>(a.Y) - b.Y);
    return x > std::numeric_limits<uint64_t>::max() - y ? std::numeric_limits<uint64_t>::max()
                                                        : x + y;
}

} // namespace zandova
