#include "robots/robot_corners.h"

#include "match/numeric.h"
#include "view/field_geometry.h"

namespace zandova {

namespace {

// The corner's offset from the centre along the direction t, rounded on its
// own before the centre is added; none along an axis the corner lies on.
PontoInteiro deslocamento_do_canto(int32_t t) {
    PontoInteiro d{0, 0};
    if (t != 90 && t != 270) {
        d.x = round_half_even(campo::kRoboMeiaDiagonal * cos_graus(t));
    }
    if (t != 180 && t != 360) {
        d.y = round_half_even(campo::kRoboMeiaDiagonal * sin_graus(t));
    }
    return d;
}

// The offsets depend on the heading and the corner only through t, which
// runs over 45..404: each is worked out once, by the same formula.
class TabelaCantos {
  public:
    static constexpr int32_t kMenor = 45;
    static constexpr int32_t kMaior = 404;

    TabelaCantos() {
        for (int32_t t = kMenor; t <= kMaior; ++t) {
            deslocamentos_[t - kMenor] = deslocamento_do_canto(t);
        }
    }
    PontoInteiro operator[](int32_t t) const {
        return t >= kMenor && t <= kMaior ? deslocamentos_[t - kMenor] : deslocamento_do_canto(t);
    }

  private:
    PontoInteiro deslocamentos_[kMaior - kMenor + 1];
};

const TabelaCantos kTabelaCantos;

} // namespace

PontoInteiro Canto_Robo(int32_t X, int32_t Y, int32_t Angulo, int K) {
    // Only the heading modulo 90 matters: the square looks the same after a
    // quarter turn. The heading is read as a non-negative 16-bit value.
    const int32_t t = (as_uint16(Angulo) % 90) + 45 + 90 * (K - 1);
    const PontoInteiro d = kTabelaCantos[t];
    return {X + d.x, Y + d.y};
}

} // namespace zandova
