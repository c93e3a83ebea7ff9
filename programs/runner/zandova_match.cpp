// zandova-match: plays a match without a window, at full speed, and writes
// its CSV trace. The operator's part is played with the same commands that
// the window's buttons run.
#include "command_line/command_line.h"
#include "recording/match_records.h"
#include "recording/unattended_recording.h"
#include "session/match_session.h"
#include "session/program_strategies.h"
#include "zandova/csv_trace.h"
#include "zandova/placement_diagnosis.h"
#include "zandova/referee/ruleset.h"
#include "zandova/strategy.h"
#include "zandova/unattended_match.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zandova;
using linha::ErroUso;

// Exit statuses 3, 4 and 5 as the usage text lists them; the three after them come from
// saida_falha, and joga hands them to the strategies' configuration so that Saida_Falha can return
// one of them.
constexpr int kSaidaColocacao = 3;
constexpr int kSaidaEscrita = 4;
constexpr int kSaidaRegras = 5;
constexpr int kSaidaQuebra = saida_falha::kSinal;
constexpr int kSaidaExit = saida_falha::kExit;
constexpr int kSaidaSemResposta = saida_falha::kSem_Resposta;
// Used unless --call-limit is given; that option accepts 1 ms up to 3'600'000 ms, one hour.
constexpr long kLimiteChamadaPadrao = 1000; // ms

constexpr const char *kUso =
    "usage: zandova-match [--blue LIB] [--yellow LIB] [--steps N] [--trace FILE]\n"
    "                     [--trace-commands] [--at STEP:COMMAND]... [--referee auto|none]\n"
    "                     [--rules FILE] [--events FILE] [--record FILE] [--isolate]\n"
    "                     [--call-limit MS]\n"
    "\n"
    "Plays a match of the two strategy libraries without a window and prints the score.\n"
    "  --blue LIB        blue strategy library (default: Tatica1.so beside this program);\n"
    "                    nivel:1 to nivel:4 name the built-in opponents, weakest first\n"
    "  --yellow LIB      yellow strategy library (default: Tatica2.so beside this program)\n"
    "  --steps N         timer steps of 20 ms after the start (default 15000: five minutes)\n"
    "  --trace FILE      write the CSV trace of every step to FILE ('-': standard output,\n"
    "                    and the score then goes to standard error)\n"
    "  --trace-commands  add each robot's commanded heading and speed to the trace, after\n"
    "                    the other columns (azul1_angulo_comandado,\n"
    "                    azul1_velocidade_comandada, ..., amarelo3_velocidade_comandada)\n"
    "  --at STEP:COMMAND press a set-piece button just before timer step STEP (1..N);\n"
    "                    COMMAND is FaltaE1, FaltaE2, PenaltiE1, PenaltiE2,\n"
    "                    Tiro_de_Meta_E1, Tiro_de_Meta_E2 or Bola_Presa, or the\n"
    "                    situation's name (Falta_E1, Tiro_Meta_E2...); repeatable, one\n"
    "                    per step; a press takes the place of the referee's call there;\n"
    "                    1:kickoff, the tournament's opening without a set piece,\n"
    "                    presses nothing\n"
    "  --referee auto    the automatic referee calls set pieces when play stalls\n"
    "                    (the default); none: the bare rules of the game\n"
    "  --rules FILE      the referee's ruleset, a TOML file (default: ruleset 1)\n"
    "  --events FILE     write one JSON line per referee call to FILE\n"
    "  --record FILE     write the match file (every step, the presses and calls, both\n"
    "                    libraries' SHA-256) to FILE; zandova-replay shows, checks and\n"
    "                    converts it\n"
    "  --isolate         run each strategy in a process of its own (a crash or a hang\n"
    "                    ends only that process); without it they run in this one\n"
    "  --call-limit MS   longest time a strategy call may take (default 1000 ms)\n"
    "  --help            show this help\n"
    "\n"
    "Exit status: 0 match played, 1 a library cannot be used, 2 bad command line,\n"
    "3 a strategy asked for an invalid placement, 4 the trace, the events or the match\n"
    "file could not be written, 5 the referee's ruleset cannot be used, 6 a strategy\n"
    "crashed (a fatal signal, abort included), 7 a strategy called exit, 8 a strategy did\n"
    "not answer within the call limit. A strategy's own output goes to standard error\n"
    "when the trace goes to standard output.\n";

// Filled by le_opcoes, then read only by joga; azul and amarela stay empty unless --blue or
// --yellow is given, and joga passes them to Caminho_Biblioteca along with the default names.
struct Opcoes {
    std::string azul;
    std::string amarela;
    // 15000 steps of 20 ms make 300 s, the five minutes in the usage text; --steps accepts 0 up to
    // the largest int32_t.
    long passos = 15000;
    std::optional<std::string> rastro;
    bool rastro_com_comandos = false;
    // In command-line order. le_opcoes refuses a press past passos and two presses on one step,
    // and 1:kickoff adds none.
    std::vector<Pressao> pressoes;
    // With --referee none this is false, and joga then leaves descricao.Regras unset.
    bool arbitro = true;
    std::optional<std::string> regras;
    std::optional<std::string> eventos;
    std::optional<std::string> gravacao;
    bool isolar = false;
    long limite_chamada = kLimiteChamadaPadrao;
    bool ajuda = false;
};

// The header's names of the set-piece situations, and the buttons that
// lead to them. A free ball's quarter is the ball's, not the operator's.
constexpr std::pair<std::string_view, Comando> kSituacoesDeBotoes[] = {
    {"Falta_E1", Comando::FaltaE1},
    {"Falta_E2", Comando::FaltaE2},
    {"Penalti_E1", Comando::PenaltiE1},
    {"Penalti_E2", Comando::PenaltiE2},
    {"Tiro_Meta_E1", Comando::Tiro_de_Meta_E1},
    {"Tiro_Meta_E2", Comando::Tiro_de_Meta_E2},
};

// Button names go to Comando_Por_Nome first; when it has no match, the header's situation names
// are looked up in kSituacoesDeBotoes, so "Tiro_Meta_E2" yields Tiro_de_Meta_E2. A free ball named
// with its quarter is a usage error. Anything else gives nullopt, which pressao_de reports as an
// unknown command.
std::optional<Comando> botao_de(std::string_view nome, const std::string &onde) {
    if (const std::optional<Comando> comando = Comando_Por_Nome(nome)) {
        return comando;
    }
    for (const auto &[situacao, comando] : kSituacoesDeBotoes) {
        if (nome == situacao) {
            return comando;
        }
    }
    if (nome.starts_with("Bola_Presa_Q")) {
        throw ErroUso(onde + ": the free ball's quarter is where the ball lies; press Bola_Presa");
    }
    return std::nullopt;
}

// The tournament names its opening without a set piece "kickoff": the
// match then starts as it always does, with nothing pressed.
constexpr std::string_view kPontapeInicial = "kickoff";

// The press of STEP:COMMAND; nothing for 1:kickoff.
std::optional<Pressao> pressao_de(std::string_view texto) {
    // Only the first colon splits the text: in "12:FaltaE1" the step is "12" and everything after
    // the colon is the name.
    const std::size_t dois_pontos = texto.find(':');
    const std::string onde = "--at " + std::string(texto);
    if (dois_pontos == std::string_view::npos) {
        throw ErroUso(onde + ": expected STEP:COMMAND");
    }
    // Numero accepts 0 here, so "0:FaltaE1" gets through it and then meets the clearer message
    // below.
    const long passo =
        linha::Numero(texto.substr(0, dois_pontos), onde, 0, std::numeric_limits<long>::max());
    if (passo < 1) {
        throw ErroUso(onde + ": steps are counted from 1");
    }
    const std::string_view nome = texto.substr(dois_pontos + 1);
    // kickoff is accepted only at step 1 and yields no press, so opcoes.pressoes stays unchanged.
    if (nome == kPontapeInicial) {
        if (passo != 1) {
            throw ErroUso(onde + ": kickoff is an opening, at step 1 only (it presses nothing)");
        }
        return std::nullopt;
    }
    const std::optional<Comando> comando = botao_de(nome, onde);
    // A name that Comando_Por_Nome resolves to a command ordered before FaltaE1 in the enum is
    // refused as unknown. Only FaltaE1 and the commands after it can be pressed.
    if (!comando || *comando < Comando::FaltaE1) {
        throw ErroUso(onde + ": unknown command '" + std::string(nome) + "'");
    }
    return Pressao{passo, *comando};
}

std::string caminho_de_biblioteca(const std::string &opcao, const std::string &valor) {
    return linha::Biblioteca(opcao, valor);
}

// Each handler fills opcoes while leitor walks the arguments. The checks after Le run only once
// every option has been read, because --steps may come after the --at options it bounds.
Opcoes le_opcoes(const std::vector<std::string> &argumentos) {
    Opcoes opcoes;
    linha::LeitorOpcoes leitor;
    leitor.Sem_Valor("--help", [&] { opcoes.ajuda = true; });
    leitor.Sem_Valor("-h", [&] { opcoes.ajuda = true; });
    leitor.Com_Valor(
        "--blue", [&](const std::string &v) { opcoes.azul = caminho_de_biblioteca("--blue", v); },
        "a library path or nivel:N");
    leitor.Com_Valor(
        "--yellow",
        [&](const std::string &v) { opcoes.amarela = caminho_de_biblioteca("--yellow", v); },
        "a library path or nivel:N");
    // Stored in a long, but capped at the int32_t maximum.
    leitor.Com_Valor("--steps", [&](const std::string &v) {
        opcoes.passos = linha::Numero(v, "--steps", 0, std::numeric_limits<int32_t>::max());
    });
    leitor.Com_Caminho(
        "--trace", [&](const std::string &v) { opcoes.rastro = v; }, "a file name (or '-')");
    leitor.Sem_Valor("--trace-commands", [&] { opcoes.rastro_com_comandos = true; });
    leitor.Com_Caminho("--record", [&](const std::string &v) { opcoes.gravacao = v; });
    leitor.Com_Valor("--at", [&](const std::string &v) {
        if (const std::optional<Pressao> pressao = pressao_de(v)) {
            opcoes.pressoes.push_back(*pressao);
        }
    });
    leitor.Com_Valor(
        "--referee",
        [&](const std::string &v) {
            // Only the exact words auto and none are accepted, case included.
            if (v != "auto" && v != "none") {
                throw ErroUso("--referee: '" + v + "' is neither auto nor none");
            }
            opcoes.arbitro = v == "auto";
        },
        "auto or none");
    leitor.Com_Caminho("--rules", [&](const std::string &v) { opcoes.regras = v; });
    leitor.Com_Caminho("--events", [&](const std::string &v) { opcoes.eventos = v; });
    leitor.Sem_Valor("--isolate", [&] { opcoes.isolar = true; });
    leitor.Com_Valor("--call-limit", [&](const std::string &v) {
        opcoes.limite_chamada = linha::Numero(v, "--call-limit", 1, 3'600'000);
    });
    leitor.Le(argumentos);
    // Without --trace there are no columns to extend, so the combination is a usage error.
    if (opcoes.rastro_com_comandos && !opcoes.rastro) {
        throw ErroUso("--trace-commands adds columns to the trace: it needs --trace FILE");
    }
    // When both --rules and --events are given, the message names --rules.
    if (!opcoes.arbitro && (opcoes.regras || opcoes.eventos)) {
        throw ErroUso(std::string(opcoes.regras ? "--rules" : "--events") +
                      " needs the referee: it is off with --referee none");
    }
    // With --steps 100, --at 150:FaltaE1 is refused. Two presses on one step are refused by
    // comparing each press with every earlier one, and the message names both buttons.
    for (std::size_t i = 0; i < opcoes.pressoes.size(); ++i) {
        const Pressao &pressao = opcoes.pressoes[i];
        if (pressao.Passo > opcoes.passos) {
            throw ErroUso("--at " + std::to_string(pressao.Passo) +
                          ": beyond the last step (--steps " + std::to_string(opcoes.passos) + ")");
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (opcoes.pressoes[j].Passo == pressao.Passo) {
                throw ErroUso(
                    "--at " + std::to_string(pressao.Passo) + ": two presses on one step (" +
                    Nome_Comando(opcoes.pressoes[j].Botao) + " and " + Nome_Comando(pressao.Botao) +
                    "); the operator presses one at a time");
            }
        }
    }
    return opcoes;
}

// Deleter for the trace's unique_ptr, so every return from joga closes (and so flushes) the trace.
// A null pointer never reaches it.
struct FechaArquivo {
    void operator()(std::FILE *arquivo) const { std::fclose(arquivo); }
};

// A trace on standard output gets a descriptor of its own, and standard
// output becomes standard error: whatever a strategy prints (in this
// process or in its host) stays out of the CSV.
std::FILE *separa_saida_padrao() {
    // Output still buffered in stdout is flushed first, so it reaches the real standard output and
    // not the stderr that descriptor 1 is about to become.
    std::fflush(stdout);
    // The copy is the lowest free descriptor from 3 up, marked close-on-exec so that a program run
    // through exec does not inherit the trace.
    const int rastro = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    // From here on, anything written to descriptor 1 lands on standard error. On failure, errno is
    // left for the caller's strerror.
    if (rastro < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        return nullptr;
    }
    // Lines printed by a strategy reach the terminal before a fault's line.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // fdopen can also fail and return nullptr, which joga reports with errno like the failures
    // above.
    return ::fdopen(rastro, "wb");
}

// Prefixes every line of a possibly multi-line message. "a\nb" prints two lines: the first pass
// stops at 1 and the second at size 3, after which inicio is 4 and the loop ends. An empty text
// still prints one prefixed line.
void escreve_linhas(const std::string &texto) {
    std::size_t inicio = 0;
    while (inicio <= texto.size()) {
        const std::size_t fim = std::min(texto.find('\n', inicio), texto.size());
        std::cerr << "zandova-match: " << texto.substr(inicio, fim - inicio) << '\n';
        inicio = fim + 1;
    }
}

// The rules' message first, then what the robot asked for and which rule
// it breaks, then the team at fault: the refused robot can be one that
// only stands where the other team squatted.
void mostra_recusa(const RelatorioPasso &relatorio, const EstadoPartida &estado, long passo,
                   const EstrategiasPrograma &estrategias) {
    std::cerr << relatorio.Mensagem << '\n';
    if (const auto diagnostico =
            Diagnostica_Colocacao(estado, relatorio.Equipe_Recusada, relatorio.Robo_Recusado)) {
        std::vector<std::string> linhas = Explica_Colocacao(*diagnostico);
        // The step goes in as the fourth line, which needs Explica_Colocacao to return at least
        // three lines.
        linhas.insert(linhas.begin() + 3, "step: " + std::to_string(passo));
        for (const std::string &linha : linhas) {
            std::cerr << "  " << linha << '\n';
        }
    }
    // The library path is added only when the blame falls on one team; any other CulpaColocacao
    // prints only its explanation.
    const CulpaColocacao culpa = Culpa_Colocacao(relatorio);
    std::cerr << "zandova-match: " << Explica_Culpa(culpa);
    if (culpa == CulpaColocacao::Azul || culpa == CulpaColocacao::Amarela) {
        std::cerr << ": "
                  << estrategias
                         .Biblioteca(culpa == CulpaColocacao::Azul ? CorEquipe::Azul
                                                                   : CorEquipe::Amarelo)
                         .string();
    }
    std::cerr << '\n';
}

// The runner's part of each step: the step named to the fault line, a
// warning for a write outside a command record (once per strategy), and
// the records.
class AcompanhamentoRunner final : public AcompanhamentoPartida {
  public:
    AcompanhamentoRunner(EstrategiasPrograma &estrategias, RegistrosPartida &registros)
        : estrategias_(estrategias), registros_(registros) {}

    // Called before every step, so a failure report can name the step in which it happened.
    void Antes_Do_Passo(long k) override { estrategias_.Define_Passo(k); }
    // Checks both sides for a write warning on every step, then returns the records' own answer.
    // joga reads registros.Erro() when the session ends as Interrompida.
    bool Depois_Do_Passo(long k, const PartidaAutomatica &partida,
                         const RelatorioPasso &relatorio) override {
        for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            if (const auto aviso = estrategias_.Aviso_Escrita(relatorio, lado, k)) {
                std::cerr << *aviso << '\n';
            }
        }
        return registros_.Depois_Do_Passo(k, partida, relatorio);
    }
    void Aviso(long k, const std::string &texto) override {
        std::cerr << "zandova-match: warning: " << texto << " (step " << k
                  << "; reported once per match)\n";
    }

  private:
    EstrategiasPrograma &estrategias_;
    RegistrosPartida &registros_;
};

// Order matters here. Standard output is split off before the strategies are created, so anything
// printed while they load is already kept out of the trace. The trace file is opened only after
// the libraries and the ruleset have been accepted, so those failures leave no file behind.
// Records are concluded before any fault is reported.
int joga(const Opcoes &opcoes) {
    // "-" as the trace name means standard output; every other name is a file path.
    const bool rastro_na_saida = opcoes.rastro && *opcoes.rastro == "-";
    std::unique_ptr<std::FILE, FechaArquivo> arquivo;
    if (rastro_na_saida) {
        arquivo.reset(separa_saida_padrao());
        if (!arquivo) {
            std::cerr << "zandova-match: cannot write the trace to standard output: "
                      << std::strerror(errno) << '\n';
            return kSaidaEscrita;
        }
    }

    std::unique_ptr<EstrategiasPrograma> estrategias;
    try {
        EstrategiasPrograma::Configuracao configuracao;
        configuracao.Programa = "zandova-match";
        configuracao.Isolar = opcoes.isolar;
        configuracao.Limite_Chamada = std::chrono::milliseconds(opcoes.limite_chamada);
        // Listed in the order crash, exit, no answer within the call limit.
        configuracao.Saidas = {kSaidaQuebra, kSaidaExit, kSaidaSemResposta};
        estrategias = std::make_unique<EstrategiasPrograma>(
            Caminho_Biblioteca(opcoes.azul, kBibliotecaAzulPadrao),
            Caminho_Biblioteca(opcoes.amarela, kBibliotecaAmarelaPadrao), configuracao);
    } catch (const ErroEstrategia &erro) {
        escreve_linhas(erro.what());
        // The usage text's status 1: a library cannot be used.
        return linha::kSaidaBiblioteca;
    }

    // The default ruleset is used unless --rules is given. It is read even with the referee on,
    // and with the referee off it never reaches descricao.
    RegrasArbitro regras = Regras_Padrao();
    if (opcoes.regras) {
        try {
            regras = Le_Regras(*opcoes.regras);
        } catch (const ErroRegras &erro) {
            std::cerr << "zandova-match: " << erro.what() << '\n';
            return kSaidaRegras;
        }
    }

    std::FILE *destino = nullptr;
    if (opcoes.rastro) {
        if (rastro_na_saida) {
            destino = arquivo.get();
        } else {
            arquivo.reset(std::fopen(opcoes.rastro->c_str(), "wb"));
            if (!arquivo) {
                std::cerr << "zandova-match: " << *opcoes.rastro
                          << ": cannot write the trace: " << std::strerror(errno) << '\n';
                return kSaidaEscrita;
            }
            destino = arquivo.get();
        }
    }
    DescricaoPartida descricao;
    descricao.Passos = opcoes.passos;
    descricao.Pressoes = opcoes.pressoes;
    // Without the referee, descricao.Regras stays empty, and the session then plays by the bare
    // rules.
    if (opcoes.arbitro) {
        descricao.Regras = regras;
    }
    RegistrosPartida registros;
    if (destino != nullptr) {
        RastroCsv &rastro =
            registros.Rastreia(destino, rastro_na_saida ? "-" : *opcoes.rastro,
                               opcoes.rastro_com_comandos ? RastroCsv::Colunas::Com_Comandos
                                                          : RastroCsv::Colunas::Padrao);
        // On a strategy failure, the callback receives the address of the RastroCsv held inside
        // registros and asks it to flush whatever it already has.
        estrategias->Ao_Falhar(
            [](void *r) { static_cast<RastroCsv *>(r)->Descarrega_De_Emergencia(); }, &rastro);
    }
    if (opcoes.eventos && !registros.Abre_Eventos(*opcoes.eventos)) {
        std::cerr << "zandova-match: " << *opcoes.eventos
                  << ": cannot write the events: " << std::strerror(errno) << '\n';
        return kSaidaEscrita;
    }
    if (opcoes.gravacao) {
        try {
            // The match file's header is built from the paths of both libraries as
            // EstrategiasPrograma resolved them.
            registros.Grava(Cabecalho_Automatico(estrategias->Biblioteca(CorEquipe::Azul),
                                                 estrategias->Biblioteca(CorEquipe::Amarelo)),
                            descricao, *opcoes.gravacao);
        } catch (const ErroGravacao &erro) {
            std::cerr << "zandova-match: " << erro.what() << '\n';
            return linha::kSaidaBiblioteca;
        }
    }

    // descricao is moved into the session here, after the record has been started from it.
    SessaoPartida sessao(estrategias->Funcoes(), std::move(descricao));
    AcompanhamentoRunner acompanhamento(*estrategias, registros);
    const FimPartida fim = sessao.Joga(acompanhamento);
    // The records themselves failed during play, so nothing is concluded and the status is 4,
    // using the records' message when they left one.
    if (fim.Tipo == FimPartida::Como::Interrompida) {
        std::cerr << "zandova-match: " << registros.Erro().value_or("cannot write a record")
                  << '\n';
        return kSaidaEscrita;
    }
    // What is complete is written out, whatever ended the match (a failed
    // strategy's step is incomplete: no row, no events).
    if (const std::optional<std::string> erro = registros.Conclui()) {
        std::cerr << "zandova-match: " << *erro << '\n';
        return kSaidaEscrita;
    }
    switch (fim.Tipo) {
    case FimPartida::Como::Falha_Estrategia:
        // The failing team's line, then the status that Saida_Falha picks among the three
        // configured above.
        std::cerr << estrategias->Linha_Falha(fim.Relatorio.Equipe_Com_Falha, fim.Passo) << '\n';
        return estrategias->Saida_Falha(fim.Relatorio.Equipe_Com_Falha);
    case FimPartida::Como::Recusada:
        // The session's state at the refusal is what Diagnostica_Colocacao examines.
        mostra_recusa(fim.Relatorio, sessao.Estado(), fim.Passo, *estrategias);
        return kSaidaColocacao;
    // Interrompida has already returned above; it is listed so that the switch covers every end.
    case FimPartida::Como::Interrompida:
    case FimPartida::Como::Jogada:
        break;
    }
    // A trace on standard output keeps it pure CSV: the score goes aside.
    std::ostream &placar = rastro_na_saida ? std::cerr : std::cout;
    const PartidaAutomatica &partida = sessao.Partida();
    placar << partida.Campo().Texto_Placar() << '\n' << partida.Campo().Texto_Tempo() << '\n';
    // The summary of calls appears only when the referee played.
    if (partida.Arbitro_Ligado()) {
        placar << partida.Chamadas().Resumo() << '\n';
    }
    return linha::kSaidaOk;
}

} // namespace

// When Le_Opcoes_Do_Programa hands back a status, the program exits with it without playing;
// otherwise opcoes holds what le_opcoes read.
int main(int argc, char **argv) {
    Opcoes opcoes;
    if (const std::optional<int> saida =
            linha::Le_Opcoes_Do_Programa(argc, argv, "zandova-match", kUso, le_opcoes, opcoes)) {
        return *saida;
    }
    return joga(opcoes);
}
