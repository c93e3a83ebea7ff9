// The headless runner as its users run it: options, errors, exit codes and
// the trace.
#include "core/test_support.h"
#include "sample_strategies_in_process.h"
#include "session/match_session.h"
#include "trace_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <elf.h>
#include <unistd.h>

namespace zandova {
namespace {

namespace fs = std::filesystem;
using teste::Executa;
using teste::ResultadoProcesso;

// Builds the path to the runner in the build directory; every test below that calls Roda runs this
// binary.
std::string Programa() { return (teste::Diretorio_Binarios() / "zandova-match").string(); }
// Callers pass the whole file name, ".so" included, so the same helper also names files that are
// not strategies.
std::string Biblioteca(const char *nome) { return (teste::Diretorio_Binarios() / nome).string(); }

// Takes the arguments by value, so inserting the program path as argv[0] never touches the
// caller's vector; the result carries the exit status (Codigo_Saida), standard output (Saida) and
// standard error (Erro).
ResultadoProcesso Roda(std::vector<std::string> argumentos) {
    argumentos.insert(argumentos.begin(), Programa());
    return Executa(argumentos);
}

using teste::Le_Rastro;
using teste::Rastro;

TEST(ZandovaMatch, CabecalhoDoRastro) {
    // With --steps 0 the match only loads, so the trace holds the header and the row of step 0.
    const ResultadoProcesso r = Roda({"--steps", "0", "--trace", "-"});
    ASSERT_EQ(r.Codigo_Saida, 0) << r.Erro;
    // The header is everything before the first newline; without one, find gives npos and substr
    // keeps the whole output.
    const std::string cabecalho = r.Saida.substr(0, r.Saida.find('\n'));
    // rfind(..., 0) == 0 is a starts-with test: the first columns must come in exactly this order.
    EXPECT_EQ(cabecalho.rfind("step,situacao,tempo,gols_azul,gols_amarelo,bola_direcao,"
                              "bola_velocidade,bola_x,bola_y,azul1_angulo,azul1_velocidade,"
                              "azul1_x,azul1_y,azul2_angulo",
                              0),
              0u);
    EXPECT_NE(cabecalho.find(",amarelo3_angulo,amarelo3_velocidade,amarelo3_x,amarelo3_y"),
              std::string::npos);
    // No spaces anywhere in the header, so a plain comma split gives the column names.
    EXPECT_EQ(cabecalho.find(' '), std::string::npos);
    const Rastro rastro = Le_Rastro(r.Saida);
    // 9 match columns (step, situacao, tempo, two scores, four ball values) plus 6 robots × 4
    // values (angulo, velocidade, x, y) = 33.
    EXPECT_EQ(rastro.colunas.size(), 9u + 24u);
    // Only the load step is played, so there is one data row: row 0.
    ASSERT_EQ(rastro.linhas.size(), 1u);
    EXPECT_EQ(rastro.Valor(0, "bola_x"), 650);
    EXPECT_EQ(rastro.Valor(0, "amarelo1_x"), 1242);
    // With the trace on standard output, the score and the referee's
    // summary go to standard error.
    EXPECT_EQ(r.Erro, "Azul 0 x 0 Amarelo\nTime 0:00\nreferee calls: 0\n");
}

TEST(ZandovaMatch, PartidaDeCincoMinutosImprimePlacarETempo) {
    // With no options at all the default match runs to the end and prints the score and a final
    // clock of 5:00.
    const ResultadoProcesso r = Roda({});
    ASSERT_EQ(r.Codigo_Saida, 0) << r.Erro;
    EXPECT_NE(r.Saida.find("Azul "), std::string::npos);
    EXPECT_NE(r.Saida.find(" Amarelo\nTime 5:00\n"), std::string::npos) << r.Saida;
}

TEST(ZandovaMatch, DuasExecucoesDaoORastroIgual) {
    // Presses at steps 500 and 1200 take the match through a set piece and a free ball, so the
    // comparison covers more than open play.
    const std::vector<std::string> argumentos = {
        "--steps", "3000", "--at", "500:FaltaE1", "--at", "1200:Bola_Presa", "--trace", "-"};
    // Two separate processes: equal output means nothing in a run depends on time, addresses or
    // randomness that differs between runs.
    const ResultadoProcesso a = Roda(argumentos);
    const ResultadoProcesso b = Roda(argumentos);
    ASSERT_EQ(a.Codigo_Saida, 0) << a.Erro;
    // 3000 steps at more than 60 bytes a row: a guard that the trace really was written, so the
    // equality below is not between two empty strings.
    EXPECT_GT(a.Saida.size(), 3000u * 60u);
    EXPECT_EQ(a.Saida, b.Saida);
}

TEST(ZandovaMatch, RastroEmArquivo) {
    // The process id in the name keeps runs of the suite in parallel from sharing one file.
    const fs::path arquivo =
        fs::temp_directory_path() / ("zandova-rastro-" + std::to_string(::getpid()) + ".csv");
    // Uses the --option=value form for both options, which the other tests give as two words.
    const ResultadoProcesso r = Roda({"--steps=20", "--trace=" + arquivo.string()});
    ASSERT_EQ(r.Codigo_Saida, 0) << r.Erro;
    std::ifstream entrada(arquivo);
    std::ostringstream texto;
    texto << entrada.rdbuf();
    // The file is read whole before it is removed, so the check below works on the copy in memory.
    fs::remove(arquivo);
    // 21 rows: the load step 0 and the 20 steps asked for.
    EXPECT_EQ(Le_Rastro(texto.str()).linhas.size(), 21u);
}

// Every set piece from the trace: the ball on its spot at rest, the pause
// (the clock still advances for the placing step), the resume in the next
// step, and a clock that never stops.
TEST(ZandovaMatch, BolasParadasPeloRastro) {
    // One set piece: the step of the press, the button's name, the situation code the trace must
    // show on that step, and the spot where the ball must rest.
    struct Caso {
        int passo;
        const char *botao;
        int situacao;
        int bola_x;
        int bola_y;
    };
    // Presses ten steps apart, so the steps just before and after each are open play and can be
    // checked for situation 14.
    const Caso casos[] = {
        {10, "FaltaE1", 4, 900, 450},         {20, "FaltaE2", 5, 400, 450},
        {30, "PenaltiE1", 6, 900, 450},       {40, "PenaltiE2", 7, 400, 450},
        {50, "Tiro_de_Meta_E1", 8, 200, 450}, {60, "Tiro_de_Meta_E2", 9, 1100, 450}};
    std::vector<std::string> argumentos = {"--steps", "100", "--trace", "-"};
    for (const Caso &caso : casos) {
        argumentos.push_back("--at");
        argumentos.push_back(std::to_string(caso.passo) + ":" + caso.botao);
    }
    // The free ball is pressed separately: its situation is not fixed but follows where the ball
    // lies.
    argumentos.push_back("--at");
    argumentos.push_back("80:Bola_Presa");
    const ResultadoProcesso r = Roda(argumentos);
    ASSERT_EQ(r.Codigo_Saida, 0) << r.Erro;
    const Rastro rastro = Le_Rastro(r.Saida);
    // Step 0 plus 100 steps.
    ASSERT_EQ(rastro.linhas.size(), 101u);
    // tempo grows by 20 on every step from 1 on, press steps included: for the press at step 30 it
    // reads 600, never 580 or a repeat of 600.
    for (std::size_t k = 1; k <= 100; ++k) {
        EXPECT_EQ(rastro.Valor(k, "tempo"), static_cast<long>(20 * k));
    }
    for (const Caso &caso : casos) {
        const std::size_t k = static_cast<std::size_t>(caso.passo);
        EXPECT_EQ(rastro.Valor(k, "situacao"), caso.situacao) << caso.botao;
        EXPECT_EQ(rastro.Valor(k, "bola_x"), caso.bola_x) << caso.botao;
        EXPECT_EQ(rastro.Valor(k, "bola_y"), caso.bola_y) << caso.botao;
        EXPECT_EQ(rastro.Valor(k, "bola_velocidade"), 0) << caso.botao;
        // Situation 14 on both neighbours: the set piece lasts only its own step and play resumes
        // on the next.
        EXPECT_EQ(rastro.Valor(k - 1, "situacao"), 14) << caso.botao;
        EXPECT_EQ(rastro.Valor(k + 1, "situacao"), 14) << caso.botao;
    }
    // The sample placements of the free kick for blue.
    EXPECT_EQ(rastro.Valor(10, "azul2_x"), 700);
    EXPECT_EQ(rastro.Valor(10, "amarelo2_x"), 1100);
    EXPECT_EQ(rastro.Valor(10, "amarelo2_y"), 250);
    // The free ball takes the quarter of the ball as the step before left it.
    const long x = rastro.Valor(79, "bola_x");
    const long y = rastro.Valor(79, "bola_y");
    // Traced from the code: (500, 300) gives 10, (500, 600) gives 11, (800, 300) gives 12, (800,
    // 600) gives 13; on the lines, (650, 300) gives 10, (650, 600) falls through to 13 and (800,
    // 450) gives 12.
    const int quarto = (x <= 650 && y < 450)   ? 10
                       : (x < 650 && y >= 450) ? 11
                       : (x > 650 && y <= 450) ? 12
                                               : 13;
    EXPECT_EQ(rastro.Valor(80, "situacao"), quarto);
}

TEST(ZandovaMatch, AjudaNaSaidaPadrao) {
    // Help asked for is no error: it goes to standard output with status 0, unlike the usage
    // printed for bad options.
    const ResultadoProcesso r = Roda({"--help"});
    EXPECT_EQ(r.Codigo_Saida, 0);
    EXPECT_EQ(r.Saida.rfind("usage: zandova-match", 0), 0u);
}

// Each parameter is the argument list and a fragment that must appear on the first line of
// standard error.
class OpcaoInvalida
    : public testing::TestWithParam<std::pair<std::vector<std::string>, std::string>> {};

TEST_P(OpcaoInvalida, UmaLinhaDeErroEOUsoComSaidaDois) {
    const ResultadoProcesso r = Roda(GetParam().first);
    EXPECT_EQ(r.Codigo_Saida, 2);
    // Only the first line is searched, so the specific reason must come before the usage text that
    // follows it.
    const std::string primeira = r.Erro.substr(0, r.Erro.find('\n'));
    EXPECT_NE(primeira.find(GetParam().second), std::string::npos) << r.Erro;
    EXPECT_NE(r.Erro.find("usage: zandova-match"), std::string::npos);
    // Nothing is played, so standard output stays empty.
    EXPECT_TRUE(r.Saida.empty());
}

// Noteworthy cases: a leading minus and a 20-digit number that overflows are both "not a whole
// number"; steps are counted from 1 and may not pass --steps; and for two presses on step 5 the
// message shows Penalti_E2 under its button name PenaltiE2.
INSTANTIATE_TEST_SUITE_P(
    Casos, OpcaoInvalida,
    testing::Values(
        std::make_pair(std::vector<std::string>{"--bogus"}, "unknown option '--bogus'"),
        std::make_pair(std::vector<std::string>{"jogo"}, "unknown option 'jogo'"),
        std::make_pair(std::vector<std::string>{"--steps"}, "--steps needs a value"),
        std::make_pair(std::vector<std::string>{"--steps", "abc"}, "'abc' is not a whole number"),
        std::make_pair(std::vector<std::string>{"--steps", "-5"}, "'-5' is not a whole number"),
        std::make_pair(std::vector<std::string>{"--steps", "10x"}, "'10x' is not a whole number"),
        std::make_pair(std::vector<std::string>{"--steps", "99999999999999999999"},
                       "is not a whole number"),
        std::make_pair(std::vector<std::string>{"--at", "12"}, "expected STEP:COMMAND"),
        std::make_pair(std::vector<std::string>{"--at", "x:FaltaE1"}, "'x' is not a whole number"),
        std::make_pair(std::vector<std::string>{"--at", "0:FaltaE1"}, "counted from 1"),
        std::make_pair(std::vector<std::string>{"--at", "3:Escanteio"},
                       "unknown command 'Escanteio'"),
        std::make_pair(std::vector<std::string>{"--steps", "10", "--at", "11:FaltaE1"},
                       "beyond the last step"),
        std::make_pair(std::vector<std::string>{"--at", "2:kickoff"},
                       "kickoff is an opening, at step 1 only (it presses nothing)"),
        std::make_pair(std::vector<std::string>{"--at", "3:Bola_Presa_Q2"},
                       "the free ball's quarter is where the ball lies; press Bola_Presa"),
        std::make_pair(std::vector<std::string>{"--at", "5:FaltaE1", "--at", "5:Penalti_E2"},
                       "--at 5: two presses on one step (FaltaE1 and PenaltiE2)"),
        std::make_pair(std::vector<std::string>{"--call-limit", "0"},
                       "--call-limit: '0' is not a whole number in 1..3600000"),
        std::make_pair(std::vector<std::string>{"--isolate=yes"}, "--isolate takes no value"),
        std::make_pair(std::vector<std::string>{"--blue", ""}, "--blue needs a library path"),
        std::make_pair(std::vector<std::string>{"--trace="}, "--trace needs a file name"),
        std::make_pair(std::vector<std::string>{"--trace-commands"},
                       "--trace-commands adds columns to the trace: it needs --trace FILE")));

// --trace-commands keeps every column of the trace as it is and adds, after
// them, each robot's heading and speed as the match took them from its
// strategy: the same match played in this process, step by step, has them.
TEST(ZandovaMatch, RastroComComandos) {
    // The same 400-step match with a press on step 150, run once plain and once with commands.
    const std::vector<std::string> partida = {"--steps",     "400",     "--at",
                                              "150:FaltaE2", "--trace", "-"};
    const ResultadoProcesso simples = Roda(partida);
    std::vector<std::string> com_comandos = partida;
    com_comandos.push_back("--trace-commands");
    const ResultadoProcesso r = Roda(com_comandos);
    ASSERT_EQ(simples.Codigo_Saida, 0) << simples.Erro;
    ASSERT_EQ(r.Codigo_Saida, 0) << r.Erro;

    // Reads both outputs line by line, in step with each other.
    std::istringstream linhas_simples(simples.Saida);
    std::istringstream linhas(r.Saida);
    std::size_t n = 0;
    for (std::string a, b; std::getline(linhas_simples, a);) {
        // The commanded trace must have at least as many lines as the plain one.
        ASSERT_TRUE(std::getline(linhas, b));
        // Each plain line followed by a comma must be the start of the commanded line: the old
        // columns are unchanged and the new ones come only after them.
        ASSERT_EQ(b.substr(0, a.size() + 1), a + ",") << "row " << n;
        ++n;
    }
    EXPECT_EQ(n, 402u); // the header, the load step and 400 timer steps

    const Rastro rastro = Le_Rastro(r.Saida);
    // 33 base columns plus heading and speed for each of the 6 robots.
    ASSERT_EQ(rastro.colunas.size(), 33u + 12u);
    EXPECT_EQ(rastro.colunas[33], "azul1_angulo_comandado");
    EXPECT_EQ(rastro.colunas.back(), "amarelo3_velocidade_comandada");
    // Rebuilds the match in this process with the same steps, press and default rules, using the
    // sample strategies compiled into the test.
    DescricaoPartida descricao;
    descricao.Passos = 400;
    descricao.Pressoes = {{150, Comando::FaltaE2}};
    descricao.Regras = Regras_Padrao();
    SessaoPartida sessao(Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2),
                         descricao);
    long diferentes = 0;
    for (long k = 0; k <= 400; ++k) {
        (void)(k == 0 ? sessao.Carrega() : sessao.Avanca());
        if (k == 0) {
            // Inicia is called once, after the load and before the first Avanca.
            sessao.Inicia();
        }
        const EstadoPartida &estado = sessao.Estado();
        // Pointers to the two teams, paired with the prefix their trace columns use.
        for (const auto &[nome, equipe] : {std::pair{"azul", &estado.Equipe_Azul},
                                           std::pair{"amarelo", &estado.Equipe_Amarelo}}) {
            for (int robo = 1; robo <= 3; ++robo) {
                const TMovimento &m = equipe->Robo(robo).Movimento;
                const std::string coluna = nome + std::to_string(robo);
                // ASSERT stops the test at the first step that differs instead of reporting every
                // later one.
                ASSERT_EQ(rastro.Valor(static_cast<std::size_t>(k), coluna + "_angulo_comandado"),
                          m.Angulo_Comandado)
                    << "step " << k;
                ASSERT_EQ(
                    rastro.Valor(static_cast<std::size_t>(k), coluna + "_velocidade_comandada"),
                    m.Velocidade_Comandada)
                    << "step " << k;
                // Counts robot-steps where the commanded heading is not the heading the robot has.
                diferentes += m.Angulo_Comandado != m.Angulo;
            }
        }
    }
    // A robot's heading is not its command while it turns: the columns say
    // what the trace alone could not.
    EXPECT_GT(diferentes, 0);
}

// The header's situation names press the buttons that lead to them.
TEST(ZandovaMatch, NomesDasSituacoesPressionamSeusBotoes) {
    // Referee off, so only the two presses change the situation and the traces can be compared
    // byte for byte.
    const auto rastro = [](const char *falta, const char *meta) {
        const ResultadoProcesso r = Roda(
            {"--steps", "400", "--referee", "none", "--at", falta, "--at", meta, "--trace", "-"});
        EXPECT_EQ(r.Codigo_Saida, 0) << r.Erro;
        return r.Saida;
    };
    const std::string botoes = rastro("100:FaltaE2", "250:Tiro_de_Meta_E1");
    // Underscored situation names press the same buttons as the button names: the whole trace is
    // identical.
    EXPECT_TRUE(rastro("100:Falta_E2", "250:Tiro_Meta_E1") == botoes);
    // The tournament's opening names play as its matches do: kickoff presses
    // nothing.
    const ResultadoProcesso pontape =
        Roda({"--steps", "400", "--referee", "none", "--at", "1:kickoff", "--trace", "-"});
    const ResultadoProcesso nada = Roda({"--steps", "400", "--referee", "none", "--trace", "-"});
    EXPECT_EQ(pontape.Codigo_Saida, 0) << pontape.Erro;
    EXPECT_TRUE(pontape.Saida == nada.Saida);
    EXPECT_EQ(Le_Rastro(botoes).Valor(100, "situacao"), Falta_E2);
    EXPECT_EQ(Le_Rastro(botoes).Valor(250, "situacao"), Tiro_Meta_E1);
}

TEST(ZandovaMatch, BibliotecaInutilizavelNomeiaOArquivoComSaidaUm) {
    const std::string ausente = "/nonexistent/Tatica9.so";
    // A missing file: status 1 and the file named in the message.
    ResultadoProcesso r = Roda({"--blue", ausente});
    EXPECT_EQ(r.Codigo_Saida, 1);
    EXPECT_NE(r.Erro.find("Tatica9.so: file not found"), std::string::npos) << r.Erro;

    // A directory given where a library is expected.
    r = Roda({"--yellow", teste::Diretorio_Binarios().string()});
    EXPECT_EQ(r.Codigo_Saida, 1);
    EXPECT_NE(r.Erro.find("is a directory"), std::string::npos) << r.Erro;

    // A loadable library that lacks the entry point.
    r = Roda({"--yellow", Biblioteca("SemAcoesRobos.so")});
    EXPECT_EQ(r.Codigo_Saida, 1);
    EXPECT_NE(r.Erro.find("SemAcoesRobos.so: the library does not export Acoes_Robos"),
              std::string::npos)
        << r.Erro;
}

// A copy of a sample library marked as built for another machine.
fs::path Biblioteca_De_Outra_Maquina(const fs::path &dir, uint16_t maquina) {
    // Copies a real strategy library, overwriting any copy left by an earlier run.
    const fs::path copia = dir / "OutraMaquina.so";
    fs::copy_file(Biblioteca("Tatica1.so"), copia, fs::copy_options::overwrite_existing);
    std::fstream arquivo(copia, std::ios::in | std::ios::out | std::ios::binary);
    // Offset 18 of an ELF header is e_machine, two bytes; writing the low byte first suits a
    // little-endian file.
    arquivo.seekp(18); // e_machine, little-endian
    const char bytes[2] = {static_cast<char>(maquina & 0xFF), static_cast<char>(maquina >> 8)};
    arquivo.write(bytes, 2);
    // The fstream closes when the function returns, so the bytes are on disk before the copy is
    // used.
    return copia;
}

// A 32-bit shared library of the toolchain, when one is installed.
std::optional<fs::path> Biblioteca_De_Outra_Arquitetura() {
    // The error_code overloads turn a missing or unreadable /usr/lib into the end of the search
    // instead of an exception.
    std::error_code erro;
    for (fs::recursive_directory_iterator
             it("/usr/lib", fs::directory_options::skip_permission_denied, erro),
         fim;
         !erro && it != fim; it.increment(erro)) {
        const std::string nome = it->path().filename().string();
        // The first compiler-runtime library built for i386 is enough.
        if (nome.starts_with("libclang_rt.") && nome.ends_with("-i386.so")) {
            return it->path();
        }
        // Entries deeper than 6 levels are not descended into, which bounds the walk over
        // /usr/lib.
        if (it.depth() > 6) {
            it.disable_recursion_pending();
        }
    }
    // With none found, the caller simply leaves that case out.
    return std::nullopt;
}

// Every kind of unusable library, given to either option of either program
// (the window's when it was built), ends the program before it plays or
// opens anything, with one line naming the file and what is wrong with it,
// and exit 1.
TEST(ZandovaMatch, CadaBibliotecaInutilizavelTemSuaMensagem) {
    const fs::path dir =
        fs::temp_directory_path() / ("zandova-bibliotecas-" + std::to_string(::getpid()));
    // A directory whose name ends in .so.
    fs::create_directories(dir / "Pasta.so");
    std::ofstream(dir / "Vazia.so").close();
    // Plain text, not an ELF file, under a library's name.
    std::ofstream(dir / "Texto.so") << "void Acoes_Robos() {}\n";
    struct Caso {
        std::string caminho;
        std::string motivo;
    };
    // Each case pairs a path with a fragment the error line must contain.
    std::vector<Caso> casos = {
        {(dir / "Ausente.so").string(), "Ausente.so: file not found"},
        {(dir / "Pasta.so").string(), "Pasta.so: is a directory, not a strategy library"},
        {(dir / "Vazia.so").string(), "Vazia.so: empty file, not a shared library"},
        {(dir / "Texto.so").string(), "Texto.so: cannot be loaded as a shared library"},
        {Biblioteca("SemAcoesRobos.so"),
         "SemAcoesRobos.so: the library does not export Acoes_Robos"},
        {Biblioteca("Hostil_Sem_Extern_C.so"),
         "Hostil_Sem_Extern_C.so: exports Acoes_Robos with C++ linkage "
         "(_Z11Acoes_RobosP6EquipePKS_S2_PK8Registroh): declare it extern \"C\""},
    };
#if defined(__x86_64__)
    // Only on an x86-64 host is an AArch64 mark a foreign machine, so the case is added only
    // there.
    casos.push_back({Biblioteca_De_Outra_Maquina(dir, EM_AARCH64).string(),
                     "OutraMaquina.so: built for AArch64, 64-bit; this program runs on x86-64, "
                     "64-bit: build the library on (or for) this machine"});
#endif
    if (const auto estrangeira = Biblioteca_De_Outra_Arquitetura()) {
        // The full name of the found library varies, so only its suffix and the reason are
        // matched.
        casos.push_back({estrangeira->string(), "-i386.so: built for i386, 32-bit"});
    }
    // The window loads its strategies into host processes, as the runner
    // does with --isolate: the reasons are the same.
    std::vector<std::vector<std::string>> programas = {{"zandova-match"},
                                                       {"zandova-match", "--isolate"}};
    // The window is tested only when it was built.
    if (fs::exists(teste::Diretorio_Binarios() / "zandova")) {
        programas.push_back({"zandova"});
    }
    for (const std::vector<std::string> &comando : programas) {
        const std::string programa = comando[0];
        for (const Caso &caso : casos) {
            for (const char *opcao : {"--blue", "--yellow"}) {
                std::vector<std::string> argumentos = comando;
                // argv[0] becomes the full path while comando[0] keeps the bare name, which the
                // message must start with.
                argumentos[0] = (teste::Diretorio_Binarios() / programa).string();
                argumentos.insert(argumentos.end(), {opcao, caso.caminho});
                const ResultadoProcesso r = Executa(argumentos);
                // Names the program, option and file in every failure message.
                const std::string onde = comando.back() + " " + opcao + " " + caso.caminho;
                EXPECT_EQ(r.Codigo_Saida, 1) << onde << '\n' << r.Erro;
                EXPECT_EQ(r.Erro.rfind(programa + ": ", 0), 0u) << onde << '\n' << r.Erro;
                EXPECT_NE(r.Erro.find(caso.motivo), std::string::npos) << onde << '\n' << r.Erro;
                // Exactly one newline: the whole complaint is one line.
                EXPECT_EQ(std::count(r.Erro.begin(), r.Erro.end(), '\n'), 1) << r.Erro;
                // Empty standard output: nothing was played or printed before the refusal.
                EXPECT_TRUE(r.Saida.empty()) << onde << '\n' << r.Saida;
            }
        }
    }
    fs::remove_all(dir);
}

// Both libraries are tried: each one that cannot be used has its line,
// blue first.
TEST(ZandovaMatch, DuasBibliotecasInutilizaveisDuasLinhas) {
    // Once in process and once with --isolate; the empty string stands for no extra option.
    for (const char *isolar : {"", "--isolate"}) {
        std::vector<std::string> argumentos = {"--blue", "/nonexistent/Azul.so", "--yellow",
                                               Biblioteca("SemAcoesRobos.so")};
        if (*isolar != '\0') {
            argumentos.push_back(isolar);
        }
        const ResultadoProcesso r = Roda(argumentos);
        EXPECT_EQ(r.Codigo_Saida, 1);
        // The exact text: blue's line first, then yellow's, whose reason adds "(with C linkage)".
        EXPECT_EQ(r.Erro, "zandova-match: /nonexistent/Azul.so: file not found\n"
                          "zandova-match: " +
                              Biblioteca("SemAcoesRobos.so") +
                              ": the library does not export Acoes_Robos (with C linkage)\n")
            << isolar;
    }
}

// The rules' message first, then who asked for what and which rule it
// breaks, with the numbers of that rule.
TEST(ZandovaMatch, ErroDeColocacaoAoCarregarSaiComTres) {
    // This library places a robot where the rules forbid it while the match loads; a rules error
    // exits with 3.
    const ResultadoProcesso r = Roda({"--blue", Biblioteca("FalhaNoInicio.so"), "--trace", "-"});
    EXPECT_EQ(r.Codigo_Saida, 3);
    // Worked numbers: the corner (937, 413) lies 37 right of and 37 below the asked x 900, y 450,
    // and 937 passes the box's right limit 650.
    EXPECT_EQ(r.Erro, "Erro interno: robô posicionado fora da área permitida\n"
                      "  team: blue\n"
                      "  robot: 2\n"
                      "  situation: Inicio (0)\n"
                      "  step: 0\n"
                      "  asked for: x 900, y 450, heading 0\n"
                      "  rule broken: its rightmost corner (937, 413) lies right of the blue box "
                      "of Inicio (x -100..650, y 0..900): x 937 against 650\n"
                      "zandova-match: at fault: the blue team (its own placement breaks the "
                      "rules): " +
                          Biblioteca("FalhaNoInicio.so") + "\n");
    // The load step's row is still written before the run stops.
    EXPECT_EQ(Le_Rastro(r.Saida).linhas.size(), 1u);
}

// The refused robot is blue's, the squatter's placement is the wrong one:
// the line names the squatter, in either colour.
TEST(ZandovaMatch, ErroDeColocacaoNomeiaAEquipeEmFalta) {
    // Runs the squatter library once as yellow and once as blue.
    for (const bool posseira_azul : {false, true}) {
        const std::string posseira = Biblioteca("Posseira.so");
        const ResultadoProcesso r =
            Roda(posseira_azul ? std::vector<std::string>{"--blue", posseira}
                               : std::vector<std::string>{"--yellow", posseira});
        EXPECT_EQ(r.Codigo_Saida, 3);
        // The robot refused is blue's in both runs.
        EXPECT_NE(r.Erro.find("\n  team: blue\n"), std::string::npos) << r.Erro;
        const std::string culpa = std::string("zandova-match: at fault: the ") +
                                  (posseira_azul ? "blue" : "yellow") +
                                  " team (its own placement breaks the rules): " + posseira + "\n";
        // The at-fault line names the squatter's colour, not that of the refused robot.
        EXPECT_TRUE(r.Erro.ends_with(culpa)) << r.Erro;
    }
}

TEST(ZandovaMatch, ErroDeColocacaoNumPassoEscreveALinhaSemAvancarORelogio) {
    // The library's placement for FaltaE1 breaks a rule, and FaltaE1 is pressed at step 7 of 50.
    const ResultadoProcesso r = Roda({"--blue", Biblioteca("FalhaNaFalta.so"), "--steps", "50",
                                      "--at", "7:FaltaE1", "--trace", "-"});
    EXPECT_EQ(r.Codigo_Saida, 3);
    EXPECT_EQ(r.Erro.substr(0, r.Erro.find('\n')),
              "Erro interno: robô posicionado sobre o canto inferior esquerdo do campo");
    // Worked numbers: asked (60, 60), lowest corner (23, 23), and 23 + 23 = 46 falls short of the
    // corner piece's face at 75.
    EXPECT_NE(r.Erro.find("\n  robot: 3\n  situation: Falta_E1 (4)\n  step: 7\n"
                          "  asked for: x 60, y 60, heading 0\n  rule broken: its lowest corner "
                          "(23, 23) crosses the bottom-left corner piece (its face is x + y = 75): "
                          "46\n"),
              std::string::npos)
        << r.Erro;
    const Rastro rastro = Le_Rastro(r.Saida);
    // Rows for steps 0 to 7: the failing step is written, and nothing after it.
    ASSERT_EQ(rastro.linhas.size(), 8u);
    EXPECT_EQ(rastro.Valor(7, "situacao"), 4);
    // 120 is 20 × 6: the failing step keeps the clock of step 6 instead of the 140 that step 7
    // shows in a normal run.
    EXPECT_EQ(rastro.Valor(7, "tempo"), 120);
    // The match never finished, so no score is printed.
    EXPECT_EQ(r.Saida.find("Azul "), std::string::npos);
}

TEST(ZandovaMatch, RastroQueNaoPodeSerEscritoSaiComQuatro) {
    // The directory does not exist, so the trace cannot be opened: its own exit status, 4.
    const ResultadoProcesso r = Roda({"--trace", "/nonexistent/dir/trace.csv"});
    EXPECT_EQ(r.Codigo_Saida, 4);
    EXPECT_NE(r.Erro.find("/nonexistent/dir/trace.csv: cannot write the trace"), std::string::npos);
}

} // namespace
} // namespace zandova

namespace zandova {
namespace {

// A strategy that draws wrongly is warned once per kind, named, with the
// step, in process and isolated alike; the match plays on, and its file
// keeps the drawings that zandova-replay state prints.
TEST(ZandovaMatch, DesenhosAvisadosGravadosEImpressos) {
    const std::string bin = teste::Diretorio_Binarios().string();
    // One record file per process, reused by both runs below.
    const std::string arquivo = (std::filesystem::temp_directory_path() /
                                 ("zandova-desenhos-" + std::to_string(::getpid()) + ".zandova"))
                                    .string();
    // SCOPED_TRACE marks each failure with the mode it came from.
    for (const bool isolar : {false, true}) {
        SCOPED_TRACE(isolar ? "isolated" : "in process");
        std::vector<std::string> argumentos = {bin + "/zandova-match",
                                               "--blue",
                                               bin + "/DesenhistaAbusiva.so",
                                               "--yellow",
                                               bin + "/Desenhista.so",
                                               "--steps",
                                               "300",
                                               "--record",
                                               arquivo};
        if (isolar) {
            argumentos.push_back("--isolate");
        }
        // The match plays on: misdrawing is a warning, and the status stays 0.
        const teste::ResultadoProcesso r = teste::Executa(argumentos);
        EXPECT_EQ(r.Codigo_Saida, 0) << r.Erro;
        // One warning per kind of misuse, five kinds in all.
        for (const char *aviso :
             {"more than 32 shapes", "longer than 32 bytes", "more than 8 layers",
              "outside the palette", "outside the strategy's own call"}) {
            const std::string linha =
                std::string("zandova-match: warning: blue strategy: debug drawing: ");
            const std::size_t primeira = r.Erro.find(aviso);
            ASSERT_NE(primeira, std::string::npos) << aviso << "\n" << r.Erro;
            // No second occurrence after the first: each kind is reported only once in the run.
            EXPECT_EQ(r.Erro.find(aviso, primeira + 1), std::string::npos) << aviso;
            // rfind from the first occurrence finds the prefix at or before it, so a blue-strategy
            // debug-drawing warning comes no later than that text.
            EXPECT_NE(r.Erro.rfind(linha, primeira), std::string::npos);
        }
        // The well-behaved yellow library draws no warning.
        EXPECT_EQ(r.Erro.find("yellow strategy: debug drawing"), std::string::npos);

        const teste::ResultadoProcesso estado =
            teste::Executa({bin + "/zandova-replay", "state", arquivo, "200"});
        EXPECT_EQ(estado.Codigo_Saida, 0) << estado.Erro;
        // Yellow's note and shapes are kept in the record as drawn.
        EXPECT_NE(estado.Saida.find("amarelo_nota1 \"goleiro\"\n"), std::string::npos)
            << estado.Saida;
        EXPECT_NE(estado.Saida.find("amarelo_forma1 circulo camada=\"bola\" cor=Cor_Laranja "
                                    "robo=0 x="),
                  std::string::npos);
        EXPECT_NE(estado.Saida.find("amarelo_forma4 texto camada=\"\" cor=Cor_Branca robo=0 "
                                    "x=600 y=880 texto=\"situação 14\"\n"),
                  std::string::npos);
        // Blue's first 32 shapes are kept and nothing past the 32nd.
        EXPECT_NE(estado.Saida.find("azul_forma32 "), std::string::npos);
        EXPECT_EQ(estado.Saida.find("azul_forma33 "), std::string::npos);
    }
    // Each pass overwrote the same file, so it is removed once, after both.
    std::filesystem::remove(arquivo);
}

} // namespace
} // namespace zandova
