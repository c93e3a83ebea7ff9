// Rounding, 16-bit storage and trigonometry in whole degrees.
//
// Rounding is behaviour in this simulator: every place that turns a real
// value into an integer names its rule with one of these helpers. Real
// arithmetic is IEEE double evaluated in the written order (the build uses
// -ffp-contract=off); sin, cos, tan, atan and sqrt come from the C library,
// those of whole degrees through a table of the library's own values.
#pragma once

#include <cmath>
#include <cstddef>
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

// The nearest whole value, halves to the even neighbour, exactly as
// nearbyint rounds in the default mode (which nothing in the program
// changes) but without a library call: once 2^52 (2^63 for long double) is
// added, no fraction bit is left, so the addition itself rounds to nearest
// even, and taking the constant away again is exact. Larger values are
// already whole, and NaN passes through.
inline double inteiro_mais_proximo(double valor) {
    constexpr double k2a52 = 4503599627370496.0;
    if (!(std::fabs(valor) < k2a52)) {
        return valor;
    }
    return valor >= 0 ? (valor + k2a52) - k2a52 : (valor - k2a52) + k2a52;
}

inline long double inteiro_mais_proximo(long double valor) {
    constexpr long double k2a63 = 9223372036854775808.0L;
    if (!(std::fabs(valor) < k2a63)) {
        return valor;
    }
    return valor >= 0 ? (valor + k2a63) - k2a63 : (valor - k2a63) + k2a63;
}

// Round: nearest integer, halves to the even neighbour.
inline int32_t round_half_even(double valor) {
    return saturate_to_int32(inteiro_mais_proximo(valor));
}

inline int32_t round_half_even(long double valor) {
    return saturate_to_int32(static_cast<double>(inteiro_mais_proximo(valor)));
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

// The extended-precision direction of a whole degree, as the ball's
// velocity components take it.
inline long double radianos_estendidos(int32_t graus_) {
    return static_cast<long double>(graus_) * kRadianosPorGrauEstendido;
}

// Sines, cosines and tangents of whole degrees, taken by the very same
// library calls on the very same arguments as the functions above: a value
// from the table is the value the call gives, to the last bit, without the
// call. Every step asks for hundreds of them. The build works the table out
// with the C library it links against (match/degree_table_generator.cpp)
// and compiles it in as constant data: nothing fills it at start-up, so it
// is whole before any code runs, and reading it costs one load.
struct TabelaGraus {
    // Two turns each way: every angle the rules form from stored headings
    // and directions, with room to spare; others go to the library.
    static constexpr int32_t kMenor = -720;
    static constexpr int32_t kMaior = 720;
    static constexpr bool Contem(int32_t a) { return a >= kMenor && a <= kMaior; }

    static constexpr std::size_t kTamanho = kMaior - kMenor + 1;
    double Cos[kTamanho];
    double Sin[kTamanho];
    double Tan[kTamanho];
    long double Cos_Estendido[kTamanho];
    long double Sin_Estendido[kTamanho];
};

extern const TabelaGraus kTabelaGraus;

// A value from the table when the angle lies in it, else the library's.
inline double cos_graus(int32_t a) {
    return TabelaGraus::Contem(a) ? kTabelaGraus.Cos[a - TabelaGraus::kMenor]
                                  : std::cos(radianos(a));
}
inline double sin_graus(int32_t a) {
    return TabelaGraus::Contem(a) ? kTabelaGraus.Sin[a - TabelaGraus::kMenor]
                                  : std::sin(radianos(a));
}
inline double tan_graus(int32_t a) {
    return TabelaGraus::Contem(a) ? kTabelaGraus.Tan[a - TabelaGraus::kMenor]
                                  : std::tan(radianos(a));
}
inline long double cos_graus_estendido(int32_t a) {
    return TabelaGraus::Contem(a) ? kTabelaGraus.Cos_Estendido[a - TabelaGraus::kMenor]
                                  : std::cos(radianos_estendidos(a));
}
inline long double sin_graus_estendido(int32_t a) {
    return TabelaGraus::Contem(a) ? kTabelaGraus.Sin_Estendido[a - TabelaGraus::kMenor]
                                  : std::sin(radianos_estendidos(a));
}

// The squares of the offsets of two integer points, summed exactly.
inline int64_t soma_dos_quadrados(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const int64_t dx = x1 - x2;
    const int64_t dy = y1 - y2;
    return dx * dx + dy * dy;
}

// Distance between two integer points: the squares summed exactly as
// integers, the root taken as a real value.
inline double distancia(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return std::sqrt(static_cast<double>(soma_dos_quadrados(x1, y1, x2, y2)));
}

// "distancia(...) < limite" without the root. The root of a whole sum is
// exact and monotonic, so the test holds for exactly the sums below the
// smallest one whose root reaches the limit, which is found once, with the
// same root. The tests of reach run many times a step and most are far.
class LimiteDistancia {
  public:
    // Worked out with the root.
    explicit LimiteDistancia(double limite) {
        int64_t soma = limite > 0 ? static_cast<int64_t>(limite * limite) : 0;
        while (soma > 0 && std::sqrt(static_cast<double>(soma - 1)) >= limite) {
            --soma;
        }
        while (std::sqrt(static_cast<double>(soma)) < limite) {
            ++soma;
        }
        menor_soma_fora_ = soma;
    }
    // A limit whose smallest sum out of reach is already known (constant
    // data: see world/reach_limits.h).
    static constexpr LimiteDistancia De_Soma(int64_t menor_soma_fora) {
        LimiteDistancia limite;
        limite.menor_soma_fora_ = menor_soma_fora;
        return limite;
    }
    constexpr bool Abaixo(int64_t soma_dos_quadrados_) const {
        return soma_dos_quadrados_ < menor_soma_fora_;
    }
    constexpr int64_t Menor_Soma_Fora() const { return menor_soma_fora_; }

  private:
    constexpr LimiteDistancia() = default;
    int64_t menor_soma_fora_ = 0;
};

} // namespace zandova
