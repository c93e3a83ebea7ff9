// zandova._core: the compiled part of the zandova package. Everything here
// converts and forwards; the behaviour is the core's and the training
// engine's.
#include "python_module/match_binding.h"
#include "python_module/python_strategy.h"
#include "python_module/referee_binding.h"
#include "python_module/training_binding.h"

#include <pybind11/pybind11.h>

PYBIND11_MODULE(_core, modulo) {
    modulo.doc() = "The compiled part of zandova: the match API and the training engine.";
    zandova::python::Registra_Arbitro(modulo);
    zandova::python::Registra_Desenho(modulo);
    zandova::python::Registra_Partida(modulo);
    zandova::python::Registra_Treino(modulo);
}
