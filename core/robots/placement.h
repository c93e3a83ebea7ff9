// Wall, goal and corner-piece limits of a robot pose, and its overlap with
// the other robots and the ball. TRobo::Valida_Posicao (in placement.cpp)
// combines them with the placement box.
#pragma once

#include "zandova/rules.h"
#include "zandova_strategy.h"

#include <cstdint>

namespace zandova {

// A robot corner may reach x = 1 and x = 1299 (where the goal line opens
// into a mouth) and 2 units past a goal's back line, but no further.
inline constexpr int kLimiteLinhaEsquerda = campo::kXMin + 2;
inline constexpr int kLimiteLinhaDireita = campo::kXMax - 2;
inline constexpr int kLimiteFundoEsquerdo = campo::kGolEsquerdoXMin - 2;
inline constexpr int kLimiteFundoDireito = campo::kGolDireitoXMax - 2;

// The pieces of the tests below, for the explanation of a refused
// placement (robots/placement_diagnosis.cpp), which works out afresh which
// of them failed.
//
// Whether the post (Px, Py) lies strictly inside the robot square.
bool Poste_Dentro_Do_Robo(int32_t X, int32_t Y, int32_t Angulo, int32_t Px, int32_t Py);
// Whether the robot square at (X, Y, Angulo) overlaps the robot O.
bool Robos_Sobrepostos(int32_t Angulo, int32_t X, int32_t Y, const TEstadoObjeto &O);
// Whether the robot square at (X, Y, Angulo) touches the ball.
bool Robo_Toca_A_Bola(int32_t Angulo, int32_t X, int32_t Y, const TEstadoObjeto &Bola);

// True when the pose is not allowed; the code is then in Ocorrencia.Codigo.
bool Verifica_Limites(int32_t X, int32_t Y, int32_t Angulo, TOcorrencia &Ocorrencia);

// True when the robot (Numero, Lado) at this pose overlaps another robot of
// Azul/Amarelo (code 11, naming it) or touches the ball (code 12).
bool Verifica_Sobreposicao(uint8_t Numero, CorEquipe Lado, int32_t Angulo, int32_t X, int32_t Y,
                           const TEstadoEquipe &Azul, const TEstadoEquipe &Amarelo,
                           const TEstadoObjeto &Bola, TOcorrencia &Ocorrencia);

// Whether the team breaks a rule with its own placement alone: a robot
// outside the box, past a wall, over one of its team-mates or on the ball.
// The other team's robots are left out: its squatting never makes this
// team's placement wrong.
bool Colocacao_Da_Equipe_Invalida(const TEstadoEquipe &Comandos, const TEstadoObjeto &Bola,
                                  TArea_Permitida Area);

} // namespace zandova
