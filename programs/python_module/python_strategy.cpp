#include "python_module/python_strategy.h"

#include <cstring>

namespace zandova::python {

namespace {

constexpr py::ssize_t kRobos = 3;
constexpr py::ssize_t kCamposRegistro = 4;

py::array_t<int16_t> registro_de_equipe() {
    return py::array_t<int16_t>({kRobos, kCamposRegistro});
}

void somente_leitura(py::array &arranjo) { arranjo.attr("flags").attr("writeable") = false; }

// The arrays are owned by Python; their data does not move while they live.
int16_t *dados(py::array_t<int16_t> &arranjo) {
    return static_cast<int16_t *>(arranjo.request(false).ptr);
}

} // namespace

EstrategiaPython::EstrategiaPython(py::object funcao)
    : funcao_(std::move(funcao)), comandos_(registro_de_equipe()), azul_(registro_de_equipe()),
      amarelo_(registro_de_equipe()), bola_(py::array_t<int16_t>(kCamposRegistro)),
      excecao_(py::none()) {
    somente_leitura(azul_);
    somente_leitura(amarelo_);
    somente_leitura(bola_);
}

bool EstrategiaPython::chama(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                             const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                             uint8_t Situacao) {
    auto &eu = *static_cast<EstrategiaPython *>(contexto);
    const py::gil_scoped_acquire interpretador;
    static_assert(sizeof(TEstadoEquipe) == kRobos * kCamposRegistro * sizeof(int16_t));
    static_assert(sizeof(TEstadoObjeto) == kCamposRegistro * sizeof(int16_t));
    std::memcpy(dados(eu.comandos_), Comandos, sizeof *Comandos);
    std::memcpy(dados(eu.azul_), Azul, sizeof *Azul);
    std::memcpy(dados(eu.amarelo_), Amarelo, sizeof *Amarelo);
    std::memcpy(dados(eu.bola_), Bola, sizeof *Bola);
    try {
        eu.funcao_(eu.comandos_, eu.azul_, eu.amarelo_, eu.bola_, Situacao);
    } catch (py::error_already_set &erro) {
        py::object excecao = erro.value();
        if (!erro.trace().is_none()) {
            PyException_SetTraceback(excecao.ptr(), erro.trace().ptr());
        }
        eu.excecao_ = std::move(excecao);
        return false;
    }
    std::memcpy(Comandos, dados(eu.comandos_), sizeof *Comandos);
    return true;
}

py::object EstrategiaPython::Toma_Excecao() {
    py::object excecao = std::move(excecao_);
    excecao_ = py::none();
    return excecao ? excecao : py::none();
}

FonteEstrategia::FonteEstrategia(py::handle especificacao, CorEquipe lado,
                                 const CargaEstrategia &carga) {
    const py::module_ os = py::module_::import("os");
    const bool caminho = py::isinstance<py::str>(especificacao) ||
                         py::isinstance<py::bytes>(especificacao) ||
                         py::isinstance(especificacao, os.attr("PathLike"));
    if (caminho) {
        const std::string arquivo = py::str(os.attr("fsdecode")(especificacao));
        biblioteca_ = std::make_unique<EstrategiaCarregada>(arquivo, lado, carga);
        estrategia_ = biblioteca_->Como_Estrategia();
    } else if (PyCallable_Check(especificacao.ptr()) != 0) {
        python_ =
            std::make_unique<EstrategiaPython>(py::reinterpret_borrow<py::object>(especificacao));
        estrategia_ = python_->Como_Estrategia();
    } else {
        throw py::type_error("a strategy is a library path or a callable, not " +
                             std::string(py::str(py::type::of(especificacao).attr("__name__"))));
    }
}

void Relanca_Se_Interrupcao(const py::object &excecao) {
    if (!excecao.is_none() && !py::isinstance(excecao, py::handle(PyExc_Exception))) {
        PyErr_SetObject(reinterpret_cast<PyObject *>(Py_TYPE(excecao.ptr())), excecao.ptr());
        throw py::error_already_set();
    }
}

} // namespace zandova::python
