// Robots and ball drawn over saved backgrounds: each object keeps a copy of
// the square of field it covers, puts it back to erase itself and takes a
// new one where it goes. The copies hold the bare field (see
// SuperficieDesenho::Guarda_Campo), so an erase may cut into a robot that
// stood by; that robot is drawn again in the same drawing.
#pragma once

#include "match/world_model.h"
#include "view/drawing_surface.h"

#include <array>

namespace zandova {

// Half sides of the squares kept under a robot and under the ball (field
// units): each holds the whole body with its outline.
inline constexpr int kMeioFundoRobo = 56;
inline constexpr int kMeioFundoBola = 24;
// The heading mark: a small disc ahead of the robot's centre.
inline constexpr double kDistanciaMarca = 14.8;
inline constexpr int kRaioMarca = 7;

// Whether the robot moved or turned since the start of the step.
bool Pose_Mudou(const TMovimento &movimento);
// Whether the ball moved; its direction does not count.
bool Posicao_Mudou(const TBola &bola);

// The robot's square, corner by corner, in drawing order.
std::array<Ponto, 4> Cantos_Robo(const TMovimento &movimento);
// Centre of the heading mark.
Ponto Centro_Marca(const TMovimento &movimento);

// Put the saved copy back at the previous position.
void Apaga_Robo(SuperficieDesenho &superficie, const TRobo &robo);
void Apaga_Bola(SuperficieDesenho &superficie, const TBola &bola);
// Take a copy at the current position; the first one creates the copy.
void Salva_Fundo_Robo(SuperficieDesenho &superficie, TRobo &robo);
void Salva_Fundo_Bola(SuperficieDesenho &superficie, TBola &bola);
// A robot that neither moved nor turned keeps its picture from earlier
// steps, unless redesenha_parado: the field under it was painted anew.
void Desenha_Robo(SuperficieDesenho &superficie, const TRobo &robo, bool redesenha_parado);
void Desenha_Bola(SuperficieDesenho &superficie, const TBola &bola);

} // namespace zandova
