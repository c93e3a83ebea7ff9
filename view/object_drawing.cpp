#include "view/object_drawing.h"

#include "match/campo.h"
#include "match/numeric.h"
#include "view/field_geometry.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace zandova {

bool Pose_Mudou(const TMovimento &movimento) {
    return movimento.X != movimento.X_Anterior || movimento.Y != movimento.Y_Anterior ||
           movimento.Angulo != movimento.Angulo_Anterior;
}

bool Posicao_Mudou(const TBola &bola) {
    return bola.X != bola.X_Anterior || bola.Y != bola.Y_Anterior;
}

std::array<Ponto, 4> Cantos_Robo(const TMovimento &movimento) {
    // The square looks the same every 90 degrees. The heading is read as an
    // unsigned 16-bit number, so a negative one folds as 65536 plus it.
    const int base = as_uint16(movimento.Angulo) % 90;
    std::array<Ponto, 4> cantos{};
    for (int k = 0; k < 4; ++k) {
        const double c = base + 45 + 90 * k;
        cantos[static_cast<std::size_t>(k)] = {
            round_half_even(movimento.X + campo::kRoboMeiaDiagonal * cos_graus(c)),
            round_half_even(movimento.Y + campo::kRoboMeiaDiagonal * sin_graus(c))};
    }
    return cantos;
}

Ponto Centro_Marca(const TMovimento &movimento) {
    return {round_half_even(movimento.X + kDistanciaMarca * cos_graus(movimento.Angulo)),
            round_half_even(movimento.Y + kDistanciaMarca * sin_graus(movimento.Angulo))};
}

namespace {

Ponto Canto_Inferior(int x, int y, int meio) { return {x - meio, y - meio}; }
Ponto Canto_Superior(int x, int y, int meio) { return {x + meio, y + meio}; }

} // namespace

void Apaga_Robo(SuperficieDesenho &superficie, const TRobo &robo) {
    if (!robo.Desenhado) {
        return;
    }
    const TMovimento &m = robo.Movimento;
    superficie.Restaura_Fundo(robo.Fundo,
                              Canto_Inferior(m.X_Anterior, m.Y_Anterior, kMeioFundoRobo),
                              Canto_Superior(m.X_Anterior, m.Y_Anterior, kMeioFundoRobo));
}

void Apaga_Bola(SuperficieDesenho &superficie, const TBola &bola) {
    if (!bola.Desenhado) {
        return;
    }
    superficie.Restaura_Fundo(bola.Fundo,
                              Canto_Inferior(bola.X_Anterior, bola.Y_Anterior, kMeioFundoBola),
                              Canto_Superior(bola.X_Anterior, bola.Y_Anterior, kMeioFundoBola));
}

namespace {

void Salva_Fundo(SuperficieDesenho &superficie, bool &desenhado, int &fundo, int x, int y,
                 int meio) {
    if (!desenhado) {
        desenhado = true;
        if (fundo != -1) {
            superficie.Descarta_Fundo(fundo);
        }
        fundo = superficie.Novo_Fundo();
    }
    superficie.Salva_Fundo(fundo, Canto_Inferior(x, y, meio), Canto_Superior(x, y, meio));
}

} // namespace

void Salva_Fundo_Robo(SuperficieDesenho &superficie, TRobo &robo) {
    Salva_Fundo(superficie, robo.Desenhado, robo.Fundo, robo.Movimento.X, robo.Movimento.Y,
                kMeioFundoRobo);
}

void Salva_Fundo_Bola(SuperficieDesenho &superficie, TBola &bola) {
    Salva_Fundo(superficie, bola.Desenhado, bola.Fundo, bola.X, bola.Y, kMeioFundoBola);
}

// The outline keeps the width of the last pen the field painting set.
void Desenha_Robo(SuperficieDesenho &superficie, const TRobo &robo, bool redesenha_parado) {
    if (!Pose_Mudou(robo.Movimento) && !redesenha_parado && robo.Desenhado) {
        return;
    }
    superficie.Define_Cor_Caneta(kBranco);
    superficie.Define_Cor_Preenchimento(Cor_De_TColor(robo.Cor));
    const std::array<Ponto, 4> cantos = Cantos_Robo(robo.Movimento);
    superficie.Poligono(cantos);
    const Ponto marca = Centro_Marca(robo.Movimento);
    superficie.Define_Cor_Preenchimento(kPreto);
    superficie.Elipse({marca.X - kRaioMarca, marca.Y - kRaioMarca},
                      {marca.X + kRaioMarca, marca.Y + kRaioMarca});
}

void Desenha_Bola(SuperficieDesenho &superficie, const TBola &bola) {
    superficie.Define_Cor_Preenchimento(kPreto);
    superficie.Define_Cor_Caneta(kBranco);
    superficie.Elipse({bola.X - campo::kBolaRaio, bola.Y - campo::kBolaRaio},
                      {bola.X + campo::kBolaRaio, bola.Y + campo::kBolaRaio});
}

namespace {

// A field square by its centre and half side.
struct Quadrado {
    int X;
    int Y;
    int Meio;
};

bool Se_Cruzam(const Quadrado &a, const Quadrado &b) {
    return std::abs(a.X - b.X) < a.Meio + b.Meio && std::abs(a.Y - b.Y) < a.Meio + b.Meio;
}

} // namespace

void TCampo::Desenha_Objetos() {
    SuperficieDesenho *superficie = janela_.Superficie();
    Ajusta_Escala();
    if (superficie == nullptr || !superficie->Mapeamento().Valido) {
        return;
    }
    // On a freshly painted field there is nothing to erase, and the copies
    // taken before the painting no longer match the field under them.
    const bool campo_novo = Campo_Repintado;
    const bool redesenha_parados = !Estrategias_Carregadas || Campo_Redimensionado || campo_novo;

    // Erase whatever moved, all of it before any copy is taken.
    std::vector<Quadrado> apagados;
    if (!campo_novo) {
        for (int n = 1; n <= 3; ++n) {
            for (TRobo *robo : {&Equipe_Azul.Robo(n), &Equipe_Amarelo.Robo(n)}) {
                if (Pose_Mudou(robo->Movimento) && robo->Desenhado) {
                    Apaga_Robo(*superficie, *robo);
                    apagados.push_back(
                        {robo->Movimento.X_Anterior, robo->Movimento.Y_Anterior, kMeioFundoRobo});
                }
            }
        }
        if (Posicao_Mudou(Bola) && Bola.Desenhado) {
            Apaga_Bola(*superficie, Bola);
            apagados.push_back({Bola.X_Anterior, Bola.Y_Anterior, kMeioFundoBola});
        }
    }

    // Save the backgrounds at the new places.
    for (int n = 1; n <= 3; ++n) {
        for (TRobo *robo : {&Equipe_Azul.Robo(n), &Equipe_Amarelo.Robo(n)}) {
            if (campo_novo || Pose_Mudou(robo->Movimento) || !robo->Desenhado) {
                Salva_Fundo_Robo(*superficie, *robo);
            }
        }
    }
    if (campo_novo || Posicao_Mudou(Bola) || !Bola.Desenhado) {
        Salva_Fundo_Bola(*superficie, Bola);
    }

    // Draw, the robots in their order and the ball last, always. A robot that
    // stayed where it was is drawn again when an erase cut into it (the
    // copies hold the bare field, which covers whatever stood by), and so is
    // every later robot that a robot drawn again overlaps: each lies over the
    // robots before it, as on a freshly painted field.
    const std::array<const TRobo *, 6> ordem = {&Equipe_Azul.Robo(1), &Equipe_Amarelo.Robo(1),
                                                &Equipe_Azul.Robo(2), &Equipe_Amarelo.Robo(2),
                                                &Equipe_Azul.Robo(3), &Equipe_Amarelo.Robo(3)};
    const auto quadrado = [](const TRobo &robo) {
        return Quadrado{robo.Movimento.X, robo.Movimento.Y, kMeioFundoRobo};
    };
    std::array<bool, 6> redesenha{};
    for (std::size_t i = 0; i < ordem.size(); ++i) {
        const Quadrado proprio = quadrado(*ordem[i]);
        redesenha[i] = redesenha[i] || redesenha_parados || Pose_Mudou(ordem[i]->Movimento) ||
                       std::any_of(apagados.begin(), apagados.end(),
                                   [&](const Quadrado &a) { return Se_Cruzam(proprio, a); });
        if (redesenha[i]) {
            for (std::size_t j = i + 1; j < ordem.size(); ++j) {
                redesenha[j] = redesenha[j] || Se_Cruzam(proprio, quadrado(*ordem[j]));
            }
        }
        Desenha_Robo(*superficie, *ordem[i], redesenha[i]);
    }
    Desenha_Bola(*superficie, Bola);

    Campo_Redimensionado = false;
    Campo_Repintado = false;
}

} // namespace zandova
