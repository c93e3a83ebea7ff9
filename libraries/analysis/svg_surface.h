// The field drawn as SVG: the project's own field painting on a surface
// that writes SVG elements, for the HTML report. One SVG unit is one field
// unit; the elements live in a group that turns field y upwards, and the
// picture shows the window's frame (x -175..1475, y -75..975).
#pragma once

#include "view/drawing_surface.h"

#include <string>

namespace zandova {

class SuperficieSvg final : public SuperficieDesenho {
  public:
    SuperficieSvg();

    // A whole <svg> element of the given width in pixels: what was drawn,
    // then camada (SVG elements in field units, y upwards) over it, then
    // legenda (elements in the picture's own units, for text).
    std::string Svg(int largura, const std::string &camada, const std::string &legenda = {}) const;

    void Preenche_Superficie() override;
    void Define_Cor_Caneta(Cor cor) override { caneta_ = cor; }
    void Define_Largura_Caneta(int largura) override { largura_ = largura; }
    void Define_Cor_Preenchimento(Cor cor) override { preenchimento_ = cor; }
    void Linha(Ponto de, Ponto ate) override;
    void Polilinha(std::span<const Ponto> pontos) override;
    void Retangulo(Ponto canto1, Ponto canto2) override;
    void Elipse(Ponto canto1, Ponto canto2) override;
    void Poligono(std::span<const Ponto> vertices) override;
    void Arco(Ponto canto1, Ponto canto2, Ponto inicio, Ponto fim) override;
    void Escreve(Ponto onde, std::string_view texto) override;
    // Nothing moves on a report's field: no background copies.
    void Guarda_Campo() override {}
    int Novo_Fundo() override { return 0; }
    void Descarta_Fundo(int) override {}
    void Salva_Fundo(int, Ponto, Ponto) override {}
    void Restaura_Fundo(int, Ponto, Ponto) override {}

  private:
    std::string Traco() const;
    std::string Preenchimento(bool fechada) const;

    std::string elementos_;
    Cor caneta_ = kPreto;
    int largura_ = 1;
    Cor preenchimento_ = kBranco;
};

// "#rrggbb".
std::string Cor_Svg(Cor cor);
// Text made safe for XML and HTML.
std::string Escapa_Xml(const std::string &texto);

} // namespace zandova
