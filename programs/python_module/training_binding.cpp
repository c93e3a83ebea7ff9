/*
 * Exposes the training engine to Python as Treino, a single match stepped through reset and step,
 * and LoteTreino, many matches stepped together on worker threads. Both build a FontesPartida per
 * match from what Python passes and turn action arrays into C buffers of the configured form and
 * shape. They allocate new output arrays on every call for the engine to fill. An ErroTreino
 * becomes zandova.ErroTreino through relanca, chained from a callable strategy's own exception
 * when one raised it. The batch releases the interpreter during its work unless some strategy is a
 * Python callable, in which case it runs on one thread holding it.
 */
#include "python_module/training_binding.h"

#include "python_module/exclusive_use.h"
#include "python_module/python_strategy.h"
#include "training/match_batch.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace zandova::python {

namespace {

using treino::ConfiguracaoTreino;
using treino::ErroTreino;
using treino::FormaAcao;
using treino::FormaObservacao;

// Set by Registra_Treino and read by relanca, so the module must be registered before any training
// error can be raised.
PyObject *erro_treino = nullptr;

// The table is indexed by situation number. Registra_Treino also makes each name a module integer,
// so zandova.Em_Jogo == 14. The order must therefore follow the situation numbering that
// Bola_Parada and Situacao_Da_Abertura use.
const std::array<const char *, 16> kNomesSituacoes = {
    "Inicio",        "Saida",         "Gol_Azul",      "Gol_Amarelo",
    "Falta_E1",      "Falta_E2",      "Penalti_E1",    "Penalti_E2",
    "Tiro_Meta_E1",  "Tiro_Meta_E2",  "Bola_Presa_Q1", "Bola_Presa_Q2",
    "Bola_Presa_Q3", "Bola_Presa_Q4", "Em_Jogo",       "Em_Espera"};

// The shape of one observation and of one action, after the leading
// dimensions.
std::vector<py::ssize_t> forma_observacao(FormaObservacao forma) {
    return {treino::kObjetosObservados, forma == FormaObservacao::Normalizada
                                            ? treino::kAtributosNormalizados
                                            : treino::kAtributosBrutos};
}

// antes holds the leading dimensions: nothing for one match, {n} for a batch of n. A Normalizada
// observation is float and any other is int16. The contents are not set; the engine fills them.
py::array nova_observacao(const ConfiguracaoTreino &c, std::vector<py::ssize_t> antes = {}) {
    std::vector<py::ssize_t> forma = std::move(antes);
    const std::vector<py::ssize_t> uma = forma_observacao(c.Observacao);
    forma.insert(forma.end(), uma.begin(), uma.end());
    if (c.Observacao == FormaObservacao::Normalizada) {
        return py::array_t<float>(forma);
    }
    return py::array_t<int16_t>(forma);
}

// Formats a shape as Python writes a tuple: "(3,)" for one dimension and "(8, 3, 2)" otherwise.
std::string descreve_forma(const py::array &arranjo) {
    std::string texto = "(";
    for (py::ssize_t i = 0; i < arranjo.ndim(); ++i) {
        texto += (i > 0 ? ", " : "") + std::to_string(arranjo.shape(i));
    }
    return texto + (arranjo.ndim() == 1 ? ",)" : ")");
}

// The action as a C array of the configured form, kept alive by guarda;
// its shape must be antes + (3, 2).
const void *dados_acao(py::handle acao, FormaAcao forma, std::vector<py::ssize_t> antes,
                       py::object &guarda, const char *nome) {
    py::array arranjo;
    if (forma == FormaAcao::Normalizada) {
        // ensure with forcecast converts lists and arrays of other dtypes into a C-contiguous
        // array of the configured type, copying when needed. On failure it returns a null array
        // with a Python error pending, which is cleared here so that the clearer TypeError below
        // replaces it.
        arranjo = py::array_t<float, py::array::c_style | py::array::forcecast>::ensure(acao);
    } else {
        arranjo = py::array_t<int16_t, py::array::c_style | py::array::forcecast>::ensure(acao);
    }
    if (!arranjo) {
        PyErr_Clear();
        throw py::type_error(std::string(nome) + " must be an array of numbers");
    }
    // The required shape is antes followed by (kRobosPorEquipe, kAtributosAcao). A batch of 8
    // therefore needs (8, 3, 2).
    antes.push_back(treino::kRobosPorEquipe);
    antes.push_back(treino::kAtributosAcao);
    const bool confere = static_cast<std::size_t>(arranjo.ndim()) == antes.size() &&
                         std::equal(antes.begin(), antes.end(), arranjo.shape());
    if (!confere) {
        // An empty float array is built only so descreve_forma can print the expected shape.
        py::array esperado = py::array_t<float>(antes);
        throw py::value_error(std::string(nome) + " must have shape " + descreve_forma(esperado) +
                              ", not " + descreve_forma(arranjo));
    }
    // arranjo may be a converted copy that nothing else references. guarda keeps it alive so the
    // returned pointer stays valid until the caller drops guarda.
    guarda = arranjo;
    return arranjo.data();
}

// The error of a match that cannot go on, as zandova.ErroTreino; raised
// from the exception of a callable strategy when one failed.
[[noreturn]] void relanca(const ErroTreino &erro, FonteEstrategia *falhou) {
    // Toma_Excecao empties the stored exception, so a callable's failure is raised at most once.
    const py::object causa = falhou != nullptr ? falhou->Toma_Excecao() : py::object(py::none());
    // A KeyboardInterrupt or SystemExit from the callable propagates as itself, not wrapped in
    // ErroTreino.
    Relanca_Se_Interrupcao(causa);
    if (causa.is_none()) {
        PyErr_SetString(erro_treino, erro.what());
    } else {
        PyErr_SetObject(reinterpret_cast<PyObject *>(Py_TYPE(causa.ptr())), causa.ptr());
        // With the callable's exception set as the current error, raise_from raises ErroTreino
        // with that exception as its __cause__, so Python shows both.
        py::raise_from(erro_treino, erro.what());
    }
    throw py::error_already_set();
}

// The learner's team of a configuration checked whole, before any library
// is loaded and told its team.
CorEquipe lado_aprendiz(const ConfiguracaoTreino &c) {
    // This runs in the initialiser of Colocacao, the first member of FontesPartida. A bad
    // configuration therefore throws before either strategy is loaded.
    treino::Verifica_Configuracao(c);
    return c.Lado_Aprendiz;
}

// The two strategies of one match as Python gave them: the learner's
// placement strategy and the opponent (its placement strategy too, in
// self-play), each a library told the side it plays. Every match of a batch
// has its own: a library opened for each match is an instance of its own.
struct FontesPartida {
    // Members are built in declaration order, so Colocacao, with its configuration check, comes
    // before Adversario. Both always load in this process, never in a host process.
    FontesPartida(py::handle colocacao, py::handle adversario, const ConfiguracaoTreino &c)
        : Colocacao(colocacao, lado_aprendiz(c), kNesteProcesso),
          Adversario(adversario, Adversaria(c.Lado_Aprendiz), kNesteProcesso) {}
    FonteEstrategia Colocacao;
    FonteEstrategia Adversario;
    bool Em_Python() const { return Colocacao.Em_Python() || Adversario.Em_Python(); }
    // The learner's side maps to Colocacao and the other side to Adversario, matching how
    // nova_partida seats the teams.
    FonteEstrategia *Do_Lado(CorEquipe lado, const ConfiguracaoTreino &c) {
        return lado == c.Lado_Aprendiz ? &Colocacao : &Adversario;
    }
};

std::unique_ptr<treino::PartidaTreino> nova_partida(const ConfiguracaoTreino &c,
                                                    FontesPartida &fontes, bool autojogo) {
    // The second field is always true for the learner and follows autojogo for the opponent. The
    // engine takes blue first, so the two teams swap places when the learner plays yellow.
    const treino::EquipeTreino aprendiz{fontes.Colocacao.Como_Estrategia(), true};
    const treino::EquipeTreino adversario{fontes.Adversario.Como_Estrategia(), autojogo};
    return c.Lado_Aprendiz == CorEquipe::Azul
               ? std::make_unique<treino::PartidaTreino>(c, aprendiz, adversario)
               : std::make_unique<treino::PartidaTreino>(c, adversario, aprendiz);
}

py::dict info_passo(const treino::ResultadoTreino &resultado) {
    py::dict info;
    // Keys appear only when the step produced them. A step with no goal, call or set piece gives
    // an empty dict.
    if (resultado.Gol != 0) {
        info["gol"] = resultado.Gol;
    }
    if (resultado.Chamada) {
        info["chamada"] = *resultado.Chamada;
    }
    if (resultado.Bola_Parada != treino::kNenhum) {
        // Bola_Parada indexes kNomesSituacoes, so it must be a situation number below 16.
        info["bola_parada"] = kNomesSituacoes[static_cast<std::size_t>(resultado.Bola_Parada)];
    }
    return info;
}

class TreinoPython {
  public:
    TreinoPython(const ConfiguracaoTreino &c, py::handle colocacao, py::handle adversario,
                 bool autojogo)
        : fontes_(colocacao, adversario, c), partida_(nova_partida(c, fontes_, autojogo)) {}

    py::tuple Reinicia(std::optional<uint64_t> semente, std::optional<treino::Abertura> abertura) {
        try {
            // relanca never returns, so the info below is built only after a successful reset.
            partida_->Reinicia(semente, abertura);
        } catch (const ErroTreino &erro) {
            relanca(erro, fontes_.Do_Lado(erro.Equipe(), partida_->Configuracao()));
        }
        py::dict info;
        info["abertura"] = kNomesSituacoes[partida_->Situacao_Da_Abertura()];
        // Returns (observation, info), with the observation always taken from the learner's side.
        return py::make_tuple(Observa(partida_->Configuracao().Lado_Aprendiz), info);
    }

    py::tuple Passo(py::handle acao, py::handle acao_adversario) {
        const ConfiguracaoTreino &c = partida_->Configuracao();
        py::object guarda, guarda_adversario;
        // acao_adversario is read only in self-play and ignored otherwise. Both guards live until
        // Passo returns, which covers the engine's use of the buffers.
        const void *dados = dados_acao(acao, c.Acao, {}, guarda, "the action");
        const void *dados_adversario = partida_->Autojogo()
                                           ? dados_acao(acao_adversario, c.Acao, {},
                                                        guarda_adversario, "the opponent's action")
                                           : nullptr;
        treino::ResultadoTreino resultado;
        try {
            // If this throws, relanca does not return, so resultado is never read unset.
            resultado = partida_->Passo(dados, dados_adversario);
        } catch (const ErroTreino &erro) {
            relanca(erro, fontes_.Do_Lado(erro.Equipe(), c));
        }
        // Returns the five-item tuple (observation, reward, terminated, truncated, info).
        return py::make_tuple(Observa(c.Lado_Aprendiz), resultado.Recompensa, resultado.Terminado,
                              resultado.Truncado, info_passo(resultado));
    }

    // Each call allocates a new array, so earlier observations are never overwritten.
    py::array Observa(CorEquipe lado) const {
        py::array observacao = nova_observacao(partida_->Configuracao());
        partida_->Observa(lado, observacao.mutable_data());
        return observacao;
    }

    const treino::PartidaTreino &Partida() const { return *partida_; }

  private:
    FontesPartida fontes_;
    std::unique_ptr<treino::PartidaTreino> partida_;
};

// Descriptors kept free beyond the libraries of a batch, for whatever else
// the process opens.
constexpr rlim_t kDescritoresDeFolga = 64;

// Every instance of a library already loaded keeps a descriptor open (its
// private copy), and a batch loads its libraries for every match: the soft
// limit of open files is raised, as far as the hard limit allows, to what
// the batch may need beyond what is open now.
void garante_descritores(std::size_t bibliotecas) {
    // For example, with 20 descriptors open and 100 libraries, 184 are needed. A soft limit of
    // 1024 is left as it is; a soft limit of 128 is raised to 184, or to the hard limit if that is
    // lower.
    rlimit limite{};
    // If getrlimit fails or the soft limit is already infinite, nothing is changed.
    if (::getrlimit(RLIMIT_NOFILE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY) {
        return;
    }
    std::error_code erro;
    rlim_t abertos = 0;
    // The error_code overloads stop the count at the first iteration error instead of throwing.
    // Without /proc, the count is 0.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", erro);
         !erro && it != std::filesystem::directory_iterator(); it.increment(erro)) {
        ++abertos;
    }
    const rlim_t preciso = abertos + static_cast<rlim_t>(bibliotecas) + kDescritoresDeFolga;
    if (preciso <= limite.rlim_cur) {
        return;
    }
    // The result of setrlimit is not checked: if it fails, the limit stays as it was and
    // construction goes on.
    limite.rlim_cur =
        limite.rlim_max == RLIM_INFINITY ? preciso : std::min(preciso, limite.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &limite);
}

class LotePython {
  public:
    LotePython(const ConfiguracaoTreino &c, const std::vector<py::object> &colocacoes,
               const std::vector<py::object> &adversarios, bool autojogo, unsigned linhas)
        : configuracao_(c), autojogo_(autojogo) {
        // Matches are paired by index, so both lists must be the same length.
        if (colocacoes.size() != adversarios.size()) {
            throw py::value_error("give one placement strategy and one opponent per match");
        }
        // Two libraries are counted per match even when both name the same path, since each match
        // loads its own instance.
        garante_descritores(colocacoes.size() + adversarios.size());
        std::vector<std::unique_ptr<treino::PartidaTreino>> partidas;
        for (std::size_t i = 0; i < colocacoes.size(); ++i) {
            fontes_.push_back(std::make_unique<FontesPartida>(colocacoes[i], adversarios[i], c));
            // A single callable strategy anywhere in the batch makes em_python_ true for the whole
            // batch.
            em_python_ = em_python_ || fontes_.back()->Em_Python();
            partidas.push_back(nova_partida(c, *fontes_.back(), autojogo));
        }
        // Python runs on the thread that holds the interpreter only.
        if (em_python_ || linhas == 0) {
            // 0 means one thread per hardware thread, at least 1 because hardware_concurrency may
            // report 0. Any callable forces a single thread.
            linhas = em_python_ ? 1u : std::max(1u, std::thread::hardware_concurrency());
        }
        // The batch never gets more threads than matches: 4 matches asked for 16 threads get 4.
        // With no matches this gives 0.
        linhas = std::min<unsigned>(linhas, static_cast<unsigned>(partidas.size()));
        lote_ = std::make_unique<treino::LoteTreino>(std::move(partidas), linhas);
    }

    py::tuple Reinicia(const std::vector<std::optional<uint64_t>> &sementes) {
        const py::ssize_t n = Tamanho();
        // The output arrays and their data pointers are taken here, under the interpreter lock,
        // before executa may release it.
        py::array observacao = nova_observacao(configuracao_, {n});
        // The opponent's observation exists only in self-play; otherwise the tuple returns None in
        // its place.
        py::object adversario = py::none();
        void *dados_adversario = nullptr;
        if (autojogo_) {
            py::array a = nova_observacao(configuracao_, {n});
            dados_adversario = a.mutable_data();
            adversario = a;
        }
        void *dados = observacao.mutable_data();
        executa([&] { lote_->Reinicia(sementes, dados, dados_adversario); });
        return py::make_tuple(observacao, adversario);
    }

    py::tuple Passo(py::handle acoes, py::handle acoes_adversario) {
        const py::ssize_t n = Tamanho();
        py::object guarda, guarda_adversario;
        // The actions must have shape (n, 3, 2), one block per match.
        const void *dados = dados_acao(acoes, configuracao_.Acao, {n}, guarda, "the actions");
        const void *dados_adversario = autojogo_
                                           ? dados_acao(acoes_adversario, configuracao_.Acao, {n},
                                                        guarda_adversario, "the opponents' actions")
                                           : nullptr;
        py::array observacao = nova_observacao(configuracao_, {n});
        py::array final = nova_observacao(configuracao_, {n});
        py::object observacao_adversario = py::none();
        py::object final_adversario = py::none();
        py::array_t<double> recompensa(n);
        py::array_t<bool> terminado(n);
        py::array_t<bool> truncado(n);
        py::array_t<int8_t> gol(n);
        py::array_t<int16_t> chamada(n);
        py::array_t<int16_t> bola_parada(n);
        // final starts zeroed, so rows the engine leaves unwritten read as zeros rather than
        // uninitialised memory. b below is zeroed for the same reason.
        std::memset(final.mutable_data(), 0, static_cast<std::size_t>(final.nbytes()));
        // The two nullptr fields are the opponent's observation slots, filled below only in
        // self-play.
        treino::SaidaLote saida{observacao.mutable_data(),
                                nullptr,
                                final.mutable_data(),
                                nullptr,
                                recompensa.mutable_data(),
                                reinterpret_cast<uint8_t *>(terminado.mutable_data()),
                                reinterpret_cast<uint8_t *>(truncado.mutable_data()),
                                gol.mutable_data(),
                                chamada.mutable_data(),
                                bola_parada.mutable_data()};
        if (autojogo_) {
            py::array a = nova_observacao(configuracao_, {n});
            py::array b = nova_observacao(configuracao_, {n});
            std::memset(b.mutable_data(), 0, static_cast<std::size_t>(b.nbytes()));
            saida.Observacao_Adversario = a.mutable_data();
            saida.Observacao_Final_Adversario = b.mutable_data();
            observacao_adversario = a;
            final_adversario = b;
        }
        executa([&] { lote_->Passo(dados, dados_adversario, saida); });
        // The tuple holds ten items in this order. The last two are None outside self-play.
        return py::make_tuple(observacao, recompensa, terminado, truncado, gol, chamada,
                              bola_parada, final, observacao_adversario, final_adversario);
    }

    py::ssize_t Tamanho() const { return static_cast<py::ssize_t>(lote_->Tamanho()); }
    unsigned Linhas() const { return lote_->Linhas(); }
    const treino::PartidaTreino &Partida(std::size_t i) const {
        // A bad index raises Python's IndexError instead of reaching the batch.
        if (i >= lote_->Tamanho()) {
            throw py::index_error("no match " + std::to_string(i) + " in a batch of " +
                                  std::to_string(lote_->Tamanho()));
        }
        return lote_->Partida(i);
    }

  private:
    // The batch lets the interpreter go while no strategy needs it.
    template <typename Trabalho> void executa(Trabalho &&trabalho) {
        // The Vez is held for the whole call, including the translation of errors in the catch
        // below.
        const UsoExclusivo::Vez vez(uso_);
        try {
            if (em_python_) {
                trabalho();
            } else {
                // The release sits inside the try block, so the lock is taken back when this scope
                // ends, before the catch below creates Python exceptions.
                const py::gil_scoped_release livre;
                trabalho();
            }
        } catch (const ErroTreino &erro) {
            FonteEstrategia *falhou = nullptr;
            // A negative match index means the error belongs to no single match, so no callable's
            // exception is chained.
            if (erro.Partida() >= 0) {
                falhou = fontes_[static_cast<std::size_t>(erro.Partida())]->Do_Lado(erro.Equipe(),
                                                                                    configuracao_);
            }
            relanca(erro, falhou);
        }
    }

    ConfiguracaoTreino configuracao_;
    bool autojogo_;
    bool em_python_ = false;
    std::vector<std::unique_ptr<FontesPartida>> fontes_;
    std::unique_ptr<treino::LoteTreino> lote_;
    UsoExclusivo uso_;
};

} // namespace

void Registra_Treino(py::module_ &m) {
    // ErroTreino reaches Python as a subclass of RuntimeError; its raw type pointer is kept for
    // relanca.
    erro_treino = py::register_exception<ErroTreino>(m, "ErroTreino", PyExc_RuntimeError).ptr();

    py::tuple nomes(kNomesSituacoes.size());
    for (std::size_t i = 0; i < kNomesSituacoes.size(); ++i) {
        nomes[i] = py::str(kNomesSituacoes[i]);
        // Each situation is also a module integer, for example zandova.Inicio == 0.
        m.attr(kNomesSituacoes[i]) = i;
    }
    m.attr("NOMES_SITUACOES") = nomes;

    py::enum_<FormaObservacao>(m, "FormaObservacao")
        .value("Normalizada", FormaObservacao::Normalizada)
        .value("Bruta", FormaObservacao::Bruta);
    py::enum_<FormaAcao>(m, "FormaAcao")
        .value("Normalizada", FormaAcao::Normalizada)
        .value("Bruta", FormaAcao::Bruta);
    py::enum_<treino::TipoAbertura>(m, "TipoAbertura")
        .value("Sorteada", treino::TipoAbertura::Sorteada)
        .value("Saida", treino::TipoAbertura::Saida)
        .value("Bola_Parada", treino::TipoAbertura::Bola_Parada)
        .value("Fixa", treino::TipoAbertura::Fixa)
        .value("Inicio_Aleatorio", treino::TipoAbertura::Inicio_Aleatorio);
    py::class_<treino::Abertura>(m, "Abertura")
        .def(py::init([](treino::TipoAbertura tipo, uint8_t situacao) {
                 return treino::Abertura{tipo, situacao};
             }),
             py::arg("tipo"), py::arg("situacao") = uint8_t{Inicio})
        .def_readwrite("Tipo", &treino::Abertura::Tipo)
        .def_readwrite("Situacao", &treino::Abertura::Situacao);
    py::class_<treino::PesosRecompensa>(m, "PesosRecompensa")
        .def(py::init([](double gol, double progresso) {
                 return treino::PesosRecompensa{gol, progresso};
             }),
             py::arg("gol") = 1.0, py::arg("progresso") = 0.1)
        .def_readwrite("Gol", &treino::PesosRecompensa::Gol)
        .def_readwrite("Progresso", &treino::PesosRecompensa::Progresso);
    py::class_<ConfiguracaoTreino>(m, "ConfiguracaoTreino")
        .def(py::init<>())
        .def_readwrite("Lado_Aprendiz", &ConfiguracaoTreino::Lado_Aprendiz)
        .def_readwrite("Observacao", &ConfiguracaoTreino::Observacao)
        .def_readwrite("Acao", &ConfiguracaoTreino::Acao)
        .def_readwrite("Limite_Passos", &ConfiguracaoTreino::Limite_Passos)
        .def_readwrite("Abertura_Padrao", &ConfiguracaoTreino::Abertura_Padrao)
        .def_readwrite("Recompensa", &ConfiguracaoTreino::Recompensa)
        .def_readwrite("Arbitro", &ConfiguracaoTreino::Arbitro)
        .def_readwrite("Regras", &ConfiguracaoTreino::Regras);

    // reset returns (observation, info) and step returns (observation, reward, terminated,
    // truncated, info). acao_adversario is needed only in self-play.
    py::class_<TreinoPython>(m, "Treino")
        .def(py::init<const ConfiguracaoTreino &, py::handle, py::handle, bool>(),
             py::arg("configuracao"), py::arg("colocacao"), py::arg("adversario"),
             py::arg("autojogo") = false)
        .def("reset", &TreinoPython::Reinicia, py::arg("semente") = py::none(),
             py::arg("abertura") = py::none())
        .def("step", &TreinoPython::Passo, py::arg("acao"), py::arg("acao_adversario") = py::none())
        .def("Observa", &TreinoPython::Observa, py::arg("lado"))
        .def_property_readonly("Estado", [](const TreinoPython &t) { return t.Partida().Estado(); })
        .def_property_readonly(
            "Passos_Do_Episodio",
            [](const TreinoPython &t) { return t.Partida().Passos_Do_Episodio(); })
        .def_property_readonly("Situacao_Da_Abertura", [](const TreinoPython &t) {
            return t.Partida().Situacao_Da_Abertura();
        });

    // linhas = 0 picks the thread count automatically; an empty sementes list is passed on to the
    // batch as given.
    py::class_<LotePython>(m, "LoteTreino")
        .def(py::init<const ConfiguracaoTreino &, const std::vector<py::object> &,
                      const std::vector<py::object> &, bool, unsigned>(),
             py::arg("configuracao"), py::arg("colocacoes"), py::arg("adversarios"),
             py::arg("autojogo") = false, py::arg("linhas") = 0u)
        .def("reset", &LotePython::Reinicia,
             py::arg("sementes") = std::vector<std::optional<uint64_t>>{})
        .def("step", &LotePython::Passo, py::arg("acoes"), py::arg("acoes_adversario") = py::none())
        .def_property_readonly("Tamanho", &LotePython::Tamanho)
        .def_property_readonly("Linhas", &LotePython::Linhas)
        .def(
            "Estado", [](const LotePython &l, std::size_t i) { return l.Partida(i).Estado(); },
            py::arg("i"))
        .def(
            "Situacao_Da_Abertura",
            [](const LotePython &l, std::size_t i) { return l.Partida(i).Situacao_Da_Abertura(); },
            py::arg("i"));
}

} // namespace zandova::python
