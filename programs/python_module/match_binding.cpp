/*
 * Exposes matches to Python through pybind11. PartidaPython owns two strategy sources, the
 * referee's ruleset and a SessaoPartida built from them, and keeps a pointer to the session's
 * PartidaAutomatica for the referee, the schedule and the field. Its stepping methods hold an
 * UsoExclusivo turn, run one session call and turn the RelatorioPasso into a Relatorio that
 * carries the referee's call, an isolated library's fault and a callable's exception. RastroPython
 * owns the file under a CSV trace, and Registra_Partida declares the enum and classes on the
 * module.
 */
#include "python_module/match_binding.h"

#include "python_module/exclusive_use.h"
#include "python_module/python_strategy.h"
#include "python_module/referee_binding.h"
#include "python_module/state_arrays.h"
#include "session/match_session.h"
#include "zandova/csv_trace.h"
#include "zandova/strategy_fault.h"
#include "zandova/unattended_match.h"

#include <pybind11/functional.h>
#include <pybind11/stl.h>

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace zandova::python {

namespace {

// A step's report, and the exception of a callable strategy that failed in
// it.
struct Relatorio {
    RelatorioPasso Passo;
    // Stays None unless the step reports a strategy failure; relatorio then fills it from the
    // failing team's source.
    py::object Excecao = py::none();
    std::optional<ChamadaArbitro> Chamada;
    // An isolated library's fault, named as zandova-match names it, and the
    // exit status zandova-match gives it.
    std::optional<std::string> Falha;
    // Set together with Falha, and only when the failing source reports a FalhaEstrategia.
    std::optional<int> Saida_Falha;
};

// The strategy host the package carries beside its sample libraries (the
// interpreter's own folder has none); ZANDOVA_STRATEGY_HOST, when set,
// names another.
std::filesystem::path Host_Do_Pacote() {
    // An empty variable counts as unset, so the packaged host is used.
    if (const char *escolhido = std::getenv("ZANDOVA_STRATEGY_HOST");
        escolhido != nullptr && *escolhido != '\0') {
        return escolhido;
    }
    // dladdr on this function's own address names the shared object that holds it, the compiled
    // module; a module file in folder P gives P/estrategias/zandova-strategy-host.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&Host_Do_Pacote), &info) == 0 ||
        info.dli_fname == nullptr) {
        throw py::import_error("cannot find where the module zandova._core lies");
    }
    return std::filesystem::path(info.dli_fname).parent_path() / "estrategias" /
           "zandova-strategy-host";
}

// Both team sources call this, so the limit is checked even when isolar is false and it has no
// other use; 0 raises "limite_chamada_ms must be 1..3600000, not 0".
CargaEstrategia carga_de(bool isolar, long limite_chamada_ms) {
    // The bounds of zandova-match's --call-limit: an hour at most.
    constexpr long kMaiorLimiteMs = 3'600'000;
    if (limite_chamada_ms < 1 || limite_chamada_ms > kMaiorLimiteMs) {
        throw py::value_error("limite_chamada_ms must be 1.." + std::to_string(kMaiorLimiteMs) +
                              ", not " + std::to_string(limite_chamada_ms));
    }
    // Only isolation changes the in-process default, and the host path is resolved here once for
    // each team.
    CargaEstrategia carga = kNesteProcesso;
    if (isolar) {
        carga.Execucao = CargaEstrategia::Onde::Isolada;
        carga.Isolamento.Limite_Chamada = std::chrono::milliseconds(limite_chamada_ms);
        carga.Isolamento.Host = Host_Do_Pacote();
    }
    return carga;
}

// Everything that decides the future of a match played from Python,
// besides what the strategies themselves keep: the state, the referee's
// counts and its call waiting, and the number of timer steps played (which
// the schedule of presses counts).
using Instantaneo = SessaoPartida::Fotografia;

// A Comando passes through; anything else is turned into its str() and looked up, so the string
// 'FaltaE1' and any object printing as FaltaE1 both work.
Comando comando_de(py::handle comando) {
    if (py::isinstance<Comando>(comando)) {
        return comando.cast<Comando>();
    }
    const std::string nome = py::str(comando);
    const std::optional<Comando> achado = Comando_Por_Nome(nome);
    if (!achado) {
        throw py::value_error("unknown command '" + nome + "'");
    }
    return *achado;
}

// Owns the FILE under a RastroCsv. None as destination leaves the file null and the trace in
// memory; otherwise the destination goes through os.fsdecode, so str, bytes and path objects are
// accepted, and the file is opened for writing and truncated.
class RastroPython {
  public:
    explicit RastroPython(py::object destino) {
        if (!destino.is_none()) {
            caminho_ = py::str(py::module_::import("os").attr("fsdecode")(destino));
            arquivo_ = std::fopen(caminho_.c_str(), "wb");
            if (arquivo_ == nullptr) {
                // A file that cannot be opened raises OSError carrying errno and the path.
                PyErr_SetFromErrnoWithFilename(PyExc_OSError, caminho_.c_str());
                throw py::error_already_set();
            }
        }
        rastro_ = std::make_unique<RastroCsv>(arquivo_);
    }
    // The trace is destroyed before its file is closed, so it never holds a closed FILE; errors
    // here are ignored, and only Fecha reports them.
    ~RastroPython() {
        rastro_.reset();
        if (arquivo_ != nullptr) {
            std::fclose(arquivo_);
        }
    }
    RastroPython(const RastroPython &) = delete;
    RastroPython &operator=(const RastroPython &) = delete;

    // After Fecha, every use of the trace raises ValueError instead of touching a closed file.
    RastroCsv &Rastro() {
        if (!rastro_) {
            throw py::value_error("the trace was closed");
        }
        return *rastro_;
    }

    // Writes what is left and closes the file; OSError when the file
    // refused any of it.
    void Fecha() {
        // A second Fecha, or a close after the one __exit__ made, does nothing.
        if (!rastro_) {
            return;
        }
        // The file is closed even when flushing failed, and both outcomes are gathered before
        // raising, so the error leaves no FILE open.
        const bool escrito = rastro_->Descarrega();
        rastro_.reset();
        // A trace in memory has no file to close and counts as closed.
        const bool fechado = arquivo_ == nullptr || std::fclose(arquivo_) == 0;
        arquivo_ = nullptr;
        if (!escrito || !fechado) {
            PyErr_Format(PyExc_OSError, "%s: cannot write the trace", caminho_.c_str());
            throw py::error_already_set();
        }
    }

  private:
    std::string caminho_;
    std::FILE *arquivo_ = nullptr;
    std::unique_ptr<RastroCsv> rastro_;
};

// A match played from Python. The sources are built before the session that takes their
// strategies, and partida_ then points into that session. Each stepping method holds a turn of
// uso_ for its whole run, so a second thread that steps meanwhile gets ValueError.
class PartidaPython {
  public:
    PartidaPython(py::handle azul, py::handle amarela, bool arbitro, py::handle regras, bool isolar,
                  long limite_chamada_ms)
        : azul_(azul, CorEquipe::Azul, carga_de(isolar, limite_chamada_ms)),
          amarela_(amarela, CorEquipe::Amarelo, carga_de(isolar, limite_chamada_ms)),
          regras_(Regras_De(regras)),
          sessao_(std::make_unique<SessaoPartida>(
              Estrategias{azul_.Como_Estrategia(), amarela_.Como_Estrategia()},
              DescricaoPartida{})),
          partida_(&sessao_->Partida()) {
        // Liga_Arbitro acts only when the wanted state differs from the session's current one.
        Liga_Arbitro(arbitro);
    }

    bool Arbitro_Ligado() const { return partida_->Arbitro_Ligado(); }
    void Liga_Arbitro(bool ligado) {
        if (ligado == partida_->Arbitro_Ligado()) {
            return;
        }
        if (ligado) {
            // Each switch-on uses the ruleset read at construction.
            partida_->Liga_Arbitro(regras_);
        } else {
            partida_->Desliga_Arbitro();
        }
    }
    std::string Resumo_Chamadas() const { return partida_->Chamadas().Resumo(); }

    Relatorio Carrega() {
        const UsoExclusivo::Vez vez(uso_);
        // A load pressed again later keeps the steps counted so far.
        return relatorio(sessao_->Carrega(sessao_->Passo()));
    }
    void Inicia() { sessao_->Inicia(); }
    Relatorio Passo() {
        const UsoExclusivo::Vez vez(uso_);
        return relatorio(sessao_->Avanca());
    }
    Relatorio Processa_Jogada() {
        const UsoExclusivo::Vez vez(uso_);
        return relatorio(sessao_->Passo_Extra());
    }
    Relatorio Executa_Jogada() {
        const UsoExclusivo::Vez vez(uso_);
        return relatorio(sessao_->Passo_Do_Relogio());
    }

    // Timer steps until passos have run or one stops the match; each row
    // goes to the trace when one is given. The interpreter is let go while
    // no strategy needs it.
    Relatorio Joga(long passos, RastroPython *rastro) {
        const UsoExclusivo::Vez vez(uso_);
        // Each row goes to the trace, the incomplete step of a strategy
        // that failed included.
        class Linhas final : public AcompanhamentoPartida {
          public:
            // Always answers true, so the rows never cut the run short; without a trace it writes
            // nothing.
            explicit Linhas(RastroCsv *rastro) : rastro_(rastro) {}
            bool Depois_Do_Passo(long k, const PartidaAutomatica &partida,
                                 const RelatorioPasso &) override {
                if (rastro_ != nullptr) {
                    rastro_->Escreve_Linha(k, partida.Estado());
                }
                return true;
            }

          private:
            RastroCsv *rastro_;
        } linhas(rastro != nullptr ? &rastro->Rastro() : nullptr);
        RelatorioPasso ultimo;
        const auto joga = [&] {
            // The target is counted from the current step: at step 10 with passos 5, the session
            // plays on to step 15.
            ultimo = sessao_->Joga_Ate(sessao_->Passo() + passos, linhas).Relatorio;
        };
        // A Python callable needs the interpreter on every call, so the lock is released only when
        // both strategies are libraries; the trace rows are written by C++ alone.
        if (azul_.Em_Python() || amarela_.Em_Python()) {
            joga();
        } else {
            const py::gil_scoped_release livre;
            joga();
        }
        // relatorio builds Python objects, so it runs only after the release's scope has ended and
        // the interpreter is held again.
        return relatorio(ultimo);
    }

    void Pressiona(py::handle comando, py::object resposta) {
        const Comando c = comando_de(comando);
        // A bool is a fixed answer; anything else is called each time the command asks and its
        // result converted to bool, and the captured object stays alive as long as the Resposta.
        if (py::isinstance<py::bool_>(resposta)) {
            sessao_->Pressiona(c, resposta.cast<bool>());
        } else {
            sessao_->Pressiona(c, Resposta([resposta] { return resposta().cast<bool>(); }));
        }
    }

    // Every entry is checked before the schedule changes, so a step below 1 or an unknown command
    // raises and leaves the previous schedule in place. The new schedule replaces the old one
    // whole, and PartidaAutomatica::Agenda sorts it, keeping presses of one step in list order.
    void Agenda(const std::vector<std::pair<long, py::object>> &pressoes) {
        std::vector<Pressao> agenda;
        for (const auto &[passo, comando] : pressoes) {
            if (passo < 1) {
                throw py::value_error("presses are scheduled from step 1, not " +
                                      std::to_string(passo));
            }
            agenda.push_back({passo, comando_de(comando)});
        }
        partida_->Agenda(std::move(agenda));
    }

    Instantaneo Tira_Instantaneo() const { return sessao_->Fotografa(); }

    void Restaura(const Instantaneo &instantaneo) { sessao_->Restaura(instantaneo); }

    TCampo &campo() { return partida_->Campo(); }
    long Passo_Atual() const { return sessao_->Passo(); }

  private:
    // The referee's call comes with every report. On a strategy failure the failing colour picks
    // the source: an isolated library's fault is named with the session's current step and given
    // its exit status. The callable's exception is taken from the same source and passed to
    // Relanca_Se_Interrupcao before the report is returned.
    Relatorio relatorio(const RelatorioPasso &passo) {
        Relatorio r{passo, py::none(), partida_->Chamada_Do_Passo(), std::nullopt, std::nullopt};
        if (passo.Falha_Estrategia) {
            const FonteEstrategia &fonte =
                passo.Equipe_Com_Falha == CorEquipe::Azul ? azul_ : amarela_;
            if (const std::optional<FalhaEstrategia> falha = fonte.Falha()) {
                r.Falha =
                    Texto_Falha(passo.Equipe_Com_Falha, fonte.Caminho(), sessao_->Passo(), *falha);
                r.Saida_Falha = Saida_Da_Falha(*falha);
            }
            r.Excecao =
                (passo.Equipe_Com_Falha == CorEquipe::Azul ? azul_ : amarela_).Toma_Excecao();
            Relanca_Se_Interrupcao(r.Excecao);
        }
        return r;
    }

    // Declaration order is construction order: the sources come before sessao_, which takes their
    // strategies, and sessao_ comes before partida_, which points into it. In reverse order, the
    // session is destroyed before the sources.
    FonteEstrategia azul_;
    FonteEstrategia amarela_;
    RegrasArbitro regras_;
    std::unique_ptr<SessaoPartida> sessao_;
    // Points into *sessao_; the unique_ptr keeps that object at one address, so the pointer stays
    // valid for the match's life.
    PartidaAutomatica *partida_;
    UsoExclusivo uso_;
};

// Lets a trace row take either a Partida or a bare EstadoPartida; any other object fails in the
// cast.
const EstadoPartida &estado_de(py::handle fonte) {
    if (py::isinstance<PartidaPython>(fonte)) {
        return fonte.cast<PartidaPython &>().campo().Estado;
    }
    return fonte.cast<const EstadoPartida &>();
}

} // namespace

void Registra_Partida(py::module_ &m) {
    // ErroEstrategia reaches Python as an exception class derived from RuntimeError.
    py::register_exception<ErroEstrategia>(m, "ErroEstrategia", PyExc_RuntimeError);

    py::enum_<Comando>(m, "Comando", "The operator's commands, buttons and menu items alike.")
        .value("Carregar", Comando::Carregar)
        .value("Iniciar", Comando::Iniciar)
        .value("Paralisar", Comando::Paralisar)
        .value("Recomecar", Comando::Recomecar)
        .value("Encerrar", Comando::Encerrar)
        .value("FaltaE1", Comando::FaltaE1)
        .value("FaltaE2", Comando::FaltaE2)
        .value("PenaltiE1", Comando::PenaltiE1)
        .value("PenaltiE2", Comando::PenaltiE2)
        .value("Tiro_de_Meta_E1", Comando::Tiro_de_Meta_E1)
        .value("Tiro_de_Meta_E2", Comando::Tiro_de_Meta_E2)
        .value("Bola_Presa", Comando::Bola_Presa);
    // The optional result becomes None for an unknown name.
    m.def(
        "Comando_Por_Nome", [](const std::string &nome) { return Comando_Por_Nome(nome); },
        py::arg("nome"),
        "The command of a button or menu name ('FaltaE1', 'Bola_Presa'...), or None.");
    m.def("Nome_Comando", &Nome_Comando, py::arg("comando"));

    // Column lists that the array properties' docstrings refer to, and the names of the state's
    // numbers in Numeros order.
    m.attr("COLUNAS_ROBO") = Colunas_Robo();
    m.attr("COLUNAS_BOLA") = Colunas_Bola();
    m.attr("COLUNAS_REGISTRO") = Colunas_Registro();
    m.attr("NOMES_NUMEROS") = Nomes_Dos_Numeros();

    py::class_<EstadoPartida>(m, "EstadoPartida",
                              "Everything that decides the future of a match, as a value.")
        .def(py::init<>())
        .def_static("De_Numeros", &De_Numeros, py::arg("numeros"),
                    "The state of 122 numbers in the order of NOMES_NUMEROS.")
        .def("Numeros", &Numeros,
             "int32 (122,): the state's numbers, in the order of NOMES_NUMEROS.")
        .def(
            "Hash", [](const EstadoPartida &e) { return Hash(e); },
            "FNV-1a, 64 bits, of the numbers.")
        .def_property_readonly("Robos", &Robos,
                               "int16 (2, 3, 9): team (blue, yellow), robot 1..3, COLUNAS_ROBO.")
        .def_property_readonly("Bola", &Bola, "int16 (8,): COLUNAS_BOLA.")
        .def_property_readonly("Registros", &Registros,
                               "int16 (2, 3, 4): the records last published to the strategies.")
        .def_property_readonly("Comandos", &Comandos, "int16 (2, 3, 4): the teams' commands.")
        .def_property_readonly("Registro_Bola", &Registro_Bola,
                               "int16 (4,): the ball as last published.")
        .def_readonly("Situacao", &EstadoPartida::Situacao)
        .def_readonly("Tempo_Decorrido", &EstadoPartida::Tempo_Decorrido)
        .def_readonly("Gols_Azul", &EstadoPartida::Gols_Azul)
        .def_readonly("Gols_Amarelo", &EstadoPartida::Gols_Amarelo)
        .def_readonly("Partida_Iniciada", &EstadoPartida::Partida_Iniciada)
        .def_readonly("Partida_Paralisada", &EstadoPartida::Partida_Paralisada)
        .def_readonly("Estrategias_Carregadas", &EstadoPartida::Estrategias_Carregadas)
        .def_readonly("Cronometro_Ligado", &EstadoPartida::Cronometro_Ligado)
        .def("__eq__",
             [](const EstadoPartida &a, const EstadoPartida &b) {
                 // Compares the two states number by number through Numeros_Do_Estado.
                 return Numeros_Do_Estado(a) == Numeros_Do_Estado(b);
             })
        .def("__copy__", [](const EstadoPartida &e) { return e; })
        .def("__deepcopy__", [](const EstadoPartida &e, py::dict) { return e; })
        .def(py::pickle(
            [](const EstadoPartida &e) { return py::object(Numeros(e)); },
            [](const py::object &numeros) {
                // forcecast converts the pickled array, whatever its integer type, to int64 before
                // De_Numeros reads it; the pickle holds only the numbers.
                return De_Numeros(
                    numeros
                        .cast<py::array_t<int64_t, py::array::c_style | py::array::forcecast>>());
            }));

    // Each property reads the wrapped RelatorioPasso, and the fields the binding adds are exposed
    // read-only.
    py::class_<Relatorio>(m, "RelatorioPasso", "What one step did.")
        .def_property_readonly("Executado", [](const Relatorio &r) { return r.Passo.Executado; })
        .def_property_readonly("Situacao_Inicial",
                               [](const Relatorio &r) { return r.Passo.Situacao_Inicial; })
        .def_property_readonly("Situacao", [](const Relatorio &r) { return r.Passo.Situacao; })
        .def_property_readonly(
            "Ocorrencia",
            [](const Relatorio &r) {
                // The event record as a plain tuple.
                return py::make_tuple(r.Passo.Ocorrencia.Codigo, r.Passo.Ocorrencia.Robo,
                                      r.Passo.Ocorrencia.Equipe);
            },
            "(code, robot, team) of the step's event record.")
        .def_property_readonly("Erro_Mostrado",
                               [](const Relatorio &r) { return r.Passo.Erro_Mostrado; })
        .def_property_readonly("Equipe_Recusada",
                               [](const Relatorio &r) { return r.Passo.Equipe_Recusada; })
        .def_property_readonly("Robo_Recusado",
                               [](const Relatorio &r) { return r.Passo.Robo_Recusado; })
        .def_property_readonly(
            "Culpa",
            [](const Relatorio &r) -> py::object {
                // Only a step that showed a placement error has a culprit.
                if (!r.Passo.Erro_Mostrado) {
                    return py::none();
                }
                return py::str(Nome_Culpa(Culpa_Colocacao(r.Passo)));
            },
            "After a refused placement, the team at fault judged on its own request: "
            "'blue', 'yellow', 'both' or 'neither'; None otherwise.")
        .def_property_readonly("Mensagem", [](const Relatorio &r) { return r.Passo.Mensagem; })
        .def_property_readonly("Falha_Estrategia",
                               [](const Relatorio &r) { return r.Passo.Falha_Estrategia; })
        .def_property_readonly("Equipe_Com_Falha",
                               [](const Relatorio &r) { return r.Passo.Equipe_Com_Falha; })
        .def_property_readonly("Relogio_Avancou",
                               [](const Relatorio &r) { return r.Passo.Relogio_Avancou; })
        .def_property_readonly("Interrompido",
                               [](const Relatorio &r) { return r.Passo.Interrompido(); })
        .def_readonly("Excecao", &Relatorio::Excecao,
                      "The exception a callable strategy raised in this step, or None.")
        .def_readonly("Chamada", &Relatorio::Chamada,
                      "The referee's call pressed just before this step (a ChamadaArbitro), "
                      "or None.")
        .def_readonly("Falha", &Relatorio::Falha,
                      "An isolated library that crashed, exited or did not answer in this "
                      "step, named as zandova-match names it (\"yellow strategy X crashed with "
                      "SIGSEGV (Segmentation fault) at step 40\"), or None.")
        .def_readonly("Saida_Falha", &Relatorio::Saida_Falha,
                      "The exit status zandova-match gives that fault (6 crash, 7 exit, 8 no "
                      "answer), or None.");

    // Estado returns the snapshot's state by value, so changing the result leaves the snapshot as
    // it was.
    py::class_<Instantaneo>(m, "Instantaneo",
                            "A snapshot of a match: its state, the referee's counts and call "
                            "waiting, and the timer steps played.")
        .def_property_readonly("Estado", [](const Instantaneo &i) { return i.Partida.Estado; })
        .def_readonly("Passo", &Instantaneo::Passo);

    // Usable in a with block: leaving the block closes the trace, also when the block raised, and
    // a failed close raises OSError from __exit__.
    py::class_<RastroPython>(m, "RastroCsv",
                             "The CSV trace of a match, to a file or (destino None) in memory.")
        .def(py::init<py::object>(), py::arg("destino") = py::none())
        .def("Escreve_Cabecalho", [](RastroPython &r) { r.Rastro().Escreve_Cabecalho(); })
        .def(
            "Escreve_Linha",
            [](RastroPython &r, long passo, py::handle fonte) {
                // The state is read at the time of the call, so a Partida gives its current state.
                r.Rastro().Escreve_Linha(passo, estado_de(fonte));
            },
            py::arg("passo"), py::arg("partida"),
            "One row: the step number and the state of a Partida or an EstadoPartida.")
        .def("Descarrega", [](RastroPython &r) { return r.Rastro().Descarrega(); })
        .def(
            "Texto", [](RastroPython &r) { return r.Rastro().Texto(); },
            "What is buffered (for a trace in memory: all of it).")
        .def("Fecha", &RastroPython::Fecha)
        .def("__enter__", [](py::object eu) { return eu; })
        .def("__exit__", [](RastroPython &r, py::args) { r.Fecha(); });

    // Only the two strategies are positional. The rest are keyword-only, and by default the
    // referee is on, the ruleset is None, the strategies run in-process and the call limit is 1000
    // ms.
    py::class_<PartidaPython>(
        m, "Partida",
        "A match of two strategies, as the runner plays it. A strategy is a library path or a "
        "callable f(comandos, azul, amarelo, bola, situacao) with a library's contract: comandos "
        "the team's command record, writable int16 (3, 4) (robot by row; Angulo, Velocidade, X, "
        "Y); azul, amarelo read-only int16 (3, 4); bola read-only int16 (4,); situacao an int. "
        "An exception is a strategy that failed to answer.")
        .def(py::init<py::handle, py::handle, bool, py::handle, bool, long>(), py::arg("azul"),
             py::arg("amarela"), py::kw_only(), py::arg("arbitro") = true,
             py::arg("regras") = py::none(), py::arg("isolar") = false,
             py::arg("limite_chamada_ms") = 1000,
             "Strategies: library paths (each an instance of its own, told its colour when it "
             "exports Define_Lado) or callables. arbitro: the automatic referee, as "
             "zandova-match --referee auto; regras: its ruleset (None: ruleset 1, a TOML file, "
             "or a RegrasArbitro). isolar: each library runs in a process of its own, as "
             "zandova-match --isolate, so that a crash, an exit or a call past "
             "limite_chamada_ms ends only the match (the step's Falha names it).")
        .def_property("Arbitro", &PartidaPython::Arbitro_Ligado, &PartidaPython::Liga_Arbitro,
                      "Whether the automatic referee is on; switching it on starts its counts.")
        .def("Resumo_Chamadas", &PartidaPython::Resumo_Chamadas,
             "The referee's calls so far, as the runner's closing summary names them.")
        .def("Carrega", &PartidaPython::Carrega, "The load command: the first placement.")
        .def("Inicia", &PartidaPython::Inicia, "The start command.")
        .def("Passo", &PartidaPython::Passo,
             "The next timer step: resume when paused, the presses scheduled for it, the step.")
        .def("Joga", &PartidaPython::Joga, py::arg("passos"), py::arg("rastro") = nullptr,
             "Timer steps until `passos` have run or one stops the match.")
        .def("Processa_Jogada", &PartidaPython::Processa_Jogada,
             "One step in whatever situation, without the clock.")
        .def("Executa_Jogada", &PartidaPython::Executa_Jogada, "One step and the clock.")
        .def("Pressiona", &PartidaPython::Pressiona, py::arg("comando"), py::arg("resposta") = true,
             "A command (a Comando or its name); confirmations take `resposta`, a bool or a "
             "callable asked when the command asks.")
        .def("Agenda", &PartidaPython::Agenda, py::arg("pressoes"),
             "Presses [(step, command)...], each made just before its timer step.")
        .def_property_readonly("Passo_Atual", &PartidaPython::Passo_Atual,
                               "The timer steps played by Passo and Joga.")
        .def_property(
            "Estado", [](PartidaPython &p) { return p.campo().Estado; },
            [](PartidaPython &p, const EstadoPartida &e) { p.campo().Estado = e; },
            "A copy of the match state; assigning one restores it.")
        .def(
            "Desenhos",
            [](PartidaPython &p) {
                // One entry per colour, None where the strategy's Desenho_Atual gives nothing.
                py::dict desenhos;
                for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
                    const DesenhoEquipe *desenho =
                        p.campo().Estrategias_Da_Partida()[lado].Desenho_Atual();
                    desenhos[lado == CorEquipe::Azul ? "azul" : "amarelo"] =
                        desenho != nullptr ? py::object(Desenho_Em_Python(*desenho))
                                           : py::object(py::none());
                }
                return desenhos;
            },
            "Each team's drawings of its last call, {'azul': ..., 'amarelo': ...}: "
            "{'formas': [...], 'notas': [three str]}, or None for a strategy that cannot draw "
            "(a library without Define_Desenho, a callable without a desenho argument).")
        .def("Numeros", [](PartidaPython &p) { return Numeros(p.campo().Estado); })
        .def("Hash", [](PartidaPython &p) { return Hash(p.campo().Estado); })
        .def("Instantaneo", &PartidaPython::Tira_Instantaneo)
        .def("Restaura", &PartidaPython::Restaura, py::arg("instantaneo"))
        .def("Texto_Placar", [](PartidaPython &p) { return p.campo().Texto_Placar(); })
        .def("Texto_Tempo", [](PartidaPython &p) { return p.campo().Texto_Tempo(); });
}

} // namespace zandova::python
