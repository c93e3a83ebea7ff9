/*
 * Computes a robot's square and heading mark from its pose, and runs the erase, save and draw
 * cycle through the surface's background copies. Erasing puts a copy back at the place recorded in
 * ObjetoNaVista. Saving takes a copy at the new place and creates the handle on the first save
 * after the object was forgotten. Drawing a robot is skipped when its pose matches the last
 * drawing. The caller records the new pose only after drawing, because both change tests compare
 * against it.
 */
#include "view/object_drawing.h"

#include "world/numeric.h"
#include "zandova/rules.h"

namespace zandova {

// A turn on the spot counts as a change, because the corners and the mark move with the heading.
bool Pose_Mudou(const ObjetoNaVista &vista, const TMovimento &movimento) {
    return movimento.X != vista.X || movimento.Y != vista.Y || movimento.Angulo != vista.Angulo;
}

bool Posicao_Mudou(const ObjetoNaVista &vista, const TBola &bola) {
    return bola.X != vista.X || bola.Y != vista.Y;
}

std::array<Ponto, 4> Cantos_Robo(const TMovimento &movimento) {
    // The square looks the same every 90 degrees. The heading is read as an
    // unsigned 16-bit number, so a negative one folds as 65536 plus it.
    const int base = as_uint16(movimento.Angulo) % 90;
    std::array<Ponto, 4> cantos{};
    for (int k = 0; k < 4; ++k) {
        // For a heading of 100, base is 10, so the corners lie at 55, 145, 235 and 325 degrees
        // from the centre, at the half diagonal.
        const double c = base + 45 + 90 * k;
        cantos[static_cast<std::size_t>(k)] = {
            round_half_even(movimento.X + campo::kRoboMeiaDiagonal * cos_graus(c)),
            round_half_even(movimento.Y + campo::kRoboMeiaDiagonal * sin_graus(c))};
    }
    return cantos;
}

// The mark uses the full heading, not base, so it shows which way the robot faces even though the
// square repeats every 90 degrees.
Ponto Centro_Marca(const TMovimento &movimento) {
    return {round_half_even(movimento.X + kDistanciaMarca * cos_graus(movimento.Angulo)),
            round_half_even(movimento.Y + kDistanciaMarca * sin_graus(movimento.Angulo))};
}

namespace {

Ponto Canto_Inferior(int x, int y, int meio) { return {x - meio, y - meio}; }
Ponto Canto_Superior(int x, int y, int meio) { return {x + meio, y + meio}; }

void Apaga(SuperficieDesenho &superficie, const ObjetoNaVista &vista, int meio) {
    // An object that is not drawn has nothing to put back.
    if (!vista.Desenhado) {
        return;
    }
    superficie.Restaura_Fundo(vista.Fundo, Canto_Inferior(vista.X, vista.Y, meio),
                              Canto_Superior(vista.X, vista.Y, meio));
}

void Salva_Fundo(SuperficieDesenho &superficie, ObjetoNaVista &vista, int x, int y, int meio) {
    if (!vista.Desenhado) {
        // The old handle, if any, goes back to the surface before a new one is taken, so each
        // object holds at most one copy.
        vista.Desenhado = true;
        if (vista.Fundo != -1) {
            superficie.Descarta_Fundo(vista.Fundo);
        }
        vista.Fundo = superficie.Novo_Fundo();
    }
    // The square is centred on the new place, not on vista's recorded one.
    superficie.Salva_Fundo(vista.Fundo, Canto_Inferior(x, y, meio), Canto_Superior(x, y, meio));
}

} // namespace

void Apaga_Robo(SuperficieDesenho &superficie, const ObjetoNaVista &robo) {
    Apaga(superficie, robo, kMeioFundoRobo);
}

void Apaga_Bola(SuperficieDesenho &superficie, const ObjetoNaVista &bola) {
    Apaga(superficie, bola, kMeioFundoBola);
}

void Salva_Fundo_Robo(SuperficieDesenho &superficie, ObjetoNaVista &vista, const TRobo &robo) {
    Salva_Fundo(superficie, vista, robo.Movimento.X, robo.Movimento.Y, kMeioFundoRobo);
}

void Salva_Fundo_Bola(SuperficieDesenho &superficie, ObjetoNaVista &vista, const TBola &bola) {
    Salva_Fundo(superficie, vista, bola.X, bola.Y, kMeioFundoBola);
}

// The outline keeps the width of the last pen the field painting set.
void Desenha_Robo(SuperficieDesenho &superficie, const TRobo &robo, const ObjetoNaVista &vista,
                  bool redesenha_parado) {
    // A robot is skipped only when its pose is unchanged, no redraw was asked for and it is on
    // screen.
    if (!Pose_Mudou(vista, robo.Movimento) && !redesenha_parado && vista.Desenhado) {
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

// The ball has no change test and is drawn on every call.
void Desenha_Bola(SuperficieDesenho &superficie, const TBola &bola) {
    superficie.Define_Cor_Preenchimento(kPreto);
    superficie.Define_Cor_Caneta(kBranco);
    superficie.Elipse({bola.X - campo::kBolaRaio, bola.Y - campo::kBolaRaio},
                      {bola.X + campo::kBolaRaio, bola.Y + campo::kBolaRaio});
}

} // namespace zandova
