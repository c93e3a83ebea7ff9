#include "view/view_mapping.h"

#include "world/numeric.h"
#include "zandova/rules.h"

#include <algorithm>

namespace zandova {

MapeamentoVista Calcula_Mapeamento(const GeometriaCliente &geometria) {
    const int largura = geometria.Largura;
    const int altura =
        geometria.Altura - geometria.Altura_Barra_Status - geometria.Altura_Barra_Ferramentas;
    MapeamentoVista mapeamento;
    if (largura <= 0 || altura <= 0) {
        return mapeamento;
    }
    const double w = largura;
    const double h = altura;
    // Field units per pixel: the larger ratio makes the whole frame fit.
    const double s = std::max(campo::kVistaLargura / w, campo::kVistaAltura / h);
    mapeamento.Valido = true;
    mapeamento.Escala = std::min(w / campo::kVistaLargura, h / campo::kVistaAltura);
    // The frame's top edge sits under the toolbar, which is measured in
    // field units and rounded to a whole number of them.
    const int32_t deslocamento = round_half_even(s * geometria.Altura_Barra_Ferramentas);
    mapeamento.Origem_X = campo::kVistaXMin;
    mapeamento.Origem_Y = campo::kVistaYMax + deslocamento;
    mapeamento.Topo = geometria.Altura_Barra_Ferramentas;
    return mapeamento;
}

} // namespace zandova
