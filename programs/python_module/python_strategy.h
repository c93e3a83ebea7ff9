// Strategies given from Python: a library file, or a Python callable that
// keeps the contract of a library.
//
// The callable is called as funcao(comandos, azul, amarelo, bola, situacao):
// comandos is the team's command record as a writable int16 array of shape
// (3, 4) (robot 1..3 by row; Angulo, Velocidade, X, Y by column) holding
// what the team last commanded; azul and amarelo are the published records
// of both teams, read-only int16 arrays of shape (3, 4); bola is the
// ball's, a read-only int16 array of shape (4,); situacao is an int.
// What the callable leaves unwritten keeps its value, as for a library.
// The arrays are the same objects from call to call (copy what you keep).
// An exception makes the call a strategy that failed to answer.
//
// A callable that takes a keyword argument desenho (or **kwargs) may draw:
// it is given, at every call, a Desenho whose methods are the library's
// debug drawing (linha, circulo, cruz, texto, nota), with the same limits
// and warnings.
#pragma once

#include "python_module/team_caster.h"
#include "session/strategy_loading.h"
#include "zandova/strategy.h"
#include "zandova/strategy_drawing.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <memory>

namespace zandova::python {

namespace py = pybind11;

class EstrategiaPython {
  public:
    explicit EstrategiaPython(py::object funcao);
    EstrategiaPython(const EstrategiaPython &) = delete;
    EstrategiaPython &operator=(const EstrategiaPython &) = delete;

    Estrategia Como_Estrategia() {
        return {chama, this, nullptr, coletor_ != nullptr ? desenho : nullptr};
    }

    // The exception raised by the last call that failed (None when none),
    // handed over once: the next call to this returns None.
    py::object Toma_Excecao();

  private:
    static bool chama(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                      const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola, uint8_t Situacao);
    static const DesenhoEquipe *desenho(void *contexto);

    py::object funcao_;
    py::array_t<int16_t> comandos_;
    py::array_t<int16_t> azul_;
    py::array_t<int16_t> amarelo_;
    py::array_t<int16_t> bola_;
    py::object excecao_;
    // A callable that draws: its collector, shared with the Desenho object
    // it is handed (which the callable may keep beyond the match).
    std::shared_ptr<ColetorDesenho> coletor_;
    py::object objeto_desenho_;
};

// The Desenho class of the module.
void Registra_Desenho(py::module_ &modulo);

// A team's drawings as Python sees them: {"notas": [three str], "formas":
// [{"tipo": "linha", "camada": str, "cor": int, "robo": int, "x1": ...}]}.
py::dict Desenho_Em_Python(const DesenhoEquipe &desenho);

// A team's strategy as Python names it: a path (str, bytes or os.PathLike)
// to a library file, or a callable. A library is an instance of its own
// (its static variables are never another match's or the other team's) and
// is told lado, the team it plays, when it exports Define_Lado; it runs in
// this process, or, when carga says so, in a host process of its own, where
// a crash, an exit or a hang ends only the match. Throws ErroEstrategia (a
// library that cannot be used) or TypeError (anything else).
inline const CargaEstrategia kNesteProcesso{CargaEstrategia::Onde::Neste_Processo, {}};

class FonteEstrategia {
  public:
    FonteEstrategia(py::handle especificacao, CorEquipe lado, const CargaEstrategia &carga);

    Estrategia Como_Estrategia() const { return estrategia_; }
    // A callable runs Python: the match must call it holding the
    // interpreter, on the thread that holds it.
    bool Em_Python() const { return python_ != nullptr; }
    // The exception a failed call of the callable raised, or None.
    py::object Toma_Excecao() { return python_ ? python_->Toma_Excecao() : py::none(); }
    // What stopped an isolated library (none for anything else), and the
    // library's path.
    std::optional<FalhaEstrategia> Falha() const {
        return biblioteca_ ? biblioteca_->Falha() : std::nullopt;
    }
    std::string Caminho() const { return biblioteca_ ? biblioteca_->Caminho().string() : ""; }

  private:
    std::unique_ptr<EstrategiaCarregada> biblioteca_;
    std::unique_ptr<EstrategiaPython> python_;
    Estrategia estrategia_;
};

// KeyboardInterrupt, SystemExit and the like are not a strategy's failure
// but the user's wish: raised again at once.
void Relanca_Se_Interrupcao(const py::object &excecao);

} // namespace zandova::python
