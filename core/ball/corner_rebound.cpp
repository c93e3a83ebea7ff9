#include "ball/corner_rebound.h"

#include "ball/contact_geometry.h"
#include "ball/wall_direction.h"
#include "world/numeric.h"
#include "zandova/rules.h"

#include <cmath>

namespace zandova {

namespace {

using campo::kD45;
using campo::kR45;

using regras::kPassoSegundos;
using regras::kPerdaPorPasso;
using regras::kRetencaoNormal;
using regras::kRetencaoTangencial;

// Whole integer point on the field.
struct Ponto {
    int32_t x;
    int32_t y;
};

// How a new direction is formed from its base: base - theta, base + theta,
// base - phi or base + phi, with theta = atan(0.3 n / 0.6 t) and
// phi = atan(0.6 t / 0.3 n).
enum class Angulo { MenosTeta, MaisTeta, MenosFi, MaisFi };

// One range of start directions of a piece. The components are formed as
// tx·cos45·|vx| + ty·cos45·|vy| (and likewise for n) with signs +1 or -1:
// exactly the sums and differences the rules write for that range.
struct Faixa {
    int32_t de;
    bool de_incluso;
    int32_t ate;
    bool ate_incluso;
    int tx, ty; // t = nearest(tx·cos45·|vx| + ty·cos45·|vy|)
    int nx, ny; // n = nearest(nx·cos45·|vx| + ny·cos45·|vy|)
    int32_t base;
    Angulo angulo;
    // A new direction equal to `de_direcao` is stored as `para_direcao`
    // (0 = no substitution in this range).
    int32_t de_direcao;
    int32_t para_direcao;
    // The slide point moves up (+1) or down (-1) the contact line, scaled by
    // cos45 or, where the rules say so, sin45.
    int deslize_sinal;
    bool deslize_seno;
};

using ContatoObliquo = Ponto (*)(double tg, int32_t X0, int32_t Y0);
using PePerpendicular = Ponto (*)(int32_t X0, int32_t Y0);
using PosicaoDireta = Ponto (*)(Ponto contato, double t2, int32_t s_novo, int32_t X0, int32_t Y0);
using AbscissaDeslize = int32_t (*)(int32_t w);
using PosicaoRaio = Ponto (*)(double tg, Ponto contato, int32_t z, int32_t w);
using TestePonto = bool (*)(int32_t X, int32_t Y);

// The directions that name a piece's special cases, whole degrees.
struct Direcoes {
    int32_t direto_de;     // straight-on start direction
    int32_t direto_para;   // and its new direction
    int32_t paralela;      // start direction (mod 180) along the contact line
    int32_t perpendicular; // new direction (mod 180) square to the face
    int32_t vertical;      // start direction whose tangent is taken 1 degree on
};

// The geometry of a piece. Each function is written in the piece's own
// rounding and term order: the last bit decides a Ceil.
struct Geometria {
    ContatoObliquo contato;
    PePerpendicular pe;
    PosicaoDireta direta;
    AbscissaDeslize abscissa;
    PosicaoRaio raio;
    TestePonto livre;      // off the piece and inside the two side lines
    TestePonto lado_campo; // a start centre strictly on the field's side
    bool t1_negativo_aceita;
};

struct Canto {
    Faixa faixas[4];
    Direcoes direcoes;
    Geometria geometria;
};

// Top-left piece, face y - x = 825.
namespace sup_esq {
constexpr int kF = campo::kFaceSuperiorEsquerda;

Ponto contato(double tg, int32_t X0, int32_t Y0) {
    const int32_t xc = ceil_to_int((tg * X0 + kF - kD45 - Y0) / (tg - 1));
    return {xc, floor_to_int(kF - kD45 + xc)};
}
Ponto pe(int32_t X0, int32_t Y0) {
    const int32_t xc = ceil_to_int((X0 + Y0 - kF + kD45) * 0.5);
    return {xc, floor_to_int(xc + kF - kD45)};
}
Ponto direta(Ponto c, double t2, int32_t s, int32_t, int32_t) {
    const int32_t y = round_half_even(c.y - sin_graus(45) * t2 * s);
    const int32_t x = round_half_even(c.x + cos_graus(45) * t2 * s);
    return {x, y};
}
int32_t abscissa(int32_t w) { return round_half_even(w - kF + kD45); }
Ponto raio(double tg, Ponto c, int32_t z, int32_t w) {
    const int32_t x = round_half_even((tg * c.x + z + w - c.y) / (tg + 1));
    return {x, z + w - x};
}
bool livre(int32_t X, int32_t Y) {
    return (X - kR45) - (Y + kR45) + campo::kYMax - campo::kCantoPerna > 0 &&
           X > campo::kContatoEsquerda && Y < campo::kContatoTopo;
}
bool lado_campo(int32_t X0, int32_t Y0) { return Y0 - X0 < kF - kD45; }
constexpr Geometria kGeometria{contato, pe, direta, abscissa, raio, livre, lado_campo, false};
} // namespace sup_esq

// Top-right piece, face x + y = 2125.
namespace sup_dir {
constexpr int kF = campo::kFaceSuperiorDireita;

Ponto contato(double tg, int32_t X0, int32_t Y0) {
    const int32_t xc = floor_to_int((tg * X0 + kF - kD45 - Y0) / (tg + 1));
    return {xc, floor_to_int(kF - kD45 - xc)};
}
Ponto pe(int32_t X0, int32_t Y0) {
    const int32_t xc = floor_to_int((kF - kD45 + X0 - Y0) * 0.5);
    return {xc, floor_to_int(kF - kD45 - xc)};
}
// The ball leaves along its own x - y line, not the foot point's.
Ponto direta(Ponto c, double t2, int32_t s, int32_t X0, int32_t Y0) {
    const int32_t y = round_half_even(c.y - cos_graus(45) * t2 * s);
    return {y - Y0 + X0, y};
}
int32_t abscissa(int32_t w) { return round_half_even(kF - kD45 - w); }
Ponto raio(double tg, Ponto c, int32_t z, int32_t w) {
    const int32_t x = round_half_even((tg * c.x - z + w - c.y) / (tg - 1));
    return {x, x - z + w};
}
bool livre(int32_t X, int32_t Y) {
    return (X + kR45) + (Y + kR45) - campo::kXMax - campo::kYMax + campo::kCantoPerna < 0 &&
           X < campo::kContatoDireita && Y < campo::kContatoTopo;
}
bool lado_campo(int32_t X0, int32_t Y0) { return X0 + Y0 < kF - kD45; }
constexpr Geometria kGeometria{contato, pe, direta, abscissa, raio, livre, lado_campo, false};
} // namespace sup_dir

// Bottom-left piece, face x + y = 75.
namespace inf_esq {
constexpr int kF = campo::kFaceInferiorEsquerda;

Ponto contato(double tg, int32_t X0, int32_t Y0) {
    const int32_t xc = ceil_to_int((tg * X0 + kF + kD45 - Y0) / (tg + 1));
    return {xc, ceil_to_int(kF + kD45 - xc)};
}
Ponto pe(int32_t X0, int32_t Y0) {
    const int32_t xc = ceil_to_int((kD45 + X0 + kF - Y0) * 0.5);
    return {xc, ceil_to_int(kF + kD45 - xc)};
}
Ponto direta(Ponto c, double t2, int32_t s, int32_t, int32_t) {
    const int32_t y = round_half_even(c.y + sin_graus(45) * t2 * s);
    const int32_t x = round_half_even(c.x + cos_graus(45) * t2 * s);
    return {x, y};
}
int32_t abscissa(int32_t w) { return round_half_even(kF + kD45 - w); }
Ponto raio(double tg, Ponto c, int32_t z, int32_t w) {
    const int32_t x = round_half_even((tg * c.x + w - z - c.y) / (tg - 1));
    return {x, w + x - z};
}
bool livre(int32_t X, int32_t Y) {
    return (X - kR45) + (Y - kR45) - campo::kCantoPerna > 0 && X > campo::kContatoEsquerda &&
           Y > campo::kContatoBase;
}
bool lado_campo(int32_t X0, int32_t Y0) { return X0 + Y0 > kF + kD45; }
constexpr Geometria kGeometria{contato, pe, direta, abscissa, raio, livre, lado_campo, false};
} // namespace inf_esq

// Bottom-right piece, face x - y = 1225.
namespace inf_dir {
constexpr int kF = campo::kFaceInferiorDireita;

Ponto contato(double tg, int32_t X0, int32_t Y0) {
    const int32_t xc = floor_to_int((tg * X0 - kF + kD45 - Y0) / (tg - 1));
    return {xc, ceil_to_int(xc - kF + kD45)};
}
Ponto pe(int32_t X0, int32_t Y0) {
    const int32_t xc = floor_to_int((X0 + kF - kD45 + Y0) * 0.5);
    return {xc, ceil_to_int(xc - kF + kD45)};
}
Ponto direta(Ponto c, double t2, int32_t s, int32_t, int32_t) {
    const int32_t y = round_half_even(c.y + cos_graus(45) * t2 * s);
    const int32_t x = round_half_even(c.x - sin_graus(45) * t2 * s);
    return {x, y};
}
int32_t abscissa(int32_t w) { return round_half_even(w + kF - kD45); }
Ponto raio(double tg, Ponto c, int32_t z, int32_t w) {
    const int32_t x = round_half_even((tg * c.x + z + w - c.y) / (tg + 1));
    return {x, z + w - x};
}
bool livre(int32_t X, int32_t Y) {
    return X < campo::kContatoDireita && Y > campo::kContatoBase && Y > X - kF + kD45;
}
bool lado_campo(int32_t X0, int32_t Y0) { return X0 - Y0 < kF - kD45; }
// Only this piece lets a negative time to contact keep the computed point.
constexpr Geometria kGeometria{contato, pe, direta, abscissa, raio, livre, lado_campo, true};
} // namespace inf_dir

using enum Angulo;

// Ranges in the order in which they are tested. A row reads: range of the
// start direction, signs of t, signs of n, base and angle of the new
// direction, its substitution, and the slide point's way and factor. The
// sign pairs are the sums and differences of the component rule for each
// range; with them t and n never come out negative. The last lines are
// straight on (from, to), parallel, perpendicular and vertical directions.
constexpr Canto kCantos[4] = {
    // Top-left (19): into the piece is 135 degrees.
    {{{45, true, 90, false, +1, +1, -1, +1, 45, MenosTeta, 0, 0, +1, false},
      {90, true, 135, false, -1, +1, +1, +1, 315, MaisFi, 0, 0, +1, false},
      {135, false, 180, true, +1, -1, +1, +1, 315, MenosFi, 270, 271, -1, false},
      {180, false, 225, true, +1, +1, +1, -1, 225, MaisTeta, 0, 0, -1, false}},
     {135, 315, 45, 135, 90},
     sup_esq::kGeometria},
    // Top-right (20): into the piece is 45 degrees.
    {{{0, true, 45, false, +1, -1, +1, +1, 225, MaisFi, 270, 271, -1, true},
      {315, true, 360, true, +1, +1, +1, -1, 315, MenosTeta, 270, 271, -1, true},
      {90, false, 135, true, +1, +1, -1, +1, 225, MenosFi, 0, 0, +1, false},
      {45, false, 90, true, -1, +1, +1, +1, 225, MenosFi, 0, 0, +1, false}},
     {45, 225, 135, 45, 90},
     sup_dir::kGeometria},
    // Bottom-left (21): into the piece is 225 degrees.
    {{{135, true, 180, false, +1, +1, +1, -1, 135, MenosTeta, 90, 91, +1, true},
      {180, true, 225, false, +1, -1, +1, +1, 45, MaisFi, 90, 91, +1, true},
      {225, false, 270, false, -1, +1, +1, +1, 45, MenosFi, 0, 0, -1, true},
      {270, true, 315, true, +1, +1, -1, +1, 315, MaisTeta, 0, 0, -1, true}},
     {225, 45, 135, 45, 270},
     inf_esq::kGeometria},
    // Bottom-right (22): into the piece is 315 degrees.
    {{{225, true, 270, false, +1, +1, -1, +1, 225, MenosTeta, 0, 0, -1, false},
      {270, true, 315, false, -1, +1, +1, +1, 225, MenosTeta, 0, 0, -1, false},
      {315, false, 360, true, +1, -1, +1, +1, 45, MaisTeta, 90, 91, +1, true},
      {0, true, 45, true, +1, +1, +1, -1, 45, MaisTeta, 90, 89, +1, true}},
     {315, 135, 45, 135, 270},
     inf_dir::kGeometria},
};

bool na_faixa(const Faixa &f, int32_t a) {
    const bool acima = f.de_incluso ? a >= f.de : a > f.de;
    const bool abaixo = f.ate_incluso ? a <= f.ate : a < f.ate;
    return acima && abaixo;
}

// mean(v): the mean speed over one step of a ball losing 2 % per step.
double media(double v) { return (2 * std::fabs(v) - kPerdaPorPasso * std::fabs(v)) * 0.5; }

bool modulo_180(int32_t direcao_reduzida_, int32_t resto) {
    return direcao_reduzida_ % 180 == resto;
}

// The time to contact runs on the whole speed, not a component.
double tempo_ate_contato(Ponto contato, int32_t X0, int32_t Y0, int32_t s0) {
    if (s0 == 0) {
        return 0;
    }
    return distancia(contato.x, contato.y, X0, Y0) /
           std::fabs((2.0 * s0 - kPerdaPorPasso * s0) * 0.5);
}

// Whether the computed centre stands. Any failure leads to the same
// fallback, so only the outcome matters, not which test failed first.
bool resultado_fica(const Canto &canto, Ponto p, double t1, int32_t X0, int32_t Y0, int32_t s0,
                    const TEstadoEquipe &Azul, const TEstadoEquipe &Amarelo) {
    // Kept for the bottom-right piece; t1 is a distance over an absolute
    // speed and so never negative in practice.
    if (canto.geometria.t1_negativo_aceita && t1 < 0) {
        return true;
    }
    if (!canto.geometria.livre(p.x, p.y)) {
        return false;
    }
    if (Bola_Sobre_Robo(p.x, p.y, Azul, Amarelo)) {
        return false;
    }
    if (!(t1 >= 0 && t1 < kPassoSegundos)) {
        return false;
    }
    // A ray nearly square to the face crosses the perpendicular line far
    // off; a centre beyond one step's travel (plus rounding) is refused.
    return distancia(p.x, p.y, X0, Y0) <= kPassoSegundos * s0 + 2;
}

void grava(EstadoBolaNovo &novo, int32_t direcao, int32_t velocidade, Ponto centro) {
    novo.Direcao = wrap_int16(direcao);
    novo.Velocidade = wrap_int16(velocidade);
    novo.X = centro.x;
    novo.Y = centro.y;
}

void rebate_direto(const Canto &canto, const TEstadoObjeto &inicio, const TEstadoEquipe &Azul,
                   const TEstadoEquipe &Amarelo, EstadoBolaNovo &novo) {
    const int32_t s0 = inicio.Velocidade;
    const int32_t s_novo = round_half_even(kRetencaoNormal * s0);
    const Ponto contato = canto.geometria.pe(inicio.X, inicio.Y);
    const double t1 = tempo_ate_contato(contato, inicio.X, inicio.Y, s0);
    const double t2 = kPassoSegundos - t1;
    const Ponto p = canto.geometria.direta(contato, t2, s_novo, inicio.X, inicio.Y);
    const bool fica = resultado_fica(canto, p, t1, inicio.X, inicio.Y, s0, Azul, Amarelo);
    grava(novo, canto.direcoes.direto_para, s_novo, fica ? p : contato);
}

void rebate_obliquo(const Canto &canto, const Faixa &faixa, int32_t a_reduzida, int32_t vx,
                    int32_t vy, const TEstadoObjeto &inicio, const TEstadoEquipe &Azul,
                    const TEstadoEquipe &Amarelo, EstadoBolaNovo &novo) {
    const int32_t X0 = inicio.X;
    const int32_t Y0 = inicio.Y;
    const int32_t s0 = inicio.Velocidade;

    // Components along the face and into the piece.
    const double cx = cos_graus(45) * std::abs(vx);
    const double cy = cos_graus(45) * std::abs(vy);
    const int32_t t = round_half_even(faixa.tx * cx + faixa.ty * cy);
    const int32_t n = round_half_even(faixa.nx * cx + faixa.ny * cy);

    // New direction and speed: 0.6 of the slide kept, 0.3 of the push.
    // A zero divisor gives the right angle that the vanishing component means.
    const bool usa_teta = faixa.angulo == MenosTeta || faixa.angulo == MaisTeta;
    double angulo = 90;
    if (usa_teta && t != 0) {
        angulo = atan_graus(kRetencaoNormal * n / (kRetencaoTangencial * t));
    } else if (!usa_teta && n != 0) {
        angulo = atan_graus(kRetencaoTangencial * t / (kRetencaoNormal * n));
    }
    const bool subtrai = faixa.angulo == MenosTeta || faixa.angulo == MenosFi;
    int32_t a_novo = round_half_even(subtrai ? faixa.base - angulo : faixa.base + angulo);
    if (faixa.para_direcao != 0 && a_novo == faixa.de_direcao) {
        a_novo = faixa.para_direcao;
    }
    const double tn = kRetencaoTangencial * t;
    const double nn = kRetencaoNormal * n;
    const int32_t s_novo = round_half_even(std::sqrt(tn * tn + nn * nn));

    const Ponto pe = canto.geometria.pe(X0, Y0);

    // A path along the contact line never crosses it.
    if (modulo_180(a_reduzida, canto.direcoes.paralela)) {
        grava(novo, a_novo, s_novo, pe);
        return;
    }

    // Contact point where the start path crosses the contact line.
    const double tg0 = a_reduzida == canto.direcoes.vertical
                           ? tan_graus(canto.direcoes.vertical + 1)
                           : tan_graus(inicio.Angulo);
    const Ponto contato = canto.geometria.contato(tg0, X0, Y0);
    const double t1 = tempo_ate_contato(contato, X0, Y0, s0);
    const double t2 = kPassoSegundos - t1;

    // The crossing is a place to stand only if the ball came from the field
    // and reaches it within this step; otherwise the foot point is.
    const bool contato_valido =
        canto.geometria.lado_campo(X0, Y0) && t1 >= 0 && t1 < kPassoSegundos;
    const Ponto recuo = contato_valido ? contato : pe;

    // A new direction square to the face meets the perpendicular line
    // nowhere (zero tangent difference).
    if (modulo_180(direcao_reduzida(a_novo), canto.direcoes.perpendicular)) {
        grava(novo, a_novo, s_novo, recuo);
        return;
    }

    // Slide point on the contact line, then the ray from the contact point
    // in the new direction to the perpendicular through it.
    const double k45 = faixa.deslize_seno ? sin_graus(45) : cos_graus(45);
    const double deslize = k45 * t2 * media(kRetencaoTangencial * t);
    const int32_t w =
        round_half_even(faixa.deslize_sinal > 0 ? contato.y + deslize : contato.y - deslize);
    const int32_t z = canto.geometria.abscissa(w);
    const Ponto p = canto.geometria.raio(tan_graus(a_novo), contato, z, w);

    const bool fica = resultado_fica(canto, p, t1, X0, Y0, s0, Azul, Amarelo);
    grava(novo, a_novo, s_novo, fica ? p : recuo);
}

} // namespace

void Rebate_Canto(uint8_t Codigo, const TBola &Bola, const TEstadoObjeto &inicio,
                  const TEstadoEquipe &Azul, const TEstadoEquipe &Amarelo, EstadoBolaNovo &novo) {
    novo = estado_novo_de(inicio);
    if (Codigo < codigo::Bola_Canto_Superior_Esquerdo ||
        Codigo > codigo::Bola_Canto_Inferior_Direito) {
        return;
    }
    const Canto &canto = kCantos[Codigo - codigo::Bola_Canto_Superior_Esquerdo];

    // A ball at rest has no direction to turn.
    const int32_t vx = Bola.Velocidade_X();
    const int32_t vy = Bola.Velocidade_Y();
    if (vx == 0 && vy == 0) {
        return;
    }

    const int32_t a_reduzida = direcao_reduzida(inicio.Angulo);
    if (a_reduzida == canto.direcoes.direto_de) {
        rebate_direto(canto, inicio, Azul, Amarelo, novo);
        return;
    }
    for (const Faixa &faixa : canto.faixas) {
        if (na_faixa(faixa, a_reduzida)) {
            rebate_obliquo(canto, faixa, a_reduzida, vx, vy, inicio, Azul, Amarelo, novo);
            return;
        }
    }
    // Moving away from a piece it already overlaps: the ball keeps its
    // motion and is set back on the foot point, clear of the piece.
    grava(novo, inicio.Angulo, inicio.Velocidade, canto.geometria.pe(inicio.X, inicio.Y));
}

} // namespace zandova
