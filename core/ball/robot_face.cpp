#include "ball/robot_face.h"

#include "ball/contact_geometry.h"
#include "world/numeric.h"
#include "zandova/rules.h"

#include <cmath>
#include <cstdlib>

namespace zandova {

namespace {

// The ball's reach of a corner face, as the corner tests add it to both
// coordinates.
constexpr double kAlcanceCanto = 2 * campo::kR45;

// How far a ball centre reaches into each corner piece (positive: it
// overlaps) or stands clear of it (negative), the sums formed in the order
// the corner tests are written.
double entra_superior_direito(int32_t X, int32_t Y) {
    return X + Y + kAlcanceCanto - campo::kFaceSuperiorDireita;
}
double entra_inferior_direito(int32_t X, int32_t Y) {
    return X - Y + kAlcanceCanto - campo::kFaceInferiorDireita;
}
double folga_inferior_esquerdo(int32_t X, int32_t Y) {
    return X + Y - kAlcanceCanto - campo::kFaceInferiorEsquerda;
}
double folga_superior_esquerdo(int32_t X, int32_t Y) {
    return X - Y - kAlcanceCanto + campo::kFaceSuperiorEsquerda;
}

} // namespace

FaceRobo Face_Entre(const std::array<FaceRobo, 4> &faces, int32_t Xr, int32_t Yr) {
    for (const FaceRobo &face : faces) {
        if (std::abs(face.Y - Yr) <= face.X - Xr) {
            return face;
        }
    }
    FaceRobo melhor = faces[0];
    int32_t melhor_margem = (melhor.X - Xr) - std::abs(melhor.Y - Yr);
    for (const FaceRobo &face : faces) {
        const int32_t margem = (face.X - Xr) - std::abs(face.Y - Yr);
        if (margem > melhor_margem) {
            melhor = face;
            melhor_margem = margem;
        }
    }
    return melhor;
}

FaceRobo Escolhe_Face(int32_t Ar, int32_t Xr, int32_t Yr, int32_t Xb, int32_t Yb, int32_t Db) {
    std::array<FaceRobo, 4> faces{};
    for (std::size_t i = 0; i < kOrdemFaces.size(); ++i) {
        const int32_t k = kOrdemFaces[i];
        const ResultadoGiro g = Gira_Ponto(Angulo_Da_Face(Ar, k), Db, Xr, Yr, Xb, Yb);
        faces[i] = {k, g.X_Girado, g.Y_Girado, g.Direcao_B_Girada};
    }
    return Face_Entre(faces, Xr, Yr);
}

ComponentesFace Componentes_Na_Face(int32_t s, int32_t beta) {
    ComponentesFace c{s * cos_graus(beta), s * sin_graus(beta)};
    // On the axes the other component is exactly zero: cos 90 and sin 180
    // are not, in floating point.
    if (beta == 0 || beta == 180 || beta == 360) {
        c.w = 0.0;
    }
    if (beta == 90 || beta == 270) {
        c.u = 0.0;
    }
    return c;
}

int32_t Direcao_Na_Face(double u, double w, int32_t beta) {
    if (u > 0) {
        if (w >= 0) {
            return round_half_even(atan_graus(w / u));
        }
        return round_half_even(360 - atan_graus(std::fabs(w) / u));
    }
    if (u < 0) {
        if (w >= 0) {
            return round_half_even(180 - atan_graus(w / std::fabs(u)));
        }
        return round_half_even(180 + atan_graus(w / u));
    }
    if (w < 0) {
        return 270;
    }
    if (w > 0) {
        return 90;
    }
    return beta;
}

// Over one step a ball at speed v covers (2·v − 0.02·v) / 2 per second on
// average.
double Percurso_No_Passo(double t, double v) {
    return t * (2 * v - regras::kPerdaPorPasso * v) * 0.5;
}

bool Bola_Dentro_Do_Campo(int32_t X, int32_t Y) {
    if (ceil_to_int(entra_superior_direito(X, Y)) > 0 ||
        ceil_to_int(entra_inferior_direito(X, Y)) > 0 ||
        floor_to_int(folga_inferior_esquerdo(X, Y)) < 0 ||
        floor_to_int(folga_superior_esquerdo(X, Y)) < 0) {
        return false;
    }
    return X + campo::kBolaRaio <= campo::kXMax && Y - campo::kBolaRaio >= campo::kYMin &&
           X - campo::kBolaRaio >= campo::kXMin && Y + campo::kBolaRaio <= campo::kYMax;
}

void Fim_Do_Contato(int32_t &X, int32_t &Y, const ContatoFace &contato, double t, int32_t X0,
                    int32_t Y0, const TEstadoEquipe &Azul, const TEstadoEquipe &Amarelo,
                    uint8_t Robo, CorEquipe Equipe) {
    const bool fica = Bola_Dentro_Do_Campo(X, Y) &&
                      !Bola_Sobre_Outro_Robo(X, Y, Azul, Amarelo, Robo, Equipe) &&
                      t < regras::kPassoSegundos;
    if (!fica) {
        const ResultadoGiro ponto =
            Gira_Ponto(contato.A, contato.Theta, contato.Xr, contato.Yr, contato.Xc, contato.Yc);
        X = ponto.X_Girado;
        Y = ponto.Y_Girado;
    }
    if (t <= 0) {
        X = X0;
        Y = Y0;
    }
}

int32_t Ajusta_Direcao(int32_t D) {
    if (D > 360) {
        return D - 360;
    }
    if (D < 0) {
        return D + 360;
    }
    return D;
}

void Acomoda_Bola_No_Campo(int32_t &X, int32_t &Y) {
    if (Y < campo::kContatoBase) {
        Y = campo::kContatoBase;
    } else if (Y > campo::kContatoTopo) {
        Y = campo::kContatoTopo;
    }
    if (X < campo::kContatoEsquerda) {
        X = campo::kContatoEsquerda;
    } else if (X > campo::kContatoDireita) {
        X = campo::kContatoDireita;
    }
    // A clamped ball can still overlap a corner piece: one unit along y,
    // for the first piece only, is all it gets.
    if (ceil_to_int(entra_superior_direito(X, Y)) >= 0) {
        Y -= 1;
    } else if (ceil_to_int(entra_inferior_direito(X, Y)) >= 0) {
        Y += 1;
    } else if (floor_to_int(folga_inferior_esquerdo(X, Y)) <= 0) {
        Y += 1;
    } else if (floor_to_int(folga_superior_esquerdo(X, Y)) <= 0) {
        Y -= 1;
    }
}

} // namespace zandova
