// The view mapping: where a field point shows on the window.
//
// The window shows the frame x -175..1475, y -75..975 with one scale for
// both axes and field y growing upwards, anchored at the top-left corner of
// the drawing area; an area of another shape leaves an empty strip on the
// right or at the bottom.
#pragma once

namespace zandova {

// Pixel sizes of the window that the mapping is computed from.
struct GeometriaCliente {
    int Largura = 0; // client width
    int Altura = 0;  // client height
    int Altura_Barra_Ferramentas = 0;
    int Altura_Barra_Status = 0;
};

struct MapeamentoVista {
    // False for a drawing area without pixels (a minimised window): the
    // scale is undefined there and nothing is drawn.
    bool Valido = false;
    // Pixels per field unit, the same across and down.
    double Escala = 0.0;
    // The field point on the top-left pixel of the client area.
    int Origem_X = 0;
    int Origem_Y = 0;
    // Client-area row of the drawing surface's first row: the surface lies
    // below the toolbar, which covers the client area's top rows.
    int Topo = 0;

    // Pixel column and row of the drawing surface where a field point lands.
    double Coluna(double x) const { return (x - Origem_X) * Escala; }
    double Linha(double y) const { return (Origem_Y - y) * Escala - Topo; }
};

// The mapping for the window's sizes as they are now.
MapeamentoVista Calcula_Mapeamento(const GeometriaCliente &geometria);

} // namespace zandova
