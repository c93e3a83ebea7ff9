// The ball's free motion over one step, shared by the prediction of the
// ball step, the free motion itself and the rebounds' times to contact.
#pragma once

#include "world/numeric.h"
#include "zandova/rules.h"

#include <cstdint>

namespace zandova::bola {

using regras::kPassoMs;
using regras::kPerdaPorPasso;
using regras::kSegundosPorMs;

// Mean value over one step of a velocity component that loses 2 % in the
// step (signed: the prediction keeps the sign; times to contact pass |v|).
inline double media_no_passo(int32_t v) { return (2 * v - v * kPerdaPorPasso) * 0.5; }

// Distance covered in one step at the mean velocity f.
inline double deslocamento_no_passo(double f) { return f * kPassoMs * kSegundosPorMs; }

// The speed after one step of friction. The loss rounds to 0 for speeds up
// to 25, so a slowing ball ends at 25 and keeps it.
inline int32_t velocidade_apos_passo(int32_t s) { return s - round_half_even(s * kPerdaPorPasso); }

} // namespace zandova::bola
