// The reaches that the contact and overlap tests compare distances with,
// and for each the smallest whole sum of squares whose root reaches it,
// written out as constant data: a distance is within the reach exactly when
// the sum of its squares lies below that sum. tests/core/numeric_test.cpp
// checks every one against the root.
#pragma once

#include "world/numeric.h"
#include "zandova/rules.h"

namespace zandova::alcance {

// The half diagonal of the robot as √2 · 0.5 · 74 computes it (to the last
// bit), not the stored constant of the corner formula; the two differ in
// the last digits.
inline constexpr double kMeiaDiagonal = 52.32590180780452;
// Two robots cannot overlap when their centres are a full diagonal apart...
inline constexpr double kDiagonal = 2.0 * kMeiaDiagonal;
// ...nor the ball touch a robot beyond the half diagonal plus its radius.
inline constexpr double kAlcanceBola = kMeiaDiagonal + campo::kBolaRaio;

// Placement and play checks of a robot.
inline constexpr LimiteDistancia kDentroDaDiagonal = LimiteDistancia::De_Soma(10952);
inline constexpr LimiteDistancia kDentroDoLado = LimiteDistancia::De_Soma(5476);
inline constexpr LimiteDistancia kDentroDoAlcanceBola = LimiteDistancia::De_Soma(5232);
inline constexpr LimiteDistancia kDentroDoContatoFace = LimiteDistancia::De_Soma(3249);

// The ball over a robot, by team, and over any robot but one.
inline constexpr LimiteDistancia kAoAlcanceAzul = LimiteDistancia::De_Soma(5232);
inline constexpr LimiteDistancia kAoAlcanceAmarelo = LimiteDistancia::De_Soma(5329);
inline constexpr LimiteDistancia kAoAlcanceOutro = LimiteDistancia::De_Soma(5329);

// The ball's own test of a robot within its reach.
inline constexpr LimiteDistancia kAoAlcanceContatoBola = LimiteDistancia::De_Soma(5232);

} // namespace zandova::alcance
