// The small drawing surface that the field view draws on, in field units
// through the view mapping. The window implements it with QPainter on an
// off-screen picture; tests implement it as a recorder.
//
// The surface covers the drawing area of the window: the client area below
// the toolbar and above the status bar. Every shape overwrites what is under
// it (plain copy, no mixing mode).
#pragma once

#include "view/view_mapping.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace zandova {

struct Cor {
    uint8_t Vermelho = 0;
    uint8_t Verde = 0;
    uint8_t Azul = 0;
    friend bool operator==(const Cor &, const Cor &) = default;
};

// A colour as the window toolkit stored it: red in the low byte, blue in the
// high byte (so 0x008000 is green).
constexpr Cor Cor_De_TColor(uint32_t cor) {
    return {static_cast<uint8_t>(cor & 0xFFu), static_cast<uint8_t>((cor >> 8) & 0xFFu),
            static_cast<uint8_t>((cor >> 16) & 0xFFu)};
}

inline constexpr Cor kBranco{255, 255, 255};
inline constexpr Cor kPreto{0, 0, 0};
// The main window's colour: the grass of the field.
inline constexpr Cor kVerdeCampo = Cor_De_TColor(0x008000);

// A point in field units.
struct Ponto {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Ponto &, const Ponto &) = default;
};

class SuperficieDesenho {
  public:
    virtual ~SuperficieDesenho() = default;

    // The mapping that the shapes below go through. Every drawing sequence
    // applies it first; with an invalid mapping the shapes draw nothing.
    void Aplica_Mapeamento(const MapeamentoVista &mapeamento) { mapeamento_ = mapeamento; }
    const MapeamentoVista &Mapeamento() const { return mapeamento_; }

    // Fills the whole surface with the fill colour, in pixels: the mapping
    // plays no part.
    virtual void Preenche_Superficie() = 0;

    // The pen keeps its width when its colour changes, and the other way round.
    virtual void Define_Cor_Caneta(Cor cor) = 0;
    // In field units: lines grow and shrink with the view.
    virtual void Define_Largura_Caneta(int largura) = 0;
    virtual void Define_Cor_Preenchimento(Cor cor) = 0;

    // Shapes in field units, outlined with the pen; the closed ones are
    // filled with the fill colour.
    virtual void Linha(Ponto de, Ponto ate) = 0;
    virtual void Polilinha(std::span<const Ponto> pontos) = 0;
    virtual void Retangulo(Ponto canto1, Ponto canto2) = 0;
    // The ellipse inscribed in the box canto1-canto2.
    virtual void Elipse(Ponto canto1, Ponto canto2) = 0;
    virtual void Poligono(std::span<const Ponto> vertices) = 0;
    // The part of the ellipse inscribed in canto1-canto2 that runs
    // counterclockwise (field y up) from the ray of the centre through
    // inicio to the ray through fim; outline only.
    virtual void Arco(Ponto canto1, Ponto canto2, Ponto inicio, Ponto fim) = 0;

    // Text in the pen's colour, its top-left corner at the point, at the
    // surface's own size whatever the view's scale (a word must stay
    // readable). A surface that cannot write draws nothing.
    virtual void Escreve(Ponto onde, std::string_view texto) { (void)onde, (void)texto; }

    // The picture as it is now is the bare field, without robots or ball:
    // the background copies are taken from it until the field is painted
    // again.
    virtual void Guarda_Campo() = 0;

    // Background copies, named by handles that the surface hands out. They
    // hold the bare field, never another robot or the ball: a copy taken
    // while the ball stood by would bring the ball back after it had gone. A
    // copy put back over the same field square restores exactly what was
    // copied, whatever the scale; over a square mapped to another size (the
    // view was resized in between) it is scaled to fit.
    virtual int Novo_Fundo() = 0;
    virtual void Descarta_Fundo(int fundo) = 0;
    // Copies the field square canto1-canto2 of the bare field into the copy.
    virtual void Salva_Fundo(int fundo, Ponto canto1, Ponto canto2) = 0;
    // Draws the copy back over the field square canto1-canto2.
    virtual void Restaura_Fundo(int fundo, Ponto canto1, Ponto canto2) = 0;

  private:
    MapeamentoVista mapeamento_{};
};

} // namespace zandova
