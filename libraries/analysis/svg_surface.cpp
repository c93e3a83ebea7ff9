/*
 * Turns the drawing surface's calls into SVG text for the report. Each drawing call appends one
 * element to elementos_, using the pen colour, pen width and fill colour set last. Svg then wraps
 * them in a group that flips y, so field coordinates are written unchanged. Preenche_Superficie
 * replaces everything drawn so far, so it has to come first. Shapes given by two corners go
 * through a box, so the order of the corners does not matter.
 */
#include "analysis/svg_surface.h"

#include "zandova/rules.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace zandova {

namespace {

std::string ponto(Ponto p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

// Points are separated by single spaces, with none before the first: {(0,0), (10,5)} gives "0,0
// 10,5", as SVG point lists expect.
std::string pontos(std::span<const Ponto> lista) {
    std::string texto;
    for (const Ponto &p : lista) {
        if (!texto.empty()) {
            texto += ' ';
        }
        texto += ponto(p);
    }
    return texto;
}

// Box centres and radii can be halves, so two decimals are kept: corners at x 0 and 5 give a
// centre of 2.50.
std::string numero(double valor) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.2f", valor);
    return texto;
}

// The corners in order (X0 <= X1, Y0 <= Y1), with the centre and radii of the ellipse inscribed in
// the box.
struct Caixa {
    double X0, Y0, X1, Y1;
    double Cx() const { return (X0 + X1) / 2; }
    double Cy() const { return (Y0 + Y1) / 2; }
    double Rx() const { return (X1 - X0) / 2; }
    double Ry() const { return (Y1 - Y0) / 2; }
};

Caixa caixa(Ponto a, Ponto b) {
    return {static_cast<double>(std::min(a.X, b.X)), static_cast<double>(std::min(a.Y, b.Y)),
            static_cast<double>(std::max(a.X, b.X)), static_cast<double>(std::max(a.Y, b.Y))};
}

// The point of the ellipse on the ray from its centre through p, taken as
// the ellipse's parameter (as the window's painter takes it).
std::pair<double, double> na_elipse(const Caixa &c, Ponto p) {
    // Dividing by the radii maps the ellipse onto a unit circle, so t is the ellipse's parameter
    // rather than the geometric angle of p.
    const double t = std::atan2((p.Y - c.Cy()) / c.Ry(), (p.X - c.Cx()) / c.Rx());
    return {c.Cx() + c.Rx() * std::cos(t), c.Cy() + c.Ry() * std::sin(t)};
}

} // namespace

std::string Cor_Svg(Cor cor) {
    char texto[8];
    // Each channel is written as two lowercase hex digits: (255, 128, 0) gives "#ff8000".
    std::snprintf(texto, sizeof texto, "#%02x%02x%02x", cor.Vermelho, cor.Verde, cor.Azul);
    return texto;
}

// Only these four characters are replaced; attribute values here are always quoted with double
// quotes.
std::string Escapa_Xml(const std::string &texto) {
    std::string saida;
    for (const char c : texto) {
        switch (c) {
        case '&':
            saida += "&amp;";
            break;
        case '<':
            saida += "&lt;";
            break;
        case '>':
            saida += "&gt;";
            break;
        case '"':
            saida += "&quot;";
            break;
        default:
            saida += c;
        }
    }
    return saida;
}

// One pixel per field unit, the frame's top-left corner at the origin.
SuperficieSvg::SuperficieSvg() {
    Aplica_Mapeamento(Calcula_Mapeamento({campo::kVistaLargura, campo::kVistaAltura, 0, 0}));
}

// Each attribute begins with a space, so the result can follow the last attribute directly.
std::string SuperficieSvg::Traco() const {
    return " stroke=\"" + Cor_Svg(caneta_) + "\" stroke-width=\"" + std::to_string(largura_) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
}

// Open shapes ask for fill "none" because SVG's default fill is black and would fill the shape.
std::string SuperficieSvg::Preenchimento(bool fechada) const {
    return fechada ? " fill=\"" + Cor_Svg(preenchimento_) + "\"" : " fill=\"none\"";
}

void SuperficieSvg::Preenche_Superficie() {
    // An assignment, not an append: filling the surface discards whatever was drawn before. The
    // rectangle's y is the frame's bottom edge in field units, since y points up: 975 - 1050 =
    // -75.
    elementos_ = "<rect x=\"" + std::to_string(campo::kVistaXMin) + "\" y=\"" +
                 std::to_string(campo::kVistaYMax - campo::kVistaAltura) + "\" width=\"" +
                 std::to_string(campo::kVistaLargura) + "\" height=\"" +
                 std::to_string(campo::kVistaAltura) + "\"" + Preenchimento(true) + "/>\n";
}

void SuperficieSvg::Linha(Ponto de, Ponto ate) {
    elementos_ += "<line x1=\"" + std::to_string(de.X) + "\" y1=\"" + std::to_string(de.Y) +
                  "\" x2=\"" + std::to_string(ate.X) + "\" y2=\"" + std::to_string(ate.Y) + "\"" +
                  Traco() + "/>\n";
}

// The group turns y upwards: a text is turned back so that it reads, its
// top-left corner at the point, about 28 field units high (the window's
// 11 pixels at its usual scale).
void SuperficieSvg::Escreve(Ponto onde, std::string_view texto) {
    // Inside the flipped group, scale(1,-1) makes the text upright again. In the text's own units,
    // y 24 puts the baseline 24 units below the point, so the point sits near the top-left corner
    // of a 28-unit font.
    elementos_ += "<text transform=\"translate(" + std::to_string(onde.X) + "," +
                  std::to_string(onde.Y) + ") scale(1,-1)\" y=\"24\" font-size=\"28\" " +
                  "font-family=\"sans-serif\" fill=\"" + Cor_Svg(caneta_) + "\">" +
                  Escapa_Xml(std::string(texto)) + "</text>\n";
}

void SuperficieSvg::Polilinha(std::span<const Ponto> lista) {
    elementos_ +=
        "<polyline points=\"" + pontos(lista) + "\"" + Traco() + Preenchimento(false) + "/>\n";
}

void SuperficieSvg::Retangulo(Ponto canto1, Ponto canto2) {
    const Caixa c = caixa(canto1, canto2);
    // The box holds doubles, so the coordinates go through numero; rectangles are both stroked and
    // filled.
    elementos_ += "<rect x=\"" + numero(c.X0) + "\" y=\"" + numero(c.Y0) + "\" width=\"" +
                  numero(c.X1 - c.X0) + "\" height=\"" + numero(c.Y1 - c.Y0) + "\"" + Traco() +
                  Preenchimento(true) + "/>\n";
}

void SuperficieSvg::Elipse(Ponto canto1, Ponto canto2) {
    const Caixa c = caixa(canto1, canto2);
    elementos_ += "<ellipse cx=\"" + numero(c.Cx()) + "\" cy=\"" + numero(c.Cy()) + "\" rx=\"" +
                  numero(c.Rx()) + "\" ry=\"" + numero(c.Ry()) + "\"" + Traco() +
                  Preenchimento(true) + "/>\n";
}

void SuperficieSvg::Poligono(std::span<const Ponto> vertices) {
    elementos_ +=
        "<polygon points=\"" + pontos(vertices) + "\"" + Traco() + Preenchimento(true) + "/>\n";
}

// Counterclockwise with field y up is the increasing angle in the group's
// own units: the sweep flag 1.
void SuperficieSvg::Arco(Ponto canto1, Ponto canto2, Ponto inicio, Ponto fim) {
    const Caixa c = caixa(canto1, canto2);
    const auto [x0, y0] = na_elipse(c, inicio);
    const auto [x1, y1] = na_elipse(c, fim);
    // The sweep runs from the start's parameter to the end's. A sweep that is not positive gets a
    // full turn added: from 0 to -pi/2 gives 3pi/2.
    double varredura = std::atan2((fim.Y - c.Cy()) / c.Ry(), (fim.X - c.Cx()) / c.Rx()) -
                       std::atan2((inicio.Y - c.Cy()) / c.Ry(), (inicio.X - c.Cx()) / c.Rx());
    if (varredura <= 0) {
        varredura += 2 * std::numbers::pi;
    }
    // The large-arc flag is 1 when the sweep passes pi. The sweep flag is always 1, so the arc
    // runs counterclockwise.
    elementos_ += "<path d=\"M " + numero(x0) + " " + numero(y0) + " A " + numero(c.Rx()) + " " +
                  numero(c.Ry()) + " 0 " + (varredura > std::numbers::pi ? "1" : "0") + " 1 " +
                  numero(x1) + " " + numero(y1) + "\"" + Traco() + Preenchimento(false) + "/>\n";
}

std::string SuperficieSvg::Svg(int largura, const std::string &camada,
                               const std::string &legenda) const {
    // The height keeps the frame's proportions, using integer division: a width of 825 on a 1650 x
    // 1050 frame gives 525.
    const int altura = largura * campo::kVistaAltura / campo::kVistaLargura;
    // matrix(1 0 0 -1 -XMin YMax) maps field (x, y) to (x - XMin, YMax - y): the field's top-left
    // corner (-175, 975) becomes (0, 0). legenda lies outside the group, so its text uses the
    // unflipped viewBox units.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(largura) +
           "\" height=\"" + std::to_string(altura) + "\" viewBox=\"0 0 " +
           std::to_string(campo::kVistaLargura) + " " + std::to_string(campo::kVistaAltura) +
           "\">\n<g transform=\"matrix(1 0 0 -1 " + std::to_string(-campo::kVistaXMin) + " " +
           std::to_string(campo::kVistaYMax) + ")\">\n" + elementos_ + camada + "</g>\n" + legenda +
           "</svg>\n";
}

} // namespace zandova
