/*
 * Draws both teams' strategy shapes and robot notes over the surface, and lists the layer names
 * the drawings use. A FiltroDesenhos decides which teams, named layers and notes show.
 * Desenha_Desenhos sets the line width once and walks blue and then yellow. Each shape takes its
 * pen colour from the palette. A team's notes come after its shapes and are placed at a fixed
 * offset from each robot's published position. Circles are drawn as polylines, so the fill colour
 * left on the surface never fills them.
 */
#include "view/strategy_drawing_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zandova {

namespace {

// A circle as a closed line of many short sides: outline only, whatever
// the fill colour.
constexpr int kLadosCirculo = 48;

void circulo(SuperficieDesenho &superficie, int x, int y, int raio) {
    std::array<Ponto, kLadosCirculo + 1> pontos{};
    // The last point, at i equal to kLadosCirculo, repeats the first and closes the ring with 49
    // points. A radius of 0 puts every point on the centre.
    for (int i = 0; i <= kLadosCirculo; ++i) {
        const double angulo = 2.0 * std::numbers::pi * i / kLadosCirculo;
        pontos[static_cast<std::size_t>(i)] = {
            x + static_cast<int>(std::lround(raio * std::cos(angulo))),
            y + static_cast<int>(std::lround(raio * std::sin(angulo)))};
    }
    superficie.Polilinha(pontos);
}

const TEstadoEquipe &robos(const EstadoPartida &estado, CorEquipe lado) {
    return lado == CorEquipe::Azul ? estado.Estado_Azul : estado.Estado_Amarelo;
}

} // namespace

// A layer is hidden only when its name matches an entry in Camadas_Ocultas exactly.
bool FiltroDesenhos::Mostra(CorEquipe lado, std::string_view camada) const {
    return Equipes[lado] && std::find(Camadas_Ocultas.begin(), Camadas_Ocultas.end(), camada) ==
                                Camadas_Ocultas.end();
}

Cor Cor_Da_Paleta(uint8_t cor) {
    // An index past the end of the palette is clamped to the last entry, so any byte gives a
    // colour.
    const CorPaleta &c = kPaletaDesenho[std::min<std::size_t>(cor, kPaletaDesenho.size() - 1)];
    return {c.Vermelho, c.Verde, c.Azul};
}

void Desenha_Desenhos(SuperficieDesenho &superficie, const PorEquipe<DesenhoEquipe> &desenhos,
                      const EstadoPartida &estado, const FiltroDesenhos &filtro) {
    superficie.Define_Largura_Caneta(kLarguraTracoDesenho);
    for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        const DesenhoEquipe &desenho = desenhos[lado];
        // Only the first N_Formas entries are read.
        for (int i = 0; i < desenho.N_Formas; ++i) {
            const FormaDesenho &forma = desenho.Formas[static_cast<std::size_t>(i)];
            if (!filtro.Mostra(lado, desenho.Camada(forma))) {
                continue;
            }
            superficie.Define_Cor_Caneta(Cor_Da_Paleta(forma.Cor));
            switch (forma.Tipo) {
            case TipoForma::Linha:
                superficie.Linha({forma.X1, forma.Y1}, {forma.X2, forma.Y2});
                break;
            case TipoForma::Circulo:
                // For a circle, X1 and Y1 give the centre and X2 gives the radius.
                circulo(superficie, forma.X1, forma.Y1, forma.X2);
                break;
            case TipoForma::Cruz:
                // With X1 at 100, Y1 at 200 and a half arm of 14, the two diagonals run from
                // 86,186 to 114,214 and from 86,214 to 114,186.
                superficie.Linha({forma.X1 - kBracoCruz, forma.Y1 - kBracoCruz},
                                 {forma.X1 + kBracoCruz, forma.Y1 + kBracoCruz});
                superficie.Linha({forma.X1 - kBracoCruz, forma.Y1 + kBracoCruz},
                                 {forma.X1 + kBracoCruz, forma.Y1 - kBracoCruz});
                break;
            case TipoForma::Texto:
                superficie.Escreve({forma.X1, forma.Y1}, desenho.Texto(forma));
                break;
            }
        }
        // Notes need both the notes switch and their team to be on. Layer filtering does not apply
        // to them.
        if (!filtro.Notas || !filtro.Equipes[lado]) {
            continue;
        }
        superficie.Define_Cor_Caneta(lado == CorEquipe::Azul ? kCorNotaAzul : kCorNotaAmarelo);
        for (int r = 1; r <= 3; ++r) {
            if (!desenho.Nota(r).empty()) {
                const TEstadoObjeto &robo = robos(estado, lado)[r];
                // The note is placed from the published team state, not from the robot objects.
                superficie.Escreve({robo.X + kDeslocamentoNota.X, robo.Y + kDeslocamentoNota.Y},
                                   desenho.Nota(r));
            }
        }
    }
}

std::vector<std::string> Camadas_Usadas(const PorEquipe<DesenhoEquipe> &desenhos) {
    std::vector<std::string> camadas;
    for (const DesenhoEquipe &desenho : desenhos) {
        for (int c = 0; c < desenho.N_Camadas; ++c) {
            // The name is read up to its first null character.
            const std::string nome = desenho.Camadas[static_cast<std::size_t>(c)].data();
            // The linear search keeps the order in which names are first met and lists a name
            // shared by both teams once.
            if (std::find(camadas.begin(), camadas.end(), nome) == camadas.end()) {
                camadas.push_back(nome);
            }
        }
    }
    return camadas;
}

} // namespace zandova
