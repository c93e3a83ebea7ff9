// Bringing a strategy's output into safe ranges before anything uses it.
#pragma once

#include "zandova_strategy.h"

#include <cstdint>

namespace zandova {

// Clamps the three commands of one team in place, robot 1 first.
void Valida_Comandos(uint8_t Situacao, TEstadoEquipe &Comandos);

} // namespace zandova
