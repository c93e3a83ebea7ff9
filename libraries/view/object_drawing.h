// Robots and ball drawn over saved backgrounds: each object keeps a copy of
// the square of field it covers, puts it back to erase itself and takes a
// new one where it goes. The copies hold the bare field (see
// SuperficieDesenho::Guarda_Campo), so an erase may cut into a robot that
// stood by; that robot is drawn again in the same drawing.
#pragma once

#include "view/drawing_surface.h"
#include "zandova/world_model.h"

#include <array>

namespace zandova {

// Half sides of the squares kept under a robot and under the ball (field
// units): each holds the whole body with its outline.
inline constexpr int kMeioFundoRobo = 56;
inline constexpr int kMeioFundoBola = 24;
// The heading mark: a small disc ahead of the robot's centre.
inline constexpr double kDistanciaMarca = 14.8;
inline constexpr int kRaioMarca = 7;

// What the view knows of an object it drew: where it drew it last (the
// place to erase, whatever the rules have kept as the object's previous
// pose) and its copy of the field there.
struct ObjetoNaVista {
    bool Desenhado = false;
    // Handle of the background copy, owned by the surface (-1: none yet).
    int Fundo = -1;
    int X = 0;
    int Y = 0;
    int Angulo = 0; // robots only
};

// Whether the robot moved or turned since the view last drew it.
bool Pose_Mudou(const ObjetoNaVista &vista, const TMovimento &movimento);
// Whether the ball moved since it was last drawn; its direction does not
// count.
bool Posicao_Mudou(const ObjetoNaVista &vista, const TBola &bola);

// The robot's square, corner by corner, in drawing order.
std::array<Ponto, 4> Cantos_Robo(const TMovimento &movimento);
// Centre of the heading mark.
Ponto Centro_Marca(const TMovimento &movimento);

// Put the saved copy back where the object was last drawn.
void Apaga_Robo(SuperficieDesenho &superficie, const ObjetoNaVista &robo);
void Apaga_Bola(SuperficieDesenho &superficie, const ObjetoNaVista &bola);
// Take a copy at the object's place; the first one creates the copy.
void Salva_Fundo_Robo(SuperficieDesenho &superficie, ObjetoNaVista &vista, const TRobo &robo);
void Salva_Fundo_Bola(SuperficieDesenho &superficie, ObjetoNaVista &vista, const TBola &bola);
// A robot that neither moved nor turned keeps its picture from earlier
// drawings, unless redesenha_parado: the field under it was painted anew.
void Desenha_Robo(SuperficieDesenho &superficie, const TRobo &robo, const ObjetoNaVista &vista,
                  bool redesenha_parado);
void Desenha_Bola(SuperficieDesenho &superficie, const TBola &bola);

} // namespace zandova
