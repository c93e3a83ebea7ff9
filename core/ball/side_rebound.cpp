#include "ball/side_rebound.h"

#include "ball/ball_motion.h"
#include "ball/contact_geometry.h"
#include "ball/wall_direction.h"
#include "ball/wall_lines.h"
#include "world/numeric.h"
#include "zandova/rules.h"

#include <cmath>
#include <cstdlib>

namespace zandova {

namespace {

using campo::kContatoBase;
using campo::kContatoDireita;
using campo::kContatoEsquerda;
using campo::kContatoTopo;
using campo::kD45;
using regras::kPassoSegundos;
using regras::kRetencaoNormal;
using regras::kRetencaoTangencial;

// Directions in degrees.
constexpr int32_t kParaDireita = 0;
constexpr int32_t kParaCima = 90;
constexpr int32_t kParaEsquerda = 180;
constexpr int32_t kParaBaixo = 270;
constexpr int32_t kVoltaCompleta = 360;
constexpr int32_t kMeiaVolta = 180;

// The ball at the start of the step as the rebounds read it.
struct Partida {
    int32_t a0; // stored direction: the formulas use it
    int32_t a;  // reduced direction: the range tests use it
    int32_t s0;
    int32_t X0;
    int32_t Y0;
    int32_t vx;
    int32_t vy;
    int32_t ax; // |vx|
    int32_t ay; // |vy|
};

Partida partida_de(const TBola &bola_, const TEstadoObjeto &inicio) {
    Partida p{};
    p.a0 = inicio.Angulo;
    p.a = direcao_reduzida(inicio.Angulo);
    p.s0 = inicio.Velocidade;
    p.X0 = inicio.X;
    p.Y0 = inicio.Y;
    p.vx = bola_.Velocidade_X();
    p.vy = bola_.Velocidade_Y();
    p.ax = std::abs(p.vx);
    p.ay = std::abs(p.vy);
    return p;
}

// The computed rebound, before the check. Outside the side's ranges of
// direction there is no rebound and no time to contact.
struct Rebote {
    bool na_faixa = false;
    double t1 = 0.0;
    int32_t direcao = 0;
    int32_t velocidade = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// Time for the ball to reach the contact line at its mean speed across
// the side; a ball not moving across the side is taken to be there.
double tempo_ate_linha(int32_t distancia_linha, int32_t v_normal) {
    if (v_normal == 0) {
        return 0.0;
    }
    return distancia_linha / bola::media_no_passo(std::abs(v_normal));
}

// Speed after an oblique rebound: 0.6 of the part along the side, 0.3 of
// the part across it.
int32_t velocidade_obliqua(int32_t a_tangencial, int32_t a_normal) {
    const double tangencial = kRetencaoTangencial * a_tangencial;
    const double normal = kRetencaoNormal * a_normal;
    return round_half_even(std::sqrt(tangencial * tangencial + normal * normal));
}

int32_t velocidade_de_frente(int32_t s0) { return round_half_even(kRetencaoNormal * s0); }

Rebote rebate_topo(const Partida &p) {
    Rebote r;
    r.t1 = tempo_ate_linha(kContatoTopo - p.Y0, p.vy);
    const double t2 = kPassoSegundos - r.t1;
    if (p.a == kParaCima) {
        r.direcao = kParaBaixo;
        r.velocidade = velocidade_de_frente(p.s0);
        r.x = p.X0;
        r.y = round_half_even(kContatoTopo - t2 * r.velocidade);
    } else if (0 <= p.a && p.a < kParaCima) {
        r.direcao =
            p.vx != 0 ? kVoltaCompleta + round_half_even(-atan_graus(kRetencaoNormal * p.ay /
                                                                     (kRetencaoTangencial * p.ax)))
                      : p.a0;
        r.velocidade = velocidade_obliqua(p.ax, p.ay);
        r.x = round_half_even(p.X0 + p.ax * r.t1 + kRetencaoTangencial * p.ax * t2);
        r.y = round_half_even(kContatoTopo - kRetencaoNormal * p.ay * t2);
    } else if (kParaCima < p.a && p.a <= kParaEsquerda) {
        r.direcao = p.vx != 0
                        ? round_half_even(kMeiaVolta + atan_graus(kRetencaoNormal * p.ay /
                                                                  (kRetencaoTangencial * p.ax)))
                        : p.a0;
        r.velocidade = velocidade_obliqua(p.ax, p.ay);
        r.x = round_half_even(p.X0 - p.ax * r.t1 - kRetencaoTangencial * p.ax * t2);
        r.y = round_half_even(kContatoTopo - kRetencaoNormal * p.ay * t2);
    } else {
        return r;
    }
    r.na_faixa = true;
    return r;
}

Rebote rebate_base(const Partida &p) {
    Rebote r;
    r.t1 = tempo_ate_linha(p.Y0 - kContatoBase, p.vy);
    const double t2 = kPassoSegundos - r.t1;
    if (p.a == kParaBaixo) {
        r.direcao = kParaCima;
        r.velocidade = velocidade_de_frente(p.s0);
        r.x = p.X0;
        r.y = round_half_even(t2 * r.velocidade + kContatoBase);
    } else if ((kParaBaixo < p.a && p.a <= kVoltaCompleta) || p.a == kParaDireita) {
        r.direcao =
            p.vx != 0
                ? round_half_even(atan_graus(kRetencaoNormal * p.ay / (kRetencaoTangencial * p.ax)))
                : p.a0;
        r.velocidade = velocidade_obliqua(p.ax, p.ay);
        r.x = round_half_even(p.X0 + p.ax * r.t1 + kRetencaoTangencial * p.ax * t2);
        r.y = round_half_even(kRetencaoNormal * p.ay * t2 + kContatoBase);
    } else if (kParaEsquerda <= p.a && p.a < kParaBaixo) {
        r.direcao = p.vx != 0
                        ? round_half_even(kMeiaVolta - atan_graus(kRetencaoNormal * p.ay /
                                                                  (kRetencaoTangencial * p.ax)))
                        : p.a0;
        r.velocidade = velocidade_obliqua(p.ax, p.ay);
        r.x = round_half_even(p.X0 - p.ax * r.t1 - kRetencaoTangencial * p.ax * t2);
        r.y = round_half_even(kRetencaoNormal * p.ay * t2 + kContatoBase);
    } else {
        return r;
    }
    r.na_faixa = true;
    return r;
}

Rebote rebate_esquerda(const Partida &p) {
    Rebote r;
    r.t1 = tempo_ate_linha(p.X0 - kContatoEsquerda, p.vx);
    const double t2 = kPassoSegundos - r.t1;
    if (p.a == kParaEsquerda) {
        r.direcao = kParaDireita;
        r.velocidade = velocidade_de_frente(p.s0);
        r.x = round_half_even(t2 * r.velocidade + kContatoEsquerda);
        r.y = p.Y0;
    } else if (kParaCima <= p.a && p.a < kParaEsquerda) {
        r.direcao =
            p.vx != 0
                ? round_half_even(atan_graus(kRetencaoTangencial * p.ay / (kRetencaoNormal * p.ax)))
                : p.a0;
        r.velocidade = velocidade_obliqua(p.ay, p.ax);
        r.x = round_half_even(kRetencaoNormal * p.ax * t2 + kContatoEsquerda);
        r.y = round_half_even(p.Y0 + (p.ay * r.t1 + kRetencaoTangencial * p.ay * t2));
    } else if (kParaEsquerda < p.a && p.a <= kParaBaixo) {
        r.direcao = p.vy != 0
                        ? round_half_even(kParaBaixo + atan_graus(kRetencaoNormal * p.ax /
                                                                  (kRetencaoTangencial * p.ay)))
                        : p.a0;
        r.velocidade = velocidade_obliqua(p.ay, p.ax);
        r.x = round_half_even(kRetencaoNormal * p.ax * t2 + kContatoEsquerda);
        r.y = round_half_even(p.Y0 - (p.ay * r.t1 + kRetencaoTangencial * p.ay * t2));
    } else {
        return r;
    }
    r.na_faixa = true;
    return r;
}

// Straight on, the ball is put back by 0.3 of its unrounded component, not
// by the rounded new speed as at the other sides.
Rebote rebate_direita(const Partida &p) {
    Rebote r;
    r.t1 = tempo_ate_linha(kContatoDireita - p.X0, p.vx);
    const double t2 = kPassoSegundos - r.t1;
    if (p.a == kParaDireita) {
        r.direcao = kParaEsquerda;
        r.velocidade = velocidade_de_frente(p.s0);
        r.x = round_half_even(kContatoDireita - kRetencaoNormal * p.ax * t2);
        r.y = p.Y0;
    } else if (p.a >= kParaBaixo) {
        // 360 lands here with vy = 0: it keeps its direction and only slows.
        r.direcao = p.vy != 0
                        ? round_half_even(kParaBaixo - atan_graus(kRetencaoNormal * p.ax /
                                                                  (kRetencaoTangencial * p.ay)))
                        : p.a0;
        r.velocidade = velocidade_obliqua(p.ay, p.ax);
        r.x = round_half_even(kContatoDireita - kRetencaoNormal * p.ax * t2);
        r.y = round_half_even(p.Y0 - (p.ay * r.t1 + kRetencaoTangencial * p.ay * t2));
    } else if (kParaDireita < p.a && p.a <= kParaCima) {
        r.direcao = p.vx != 0 ? round_half_even(kMeiaVolta - atan_graus(kRetencaoTangencial * p.ay /
                                                                        (kRetencaoNormal * p.ax)))
                              : p.a0;
        r.velocidade = velocidade_obliqua(p.ay, p.ax);
        r.x = round_half_even(kContatoDireita - kRetencaoNormal * p.ax * t2);
        r.y = round_half_even(p.Y0 + (p.ay * r.t1 + kRetencaoTangencial * p.ay * t2));
    } else {
        return r;
    }
    r.na_faixa = true;
    return r;
}

// The new centre must be strictly inside the side's contact line and clear
// of the corner pieces at both ends of that side.
bool dentro_do_campo(uint8_t lateral, int32_t X, int32_t Y) {
    using namespace campo;
    switch (lateral) {
    case codigo::Bola_Topo:
        return Y < kContatoTopo && Y < kFaceSuperiorDireita - kD45 - X &&
               Y < X + kFaceSuperiorEsquerda - kD45;
    case codigo::Bola_Base:
        return Y > kContatoBase && Y > X - kFaceInferiorDireita + kD45 &&
               Y > kFaceInferiorEsquerda + kD45 - X;
    case codigo::Bola_Esquerda:
        return X > kContatoEsquerda && Y < X + kFaceSuperiorEsquerda - kD45 &&
               Y > kFaceInferiorEsquerda + kD45 - X;
    default:
        return X < kContatoDireita && Y < kFaceSuperiorDireita - kD45 - X &&
               Y > X - kFaceInferiorDireita + kD45;
    }
}

// The tangent of the start path. A vertical path has no finite tangent and
// is taken one degree off (the test is on the whole degree, not on a cosine
// that rounding leaves a hair away from zero).
double tangente_da_trajetoria(const Partida &p) {
    const int32_t a = p.a % kMeiaVolta == kParaCima ? p.a0 + 1 : p.a0;
    return tan_graus(a);
}

// Where the start path crosses the side's contact line. A start centre
// already on or beyond the line, or a path parallel to it, has no crossing
// ahead of it: the ball is put at the foot of the perpendicular instead.
PontoInteiro ponto_de_contato(uint8_t lateral, const Partida &p) {
    const PontoInteiro pe = pe_lateral(lateral, p.X0, p.Y0);
    const bool paralela_horizontal = p.a % kMeiaVolta == 0;
    const bool paralela_vertical = p.a % kMeiaVolta == kParaCima;
    switch (lateral) {
    case codigo::Bola_Topo:
        if (p.Y0 >= kContatoTopo || paralela_horizontal) {
            return pe;
        }
        return {round_half_even(p.X0 + (kContatoTopo - p.Y0) / tangente_da_trajetoria(p)),
                kContatoTopo};
    case codigo::Bola_Base:
        if (p.Y0 <= kContatoBase || paralela_horizontal) {
            return pe;
        }
        return {round_half_even(p.X0 + (kContatoBase - p.Y0) / tangente_da_trajetoria(p)),
                kContatoBase};
    case codigo::Bola_Esquerda:
        if (p.X0 <= kContatoEsquerda || paralela_vertical) {
            return pe;
        }
        return {kContatoEsquerda,
                round_half_even(p.Y0 + tangente_da_trajetoria(p) * (kContatoEsquerda - p.X0))};
    default:
        if (p.X0 >= kContatoDireita || paralela_vertical) {
            return pe;
        }
        return {kContatoDireita,
                round_half_even(p.Y0 + tangente_da_trajetoria(p) * (kContatoDireita - p.X0))};
    }
}

} // namespace

void Move_Bola_Livre(const TBola &Bola, const TEstadoObjeto &inicio, EstadoBolaNovo &novo) {
    const double fx = bola::media_no_passo(Bola.Velocidade_X());
    const double fy = bola::media_no_passo(Bola.Velocidade_Y());
    // Truncated towards zero, where the prediction rounded: a component
    // below 51 does not move the ball at all.
    novo.X = inicio.X + trunc_to_int(bola::deslocamento_no_passo(fx));
    novo.Y = inicio.Y + trunc_to_int(bola::deslocamento_no_passo(fy));
    novo.Velocidade = wrap_int16(bola::velocidade_apos_passo(inicio.Velocidade));
    novo.Direcao = inicio.Angulo;
}

void Rebate_Lateral(uint8_t Codigo, const TBola &Bola, const TEstadoObjeto &inicio,
                    const TEstadoEquipe &Azul, const TEstadoEquipe &Amarelo, EstadoBolaNovo &novo) {
    const Partida p = partida_de(Bola, inicio);
    Rebote r;
    switch (Codigo) {
    case codigo::Bola_Topo:
        r = rebate_topo(p);
        break;
    case codigo::Bola_Base:
        r = rebate_base(p);
        break;
    case codigo::Bola_Esquerda:
        r = rebate_esquerda(p);
        break;
    case codigo::Bola_Direita:
        r = rebate_direita(p);
        break;
    default:
        return;
    }

    if (!r.na_faixa) {
        // Already over the side and moving away from it (a robot pushed it
        // there): it keeps its motion and is put back on the contact line,
        // so that it neither sticks to the wall nor jumps along its path.
        const PontoInteiro pe = pe_lateral(Codigo, p.X0, p.Y0);
        novo = {inicio.Angulo, inicio.Velocidade, pe.x, pe.y};
        return;
    }

    novo.Direcao = wrap_int16(r.direcao);
    novo.Velocidade = wrap_int16(r.velocidade);
    const bool fica = dentro_do_campo(Codigo, r.x, r.y) &&
                      !Bola_Sobre_Robo(r.x, r.y, Azul, Amarelo) && 0.0 <= r.t1 &&
                      r.t1 < kPassoSegundos;
    const PontoInteiro centro = fica ? PontoInteiro{r.x, r.y} : ponto_de_contato(Codigo, p);
    novo.X = centro.x;
    novo.Y = centro.y;
}

} // namespace zandova
