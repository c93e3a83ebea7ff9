// Rounding, 16-bit storage and trigonometry in whole degrees.
//
// Rounding is behaviour in this simulator: every place that turns a real
// value into an integer names its rule with one of these helpers. Real
// arithmetic is IEEE double evaluated in the written order (the build uses
// -ffp-contract=off); sin, cos, tan, atan and sqrt come from the C library.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace zandova {

inline constexpr double kPi = 3.14159265358979323846;
// One double constant each way, so that a * (pi / 180) rounds exactly as
// the rules were calibrated with.
inline constexpr double kRadianosPorGrau = kPi / 180.0;
inline constexpr double kGrausPorRadiano = 180.0 / kPi;
inline constexpr long double kRadianosPorGrauEstendido =
    3.141592653589793238462643383279502884L / 180.0L;

// A real value outside int32 (or NaN) never reaches a C++ conversion, whose
// behaviour would be undefined: it saturates (NaN gives 0). The rules keep
// every value far inside the range; this only guards hostile input.
inline int32_t saturate_to_int32(double valor) {
    if (!(valor == valor)) {
        return 0;
    }
    if (valor >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (valor <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(valor);
}

// Round: nearest integer, halves to the even neighbour (the default
// floating-point rounding mode, which nothing in the program changes).
inline int32_t round_half_even(double valor) { return saturate_to_int32(std::nearbyint(valor)); }

inline int32_t round_half_even(long double valor) {
    const long double arredondado = std::nearbyintl(valor);
    return saturate_to_int32(static_cast<double>(arredondado));
}

inline int32_t trunc_to_int(double valor) { return saturate_to_int32(std::trunc(valor)); }
inline int32_t ceil_to_int(double valor) { return saturate_to_int32(std::ceil(valor)); }
inline int32_t floor_to_int(double valor) { return saturate_to_int32(std::floor(valor)); }

// 16-bit storage: two's complement wrap (defined conversion since C++20).
inline int16_t wrap_int16(int64_t valor) { return static_cast<int16_t>(valor); }

// Direction compared "as an unsigned 16-bit number": a negative direction
// reads as 65536 plus its value and so falls in no range below 360.
inline uint16_t as_uint16(int32_t valor) { return static_cast<uint16_t>(valor); }

inline double radianos(double graus) { return graus * kRadianosPorGrau; }
inline double graus(double radianos_) { return radianos_ * kGrausPorRadiano; }

inline double cos_graus(double a) { return std::cos(radianos(a)); }
inline double sin_graus(double a) { return std::sin(radianos(a)); }
inline double tan_graus(double a) { return std::tan(radianos(a)); }
inline double atan_graus(double x) { return graus(std::atan(x)); }

// Distance between two integer points: the squares summed exactly as
// integers, the root taken as a real value.
inline double distancia(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const int64_t dx = x1 - x2;
    const int64_t dy = y1 - y2;
    return std::sqrt(static_cast<double>(dx * dx + dy * dy));
}

} // namespace zandova
