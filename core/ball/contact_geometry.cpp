#include "ball/contact_geometry.h"

#include "world/numeric.h"
#include "world/reach_limits.h"
#include "zandova/rules.h"

#include <array>
#include <cstddef>

namespace zandova {

namespace {

// The whole degrees of the slope dy / dx, as atan gives them rounded. They
// depend on the two whole offsets alone, and the offsets near a robot are
// few: a table of them is worked out once, with the same atan, the first
// time one is asked for (atan is the dearest call of a step).
class GrausDaInclinacao {
  public:
    GrausDaInclinacao() {
        for (int32_t dy = -kAlcance; dy < kAlcance; ++dy) {
            for (int32_t dx = -kAlcance; dx < kAlcance; ++dx) {
                if (dx != 0) {
                    graus_[indice(dy, dx)] = static_cast<int8_t>(calcula(dy, dx));
                }
            }
        }
    }
    int32_t operator()(int32_t dy, int32_t dx) const {
        if (dy < -kAlcance || dy >= kAlcance || dx < -kAlcance || dx >= kAlcance) {
            return calcula(dy, dx);
        }
        return graus_[indice(dy, dx)];
    }

  private:
    static int32_t calcula(int32_t dy, int32_t dx) {
        return round_half_even(atan_graus(static_cast<double>(dy) / static_cast<double>(dx)));
    }
    static std::size_t indice(int32_t dy, int32_t dx) {
        return static_cast<std::size_t>((dy + kAlcance) * 2 * kAlcance + (dx + kAlcance));
    }
    // Offsets -128..127 each way; the degrees are -90..90.
    static constexpr int32_t kAlcance = 128;
    std::array<int8_t, 4 * kAlcance * kAlcance> graus_{};
};

int32_t graus_da_inclinacao(int32_t dy, int32_t dx) {
    static const GrausDaInclinacao tabela;
    return tabela(dy, dx);
}

// Direction from the centre to the point, whole degrees 0..360. A point on
// the centre has no direction; 0 is returned and no caller depends on it.
int32_t direcao_do_ponto(int32_t Xc, int32_t Yc, int32_t Xp, int32_t Yp) {
    if (Yp == Yc) {
        if (Xp > Xc) {
            return 0;
        }
        if (Xp < Xc) {
            return 180;
        }
        return 0;
    }
    if (Xp == Xc) {
        return Yp > Yc ? 90 : 270;
    }
    const int32_t arredondado = graus_da_inclinacao(Yc - Yp, Xc - Xp);
    if (Xp > Xc) {
        return Yp > Yc ? arredondado : arredondado + 360;
    }
    return arredondado + 180;
}

// One wrap, as the rules define it: callers keep their angles in ranges for
// which a single wrap suffices.
int32_t volta_uma_vez(int32_t angulo) {
    if (angulo < 0) {
        return angulo + 360;
    }
    if (angulo >= 360) {
        return angulo - 360;
    }
    return angulo;
}

// The turned point: each coordinate of centre + d·(cos r, sin r) is rounded
// away from the centre; on the axes the result is exact.
void gira(int32_t r, int32_t d, int32_t Xc, int32_t Yc, int32_t &x, int32_t &y) {
    // A turned direction of 360 (possible after the single wrap) reads as 0;
    // anything further out is folded so the quadrant rules below apply.
    r = ((r % 360) + 360) % 360;
    const double dist = d;
    if (r == 0) {
        x = Xc + d;
        y = Yc;
    } else if (r == 90) {
        x = Xc;
        y = Yc + d;
    } else if (r == 180) {
        x = Xc - d;
        y = Yc;
    } else if (r == 270) {
        x = Xc;
        y = Yc - d;
    } else if (r < 90) {
        x = ceil_to_int(Xc + dist * cos_graus(r));
        y = ceil_to_int(Yc + dist * sin_graus(r));
    } else if (r < 180) {
        x = floor_to_int(Xc - dist * cos_graus(180 - r));
        y = ceil_to_int(Yc + dist * sin_graus(180 - r));
    } else if (r < 270) {
        x = floor_to_int(Xc - dist * sin_graus(270 - r));
        y = floor_to_int(Yc - dist * cos_graus(270 - r));
    } else {
        x = ceil_to_int(Xc + dist * sin_graus(r - 270));
        y = floor_to_int(Yc - dist * cos_graus(r - 270));
    }
}

} // namespace

ResultadoGiro Gira_Ponto(int32_t A, int32_t B, int32_t Xc, int32_t Yc, int32_t Xp, int32_t Yp) {
    ResultadoGiro g{};
    g.Direcao_Ponto = direcao_do_ponto(Xc, Yc, Xp, Yp);
    g.Distancia = round_half_even(distancia(Xc, Yc, Xp, Yp));
    g.Direcao_B_Girada = volta_uma_vez(B - A);
    g.Direcao_Ponto_Girada = volta_uma_vez(g.Direcao_Ponto - A);
    gira(g.Direcao_Ponto_Girada, g.Distancia, Xc, Yc, g.X_Girado, g.Y_Girado);
    return g;
}

bool Bola_Sobre_Robo(int32_t X, int32_t Y, const TEstadoEquipe &Azul,
                     const TEstadoEquipe &Amarelo) {
    for (int i = 1; i <= 3; ++i) {
        if (alcance::kAoAlcanceAzul.Abaixo(soma_dos_quadrados(Azul[i].X, Azul[i].Y, X, Y))) {
            return true;
        }
        if (alcance::kAoAlcanceAmarelo.Abaixo(
                soma_dos_quadrados(Amarelo[i].X, Amarelo[i].Y, X, Y))) {
            return true;
        }
    }
    return false;
}

bool Bola_Sobre_Outro_Robo(int32_t X, int32_t Y, const TEstadoEquipe &Azul,
                           const TEstadoEquipe &Amarelo, uint8_t Robo, CorEquipe Equipe) {
    for (int i = 1; i <= 3; ++i) {
        const bool e_o_azul = Equipe == CorEquipe::Azul && Robo == i;
        if (!e_o_azul &&
            alcance::kAoAlcanceOutro.Abaixo(soma_dos_quadrados(Azul[i].X, Azul[i].Y, X, Y))) {
            return true;
        }
        const bool e_o_amarelo = Equipe == CorEquipe::Amarelo && Robo == i;
        if (!e_o_amarelo &&
            alcance::kAoAlcanceOutro.Abaixo(soma_dos_quadrados(Amarelo[i].X, Amarelo[i].Y, X, Y))) {
            return true;
        }
    }
    return false;
}

} // namespace zandova
