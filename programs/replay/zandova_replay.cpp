// zandova-replay: what can be done with a match file without a window:
// show its header and events, convert it to the CSV trace, print a step's
// state, play it again to check it, and write the match analysis (for one
// file, or per strategy over a tournament's results).
#include "analysis/html_report.h"
#include "analysis/match_analysis.h"
#include "analysis/tournament_analysis.h"
#include "command_line/command_line.h"
#include "isolation/sandbox_reexec.h"
#include "recording/csv_export.h"
#include "recording/library_identity.h"
#include "recording/match_replay.h"
#include "recording/visible_text.h"
#include "zandova/strategy_fault.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zandova;
using linha::ErroUso;

// Exit statuses this file returns itself; the usage text's numbers 4 and 5 must stay in step with
// these two values.
constexpr int kSaidaArquivo = 4;
constexpr int kSaidaDiferente = 5;

// Printed for --help and on a usage error; it documents every command, option and exit status, so
// any change to the parsing or to the statuses below belongs here too.
constexpr const char *kUso =
    "usage: zandova-replay COMMAND FILE [options]\n"
    "\n"
    "Works with the match files that zandova-match --record and the window write.\n"
    "  info FILE                  the header (engine, libraries and their SHA-256, the\n"
    "                             referee's ruleset), the steps held and the events\n"
    "  to-csv FILE [--output CSV] [--trace-commands]\n"
    "                             the CSV trace of the match, byte for byte what\n"
    "                             zandova-match --trace (--trace-commands: with each\n"
    "                             robot's commanded heading and speed) wrote (default:\n"
    "                             standard output)\n"
    "  state FILE STEP            the state after STEP, one 'name value' per line\n"
    "  verify FILE [--blue LIB] [--yellow LIB] [--call-limit MS] [--sandbox]\n"
    "                             play the match again with the recorded libraries (or\n"
    "                             these, which must have the recorded SHA-256) and\n"
    "                             compare every step. The libraries' code runs, each in\n"
    "                             a host process of its own (a crash, an exit or a call\n"
    "                             past --call-limit, default 1000 ms, is named as\n"
    "                             zandova-match names it); with --sandbox, inside the\n"
    "                             tournament's sandbox (bubblewrap), which a library you\n"
    "                             do not trust needs\n"
    "  report FILE --html OUT     the match analysis as an HTML report\n"
    "  tournament RESULTS --html OUT\n"
    "                             the analysis per strategy over the matches of a\n"
    "                             tournament's results file (JSON lines with 'recording')\n"
    "  --shot-speed N             (report, tournament) the least ball speed of a shot,\n"
    "                             field units per second (default 400)\n"
    "  --help                     show this help\n"
    "\n"
    "Exit status: 0 done (verify: every step matches), 1 a library cannot be used,\n"
    "2 bad command line, 4 a file cannot be read or written, 5 verify found a step\n"
    "that differs, 6 a strategy crashed, 7 it called exit, 8 it did not answer.\n";

// Everything read from the command line. comando is the first bare word and argumentos holds the
// bare words after it, in order; the optional outputs stay empty when their option is absent.
struct Opcoes {
    std::string comando;
    std::vector<std::string> argumentos;
    std::optional<std::string> saida;
    std::optional<std::string> html;
    std::string azul;
    std::string amarela;
    // Minimum ball speed of a shot, used only by report and tournament; --shot-speed limits it to
    // 1..100000.
    long velocidade_chute = kVelocidadeMinimaChute;
    // Call limit in milliseconds for verify's library calls; --call-limit limits it to 1..3600000.
    long limite_chamada = 1000;
    bool caixa = false;
    bool comandos = false;
    bool ajuda = false;
};

// Fills Opcoes from the arguments, then checks that the command exists, has the right number of
// bare words and gets only the options that apply to it; each breach throws ErroUso.
Opcoes le_opcoes(const std::vector<std::string> &argumentos) {
    Opcoes opcoes;
    linha::LeitorOpcoes leitor;
    leitor.Sem_Valor("--help", [&] { opcoes.ajuda = true; });
    leitor.Sem_Valor("-h", [&] { opcoes.ajuda = true; });
    leitor.Com_Caminho("--output", [&](const std::string &v) { opcoes.saida = v; });
    leitor.Com_Caminho("--html", [&](const std::string &v) { opcoes.html = v; });
    leitor.Com_Caminho(
        "--blue", [&](const std::string &v) { opcoes.azul = linha::Biblioteca("--blue", v); },
        "a library path or nivel:N");
    leitor.Com_Caminho(
        "--yellow",
        [&](const std::string &v) { opcoes.amarela = linha::Biblioteca("--yellow", v); },
        "a library path or nivel:N");
    leitor.Com_Valor("--shot-speed", [&](const std::string &v) {
        opcoes.velocidade_chute = linha::Numero(v, "--shot-speed", 1, 100000);
    });
    leitor.Com_Valor("--call-limit", [&](const std::string &v) {
        opcoes.limite_chamada = linha::Numero(v, "--call-limit", 1, 3'600'000);
    });
    leitor.Sem_Valor("--sandbox", [&] { opcoes.caixa = true; });
    leitor.Sem_Valor("--trace-commands", [&] { opcoes.comandos = true; });
    // Le hands back the words that matched no option; a lone "-" is kept as a bare word, while
    // anything longer that starts with '-' is an unknown option. For example "state m.rec 120"
    // gives comando "state" and argumentos {"m.rec", "120"}.
    for (std::string &resto : leitor.Le(argumentos, true)) {
        if (resto.size() > 1 && resto[0] == '-') {
            throw ErroUso("unknown option '" + resto + "'");
        }
        if (opcoes.comando.empty()) {
            opcoes.comando = std::move(resto);
        } else {
            opcoes.argumentos.push_back(std::move(resto));
        }
    }
    // Help is answered before any check, so "--help" alone or after a bad command still shows the
    // usage text.
    if (opcoes.ajuda) {
        return opcoes;
    }
    // Number of bare words each command takes after its name; it is also the one list of commands
    // that executa can receive.
    static const std::map<std::string, std::size_t> kArgumentos{
        {"info", 1}, {"to-csv", 1}, {"state", 2}, {"verify", 1}, {"report", 1}, {"tournament", 1}};
    const auto comando = kArgumentos.find(opcoes.comando);
    if (comando == kArgumentos.end()) {
        throw ErroUso(opcoes.comando.empty() ? "no command given"
                                             : "unknown command '" + opcoes.comando + "'");
    }
    if (opcoes.argumentos.size() != comando->second) {
        throw ErroUso(opcoes.comando + " takes " +
                      (comando->second == 1 ? std::string("one file") : "a file and a step"));
    }
    if ((opcoes.comando == "report" || opcoes.comando == "tournament") && !opcoes.html) {
        throw ErroUso(opcoes.comando + " needs --html OUT");
    }
    if (opcoes.comandos && opcoes.comando != "to-csv") {
        throw ErroUso("--trace-commands is for to-csv, the command that writes a trace");
    }
    if (opcoes.caixa && opcoes.comando != "verify") {
        throw ErroUso("--sandbox is for verify, the one command that runs libraries");
    }
    return opcoes;
}

// Every text that comes from the file goes through Texto_Visivel: a crafted
// file must not reach the terminal with escape sequences.
int info(LeitorGravacao &gravacao) {
    const CabecalhoGravacao &c = gravacao.Cabecalho();
    std::cout << "file: " << Texto_Visivel(gravacao.Nome()) << '\n'
              << "engine: " << Texto_Visivel(c.Versao_Motor) << '\n'
              << "mode: " << Nome_Modo(c.Modo) << '\n';
    // Missing library path or hash is shown as "(unknown)" rather than as an empty field.
    for (const auto &[cor, b] : {std::pair{"blue", &c.Azul}, std::pair{"yellow", &c.Amarela}}) {
        std::cout << cor << ": " << (b->Caminho.empty() ? "(unknown)" : Texto_Visivel(b->Caminho))
                  << " sha256 " << (b->Sha256.empty() ? "(unknown)" : Texto_Visivel(b->Sha256))
                  << '\n';
    }
    std::cout << "steps: " << gravacao.Primeiro_Passo() << ".." << gravacao.Ultimo_Passo() << " ("
              << gravacao.Linhas() << " rows)\n"
              << "referee: " << (c.Regras_Arbitro ? "on" : "none") << '\n';
    if (c.Regras_Arbitro) {
        std::cout << Texto_Visivel(*c.Regras_Arbitro, true);
        // The ruleset is printed as stored; a newline is added only when it lacks one, so
        // "events:" always starts its own line.
        if (!c.Regras_Arbitro->empty() && c.Regras_Arbitro->back() != '\n') {
            std::cout << '\n';
        }
    }
    std::cout << "events: " << gravacao.Eventos().size() << '\n';
    for (const EventoGravado &e : gravacao.Eventos()) {
        std::cout << "  step " << e.Passo << ' ' << Nome_Tipo(e.Tipo);
        // Only press events name a button; every event names its origin, and it is marked
        // "answered no" when Resposta is false.
        if (E_Pressao(e.Tipo)) {
            std::cout << ' ' << Nome_Botao(e);
        }
        std::cout << " (" << Nome_Origem(e.Origem) << ')';
        if (!e.Resposta) {
            std::cout << " answered no";
        }
        if (e.Dentro != Aninhamento::Nenhum) {
            std::cout << " inside the " << Nome_Aninhamento(e.Dentro);
        }
        if (!e.Texto.empty()) {
            std::cout << ": " << Texto_Visivel(e.Texto);
        }
        std::cout << '\n';
    }
    return linha::kSaidaOk;
}

// Deleter for unique_ptr. It is never called for a null pointer, so standard output, which is
// never put in the unique_ptr, is never closed.
struct FechaArquivo {
    void operator()(std::FILE *arquivo) const { std::fclose(arquivo); }
};

// Writes the CSV trace to the --output file, or to standard output when there is no --output or it
// is "-". A failure to open or to write gives status 4.
int para_csv(LeitorGravacao &gravacao, const std::optional<std::string> &saida,
             RastroCsv::Colunas colunas) {
    std::unique_ptr<std::FILE, FechaArquivo> arquivo;
    std::FILE *destino = stdout;
    // On every return path the unique_ptr closes the file it opened.
    if (saida && *saida != "-") {
        arquivo.reset(std::fopen(saida->c_str(), "wb"));
        if (!arquivo) {
            std::cerr << "zandova-replay: " << *saida << ": cannot write: " << std::strerror(errno)
                      << '\n';
            return kSaidaArquivo;
        }
        destino = arquivo.get();
    }
    if (!Escreve_Csv(gravacao, destino, colunas)) {
        std::cerr << "zandova-replay: " << saida.value_or("standard output")
                  << ": cannot write the trace\n";
        return kSaidaArquivo;
    }
    return linha::kSaidaOk;
}

// A text as the drawing holds it (valid UTF-8, no control character),
// quoted, with its quotes and backslashes escaped.
std::string entre_aspas(std::string_view texto) {
    std::string saida = "\"";
    for (const char c : texto) {
        if (c == '"' || c == '\\') {
            saida.push_back('\\');
        }
        saida.push_back(c);
    }
    return saida + '"';
}

// A team's drawings after a step, a line per note and per shape, in the
// order drawn: "azul_nota2 \"cobrir\"", "azul_forma3 linha camada=\"alvos\"
// cor=Cor_Branca robo=2 x1=.. y1=.. x2=.. y2=..".
void escreve_desenho(const char *equipe, const DesenhoEquipe &desenho) {
    // Notes are numbered from 1 to 3; an empty note prints no line.
    for (int r = 1; r <= 3; ++r) {
        if (!desenho.Nota(r).empty()) {
            std::cout << equipe << "_nota" << r << ' ' << entre_aspas(desenho.Nota(r)) << '\n';
        }
    }
    // Indexed by the numeric value of TipoForma, so the names must stay in the enum's order.
    static constexpr std::array<const char *, kTiposForma> kTipos{"linha", "circulo", "cruz",
                                                                  "texto"};
    for (int i = 0; i < desenho.N_Formas; ++i) {
        const FormaDesenho &forma = desenho.Formas[static_cast<std::size_t>(i)];
        // Shapes are numbered from 1 in the order they were drawn. int{} prints the robot as a
        // number even when Robo has a character-sized type.
        std::cout << equipe << "_forma" << i + 1 << ' '
                  << kTipos[static_cast<std::size_t>(forma.Tipo)]
                  << " camada=" << entre_aspas(desenho.Camada(forma))
                  << " cor=" << Nome_Cor_Desenho(forma.Cor) << " robo=" << int{forma.Robo};
        switch (forma.Tipo) {
        case TipoForma::Linha:
            std::cout << " x1=" << forma.X1 << " y1=" << forma.Y1 << " x2=" << forma.X2
                      << " y2=" << forma.Y2;
            break;
        case TipoForma::Circulo:
            // A circle keeps its radius in X2; only a line uses all four coordinates.
            std::cout << " x=" << forma.X1 << " y=" << forma.Y1 << " raio=" << forma.X2;
            break;
        case TipoForma::Cruz:
            std::cout << " x=" << forma.X1 << " y=" << forma.Y1;
            break;
        case TipoForma::Texto:
            std::cout << " x=" << forma.X1 << " y=" << forma.Y1
                      << " texto=" << entre_aspas(desenho.Texto(forma));
            break;
        }
        std::cout << '\n';
    }
}

// Prints the recorded numbers for one step, one column per line, then each team's drawings, blue
// first, when the file holds drawings.
int estado(LeitorGravacao &gravacao, const std::string &texto) {
    // Any long is accepted here; the parser's bounds do not restrict the step, and whether it lies
    // inside the recording is left to Numeros.
    const long passo = linha::Numero(texto, "state STEP", std::numeric_limits<long>::min(),
                                     std::numeric_limits<long>::max());
    const NumerosLinha &numeros = gravacao.Numeros(passo);
    for (std::size_t i = 0; i < numeros.size(); ++i) {
        std::cout << Nome_Coluna(i) << ' ' << numeros[i] << '\n';
    }
    if (gravacao.Tem_Desenhos()) {
        const desenhos::DesenhosPasso &passo_desenhado = gravacao.Desenhos(passo);
        for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            escreve_desenho(lado == CorEquipe::Azul ? "azul" : "amarelo", passo_desenhado[lado]);
        }
    }
    return linha::kSaidaOk;
}

// The same command again in the sandbox, which sees the match file and the
// libraries it names (or those given), read-only, at their own paths.
int verifica_na_caixa(LeitorGravacao &gravacao, const Opcoes &opcoes) {
    namespace fs = std::filesystem;
    const CabecalhoGravacao &cabecalho = gravacao.Cabecalho();
    // Absolute paths are used because the sandbox sees each file at its own path, so the re-run
    // must name the same files whatever the current directory is.
    const fs::path arquivo = fs::absolute(opcoes.argumentos[0]);
    std::vector<fs::path> leituras = {arquivo};
    for (const auto &[dada, gravada] : {std::pair{&opcoes.azul, &cabecalho.Azul.Caminho},
                                        std::pair{&opcoes.amarela, &cabecalho.Amarela.Caminho}}) {
        // A library given on the command line replaces the recorded one. A path that does not
        // exist on this machine is not added to the read-only list.
        const std::string &caminho = dada->empty() ? *gravada : *dada;
        if (!caminho.empty() && fs::exists(caminho)) {
            leituras.push_back(fs::absolute(caminho));
        }
    }
    // The inner command is verify without --sandbox, so inside the sandbox executa goes straight
    // to verifica. The call limit is passed on, and a library is passed only when one was given,
    // so otherwise the inner run uses the recorded ones.
    std::vector<std::string> argumentos = {"verify", arquivo.string(), "--call-limit",
                                           std::to_string(opcoes.limite_chamada)};
    for (const auto &[nome, caminho] :
         {std::pair{"--blue", &opcoes.azul}, std::pair{"--yellow", &opcoes.amarela}}) {
        if (!caminho->empty()) {
            argumentos.insert(argumentos.end(), {nome, fs::absolute(*caminho).string()});
        }
    }
    // Whatever text Reexecuta_Na_Caixa returns is printed as the error, and the status is
    // kSaidaBiblioteca.
    std::cerr << "zandova-replay: " << caixa::Reexecuta_Na_Caixa(leituras, argumentos) << '\n';
    return linha::kSaidaBiblioteca;
}

// Loads both libraries, replays the match through them and compares every step. It returns 0 when
// all match, the failing strategy's status when a library fails, and 5 when a step simply differs.
int verifica(LeitorGravacao &gravacao, const Opcoes &opcoes) {
    std::unique_ptr<BibliotecasReproduzidas> bibliotecas;
    try {
        // Construction throws ErroEstrategia when a library cannot be used. Its text comes from
        // outside this program, so it is filtered before it is printed.
        bibliotecas = std::make_unique<BibliotecasReproduzidas>(
            gravacao.Cabecalho(), opcoes.azul, opcoes.amarela,
            ExecucaoReproduzida{true, std::chrono::milliseconds(opcoes.limite_chamada)});
    } catch (const ErroEstrategia &erro) {
        std::cerr << "zandova-replay: " << Texto_Visivel(erro.what()) << '\n';
        return linha::kSaidaBiblioteca;
    }
    const ResultadoVerificacao resultado = Verifica(gravacao, bibliotecas->Funcoes());
    if (resultado.Confere) {
        std::cout << "every step matches (" << resultado.Passos_Comparados << " steps)\n";
        return linha::kSaidaOk;
    }
    // A team named here means its strategy failed at Passo_Diferente, which is different from a
    // state mismatch. When Falha is empty, a default FalhaEstrategia is used for the message and
    // the status.
    if (resultado.Equipe_Com_Falha) {
        // Named as zandova-match names it, with its exit status.
        const CorEquipe lado = *resultado.Equipe_Com_Falha;
        const BibliotecaReproduzida &biblioteca = bibliotecas->Da_Equipe(lado);
        const FalhaEstrategia falha = biblioteca.Falha().value_or(FalhaEstrategia{});
        // Flushes what is already on standard output, so the failure message comes after it when
        // both streams share a terminal.
        std::cout.flush();
        std::cerr << "zandova-replay: "
                  << Texto_Falha(lado, biblioteca.Caminho().string(), *resultado.Passo_Diferente,
                                 falha)
                  << '\n';
        return Saida_Da_Falha(falha);
    }
    // A plain mismatch is reported on standard output along with Detalhe, with status 5.
    std::cout << "step " << *resultado.Passo_Diferente << " differs: " << resultado.Detalhe << '\n';
    return kSaidaDiferente;
}

// Replaces the file's contents with texto. close comes before the check so that an error while
// flushing the buffer also counts as a failure.
bool escreve_texto(const std::string &arquivo, const std::string &texto) {
    std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
    saida << texto;
    saida.close();
    if (!saida) {
        std::cerr << "zandova-replay: " << arquivo << ": cannot write: " << std::strerror(errno)
                  << '\n';
        return false;
    }
    return true;
}

int relatorio(LeitorGravacao &gravacao, const Opcoes &opcoes) {
    ParametrosAnalise parametros;
    // The cast cannot overflow, because --shot-speed limits the value to 100000.
    parametros.Velocidade_Minima_Chute = static_cast<int32_t>(opcoes.velocidade_chute);
    const AnalisePartida analise = Analisa(gravacao, parametros);
    return escreve_texto(*opcoes.html, Relatorio_Html(analise, gravacao.Cabecalho()))
               ? linha::kSaidaOk
               : kSaidaArquivo;
}

// Works on the tournament's results file directly and opens no recording. Warnings go to standard
// error and do not stop the report being written.
int torneio(const Opcoes &opcoes) {
    ParametrosAnalise parametros;
    parametros.Velocidade_Minima_Chute = static_cast<int32_t>(opcoes.velocidade_chute);
    const AnaliseTorneio analise = Analisa_Torneio(opcoes.argumentos[0], parametros);
    for (const std::string &aviso : analise.Avisos) {
        std::cerr << "zandova-replay: " << Texto_Visivel(aviso) << '\n';
    }
    return escreve_texto(*opcoes.html, Relatorio_Torneio_Html(analise)) ? linha::kSaidaOk
                                                                        : kSaidaArquivo;
}

int executa(const Opcoes &opcoes) {
    // Handled before LeitorGravacao is built, because its argument is a results file and not a
    // match file.
    if (opcoes.comando == "tournament") {
        return torneio(opcoes);
    }
    // Opening the match file can throw ErroGravacao, which main turns into status 4.
    LeitorGravacao gravacao(opcoes.argumentos[0]);
    if (opcoes.comando == "info") {
        return info(gravacao);
    }
    if (opcoes.comando == "to-csv") {
        return para_csv(gravacao, opcoes.saida,
                        opcoes.comandos ? RastroCsv::Colunas::Com_Comandos
                                        : RastroCsv::Colunas::Padrao);
    }
    if (opcoes.comando == "state") {
        return estado(gravacao, opcoes.argumentos[1]);
    }
    if (opcoes.comando == "verify") {
        return opcoes.caixa ? verifica_na_caixa(gravacao, opcoes) : verifica(gravacao, opcoes);
    }
    // le_opcoes lets through only the six commands in kArgumentos, so the one left here is
    // "report".
    return relatorio(gravacao, opcoes);
}

} // namespace

int main(int argc, char **argv) {
    Opcoes opcoes;
    // A value in the optional means the program must stop now, for example after help or a usage
    // error, and that value is the exit status. When it is empty, opcoes has been filled.
    if (const std::optional<int> saida =
            linha::Le_Opcoes_Do_Programa(argc, argv, "zandova-replay", kUso, le_opcoes, opcoes)) {
        return *saida;
    }
    try {
        return executa(opcoes);
    } catch (const ErroUso &erro) {
        std::cerr << "zandova-replay: " << erro.what() << '\n';
        return linha::kSaidaUso;
    } catch (const ErroGravacao &erro) {
        std::cerr << "zandova-replay: " << Texto_Visivel(erro.what()) << '\n';
        return kSaidaArquivo;
    } catch (const std::exception &erro) {
        // A reader that let something else through: still the file's fault,
        // named, rather than an abort.
        std::cerr << "zandova-replay: " << Texto_Visivel(opcoes.argumentos.at(0))
                  << ": cannot be read: " << Texto_Visivel(erro.what()) << '\n';
        return kSaidaArquivo;
    }
}
