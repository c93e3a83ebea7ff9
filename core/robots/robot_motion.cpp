#include "robots/robot_motion.h"

#include "world/numeric.h"
#include "zandova/rules.h"
#include "zandova/world_model.h"

#include <cstdlib>

namespace zandova {

namespace movimento {

namespace {

using regras::kFreio;
using regras::kGanhoFrente;
using regras::kGanhoRe;
using regras::kPassoMs;
using regras::kPassoSegundos;
using regras::kVelocidadeMaximaFrente;
using regras::kVelocidadeMaximaRe;
constexpr double kMsPorSegundo = 1000.0;

// Deceleration that the distances assume while braking, units/s²; the same
// value bounds the sideways acceleration of a turn.
constexpr double kDesaceleracao = 979.2;

// ½·a·(20 ms)² in thousandths of a unit, for a = 800, 979.2 and 400. The
// values are kept as written rather than derived: the distances must round
// exactly as the model was calibrated.
constexpr double kMeioAT2Frente = 160.0;
constexpr double kMeioAT2Freio = 195.84;
constexpr double kMeioAT2Re = 80.0;

// The reversals are reckoned in milliseconds: half the braking rate in
// thousandths of a unit per ms², half the speeding-up rates in units per
// ms², and the speed gained per ms after the stop.
constexpr double kMeiaDesaceleracaoMs = 0.4896;
constexpr double kMeiaAceleracaoFrenteMs = 0.0004;
constexpr double kMeiaAceleracaoReMs = 0.0002;
constexpr double kGanhoFrentePorMs = 0.8;
constexpr double kGanhoRePorMs = 0.4;

// Turning: free up to a mean speed of 150; from 1000·√0.068544 on the
// sideways acceleration limits it; in between the wheel formula does.
constexpr double kVmGiroLivre = 150.0;
constexpr double kTaxaGiroLivre = 40.0; // rad/s
constexpr double kVmLimiteLateral = 261.80909075125714;
constexpr double kEntreRodas = 70.0;

// Forwards, both ways round: the distance assumes the full acceleration of
// the case even when the command is reached with a smaller change.
Aceleracao acelera_para_frente(int32_t V, int32_t Vc) {
    int32_t Vn = V + kGanhoFrente;
    if (Vc <= V + kGanhoFrente) {
        Vn = Vc;
    } else if (Vc > kVelocidadeMaximaFrente) {
        Vn = kVelocidadeMaximaFrente;
    }
    return {Vn, (kPassoMs * V + kMeioAT2Frente) / kMsPorSegundo};
}

Aceleracao freia_para_frente(int32_t V, int32_t Vc) {
    const int32_t Vn = Vc >= V - kFreio ? Vc : V - kFreio;
    return {Vn, (kPassoMs * V - kMeioAT2Freio) / kMsPorSegundo};
}

Aceleracao acelera_para_tras(int32_t V, int32_t Vc) {
    int32_t Vn = V - kGanhoRe;
    if (Vc >= V - kGanhoRe) {
        Vn = Vc;
    } else if (Vc < kVelocidadeMaximaRe) {
        Vn = kVelocidadeMaximaRe;
    }
    return {Vn, (kPassoMs * V - kMeioAT2Re) / kMsPorSegundo};
}

Aceleracao freia_para_tras(int32_t V, int32_t Vc) {
    const int32_t Vn = Vc <= V + kFreio ? Vc : V + kFreio;
    return {Vn, (kPassoMs * V + kMeioAT2Freio) / kMsPorSegundo};
}

// Backwards to forwards within the step: a stop after ts ms, then speeding
// up forwards for the rest. The command's size does not matter.
Aceleracao inverte_para_frente(int32_t V) {
    const double ts = (-1000 * V) / kDesaceleracao;
    const int32_t Vn = round_half_even(kGanhoFrentePorMs * (kPassoMs - ts));
    const double D = (ts * V + kMeiaDesaceleracaoMs * (ts * ts)) / kMsPorSegundo +
                     kMeiaAceleracaoFrenteMs * ((kPassoMs - ts) * (kPassoMs - ts));
    return {Vn, D};
}

// Forwards to backwards within the step, the twin of inverte_para_frente
// at the backward rate (this simulator's choice of the new speed).
Aceleracao inverte_para_tras(int32_t V) {
    const double ts = (1000 * V) / kDesaceleracao;
    const int32_t Vn = round_half_even(-kGanhoRePorMs * (kPassoMs - ts));
    const double D = (ts * V - kMeiaDesaceleracaoMs * (ts * ts)) / kMsPorSegundo -
                     kMeiaAceleracaoReMs * ((kPassoMs - ts) * (kPassoMs - ts));
    return {Vn, D};
}

// Turning rate in rad/s. The wheel formula holds for both directions of
// turn; the wheels' speeds differ by what the wheels may gain and lose.
double taxa_de_giro(double Vm) {
    if (Vm >= kVmLimiteLateral) {
        return kDesaceleracao / Vm;
    }
    if (std::abs(Vm) <= kVmGiroLivre) {
        return kTaxaGiroLivre;
    }
    double P = 0.0;
    double Q = 0.0;
    if (Vm > 0) {
        P = Vm + kGanhoFrente;
        Q = Vm - kFreio;
    } else {
        P = Vm + kFreio;
        Q = Vm - kGanhoRe;
    }
    return (P - Q * Q / P) / kEntreRodas;
}

int32_t dobra(int32_t angulo) { return angulo > 180 ? angulo - 360 : angulo; }

} // namespace

// The first case of the speed table that applies decides; the conditions
// are written as the table states them.
Aceleracao Nova_Velocidade(int32_t V, int32_t Vc) {
    if (Vc == V) {
        return {V, kPassoSegundos * V}; // a
    }
    if (V >= 0 && Vc > V) {
        return acelera_para_frente(V, Vc); // b
    }
    if (V >= 0 && 0 <= Vc && Vc < V) {
        return freia_para_frente(V, Vc); // c
    }
    if (V < -kFreio && Vc >= 0) {
        return {V + kFreio, (kPassoMs * V + kMeioAT2Freio) / kMsPorSegundo}; // d
    }
    if (-kFreio <= V && V < 0 && Vc >= 0) {
        return inverte_para_frente(V); // e
    }
    if (V >= 0 && Vc < V - kFreio && Vc < 0) {
        return {V - kFreio, (kPassoMs * V - kMeioAT2Freio) / kMsPorSegundo}; // f
    }
    if (0 <= V && V - kFreio <= Vc && Vc < 0) {
        return inverte_para_tras(V); // g
    }
    if (V < 0 && Vc < V) {
        return acelera_para_tras(V, Vc); // h
    }
    return freia_para_tras(V, Vc); // i: V < 0, V < Vc < 0, all that is left
}

// Exactly opposite headings turn clockwise when the command folds to
// 1..180 and counter-clockwise when it folds to -179..0.
int32_t Giro_Desejado(int32_t A, int32_t Ac) {
    const int32_t a = dobra(A);
    const int32_t ac = dobra(Ac);
    if (a != 0 && ac != 0 && (a > 0) == (ac > 0)) {
        return ac - a;
    }
    if (ac > 0) {
        return std::abs(a) < 180 - ac ? ac - a : ac - a - 360;
    }
    return std::abs(ac) < 180 - a ? ac - a : ac - a + 360;
}

double Giro_Maximo(double Vm) { return taxa_de_giro(Vm) * kGrausPorRadiano * kPassoSegundos; }

// A limited turn may round to 0 when the limit is below half a degree.
int32_t Limita_Giro(int32_t giro, int32_t V, int32_t Vn) {
    if (giro == 0) {
        return 0;
    }
    const double Vm = (V + Vn) / 2.0;
    const double m = Giro_Maximo(Vm);
    if (std::abs(giro) > m) {
        const int32_t limitado = round_half_even(m);
        return giro > 0 ? limitado : -limitado;
    }
    return giro;
}

int32_t Novo_Angulo(int32_t A, int32_t giro) {
    const int32_t s = A + giro;
    return s > 0 ? s % 360 : s + 360;
}

// Each piece of the arc runs along the heading reached at the end of its
// degree of turn, not along the heading it starts from.
Deslocamento Desloca(int32_t A, int32_t giro, double D) {
    if (giro == 0) {
        return {D * cos_graus(A), D * sin_graus(A)};
    }
    const int32_t pedacos = std::abs(giro);
    const int32_t sentido = giro > 0 ? 1 : -1;
    const double pedaco = D / pedacos;
    Deslocamento d{0.0, 0.0};
    for (int32_t k = 1; k <= pedacos; ++k) {
        const int32_t hk = A + sentido * k;
        d.DX = d.DX + pedaco * cos_graus(hk);
        d.DY = d.DY + pedaco * sin_graus(hk);
    }
    return d;
}

} // namespace movimento

ResultadoMovimento TMovimento::Calcula_Movimento(int16_t Ac, int16_t Vc) const {
    using namespace movimento;
    // Speed under the acceleration limits, and the distance of this step.
    const Aceleracao aceleracao = Nova_Velocidade(Velocidade, Vc);
    // The shorter way to the commanded heading, cut by the turning limit.
    int32_t giro = 0;
    int32_t An = Ac;
    if (Angulo != Ac) {
        giro = Limita_Giro(Giro_Desejado(Angulo, Ac), Velocidade, aceleracao.Vn);
        An = Novo_Angulo(Angulo, giro);
    }
    // Straight, or along the arc of the turn.
    const Deslocamento d = Desloca(Angulo, giro, aceleracao.D);
    // Whole units only at the end: the position moves by the rounded sums.
    return {wrap_int16(aceleracao.Vn), wrap_int16(An), X + round_half_even(d.DX),
            Y + round_half_even(d.DY)};
}

} // namespace zandova
