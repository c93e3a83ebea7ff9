#include "ball/robot_contact.h"

#include "ball/contact_geometry.h"
#include "ball/robot_face.h"
#include "world/numeric.h"
#include "world/reach_limits.h"
#include "zandova/rules.h"
#include "zandova/world_model.h"

#include <cmath>
#include <cstdlib>

namespace zandova {

namespace {

using regras::kMassaBola;
using regras::kMassaRobo;
using regras::kPassoSegundos;
using regras::kPerdaPorPasso;
using regras::kRetencaoNormal;
using regras::kRetencaoTangencial;

// Inside the circle of reach, the ball must also lie inside the robot's
// square grown by the ball radius: that cuts the corners of the region.
bool ao_alcance(const TEstadoObjeto &robo, int32_t direcao, int32_t xb, int32_t yb) {
    const int64_t d2 = soma_dos_quadrados(xb, yb, robo.X, robo.Y);
    if (!alcance::kAoAlcanceContatoBola.Abaixo(d2)) {
        return false;
    }
    if (alcance::kDentroDoContatoFace.Abaixo(d2)) {
        return true;
    }
    const ResultadoGiro g = Gira_Ponto(robo.Angulo, direcao, robo.X, robo.Y, xb, yb);
    const int32_t lado = campo::kDistanciaContatoFace;
    return robo.X - lado < g.X_Girado && g.X_Girado < robo.X + lado && robo.Y - lado < g.Y_Girado &&
           g.Y_Girado < robo.Y + lado;
}

// The ball's normal velocity after meeting the face: a robot driving into
// the ball with its front, or reversing into it with its rear, adds its
// momentum; any other face just returns part of the ball's own.
double normal_depois(int32_t face, double u, int32_t Vr) {
    if (face == 0 && Vr > 0) {
        return kRetencaoNormal * (kMassaBola * u + kMassaRobo * Vr) / kMassaBola;
    }
    if (face == 2 && Vr < 0) {
        return kRetencaoNormal * (kMassaBola * u + kMassaRobo * std::abs(Vr)) / kMassaBola;
    }
    return -kRetencaoNormal * u;
}

bool em_um_eixo(int32_t beta) {
    return beta == 0 || beta == 90 || beta == 180 || beta == 270 || beta == 360;
}

} // namespace

bool Detecta_Contato_Robo(const TEstadoEquipe &Azul, const TEstadoEquipe &Amarelo, int32_t direcao,
                          int32_t xb, int32_t yb, TOcorrencia &Ocorrencia) {
    // Every robot is tested: of several within reach the last one counts.
    bool encontrado = false;
    for (int i = 1; i <= 3; ++i) {
        for (const CorEquipe equipe : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            const TEstadoObjeto &robo = equipe == CorEquipe::Azul ? Azul[i] : Amarelo[i];
            if (ao_alcance(robo, direcao, xb, yb)) {
                Ocorrencia.Codigo = codigo::Bola_Robo;
                Ocorrencia.Robo = static_cast<uint8_t>(i);
                Ocorrencia.Equipe = equipe;
                encontrado = true;
            }
        }
    }
    return encontrado;
}

void Rebate_Bola_Robo(uint8_t Robo, CorEquipe Equipe, const TEstadoEquipe &Azul,
                      const TEstadoEquipe &Amarelo, const TEstadoObjeto &inicio,
                      EstadoBolaNovo &novo) {
    const TEstadoObjeto &robo = Equipe == CorEquipe::Azul ? Azul[Robo] : Amarelo[Robo];
    const int32_t Ar = robo.Angulo;
    const int32_t Vr = robo.Velocidade;
    const int32_t Xr = robo.X;
    const int32_t Yr = robo.Y;

    // Face met, and the ball at the start of the step as that face sees it.
    const FaceRobo face = Escolhe_Face(Ar, Xr, Yr, inicio.X, inicio.Y, inicio.Angulo);
    const int32_t beta = face.Beta;

    // Velocity before and after the face, new direction and speed.
    const ComponentesFace v = Componentes_Na_Face(inicio.Velocidade, beta);
    const double u2 = normal_depois(face.K, v.u, Vr);
    const double w2 = kRetencaoTangencial * v.w;
    const int32_t theta = Direcao_Na_Face(u2, w2, beta);
    const int32_t velocidade = round_half_even(std::sqrt(u2 * u2 + w2 * w2));

    // Time until the ball reaches the face at its mean normal speed; a ball
    // with no normal speed is taken to be there already.
    double tc = 0.0;
    if (v.u != 0) {
        const double media = (2 * std::fabs(v.u) - kPerdaPorPasso * std::fabs(v.u)) / 2;
        tc = static_cast<double>(face.X - Xr - campo::kDistanciaContatoFace) / media;
    }
    const double tr = kPassoSegundos - tc;

    // Where the ball's path meets the line of contact, and where the rest of
    // the step takes it from there (face frame). Along an axis the path
    // meets it at the ball's own y; tan 90 and tan 270 are never formed.
    const int32_t xc = Xr + campo::kDistanciaContatoFace;
    int32_t yc = face.Y;
    if (!em_um_eixo(beta) && xc != face.X) {
        yc = round_half_even(face.Y + tan_graus(beta) * (xc - face.X));
    }
    const int32_t xn = ceil_to_int(xc + Percurso_No_Passo(tr, u2));
    const int32_t yn = round_half_even(yc + Percurso_No_Passo(tr, w2));

    // Back onto the field.
    const int32_t A = Angulo_De_Volta(Ar, face.K);
    const ResultadoGiro fim = Gira_Ponto(A, theta, Xr, Yr, xn, yn);
    int32_t X = fim.X_Girado;
    int32_t Y = fim.Y_Girado;
    const int32_t D = fim.Direcao_B_Girada;

    Fim_Do_Contato(X, Y, {A, theta, Xr, Yr, xc, yc}, tc, inicio.X, inicio.Y, Azul, Amarelo, Robo,
                   Equipe);

    Acomoda_Bola_No_Campo(X, Y);
    novo.Direcao = wrap_int16(Ajusta_Direcao(D));
    novo.Velocidade = wrap_int16(velocidade);
    novo.X = X;
    novo.Y = Y;
}

} // namespace zandova
