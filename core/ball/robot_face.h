// Which face of a robot the ball meets, and the other pieces that the push
// of a moving robot and the rebound of a moving ball share: the ball's
// velocity in the face frame, its new direction there, and the last
// placement of the ball inside the field.
#pragma once

#include "zandova/team.h"
#include "zandova_strategy.h"

#include <array>
#include <cstdint>

namespace zandova {

// Faces of a robot: 0 front (outward normal along the heading), 1 right,
// 2 rear, 3 left. The order in which they are tried decides a ball centre
// on a diagonal: the earlier face wins.
inline constexpr std::array<int32_t, 4> kOrdemFaces = {0, 3, 2, 1};

// The face a ball centre lies in front of, and the ball as that face sees
// it: its centre and its direction in the frame whose x axis is the face's
// outward normal.
struct FaceRobo {
    int32_t K;
    int32_t X;
    int32_t Y;
    int32_t Beta;
};

// Angle of the outward normal of face k of a robot with heading Ar.
inline int32_t Angulo_Da_Face(int32_t Ar, int32_t k) { return Ar - 90 * k; }

// The angle that turns a point of face k's frame back onto the field.
inline int32_t Angulo_De_Volta(int32_t Ar, int32_t k) { return 90 * k - Ar; }

// The face of the robot at (Xr, Yr) with heading Ar in front of which the
// ball centre (Xb, Yb) lies; Db is the ball's direction.
FaceRobo Escolhe_Face(int32_t Ar, int32_t Xr, int32_t Yr, int32_t Xb, int32_t Yb, int32_t Db);

// Choice among the four faces already turned, listed in the order of
// kOrdemFaces: the first whose quarter-plane holds the ball centre; when
// none does (the rounding of the turned points can leave a ball on a
// diagonal outside all four), the one it is least far out of, the earlier
// on a tie.
FaceRobo Face_Entre(const std::array<FaceRobo, 4> &faces, int32_t Xr, int32_t Yr);

// Velocity of a ball at speed s and direction beta in a face frame: u along
// the normal, w along the face.
struct ComponentesFace {
    double u;
    double w;
};
ComponentesFace Componentes_Na_Face(int32_t s, int32_t beta);

// Whole-degree direction in the face frame of the velocity (u, w); a ball
// left without velocity keeps beta.
int32_t Direcao_Na_Face(double u, double w, int32_t beta);

// Distance covered in t seconds at the mean speed over one step of a ball
// that starts the step at v.
double Percurso_No_Passo(double t, double v);

// The ball centre lies inside the contact lines of the four sides (goal
// mouths not excepted) and clear of the four corner pieces.
bool Bola_Dentro_Do_Campo(int32_t X, int32_t Y);

// The contact of a ball with a robot face, in the face frame: the robot's
// centre, the contact point on the line of contact, and the turn that
// brings a point of the frame back onto the field with the ball's new
// direction there.
struct ContatoFace {
    int32_t A;
    int32_t Theta;
    int32_t Xr;
    int32_t Yr;
    int32_t Xc;
    int32_t Yc;
};

// Where a ball that met the face of robot (Robo, Equipe) ends: at (X, Y),
// the end of its path, when that stands (inside the field, clear of the
// other robots, reached within this step: t, the time to contact, below
// one step); otherwise at the contact point. A ball already touching the
// face (t <= 0) stays at (X0, Y0), where it started.
void Fim_Do_Contato(int32_t &X, int32_t &Y, const ContatoFace &contato, double t, int32_t X0,
                    int32_t Y0, const TEstadoEquipe &Azul, const TEstadoEquipe &Amarelo,
                    uint8_t Robo, CorEquipe Equipe);

// A direction brought into 0..360 by one turn (360 itself stays).
int32_t Ajusta_Direcao(int32_t D);

// The last say on where a ball that met a robot ends: Y then X into the
// contact lines, then at most one unit away from the first corner piece it
// touches.
void Acomoda_Bola_No_Campo(int32_t &X, int32_t &Y);

} // namespace zandova
