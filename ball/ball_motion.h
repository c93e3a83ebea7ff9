// The ball's free motion over one step, shared by the prediction of the
// ball step, the free motion itself and the rebounds' times to contact.
#pragma once

#include "match/numeric.h"

#include <cstdint>

namespace zandova::bola {

// One step of match time: 20 ms, written as 20 x 0.001 where the ball is
// moved and as 0.02 s where a time to contact is measured. The two forms
// round differently, so each keeps its own constant.
inline constexpr int kPassoMs = 20;
inline constexpr double kSegundosPorMs = 0.001;
inline constexpr double kPassoSegundos = 0.02;

// Fraction of its speed the ball loses to the floor in every step.
inline constexpr double kPerdaPorPasso = 0.02;

// Restitution of every wall: the velocity component along the wall keeps
// 0.6 of its value, the component across it 0.3.
inline constexpr double kRetencaoTangencial = 0.6;
inline constexpr double kRetencaoNormal = 0.3;

// Mean value over one step of a velocity component that loses 2 % in the
// step (signed: the prediction keeps the sign; times to contact pass |v|).
inline double media_no_passo(int32_t v) { return (2 * v - v * kPerdaPorPasso) * 0.5; }

// Distance covered in one step at the mean velocity f.
inline double deslocamento_no_passo(double f) { return f * kPassoMs * kSegundosPorMs; }

// The speed after one step of friction. The loss rounds to 0 for speeds up
// to 25, so a slowing ball ends at 25 and keeps it.
inline int32_t velocidade_apos_passo(int32_t s) { return s - round_half_even(s * kPerdaPorPasso); }

} // namespace zandova::bola
