// The game situations: for each placement code its ball spot, the boxes
// where each team may place its robots, and when the step pauses.
#pragma once

#include "match/occurrence.h"
#include "zandova_strategy.h"

#include <cstdint>

namespace zandova {

enum class Pausa : uint8_t {
    Nenhuma,       // kick-off before a match: nothing pauses
    Depois_Placar, // kick-off after a goal: pause after both teams are placed
    Antes,         // set pieces: pause before any robot is checked
};

struct RegraSituacao {
    int16_t Bola_X;
    int16_t Bola_Y;
    TArea_Permitida Area_Azul;
    TArea_Permitida Area_Amarela;
    Pausa Quando_Pausa;
};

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

inline bool e_posicionamento(uint8_t situacao) { return situacao <= Bola_Presa_Q4; }

// The free-ball quarter of a ball position, tested in this order.
inline uint8_t Quadrante_Bola_Presa(int16_t x, int16_t y) {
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
