// The field, in field units: the one description of walls, corner pieces,
// goals, bodies and ball spots that physics, placement and drawing share.
//
// x runs from 0 (left goal line) to 1300 (right goal line), y from 0
// (bottom side) to 900 (top side); angles in whole degrees from +x to +y.
#pragma once

#include <cmath>
#include <cstdint>

namespace zandova::campo {

// Playing area and walls.
inline constexpr int kXMin = 0;    // left goal line
inline constexpr int kXMax = 1300; // right goal line
inline constexpr int kYMin = 0;    // bottom side
inline constexpr int kYMax = 900;  // top side

// Goal mouths (openings in the goal lines) and goals behind them.
inline constexpr int kBocaYMin = 275;         // lower post of both mouths
inline constexpr int kBocaYMax = 625;         // upper post of both mouths
inline constexpr int kGolProfundidade = 100;  // depth of each goal
inline constexpr int kGolEsquerdoXMin = -100; // back line of the left goal
inline constexpr int kGolDireitoXMax = 1400;  // back line of the right goal

// Corner pieces: right isosceles triangles with 75-unit legs. Their faces:
inline constexpr int kCantoPerna = 75;
inline constexpr int kFaceInferiorEsquerda = 75;  // x + y = 75
inline constexpr int kFaceInferiorDireita = 1225; // x - y = 1225
inline constexpr int kFaceSuperiorEsquerda = 825; // y - x = 825
inline constexpr int kFaceSuperiorDireita = 2125; // x + y = 2125

// Bodies.
inline constexpr int kRoboLado = 74;
inline constexpr int kRoboMeioLado = 37;
// Half diagonal of the robot square as the corner formula stores it.
inline constexpr double kRoboMeiaDiagonal = 52.32590180769;
inline constexpr int kBolaRaio = 20;
// Centre distance of a ball touching a robot face: 37 + 20.
inline constexpr int kDistanciaContatoFace = 57;
// Largest centre distance at which the ball can touch a robot (37·√2 + 20),
// as blue robots are tested; yellow robots, and every robot in the
// "another robot" test, use the value rounded up. The asymmetry is kept.
inline constexpr double kAlcanceRoboAzul = 72.32590180769;
inline constexpr double kAlcanceRoboAmarelo = 73.0;
inline constexpr double kAlcanceOutroRobo = 73.0;
// The same reach as the ball's own robot-contact test stores it.
inline constexpr double kAlcanceContatoBola = 72.3259018078;
// The ball's reach of a 45-degree face per coordinate (20 / √2), stored.
inline constexpr double kR45 = 14.1421356237;
// Stand-off of a ball touching a 45-degree face, measured along a side.
inline const double kD45 = (2.0 / std::sqrt(2.0)) * 20.0;

// Contact lines of the ball centre at the four sides.
inline constexpr int kContatoTopo = 880;
inline constexpr int kContatoBase = 20;
inline constexpr int kContatoEsquerda = 20;
inline constexpr int kContatoDireita = 1280;
// The ball passes a mouth only with its centre in 295..605.
inline constexpr int kBocaBolaYMin = 295;
inline constexpr int kBocaBolaYMax = 605;
// A ball centre at x <= -20 or x >= 1320 (y within the mouth) is in a goal.
inline constexpr int kGolEsquerdoBolaX = -20;
inline constexpr int kGolDireitoBolaX = 1320;

// Centre spot.
inline constexpr int kCentroX = 650;
inline constexpr int kCentroY = 450;

// The view frame: the window shows x -175..1475, y -75..975.
inline constexpr int kVistaXMin = -175;
inline constexpr int kVistaYMax = 975;
inline constexpr int kVistaLargura = 1650;
inline constexpr int kVistaAltura = 1050;

} // namespace zandova::campo
