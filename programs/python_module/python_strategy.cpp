/*
 * Adapts a Python callable to the strategy calling convention, and picks between such a callable
 * and a library file. EstrategiaPython holds four NumPy arrays for as long as it lives. At each
 * call, chama copies the team's commands, both published records and the ball into those arrays,
 * calls the function under the interpreter lock, and copies the commands array back only when the
 * call did not raise. A raised exception is stored for Toma_Excecao, and the call reports failure.
 * When the callable accepts desenho, a shared ColetorDesenho gathers what it draws through a
 * DesenhoPython wrapper, with each call bracketed by Abre_Chamada and Fecha_Chamada.
 */
#include "python_module/python_strategy.h"

#include <array>
#include <cstring>
#include <string>

namespace zandova::python {

namespace {

// These give a team record's shape as an array: 3 robots by 4 fields (Angulo, Velocidade, X, Y).
// The static_asserts in chama tie them to TEstadoEquipe and TEstadoObjeto, so a team record is 3 *
// 4 * 2 = 24 bytes.
constexpr py::ssize_t kRobos = 3;
constexpr py::ssize_t kCamposRegistro = 4;

// Returns a new int16 (3, 4) array whose contents are not set; they mean something only after
// chama copies into it.
py::array_t<int16_t> registro_de_equipe() {
    return py::array_t<int16_t>({kRobos, kCamposRegistro});
}

// Clearing NumPy's writeable flag makes any assignment into azul, amarelo or bola from the
// callable raise instead of writing into a buffer the next call overwrites.
void somente_leitura(py::array &arranjo) { arranjo.attr("flags").attr("writeable") = false; }

// The arrays are owned by Python; their data does not move while they live.
int16_t *dados(py::array_t<int16_t> &arranjo) {
    // Passing false asks for a buffer without write access, which is required because azul_,
    // amarelo_ and bola_ are flagged read-only; asking for a writable buffer on them would raise.
    return static_cast<int16_t *>(arranjo.request(false).ptr);
}

} // namespace

namespace {

// What a Python strategy draws through: the collector's own table, so
// that a callable meets the limits and warnings a library meets.
class DesenhoPython {
  public:
    // Shares the collector with the EstrategiaPython, so a Desenho object the callable keeps still
    // has a live collector after the strategy is gone.
    explicit DesenhoPython(std::shared_ptr<ColetorDesenho> coletor)
        : coletor_(std::move(coletor)) {}
    void Linha(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t cor, uint8_t robo,
               const std::string &camada) {
        // Each method forwards to the collector's C table and passes its Contexto first, so a
        // Python drawing goes through the same entry points, limits and warnings as a library's.
        tabela().Linha(tabela().Contexto, camada.c_str(), cor, robo, x1, y1, x2, y2);
    }
    void Circulo(int16_t x, int16_t y, int16_t raio, uint8_t cor, uint8_t robo,
                 const std::string &camada) {
        tabela().Circulo(tabela().Contexto, camada.c_str(), cor, robo, x, y, raio);
    }
    void Cruz(int16_t x, int16_t y, uint8_t cor, uint8_t robo, const std::string &camada) {
        tabela().Cruz(tabela().Contexto, camada.c_str(), cor, robo, x, y);
    }
    void Texto(int16_t x, int16_t y, const std::string &texto, uint8_t cor, uint8_t robo,
               const std::string &camada) {
        tabela().Texto(tabela().Contexto, camada.c_str(), cor, robo, x, y, texto.c_str());
    }
    void Nota(uint8_t robo, const std::string &texto) {
        tabela().Nota(tabela().Contexto, robo, texto.c_str());
    }

  private:
    const TDesenhoZandova &tabela() const { return *coletor_->Tabela(); }
    std::shared_ptr<ColetorDesenho> coletor_;
};

// Whether the callable takes a keyword argument desenho.
bool quer_desenho(const py::object &funcao) {
    // inspect.signature raises for callables it cannot describe; the catch below then treats the
    // callable as not drawing.
    try {
        const py::object parametros =
            py::module_::import("inspect").attr("signature")(funcao).attr("parameters");
        // A parameter literally named desenho counts, whether it is positional-or-keyword or
        // keyword-only.
        if (parametros.contains("desenho")) {
            return true;
        }
        const py::object variavel =
            py::module_::import("inspect").attr("Parameter").attr("VAR_KEYWORD");
        // Otherwise, any **kwargs parameter accepts desenho as a keyword too.
        for (const py::handle parametro : parametros.attr("values")()) {
            if (py::object(parametro.attr("kind")).equal(variavel)) {
                return true;
            }
        }
    } catch (const py::error_already_set &) {
        // A callable without a signature (a builtin) takes what a library
        // takes.
    }
    // false means the callable is called with the five positional arguments only.
    return false;
}

} // namespace

// The arrays are made once and reused for every call; bola_ is the single (4,) record. excecao_
// starts as None, so Toma_Excecao before any failure returns None.
EstrategiaPython::EstrategiaPython(py::object funcao)
    : funcao_(std::move(funcao)), comandos_(registro_de_equipe()), azul_(registro_de_equipe()),
      amarelo_(registro_de_equipe()), bola_(py::array_t<int16_t>(kCamposRegistro)),
      excecao_(py::none()) {
    somente_leitura(azul_);
    somente_leitura(amarelo_);
    somente_leitura(bola_);
    if (quer_desenho(funcao_)) {
        coletor_ = std::make_shared<ColetorDesenho>();
        // Casting needs the Desenho class to be registered first, as Registra_Desenho does. The
        // object is made once here and passed to every call.
        objeto_desenho_ = py::cast(DesenhoPython(coletor_));
    }
}

const DesenhoEquipe *EstrategiaPython::desenho(void *contexto) {
    // Installed by Como_Estrategia only when coletor_ exists, so coletor_ is never null here.
    return &static_cast<EstrategiaPython *>(contexto)->coletor_->Desenho();
}

bool EstrategiaPython::chama(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                             const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                             uint8_t Situacao) {
    auto &eu = *static_cast<EstrategiaPython *>(contexto);
    // Taking the lock makes the call valid from any thread, including batch workers that run with
    // it released. The arrays and the callable are touched only under it.
    const py::gil_scoped_acquire interpretador;
    static_assert(sizeof(TEstadoEquipe) == kRobos * kCamposRegistro * sizeof(int16_t));
    static_assert(sizeof(TEstadoObjeto) == kCamposRegistro * sizeof(int16_t));
    // All four copies come before the call. comandos_ receives the team's current commands, so
    // fields the callable leaves unwritten come back unchanged.
    std::memcpy(dados(eu.comandos_), Comandos, sizeof *Comandos);
    std::memcpy(dados(eu.azul_), Azul, sizeof *Azul);
    std::memcpy(dados(eu.amarelo_), Amarelo, sizeof *Amarelo);
    std::memcpy(dados(eu.bola_), Bola, sizeof *Bola);
    try {
        if (eu.coletor_ != nullptr) {
            // The Fecha guard closes the collector's call in its destructor, so the close happens
            // even when the callable raises.
            eu.coletor_->Abre_Chamada();
            struct Fecha {
                ColetorDesenho &coletor;
                ~Fecha() { coletor.Fecha_Chamada(); }
            } fecha{*eu.coletor_};
            // desenho is passed by keyword, so it reaches a parameter of that name wherever it
            // sits in the signature, or lands in **kwargs.
            eu.funcao_(eu.comandos_, eu.azul_, eu.amarelo_, eu.bola_, Situacao,
                       py::arg("desenho") = eu.objeto_desenho_);
        } else {
            eu.funcao_(eu.comandos_, eu.azul_, eu.amarelo_, eu.bola_, Situacao);
        }
    } catch (py::error_already_set &erro) {
        // Copying erro.trace() onto the exception object keeps the callable's traceback with it
        // once it is stored here and raised again elsewhere.
        py::object excecao = erro.value();
        if (!erro.trace().is_none()) {
            PyException_SetTraceback(excecao.ptr(), erro.trace().ptr());
        }
        eu.excecao_ = std::move(excecao);
        // On failure, Comandos keeps whatever it held before the call, because the copy-back below
        // is skipped.
        return false;
    }
    // The callable's writes reach the team's commands only after a call that returned normally.
    std::memcpy(Comandos, dados(eu.comandos_), sizeof *Comandos);
    return true;
}

py::object EstrategiaPython::Toma_Excecao() {
    // Moving out leaves excecao_ as a null handle, so it is reset to None. This makes the
    // exception handed over once: a second call returns None.
    py::object excecao = std::move(excecao_);
    excecao_ = py::none();
    return excecao ? excecao : py::none();
}

FonteEstrategia::FonteEstrategia(py::handle especificacao, CorEquipe lado,
                                 const CargaEstrategia &carga) {
    const py::module_ os = py::module_::import("os");
    // str, bytes and os.PathLike all count as paths. Anything else must be callable, or the
    // constructor throws TypeError.
    const bool caminho = py::isinstance<py::str>(especificacao) ||
                         py::isinstance<py::bytes>(especificacao) ||
                         py::isinstance(especificacao, os.attr("PathLike"));
    if (caminho) {
        // os.fsdecode turns bytes and PathLike into str in the filesystem encoding.
        std::string arquivo = py::str(os.attr("fsdecode")(especificacao));
        // "nivel:2" names a built-in opponent of the ladder, which the
        // package carries (this process's executable is the interpreter).
        if (arquivo.starts_with(kPrefixoNivel)) {
            // The zandova package's Biblioteca_Nivel resolves the ladder name to the file path
            // that is loaded below.
            arquivo = py::str(py::module_::import("zandova").attr("Biblioteca_Nivel")(arquivo));
        }
        // Exactly one of biblioteca_ and python_ is set; Em_Python, Falha, Caminho and
        // Toma_Excecao test which one.
        biblioteca_ = std::make_unique<EstrategiaCarregada>(arquivo, lado, carga);
        estrategia_ = biblioteca_->Como_Estrategia();
    } else if (PyCallable_Check(especificacao.ptr()) != 0) {
        // reinterpret_borrow takes a new reference, so the callable stays alive as long as the
        // strategy does.
        python_ =
            std::make_unique<EstrategiaPython>(py::reinterpret_borrow<py::object>(especificacao));
        estrategia_ = python_->Como_Estrategia();
    } else {
        // The message names the Python type; for example, passing 3 gives "... not int".
        throw py::type_error("a strategy is a library path or a callable, not " +
                             std::string(py::str(py::type::of(especificacao).attr("__name__"))));
    }
}

void Registra_Desenho(py::module_ &modulo) {
    using namespace pybind11::literals;
    // If cor, robo or camada are not given, a drawing uses Cor_Branca, robot 0 and the "" layer.
    py::class_<DesenhoPython>(modulo, "Desenho",
                              "A strategy's debug drawing during its call, in field units: "
                              "what it draws replaces what its previous call drew. cor: one of "
                              "the palette's Cor_* (0..9); robo: 0 or the team's robot 1..3; "
                              "camada: the layer's name.")
        .def("linha", &DesenhoPython::Linha, "x1"_a, "y1"_a, "x2"_a, "y2"_a,
             "cor"_a = uint8_t{Cor_Branca}, "robo"_a = uint8_t{0}, "camada"_a = "")
        .def("circulo", &DesenhoPython::Circulo, "x"_a, "y"_a, "raio"_a,
             "cor"_a = uint8_t{Cor_Branca}, "robo"_a = uint8_t{0}, "camada"_a = "")
        .def("cruz", &DesenhoPython::Cruz, "x"_a, "y"_a, "cor"_a = uint8_t{Cor_Branca},
             "robo"_a = uint8_t{0}, "camada"_a = "")
        .def("texto", &DesenhoPython::Texto, "x"_a, "y"_a, "texto"_a, "cor"_a = uint8_t{Cor_Branca},
             "robo"_a = uint8_t{0}, "camada"_a = "")
        .def("nota", &DesenhoPython::Nota, "robo"_a, "texto"_a,
             "The robot's note (its role, its state), shown beside it.");
    // The tuple is indexed by colour number, so NOMES_CORES[cor] is the name of colour cor.
    py::tuple cores(desenho::kCores);
    for (uint8_t cor = 0; cor < desenho::kCores; ++cor) {
        cores[cor] = Nome_Cor_Desenho(cor);
    }
    modulo.attr("NOMES_CORES") = cores;
}

// Each shape type reuses X1, Y1 and X2 in its own way. A circle keeps its radius in X2; a cross
// and a text use only X1 and Y1. For example, a circle at (10, 20) of radius 5 becomes {"tipo":
// "circulo", "x": 10, "y": 20, "raio": 5, "cor": ..., "robo": ..., "camada": ...}.
py::dict Desenho_Em_Python(const DesenhoEquipe &desenho) {
    static constexpr std::array<const char *, kTiposForma> kTipos{"linha", "circulo", "cruz",
                                                                  "texto"};
    py::list formas;
    for (int i = 0; i < desenho.N_Formas; ++i) {
        const FormaDesenho &forma = desenho.Formas[static_cast<std::size_t>(i)];
        py::dict f;
        // kTipos is indexed by Tipo's numeric value, so its order must follow TipoForma's
        // enumerators.
        f["tipo"] = kTipos[static_cast<std::size_t>(forma.Tipo)];
        f["camada"] = std::string(desenho.Camada(forma));
        f["cor"] = forma.Cor;
        f["robo"] = forma.Robo;
        switch (forma.Tipo) {
        case TipoForma::Linha:
            f["x1"] = forma.X1, f["y1"] = forma.Y1, f["x2"] = forma.X2, f["y2"] = forma.Y2;
            break;
        case TipoForma::Circulo:
            f["x"] = forma.X1, f["y"] = forma.Y1, f["raio"] = forma.X2;
            break;
        case TipoForma::Cruz:
            f["x"] = forma.X1, f["y"] = forma.Y1;
            break;
        case TipoForma::Texto:
            f["x"] = forma.X1, f["y"] = forma.Y1, f["texto"] = std::string(desenho.Texto(forma));
            break;
        }
        formas.append(f);
    }
    py::list notas;
    // The notes are those of robots 1 to 3, so notas[0] belongs to robot 1.
    for (int r = 1; r <= 3; ++r) {
        notas.append(std::string(desenho.Nota(r)));
    }
    py::dict resultado;
    resultado["formas"] = formas;
    resultado["notas"] = notas;
    return resultado;
}

void Relanca_Se_Interrupcao(const py::object &excecao) {
    // None and instances of Exception return at once and count as the strategy's failure. Anything
    // else, such as KeyboardInterrupt or SystemExit, is re-raised.
    if (!excecao.is_none() && !py::isinstance(excecao, py::handle(PyExc_Exception))) {
        // Setting the pending error to the exception's own type and instance, then throwing
        // error_already_set, lets pybind11 carry that same exception back to Python.
        PyErr_SetObject(reinterpret_cast<PyObject *>(Py_TYPE(excecao.ptr())), excecao.ptr());
        throw py::error_already_set();
    }
}

} // namespace zandova::python
