// The training engine in Python: one environment (Treino) and a batch of
// them (LoteTreino), the engine behind zandova.env.
#pragma once

#include "python_module/team_caster.h"

#include <pybind11/pybind11.h>

namespace zandova::python {

void Registra_Treino(pybind11::module_ &modulo);

} // namespace zandova::python
