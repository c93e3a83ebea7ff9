// The strategies' drawings over the field: lines, circles, crosses and
// texts in the palette's colours, and each robot's note beside it. They
// are drawn over the picture of the match, never into it: the view's
// copies of the bare field stay bare.
#pragma once

#include "view/drawing_surface.h"
#include "zandova/match_state.h"
#include "zandova/strategy_drawing.h"
#include "zandova/team.h"

#include <string>
#include <string_view>
#include <vector>

namespace zandova {

// Which drawings show: each team's, and every layer but the hidden ones
// (a layer is hidden by its name, for both teams).
struct FiltroDesenhos {
    PorEquipe<bool> Equipes{{true, true}};
    std::vector<std::string> Camadas_Ocultas;
    bool Notas = true;
    bool Mostra(CorEquipe lado, std::string_view camada) const;
};

// Sizes in field units: a line's width, a cross's half arm, how far from
// its robot's centre a note is written.
inline constexpr int kLarguraTracoDesenho = 6;
inline constexpr int kBracoCruz = 14;
inline constexpr Ponto kDeslocamentoNota{48, -62};
// The colour of each team's notes.
inline constexpr Cor kCorNotaAzul{120, 170, 255};
inline constexpr Cor kCorNotaAmarelo{255, 230, 60};

Cor Cor_Da_Paleta(uint8_t cor);

// Draws both teams' drawings (yellow's over blue's) and the notes beside
// the robots where the state has them.
void Desenha_Desenhos(SuperficieDesenho &superficie, const PorEquipe<DesenhoEquipe> &desenhos,
                      const EstadoPartida &estado, const FiltroDesenhos &filtro);

// The layer names the drawings use, each once, in the order first met.
std::vector<std::string> Camadas_Usadas(const PorEquipe<DesenhoEquipe> &desenhos);

} // namespace zandova
