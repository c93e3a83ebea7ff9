// The ball-event handler's new ball state.
#pragma once

#include "zandova_strategy.h"

#include <cstdint>

namespace zandova {

struct EstadoBolaNovo {
    int16_t Direcao;
    int16_t Velocidade;
    int32_t X;
    int32_t Y;
};

inline EstadoBolaNovo estado_novo_de(const TEstadoObjeto &bola) {
    return {bola.Angulo, bola.Velocidade, bola.X, bola.Y};
}

} // namespace zandova
