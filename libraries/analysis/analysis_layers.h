// The analysis drawn over the field, as the window and the report both
// draw it: the colours of each layer and the points of each path.
#pragma once

#include "analysis/match_analysis.h"

#include <vector>

namespace zandova {

// Blue 1..3, then yellow 1..3: each robot's path in a shade of its team.
inline constexpr std::array<Cor, 6> kCoresPercurso{
    {{40, 60, 255}, {0, 170, 255}, {150, 120, 255}, {255, 220, 0}, {255, 140, 0}, {255, 255, 150}}};
inline constexpr Cor kCorCalor{255, 40, 0};
inline constexpr Cor kCorChuteAzul{60, 90, 255};
inline constexpr Cor kCorChuteAmarelo{255, 220, 0};
// The opacity of the hottest square, 0..1.
inline constexpr double kOpacidadeMaximaCalor = 0.85;
// The opacity of a square counted n times when the hottest was counted
// maximo times: the square root of its share, so that the places the ball
// passed by still show beside the one it stayed at.
double Opacidade_Calor(long n, long maximo);
// A path is drawn through one point in this many: a five-minute match has
// 15 000 per robot, far more than a picture shows.
inline constexpr std::size_t kPassoPercurso = 5;

// The points of a path as drawn: one in kPassoPercurso, and the last.
std::vector<Ponto> Pontos_Desenhados(const std::vector<Ponto> &percurso);

} // namespace zandova
