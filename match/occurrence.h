// The step's event record and the placement box.
#pragma once

#include <cstdint>

namespace zandova {

// What a robot check or the ball step found in this step.
struct TOcorrencia {
    uint8_t Codigo = 0; // 0 = nothing; codes below
    uint8_t Robo = 1;   // robot the event refers to (1..3)
    uint8_t Equipe = 0; // its team (0 blue, 1 yellow)
};

// The box within which a team may place its robots.
struct TArea_Permitida {
    int16_t X_Min;
    int16_t Y_Min;
    int16_t X_Max;
    int16_t Y_Max;
};

// The whole field with both goals.
inline constexpr TArea_Permitida kCampoInteiro{-100, 0, 1400, 900};

// Event codes. 1..12, 24, 25: robot checks; 13..27: the ball step.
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

} // namespace zandova
