#include "robots/robot_collisions.h"

#include "ball/contact_geometry.h"
#include "ball/robot_face.h"
#include "world/numeric.h"
#include "zandova/rules.h"
#include "zandova/world_model.h"

#include <cmath>
#include <cstdlib>

namespace zandova {

namespace {

using regras::kFatorEmpurrado;
using regras::kMassaBola;
using regras::kMassaRobo;
using regras::kPassoSegundos;
using regras::kVelocidadeEmpurraoParado;

// One unit back from the wall that stopped the robot.
struct Recuo {
    uint8_t Codigo;
    int32_t Dx;
    int32_t Dy;
};

constexpr Recuo kRecuos[] = {
    {codigo::Lateral_Superior, 0, -1},         {codigo::Lateral_Inferior, 0, +1},
    {codigo::Lateral_Esquerda, +1, 0},         {codigo::Lateral_Direita, -1, 0},
    {codigo::Canto_Superior_Esquerdo, +1, -1}, {codigo::Canto_Superior_Direito, -1, -1},
    {codigo::Canto_Inferior_Esquerdo, +1, +1}, {codigo::Canto_Inferior_Direito, -1, +1},
};

const Recuo *recuo_de(uint8_t codigo_) {
    for (const Recuo &recuo : kRecuos) {
        if (recuo.Codigo == codigo_) {
            return &recuo;
        }
    }
    return nullptr;
}

// The ball's velocity in the face frame after the push. Faces 0 and 2 are
// met along the robot's motion, faces 1 and 3 across it: the y axis of face
// 1's frame is the heading, that of face 3's frame its opposite.
ComponentesFace velocidade_empurrada(int32_t face, ComponentesFace c, int32_t Vr) {
    switch (face) {
    case 0:
        c.u = ((kMassaBola * c.u + kMassaRobo * Vr) / kMassaBola) * kFatorEmpurrado;
        break;
    case 2:
        c.u = ((kMassaBola * c.u + kMassaRobo * std::abs(Vr)) / kMassaBola) * kFatorEmpurrado;
        break;
    case 1:
        c.w = ((kMassaBola * c.w + kMassaRobo * Vr) / kMassaBola) * kFatorEmpurrado;
        break;
    default:
        c.w = ((kMassaBola * c.w - kMassaRobo * Vr) / kMassaBola) * kFatorEmpurrado;
        break;
    }
    return c;
}

} // namespace

void Empurra_Bola(uint8_t Numero, CorEquipe Lado, PoseRobo &robo, PoseBola &bola,
                  const TEstadoEquipe &Estado_Azul, const TEstadoEquipe &Estado_Amarelo) {
    const int32_t Ar = robo.Angulo;
    const int32_t Xr = robo.X;
    const int32_t Yr = robo.Y;

    // Face met, and the ball as that face sees it.
    const FaceRobo face = Escolhe_Face(Ar, Xr, Yr, bola.X, bola.Y, bola.Direcao);
    const int32_t Vr = robo.Velocidade == 0 ? kVelocidadeEmpurraoParado : robo.Velocidade;

    // New velocity, direction and speed in the face frame.
    const ComponentesFace v =
        velocidade_empurrada(face.K, Componentes_Na_Face(bola.Velocidade, face.Beta), Vr);
    const int32_t theta = Direcao_Na_Face(v.u, v.w, face.Beta);
    const int32_t Sb = round_half_even(std::sqrt(v.u * v.u + v.w * v.w));

    // Time until the face reaches the ball at the pusher's speed (negative
    // when they already overlap or the robot backs away), and what remains
    // of the step after it.
    const double T =
        static_cast<double>(face.X - Xr - campo::kRoboMeioLado - campo::kBolaRaio) / Vr;
    const double R = kPassoSegundos - T;

    // Contact point and pushed position in the face frame.
    const int32_t xc = Xr + campo::kDistanciaContatoFace;
    const int32_t yc = face.Y;
    const int32_t x2 = ceil_to_int(xc + Percurso_No_Passo(R, v.u));
    const int32_t y2 = round_half_even(yc + Percurso_No_Passo(R, v.w));

    // Back onto the field.
    const int32_t A = Angulo_De_Volta(Ar, face.K);
    const ResultadoGiro empurrada = Gira_Ponto(A, theta, Xr, Yr, x2, y2);
    int32_t X = empurrada.X_Girado;
    int32_t Y = empurrada.Y_Girado;
    const int32_t Db = empurrada.Direcao_B_Girada;

    // A ball already touching the face takes only the new motion.
    Fim_Do_Contato(X, Y, {A, theta, Xr, Yr, xc, yc}, T, bola.X, bola.Y, Estado_Azul, Estado_Amarelo,
                   Numero, Lado);

    bola.Direcao = Ajusta_Direcao(Db);
    Acomoda_Bola_No_Campo(X, Y);
    bola.Velocidade = Sb;
    bola.X = X;
    bola.Y = Y;
    // Along its motion the robot spends its speed on the ball; across it,
    // it keeps going (at 40 if it stood still).
    robo.Velocidade = face.K == 0 || face.K == 2 ? 0 : Vr;
}

void TRobo::Move_Robo(const TEstadoEquipe &Comandos_Azul, const TEstadoEquipe &Comandos_Amarelo,
                      TEstadoEquipe &Estado_Azul, TEstadoEquipe &Estado_Amarelo,
                      TEstadoObjeto &Estado_Bola, TArea_Permitida, uint8_t, TOcorrencia Ocorrencia,
                      const ResultadoMovimento *previsto) const {
    TEstadoObjeto &estado = Lado == CorEquipe::Azul ? Estado_Azul[Numero] : Estado_Amarelo[Numero];
    PoseRobo robo{estado.Angulo, estado.Velocidade, estado.X, estado.Y};
    PoseBola bola{Estado_Bola.Angulo, Estado_Bola.Velocidade, Estado_Bola.X, Estado_Bola.Y};

    if (Ocorrencia.Codigo == codigo::Nenhum) {
        const TEstadoObjeto &comando =
            Lado == CorEquipe::Azul ? Comandos_Azul[Numero] : Comandos_Amarelo[Numero];
        const ResultadoMovimento novo =
            previsto != nullptr ? *previsto
                                : Movimento.Calcula_Movimento(comando.Angulo, comando.Velocidade);
        robo = {novo.Angulo, novo.Velocidade, novo.X, novo.Y};
    } else if (const Recuo *recuo = recuo_de(Ocorrencia.Codigo)) {
        robo.Velocidade = 0;
        robo.X += recuo->Dx;
        robo.Y += recuo->Dy;
    } else if (Ocorrencia.Codigo == codigo::Outro_Robo) {
        robo.Velocidade = 0;
    } else if (Ocorrencia.Codigo == codigo::Bola) {
        Empurra_Bola(Numero, Lado, robo, bola, Estado_Azul, Estado_Amarelo);
    }

    // Both records are written in every case, as 16-bit values.
    estado = {wrap_int16(robo.Angulo), wrap_int16(robo.Velocidade), wrap_int16(robo.X),
              wrap_int16(robo.Y)};
    Estado_Bola = {wrap_int16(bola.Direcao), wrap_int16(bola.Velocidade), wrap_int16(bola.X),
                   wrap_int16(bola.Y)};
}

} // namespace zandova
