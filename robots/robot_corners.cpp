#include "robots/robot_corners.h"

#include "zandova/rules.h"

namespace zandova {

// Each coordinate is rounded on its own, before the centre is added; along
// an axis the corner lies on, that coordinate does not move.
PontoInteiro TabelaCantos::Deslocamento(int32_t t) {
    PontoInteiro d{0, 0};
    if (t != 90 && t != 270) {
        d.x = round_half_even(campo::kRoboMeiaDiagonal * cos_graus(t));
    }
    if (t != 180 && t != 360) {
        d.y = round_half_even(campo::kRoboMeiaDiagonal * sin_graus(t));
    }
    return d;
}

TabelaCantos::TabelaCantos() {
    for (int32_t t = kMenor; t <= kMaior; ++t) {
        deslocamentos_[t - kMenor] = Deslocamento(t);
    }
}

const TabelaCantos &Tabela_Cantos() {
    static const TabelaCantos tabela;
    return tabela;
}

} // namespace zandova
