// zandova-match: plays a match without a window, at full speed, and writes
// its CSV trace. The operator's part is played with the same commands that
// the window's buttons run.
#include "match/goal_counters.h"
#include "match/strategy_binding.h"
#include "tools/headless_match.h"
#include "tools/match_trace.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zandova;

// These match the exit statuses listed in kUso; main also uses kSaidaUso for command-line errors.
constexpr int kSaidaOk = 0;
constexpr int kSaidaBiblioteca = 1;
constexpr int kSaidaUso = 2;
constexpr int kSaidaColocacao = 3;
constexpr int kSaidaEscrita = 4;

constexpr const char *kUso =
    "usage: zandova-match [--blue LIB] [--yellow LIB] [--steps N] [--trace FILE]\n"
    "                     [--at STEP:COMMAND]...\n"
    "\n"
    "Plays a match of the two strategy libraries without a window and prints the score.\n"
    "  --blue LIB        blue strategy library (default: Tatica1.so beside this program)\n"
    "  --yellow LIB      yellow strategy library (default: Tatica2.so beside this program)\n"
    "  --steps N         timer steps of 20 ms after the start (default 15000: five minutes)\n"
    "  --trace FILE      write the CSV trace of every step to FILE ('-': standard output,\n"
    "                    and the score then goes to standard error)\n"
    "  --at STEP:COMMAND press a set-piece button just before timer step STEP (1..N);\n"
    "                    COMMAND is FaltaE1, FaltaE2, PenaltiE1, PenaltiE2,\n"
    "                    Tiro_de_Meta_E1, Tiro_de_Meta_E2 or Bola_Presa; repeatable\n"
    "  --help            show this help\n"
    "\n"
    "Exit status: 0 match played, 1 a library cannot be used, 2 bad command line,\n"
    "3 a strategy asked for an invalid placement, 4 the trace could not be written.\n";

// Empty azul or amarela is passed to Caminho_Biblioteca together with the default library name.
// The default of 15000 steps of 20 ms is 300 s.
struct Opcoes {
    std::string azul;
    std::string amarela;
    long passos = 15000;
    std::optional<std::string> rastro;
    std::vector<Pressao> pressoes;
    bool ajuda = false;
};

class ErroUso : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The whole text must parse. "12x" fails because fim stops at 'x', "-3" parses but fails the sign
// check, "+5" fails because from_chars takes no '+', and an overflowing value fails with
// result_out_of_range.
long numero_nao_negativo(std::string_view texto, const std::string &onde) {
    long valor = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size() || valor < 0) {
        throw ErroUso(onde + ": '" + std::string(texto) + "' is not a whole number >= 0");
    }
    return valor;
}

// Splits at the first colon: "300:FaltaE1" gives step 300 and FaltaE1, "0:FaltaE1" is refused,
// "300:" has an empty name and is refused. The upper bound is checked in le_opcoes, once --steps
// is known.
Pressao pressao_de(std::string_view texto) {
    const std::size_t dois_pontos = texto.find(':');
    const std::string onde = "--at " + std::string(texto);
    if (dois_pontos == std::string_view::npos) {
        throw ErroUso(onde + ": expected STEP:COMMAND");
    }
    const long passo = numero_nao_negativo(texto.substr(0, dois_pontos), onde);
    if (passo < 1) {
        throw ErroUso(onde + ": steps are counted from 1");
    }
    const std::string_view nome = texto.substr(dois_pontos + 1);
    const std::optional<BotaoBolaParada> botao = Botao_Por_Nome(nome);
    if (!botao) {
        throw ErroUso(onde + ": unknown command '" + std::string(nome) + "'");
    }
    return {passo, *botao};
}

Opcoes le_opcoes(int argc, char **argv) {
    Opcoes opcoes;
    for (int i = 1; i < argc; ++i) {
        std::string nome = argv[i];
        std::optional<std::string> valor;
        // "--steps=100" splits into "--steps" and "100". Only arguments starting with "--" are
        // split, and the value of "--help=x" is ignored.
        if (const std::size_t igual = nome.find('=');
            nome.rfind("--", 0) == 0 && igual != std::string::npos) {
            valor = nome.substr(igual + 1);
            nome = nome.substr(0, igual);
        }
        if (nome == "--help" || nome == "-h") {
            opcoes.ajuda = true;
            continue;
        }
        const bool com_valor = nome == "--blue" || nome == "--yellow" || nome == "--steps" ||
                               nome == "--trace" || nome == "--at";
        if (!com_valor) {
            throw ErroUso("unknown option '" + nome + "'");
        }
        if (!valor) {
            if (i + 1 >= argc) {
                throw ErroUso(nome + " needs a value");
            }
            // The next argument is taken whatever it looks like, so "--trace --steps" names a
            // trace file "--steps".
            valor = argv[++i];
        }
        if (nome == "--blue" || nome == "--yellow") {
            if (valor->empty()) {
                throw ErroUso(nome + " needs a library path");
            }
            (nome == "--blue" ? opcoes.azul : opcoes.amarela) = *valor;
        } else if (nome == "--steps") {
            opcoes.passos = numero_nao_negativo(*valor, "--steps");
        } else if (nome == "--trace") {
            if (valor->empty()) {
                throw ErroUso("--trace needs a file name (or '-')");
            }
            opcoes.rastro = *valor;
        } else {
            opcoes.pressoes.push_back(pressao_de(*valor));
        }
    }
    // This runs after the loop so that an --at given before --steps is checked against the final
    // step count. With --steps 0, any --at is refused.
    for (const Pressao &pressao : opcoes.pressoes) {
        if (pressao.Passo > opcoes.passos) {
            throw ErroUso("--at " + std::to_string(pressao.Passo) +
                          ": beyond the last step (--steps " + std::to_string(opcoes.passos) + ")");
        }
    }
    return opcoes;
}

struct FechaArquivo {
    void operator()(std::FILE *arquivo) const { std::fclose(arquivo); }
};

int joga(const Opcoes &opcoes) {
    // Libraries are loaded before the trace file is opened, so an unusable library leaves no trace
    // file behind.
    std::unique_ptr<BibliotecasPartida> bibliotecas;
    try {
        bibliotecas = std::make_unique<BibliotecasPartida>(
            Caminho_Biblioteca(opcoes.azul, kBibliotecaAzulPadrao),
            Caminho_Biblioteca(opcoes.amarela, kBibliotecaAmarelaPadrao));
    } catch (const ErroEstrategia &erro) {
        std::cerr << "zandova-match: " << erro.what() << '\n';
        return kSaidaBiblioteca;
    }

    // rastro is declared after arquivo and is destroyed first, so its destructor flushes before
    // fclose. stdout is not owned and is never closed here.
    std::unique_ptr<std::FILE, FechaArquivo> arquivo;
    std::FILE *destino = nullptr;
    if (opcoes.rastro) {
        if (*opcoes.rastro == "-") {
            destino = stdout;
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
    std::optional<RastroCsv> rastro;
    if (destino != nullptr) {
        rastro.emplace(destino);
        rastro->Escreve_Cabecalho();
    }
    // Only reached when rastro exists, which happens only when --trace was given, so
    // *opcoes.rastro holds a value.
    const auto falha_escrita = [&]() {
        std::cerr << "zandova-match: " << *opcoes.rastro << ": cannot write the trace\n";
        return kSaidaEscrita;
    };

    // bibliotecas is declared earlier, so it outlives partida and the functions it lends.
    PartidaSemTela partida(bibliotecas->Funcoes());
    const bool carregou = partida.Carrega();
    // Row 0 is written even when loading fails, so the trace shows the refused placement.
    if (rastro) {
        rastro->Escreve_Linha(0, partida.Campo());
    }
    if (!carregou) {
        // A trace that cannot be written takes precedence: exit 4 rather than 3.
        if (rastro && !rastro->Descarrega()) {
            return falha_escrita();
        }
        std::cerr << partida.Erro() << '\n';
        return kSaidaColocacao;
    }
    partida.Inicia();
    // With --steps 0 the match is only loaded and started before the score is printed.
    for (long k = 1; k <= opcoes.passos; ++k) {
        const bool sem_erro = partida.Passo(k, opcoes.pressoes);
        if (rastro) {
            // The row of a failing step is still written before stopping.
            rastro->Escreve_Linha(static_cast<int>(k), partida.Campo());
        }
        if (!sem_erro) {
            if (rastro && !rastro->Descarrega()) {
                return falha_escrita();
            }
            std::cerr << partida.Erro() << '\n';
            return kSaidaColocacao;
        }
    }
    if (rastro && !rastro->Descarrega()) {
        return falha_escrita();
    }
    // A trace on standard output keeps it pure CSV: the score goes aside.
    std::ostream &placar = destino == stdout ? std::cerr : std::cout;
    // Texto_Placar is static, while the time text comes from the match's own field.
    placar << TCampo::Texto_Placar() << '\n' << partida.Campo().Texto_Tempo() << '\n';
    return kSaidaOk;
}

} // namespace

int main(int argc, char **argv) {
    Opcoes opcoes;
    // A bad option anywhere gives exit 2, even alongside --help, because le_opcoes throws before
    // returning.
    try {
        opcoes = le_opcoes(argc, argv);
    } catch (const ErroUso &erro) {
        std::cerr << "zandova-match: " << erro.what() << '\n' << kUso;
        return kSaidaUso;
    }
    if (opcoes.ajuda) {
        // Help goes to standard output with status 0, and no library is loaded.
        std::cout << kUso;
        return kSaidaOk;
    }
    return joga(opcoes);
}
