/*
 * Exposes the referee's rulesets and calls to Python. A RegrasArbitro can be the built-in one,
 * read from a TOML file, or parsed from text. A ChamadaArbitro is read-only; its rule is shown as
 * a code and a name, and the call is rendered as a JSON line or a status-bar line. Regras_De turns
 * whatever Python passes for a ruleset into one.
 */
#include "python_module/referee_binding.h"

#include "zandova/match_referee.h"

#include <pybind11/stl.h>

#include <string>

namespace zandova::python {

namespace py = pybind11;

// The order of checks matters. None comes first, then an existing RegrasArbitro. Only after that
// does anything go through os.fsdecode, so a str, bytes or PathLike is read as a file, and any
// other object makes fsdecode raise TypeError.
RegrasArbitro Regras_De(py::handle regras) {
    if (regras.is_none()) {
        return Regras_Padrao();
    }
    if (py::isinstance<RegrasArbitro>(regras)) {
        return regras.cast<RegrasArbitro>();
    }
    const std::string arquivo = py::str(py::module_::import("os").attr("fsdecode")(regras));
    return Le_Regras(arquivo);
}

void Registra_Arbitro(py::module_ &m) {
    // ErroRegras thrown from any bound call reaches Python as zandova's ErroRegras, a subclass of
    // ValueError, so it can be caught as either.
    py::register_exception<ErroRegras>(m, "ErroRegras", PyExc_ValueError);

    py::class_<RegrasArbitro>(m, "RegrasArbitro", "A ruleset of the automatic referee.")
        .def_static("Padrao", &Regras_Padrao, "The built-in ruleset, version 1.")
        .def_static(
            "Le", [](py::handle arquivo) { return Regras_De(arquivo); }, py::arg("arquivo"),
            "A ruleset from a TOML file; ErroRegras names the file, line and key of a fault.")
        .def_static(
            "De_Texto",
            [](const std::string &texto, const std::string &nome) {
                // The name defaults to "<text>" when the caller gives none.
                return Le_Regras_Texto(texto, nome);
            },
            py::arg("texto"), py::arg("nome") = "<text>")
        .def_readonly("Versao", &RegrasArbitro::Versao)
        .def("Texto", &Escreve_Regras, "The ruleset as TOML text.")
        .def("__eq__", [](const RegrasArbitro &a, const RegrasArbitro &b) { return a == b; });

    // The call is exposed read-only: every attribute is either def_readonly or a computed
    // property, and __repr__ reuses the JSON line.
    py::class_<ChamadaArbitro>(m, "ChamadaArbitro", "A call of the automatic referee.")
        .def_readonly("Passo", &ChamadaArbitro::Passo,
                      "The timer step just before which the call was pressed.")
        .def_property_readonly(
            "Regra", [](const ChamadaArbitro &c) { return std::string(Codigo_Da_Regra(c.Regra)); },
            "'R1' (stuck ball), 'R2' (two defenders) or 'R3' (two attackers).")
        .def_property_readonly(
            "Nome_Regra",
            [](const ChamadaArbitro &c) { return std::string(Nome_Da_Regra(c.Regra)); })
        .def_property_readonly(
            "Botao", [](const ChamadaArbitro &c) { return Comando_Da_Chamada(c); },
            "The command pressed (a Comando).")
        .def_readonly("Contagem", &ChamadaArbitro::Contagem)
        .def_property_readonly("Json", &Linha_Json, "The events file's line of the call.")
        .def_property_readonly("Texto", &Texto_Da_Chamada, "The window's status-bar line.")
        .def("__repr__",
             [](const ChamadaArbitro &c) { return "<ChamadaArbitro " + Linha_Json(c) + ">"; });
}

} // namespace zandova::python
