// The automatic referee in Python: its calls, its rulesets and their
// errors.
#pragma once

#include "python_module/team_caster.h"
#include "zandova/referee/referee_call.h"
#include "zandova/referee/ruleset.h"

#include <pybind11/pybind11.h>

namespace zandova::python {

void Registra_Arbitro(pybind11::module_ &modulo);

// A ruleset as Python names it: None (the built-in ruleset 1), a path to a
// TOML file, or a RegrasArbitro. Throws ErroRegras for a bad file.
RegrasArbitro Regras_De(pybind11::handle regras);

} // namespace zandova::python
