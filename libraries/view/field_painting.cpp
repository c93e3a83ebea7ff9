// The field's picture: grass, white markings and goals, painted in the
// order that lets later lines cross earlier fills.
#include "view/match_view.h"

#include <array>

namespace zandova {

namespace {

// Pen widths, field units.
constexpr int kCanetaGrossa = 5; // boundary and halfway line
constexpr int kCanetaFina = 3;   // everything else

constexpr Ponto kLimiteCanto1{2, 0};
constexpr Ponto kLimiteCanto2{1300, 898};
// The halfway line starts a little higher the second time, over the circle.
constexpr Ponto kMeioCampoInicio1{650, 7};
constexpr Ponto kMeioCampoInicio2{650, 9};
constexpr Ponto kMeioCampoFim{650, 895};
constexpr std::array<Ponto, 4> kAreaEsquerda{{{2, 150}, {150, 150}, {150, 750}, {2, 750}}};
constexpr std::array<Ponto, 4> kAreaDireita{{{1293, 150}, {1148, 150}, {1148, 750}, {1293, 750}}};
constexpr Ponto kCirculoCanto1{525, 325};
constexpr Ponto kCirculoCanto2{775, 575};
// The arcs are halves of ellipses with semi-axes 50 and 100 that bulge
// towards the halfway line; both run counterclockwise.
constexpr Ponto kArcoEsquerdoCanto1{100, 350};
constexpr Ponto kArcoEsquerdoCanto2{200, 550};
constexpr Ponto kArcoEsquerdoInicio{152, 350};
constexpr Ponto kArcoEsquerdoFim{152, 550};
constexpr Ponto kArcoDireitoCanto1{1100, 350};
constexpr Ponto kArcoDireitoCanto2{1200, 550};
constexpr Ponto kArcoDireitoInicio{1148, 550};
constexpr Ponto kArcoDireitoFim{1148, 350};
// Faces of the corner pieces: bottom-left, bottom-right, top-left, top-right.
constexpr std::array<std::array<Ponto, 2>, 4> kFacesCantos{{
    {{{3, 77}, {75, 5}}},
    {{{1295, 77}, {1225, 5}}},
    {{{3, 825}, {75, 900}}},
    {{{1295, 825}, {1225, 900}}},
}};
// The goal outlines lie over the boundary line at the mouths.
constexpr Ponto kGolEsquerdoCanto1{-100, 275};
constexpr Ponto kGolEsquerdoCanto2{2, 625};
constexpr Ponto kGolDireitoCanto1{1298, 275};
constexpr Ponto kGolDireitoCanto2{1400, 625};

void Desenha_Marcacoes(SuperficieDesenho &superficie) {
    // Closed shapes are filled with the grass colour set for the fill.
    superficie.Define_Cor_Caneta(kBranco);
    superficie.Define_Largura_Caneta(kCanetaGrossa);
    superficie.Retangulo(kLimiteCanto1, kLimiteCanto2);
    superficie.Linha(kMeioCampoInicio1, kMeioCampoFim);

    superficie.Define_Largura_Caneta(kCanetaFina);
    superficie.Polilinha(kAreaEsquerda);
    superficie.Polilinha(kAreaDireita);
    // The circle's fill covers the middle of the halfway line...
    superficie.Elipse(kCirculoCanto1, kCirculoCanto2);
    // ...which is drawn again so that it crosses the circle.
    superficie.Define_Cor_Caneta(kBranco);
    superficie.Define_Largura_Caneta(kCanetaGrossa);
    superficie.Linha(kMeioCampoInicio2, kMeioCampoFim);

    superficie.Define_Largura_Caneta(kCanetaFina);
    superficie.Arco(kArcoEsquerdoCanto1, kArcoEsquerdoCanto2, kArcoEsquerdoInicio,
                    kArcoEsquerdoFim);
    superficie.Arco(kArcoDireitoCanto1, kArcoDireitoCanto2, kArcoDireitoInicio, kArcoDireitoFim);
    for (const auto &face : kFacesCantos) {
        superficie.Linha(face[0], face[1]);
    }
    superficie.Retangulo(kGolEsquerdoCanto1, kGolEsquerdoCanto2);
    superficie.Retangulo(kGolDireitoCanto1, kGolDireitoCanto2);
}

} // namespace

void VistaPartida::Desenha_Campo(const GeometriaCliente &geometria) {
    superficie_.Define_Cor_Preenchimento(kVerdeCampo);
    superficie_.Preenche_Superficie();
    Aplica_Mapeamento(geometria);
    if (superficie_.Mapeamento().Valido) {
        Desenha_Marcacoes(superficie_);
    }
    superficie_.Guarda_Campo();
    // The fill wiped robots and ball: none of them is on the field now.
    campo_repintado_ = true;
}

} // namespace zandova
