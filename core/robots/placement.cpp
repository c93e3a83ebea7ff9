#include "robots/placement.h"

#include "ball/contact_geometry.h"
#include "robots/robot_corners.h"
#include "world/numeric.h"
#include "world/reach_limits.h"
#include "zandova/world_model.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace zandova {

namespace {

using campo::kRoboMeioLado;

// Corners are tested in this order wherever one corner found inside
// settles the question.
constexpr std::array<int, 4> kOrdemDosCantos = {1, 3, 2, 4};

struct Cantos {
    PontoInteiro C1, C2, C3, C4;
};

Cantos cantos_do_robo(int32_t X, int32_t Y, int32_t Angulo) {
    return {Canto_Robo(X, Y, Angulo, 1), Canto_Robo(X, Y, Angulo, 2), Canto_Robo(X, Y, Angulo, 3),
            Canto_Robo(X, Y, Angulo, 4)};
}

// Whether the post P lies strictly inside the robot square. Close to the
// robot the post's offset is turned into the robot's axes, with the
// direction to the post folded into 0..180 in whole degrees.
bool poste_dentro(int32_t X, int32_t Y, int32_t Angulo, int32_t Px, int32_t Py) {
    const double d = distancia(X, Y, Px, Py);
    if (d >= alcance::kMeiaDiagonal) {
        return false;
    }
    if (d < kRoboMeioLado) {
        return true;
    }
    int32_t phi = 90;
    if (Px != X) {
        const double q = static_cast<double>(Py - Y) / static_cast<double>(Px - X);
        phi = q > 0 ? round_half_even(atan_graus(q)) : round_half_even(atan_graus(q)) + 180;
    }
    const int32_t a = as_uint16(Angulo) % 90;
    const int32_t px = round_half_even(d * cos_graus(phi - a));
    const int32_t py = round_half_even(d * sin_graus(phi - a));
    return std::abs(px) < kRoboMeioLado && std::abs(py) < kRoboMeioLado;
}

// Left goal line, reached by the leftmost corner: only the mouth lets the
// robot through, and then the posts, the goal's side walls and its back
// still stop it.
bool invade_gol_esquerdo(const Cantos &c, int32_t X, int32_t Y, int32_t Angulo) {
    return c.C2.y <= campo::kBocaYMin || c.C2.y >= campo::kBocaYMax ||
           poste_dentro(X, Y, Angulo, campo::kXMin, campo::kBocaYMax) ||
           poste_dentro(X, Y, Angulo, campo::kXMin, campo::kBocaYMin) ||
           (c.C1.y > campo::kBocaYMax && campo::kGolEsquerdoXMin < c.C1.x &&
            c.C1.x < campo::kXMin) ||
           (c.C3.y < campo::kBocaYMin && campo::kGolEsquerdoXMin < c.C3.x &&
            c.C3.x < campo::kXMin) ||
           c.C2.x < kLimiteFundoEsquerdo;
}

// The mirror image at the right goal line, reached by the rightmost corner.
bool invade_gol_direito(const Cantos &c, int32_t X, int32_t Y, int32_t Angulo) {
    return c.C4.y <= campo::kBocaYMin || c.C4.y >= campo::kBocaYMax ||
           poste_dentro(X, Y, Angulo, campo::kXMax, campo::kBocaYMax) ||
           poste_dentro(X, Y, Angulo, campo::kXMax, campo::kBocaYMin) ||
           (c.C1.y > campo::kBocaYMax && campo::kXMax < c.C1.x &&
            c.C1.x < campo::kGolDireitoXMax) ||
           (c.C3.y < campo::kBocaYMin && campo::kXMax < c.C3.x &&
            c.C3.x < campo::kGolDireitoXMax) ||
           c.C4.x > kLimiteFundoDireito;
}

// Each corner piece is tested on the two robot corners that can reach it;
// a corner exactly on the face is allowed. Returns the code, or 0.
uint8_t canto_do_campo_invadido(const Cantos &c) {
    if (c.C2.y - c.C2.x > campo::kFaceSuperiorEsquerda ||
        c.C1.y - c.C1.x > campo::kFaceSuperiorEsquerda) {
        return codigo::Canto_Superior_Esquerdo;
    }
    if (c.C3.x + c.C3.y < campo::kFaceInferiorEsquerda ||
        c.C2.x + c.C2.y < campo::kFaceInferiorEsquerda) {
        return codigo::Canto_Inferior_Esquerdo;
    }
    if (c.C4.x - c.C4.y > campo::kFaceInferiorDireita ||
        c.C3.x - c.C3.y > campo::kFaceInferiorDireita) {
        return codigo::Canto_Inferior_Direito;
    }
    if (c.C1.x + c.C1.y > campo::kFaceSuperiorDireita ||
        c.C4.x + c.C4.y > campo::kFaceSuperiorDireita) {
        return codigo::Canto_Superior_Direito;
    }
    return codigo::Nenhum;
}

bool recusa(TOcorrencia &Ocorrencia, uint8_t codigo_) {
    Ocorrencia.Codigo = codigo_;
    return true;
}

// Whether a corner of the square at (X, Y, Angulo), seen in the axes of the
// robot at (Xo, Yo, Ao), lies strictly inside that robot.
bool canto_dentro_do_outro(int32_t Ao, int32_t Xo, int32_t Yo, int32_t Angulo, int32_t X,
                           int32_t Y) {
    const ResultadoGiro g = Gira_Ponto(Ao, Angulo, Xo, Yo, X, Y);
    for (int k : kOrdemDosCantos) {
        const PontoInteiro canto = Canto_Robo(g.X_Girado, g.Y_Girado, g.Direcao_B_Girada, k);
        if (Xo - kRoboMeioLado < canto.x && canto.x < Xo + kRoboMeioLado &&
            Yo - kRoboMeioLado < canto.y && canto.y < Yo + kRoboMeioLado) {
            return true;
        }
    }
    return false;
}

bool robos_sobrepostos(int32_t Angulo, int32_t X, int32_t Y, const TEstadoObjeto &O) {
    const int64_t d2 = soma_dos_quadrados(X, Y, O.X, O.Y);
    if (!alcance::kDentroDaDiagonal.Abaixo(d2)) {
        return false;
    }
    if (alcance::kDentroDoLado.Abaixo(d2)) {
        return true;
    }
    return canto_dentro_do_outro(O.Angulo, O.X, O.Y, Angulo, X, Y) ||
           canto_dentro_do_outro(Angulo, X, Y, O.Angulo, O.X, O.Y);
}

// The ball touches the robot when its centre lies strictly inside the
// robot square grown by the ball's radius on every side.
bool toca_a_bola(int32_t Angulo, int32_t X, int32_t Y, const TEstadoObjeto &Bola) {
    const int64_t d2 = soma_dos_quadrados(X, Y, Bola.X, Bola.Y);
    if (!alcance::kDentroDoAlcanceBola.Abaixo(d2)) {
        return false;
    }
    if (alcance::kDentroDoContatoFace.Abaixo(d2)) {
        return true;
    }
    const ResultadoGiro g = Gira_Ponto(Angulo, Bola.Angulo, X, Y, Bola.X, Bola.Y);
    return X - campo::kDistanciaContatoFace < g.X_Girado &&
           g.X_Girado < X + campo::kDistanciaContatoFace &&
           Y - campo::kDistanciaContatoFace < g.Y_Girado &&
           g.Y_Girado < Y + campo::kDistanciaContatoFace;
}

// Whether the robot's square at (C.X, C.Y, C.Angulo) leaves the box.
bool fora_da_area(const TEstadoObjeto &C, const TArea_Permitida &Area) {
    return Canto_Robo(C.X, C.Y, C.Angulo, 2).x < Area.X_Min ||
           Canto_Robo(C.X, C.Y, C.Angulo, 4).x > Area.X_Max ||
           Canto_Robo(C.X, C.Y, C.Angulo, 3).y < Area.Y_Min ||
           Canto_Robo(C.X, C.Y, C.Angulo, 1).y > Area.Y_Max;
}

} // namespace

// The first test that fails decides, and the order is part of the answer:
// once the leftmost corner reaches the left goal line the left side alone
// decides, and neither the bottom side nor the right goal line is tested.
bool Verifica_Limites(int32_t X, int32_t Y, int32_t Angulo, TOcorrencia &Ocorrencia) {
    const Cantos c = cantos_do_robo(X, Y, Angulo);
    if (c.C1.y > campo::kYMax) {
        return recusa(Ocorrencia, codigo::Lateral_Superior);
    }
    if (c.C2.x < kLimiteLinhaEsquerda) {
        if (invade_gol_esquerdo(c, X, Y, Angulo)) {
            return recusa(Ocorrencia, codigo::Lateral_Esquerda);
        }
    } else {
        if (c.C3.y < campo::kYMin) {
            return recusa(Ocorrencia, codigo::Lateral_Inferior);
        }
        if (c.C4.x > kLimiteLinhaDireita && invade_gol_direito(c, X, Y, Angulo)) {
            return recusa(Ocorrencia, codigo::Lateral_Direita);
        }
    }
    const uint8_t canto = canto_do_campo_invadido(c);
    if (canto != codigo::Nenhum) {
        return recusa(Ocorrencia, canto);
    }
    return false;
}

// Every other robot is tested, so that with several overlaps the last one
// in the order blue 1, yellow 1, blue 2, ... is the one named; the ball is
// tested last and its code replaces 11 without renaming the robot.
bool Verifica_Sobreposicao(uint8_t Numero, CorEquipe Lado, int32_t Angulo, int32_t X, int32_t Y,
                           const TEstadoEquipe &Azul, const TEstadoEquipe &Amarelo,
                           const TEstadoObjeto &Bola, TOcorrencia &Ocorrencia) {
    bool sobreposto = false;
    for (uint8_t i = 1; i <= 3; ++i) {
        for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            if (lado == Lado && i == Numero) {
                continue;
            }
            const TEstadoObjeto &outro = lado == CorEquipe::Azul ? Azul[i] : Amarelo[i];
            if (robos_sobrepostos(Angulo, X, Y, outro)) {
                sobreposto = true;
                Ocorrencia.Codigo = codigo::Outro_Robo;
                Ocorrencia.Robo = i;
                Ocorrencia.Equipe = lado;
            }
        }
    }
    if (toca_a_bola(Angulo, X, Y, Bola)) {
        sobreposto = true;
        Ocorrencia.Codigo = codigo::Bola;
    }
    return sobreposto;
}

// The box check always takes the command's own X, Y and Angulo, during
// play too; only then are walls and overlaps tested, on the commanded
// placement (set pieces) or on the predicted pose (play).
bool TRobo::Valida_Posicao(const TEstadoEquipe &Estado_Azul, const TEstadoEquipe &Estado_Amarelo,
                           const TEstadoEquipe &Comandos_Azul,
                           const TEstadoEquipe &Comandos_Amarelo, const TEstadoObjeto &Estado_Bola,
                           TArea_Permitida Area, uint8_t Situacao, TOcorrencia &Ocorrencia,
                           ResultadoMovimento *previsto) const {
    Ocorrencia.Codigo = codigo::Nenhum;
    const TEstadoObjeto &C =
        Lado == CorEquipe::Azul ? Comandos_Azul[Numero] : Comandos_Amarelo[Numero];

    if (Area.X_Min > Area.X_Max || Area.Y_Min > Area.Y_Max) {
        Ocorrencia.Codigo = codigo::Area_Invalida;
        return false;
    }
    if (fora_da_area(C, Area)) {
        Ocorrencia.Codigo = codigo::Fora_Da_Area;
        return false;
    }

    if (Situacao < Em_Jogo) {
        // Against the placements the other five robots asked for, accepted
        // or not, and the ball on its spot.
        const bool recusado = Verifica_Limites(C.X, C.Y, C.Angulo, Ocorrencia) ||
                              Verifica_Sobreposicao(Numero, Lado, C.Angulo, C.X, C.Y, Comandos_Azul,
                                                    Comandos_Amarelo, Estado_Bola, Ocorrencia);
        return !recusado;
    }
    if (Situacao == Em_Jogo) {
        // Against the robots as published at this moment: those already
        // moved in this step stand at their new poses.
        const ResultadoMovimento proximo = Movimento.Calcula_Movimento(C.Angulo, C.Velocidade);
        if (previsto != nullptr) {
            *previsto = proximo;
        }
        const bool recusado =
            Verifica_Limites(proximo.X, proximo.Y, proximo.Angulo, Ocorrencia) ||
            Verifica_Sobreposicao(Numero, Lado, proximo.Angulo, proximo.X, proximo.Y, Estado_Azul,
                                  Estado_Amarelo, Estado_Bola, Ocorrencia);
        return !recusado;
    }
    return true;
}

bool Colocacao_Da_Equipe_Invalida(const TEstadoEquipe &Comandos, const TEstadoObjeto &Bola,
                                  TArea_Permitida Area) {
    if (Area.X_Min > Area.X_Max || Area.Y_Min > Area.Y_Max) {
        return true;
    }
    for (int n = 1; n <= 3; ++n) {
        const TEstadoObjeto &C = Comandos[n];
        TOcorrencia ocorrencia{};
        if (fora_da_area(C, Area) || Verifica_Limites(C.X, C.Y, C.Angulo, ocorrencia) ||
            toca_a_bola(C.Angulo, C.X, C.Y, Bola)) {
            return true;
        }
        for (int m = 1; m <= 3; ++m) {
            if (m != n && robos_sobrepostos(C.Angulo, C.X, C.Y, Comandos[m])) {
                return true;
            }
        }
    }
    return false;
}

bool Poste_Dentro_Do_Robo(int32_t X, int32_t Y, int32_t Angulo, int32_t Px, int32_t Py) {
    return poste_dentro(X, Y, Angulo, Px, Py);
}

bool Robos_Sobrepostos(int32_t Angulo, int32_t X, int32_t Y, const TEstadoObjeto &O) {
    return robos_sobrepostos(Angulo, X, Y, O);
}

bool Robo_Toca_A_Bola(int32_t Angulo, int32_t X, int32_t Y, const TEstadoObjeto &Bola) {
    return toca_a_bola(Angulo, X, Y, Bola);
}

} // namespace zandova
