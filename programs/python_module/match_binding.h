// The match API in Python: zandova.Partida, its reports, the state as a
// value, snapshots, the operator's commands and the CSV trace.
#pragma once

#include "python_module/team_caster.h"

#include <pybind11/pybind11.h>

namespace zandova::python {

void Registra_Partida(pybind11::module_ &modulo);

} // namespace zandova::python
