// The rules' constants in one place: the field and its walls, the bodies,
// the length of a step, the ball's friction and restitution, the robots'
// speed limits, the step's event codes and the game situations with their
// ball spots and placement boxes. Every value states its unit.
//
// Field units: x runs from 0 (left goal line) to 1300 (right goal line), y
// from 0 (bottom side) to 900 (top side); angles are whole degrees from +x
// towards +y; speeds are field units per second.
#pragma once

#include "zandova/team.h"
#include "zandova_strategy.h"

#include <cstdint>

namespace zandova {

// The step's event record: what a robot check or the ball step found.
struct TOcorrencia {
    uint8_t Codigo = 0;                 // 0 = nothing; codes in namespace codigo
    uint8_t Robo = 1;                   // robot the event refers to (1..3)
    CorEquipe Equipe = CorEquipe::Azul; // its team
};

// The box within which a team may place its robots, field units.
struct TArea_Permitida {
    int16_t X_Min;
    int16_t Y_Min;
    int16_t X_Max;
    int16_t Y_Max;
};

namespace campo {

// Playing area and walls, field units.
inline constexpr int kXMin = 0;    // left goal line
inline constexpr int kXMax = 1300; // right goal line
inline constexpr int kYMin = 0;    // bottom side
inline constexpr int kYMax = 900;  // top side

// Goal mouths (openings in the goal lines) and the goals behind them.
inline constexpr int kBocaYMin = 275;         // lower post of both mouths
inline constexpr int kBocaYMax = 625;         // upper post of both mouths
inline constexpr int kGolProfundidade = 100;  // depth of each goal
inline constexpr int kGolEsquerdoXMin = -100; // back line of the left goal
inline constexpr int kGolDireitoXMax = 1400;  // back line of the right goal

// Corner pieces: right isosceles triangles with legs of 75 units. Their
// faces, as lines:
inline constexpr int kCantoPerna = 75;
inline constexpr int kFaceInferiorEsquerda = 75;  // x + y = 75
inline constexpr int kFaceInferiorDireita = 1225; // x - y = 1225
inline constexpr int kFaceSuperiorEsquerda = 825; // y - x = 825
inline constexpr int kFaceSuperiorDireita = 2125; // x + y = 2125

// Bodies, field units.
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
// Stand-off of a ball touching a 45-degree face, measured along a side:
// (2 / √2) · 20 as the rules compute it, written out to the last bit so that
// it is constant data.
inline constexpr double kD45 = 28.2842712474619;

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

} // namespace campo

namespace regras {

// One step of match time, in the two forms the rules use: 20 ms, which the
// clock counts and the robots' distances are reckoned in (the ball moves by
// 20 x 0.001 s), and 0.02 s, which times to contact are measured against.
// The two forms round differently, so each keeps its own constant.
inline constexpr int kPassoMs = 20;
inline constexpr double kSegundosPorMs = 0.001;
inline constexpr double kPassoSegundos = 0.02;

// Fraction of its speed that the ball loses to the floor in every step.
inline constexpr double kPerdaPorPasso = 0.02;

// Restitution of every wall and of a robot face: the ball's velocity
// component along the surface keeps 0.6 of its value, the component across
// it 0.3. A pushing robot leaves 0.6 of the pushed component.
inline constexpr double kRetencaoTangencial = 0.6;
inline constexpr double kRetencaoNormal = 0.3;

// Weights of the ball's and of a robot's share in the momentum of a push
// or of a rebound from a moving robot.
inline constexpr double kMassaBola = 46.0;
inline constexpr double kMassaRobo = 100.0;
// Share of the pushed component of the ball's velocity that survives a
// robot's push; the component across the robot's motion keeps all of it.
inline constexpr double kFatorEmpurrado = 0.6;
// A robot standing still still hands the ball some momentum: it pushes as
// if it moved at this speed (units/s).
inline constexpr int32_t kVelocidadeEmpurraoParado = 40;

// A strategy's play command is clamped to these speeds (units/s); the
// lower bound is deliberately wider than the motion's own limit below.
inline constexpr int kComandoVelocidadeMinima = -5000;
inline constexpr int kComandoVelocidadeMaxima = 1600;

// Robot motion: top speeds forwards and backwards (units/s), and the speed
// change per step when speeding up forwards (800 units/s²), braking in
// either direction and speeding up backwards (400 units/s²).
inline constexpr int kVelocidadeMaximaFrente = 1600;
inline constexpr int kVelocidadeMaximaRe = -800;
inline constexpr int kGanhoFrente = 16;
inline constexpr int kFreio = 20;
inline constexpr int kGanhoRe = 8;

} // namespace regras

// Event codes of TOcorrencia. 1..12, 24, 25: robot checks; 13..27: the ball
// step.
namespace codigo {
inline constexpr uint8_t Nenhum = 0;
inline constexpr uint8_t Lateral_Superior = 1;
inline constexpr uint8_t Lateral_Inferior = 2;
inline constexpr uint8_t Lateral_Esquerda = 3;
inline constexpr uint8_t Lateral_Direita = 5;
inline constexpr uint8_t Canto_Superior_Esquerdo = 7;
inline constexpr uint8_t Canto_Superior_Direito = 8;
inline constexpr uint8_t Canto_Inferior_Esquerdo = 9;
inline constexpr uint8_t Canto_Inferior_Direito = 10;
inline constexpr uint8_t Outro_Robo = 11;
inline constexpr uint8_t Bola = 12;
inline constexpr uint8_t Bola_Topo = 13;
inline constexpr uint8_t Bola_Base = 14;
inline constexpr uint8_t Bola_Esquerda = 15;
inline constexpr uint8_t Bola_Direita = 17;
inline constexpr uint8_t Bola_Canto_Superior_Esquerdo = 19;
inline constexpr uint8_t Bola_Canto_Superior_Direito = 20;
inline constexpr uint8_t Bola_Canto_Inferior_Esquerdo = 21;
inline constexpr uint8_t Bola_Canto_Inferior_Direito = 22;
inline constexpr uint8_t Bola_Robo = 23;
inline constexpr uint8_t Fora_Da_Area = 24;
inline constexpr uint8_t Area_Invalida = 25;
inline constexpr uint8_t Gol_Esquerdo = 26;
inline constexpr uint8_t Gol_Direito = 27;
} // namespace codigo

// When a placement step pauses the match.
enum class Pausa : uint8_t {
    Nenhuma,       // kick-off before a match: nothing pauses
    Depois_Placar, // kick-off after a goal: pause after both teams are placed
    Antes,         // set pieces: pause before any robot is checked
};

// What a placement situation asks for.
struct RegraSituacao {
    int16_t Bola_X; // ball spot, field units
    int16_t Bola_Y;
    TArea_Permitida Area_Azul;
    TArea_Permitida Area_Amarela;
    Pausa Quando_Pausa;
};

// The whole field with both goals: the box of play, and of set pieces that
// leave a team free.
inline constexpr TArea_Permitida kCampoInteiro{-100, 0, 1400, 900};
inline constexpr TArea_Permitida kMetadeAzul{-100, 0, 650, 900};
inline constexpr TArea_Permitida kMetadeAmarela{650, 0, 1400, 900};

// Indexed by Situacao 0..13 (the placement situations).
inline constexpr RegraSituacao kRegrasPosicionamento[14] = {
    {650, 450, kMetadeAzul, kMetadeAmarela, Pausa::Nenhuma},             // 0 Inicio
    {650, 450, kMetadeAzul, kMetadeAmarela, Pausa::Depois_Placar},       // 1 Saida
    {650, 450, kMetadeAzul, kMetadeAmarela, Pausa::Depois_Placar},       // 2 Gol_Azul
    {650, 450, kMetadeAzul, kMetadeAmarela, Pausa::Depois_Placar},       // 3 Gol_Amarelo
    {900, 450, {-100, 0, 750, 900}, {1050, 0, 1400, 900}, Pausa::Antes}, // 4 Falta_E1
    {400, 450, {-100, 0, 250, 900}, {550, 0, 1400, 900}, Pausa::Antes},  // 5 Falta_E2
    {900, 450, {-100, 0, 850, 900}, kCampoInteiro, Pausa::Antes},        // 6 Penalti_E1
    {400, 450, kCampoInteiro, {450, 0, 1400, 900}, Pausa::Antes},        // 7 Penalti_E2
    {200, 450, kCampoInteiro, kCampoInteiro, Pausa::Antes},              // 8 Tiro_Meta_E1
    {1100, 450, kCampoInteiro, kCampoInteiro, Pausa::Antes},             // 9 Tiro_Meta_E2
    {400, 250, kCampoInteiro, kCampoInteiro, Pausa::Antes},              // 10 Q1
    {400, 650, kCampoInteiro, kCampoInteiro, Pausa::Antes},              // 11 Q2
    {900, 250, kCampoInteiro, kCampoInteiro, Pausa::Antes},              // 12 Q3
    {900, 650, kCampoInteiro, kCampoInteiro, Pausa::Antes},              // 13 Q4
};

inline constexpr bool e_posicionamento(uint8_t situacao) { return situacao <= Bola_Presa_Q4; }

// The free-ball quarter of a ball position, tested in this order.
inline constexpr uint8_t Quadrante_Bola_Presa(int32_t x, int32_t y) {
    if (x <= 650 && y < 450) {
        return Bola_Presa_Q1;
    }
    if (x < 650 && y >= 450) {
        return Bola_Presa_Q2;
    }
    if (x > 650 && y <= 450) {
        return Bola_Presa_Q3;
    }
    return Bola_Presa_Q4;
}

} // namespace zandova
