// zandova-match --record and zandova-replay as their users run them: the
// match file converts back to the very trace of the match, verifies, and
// the programs say what is wrong when something is.
#include "busy_strategies.h"
#include "core/test_support.h"
#include "recording_fixtures.h"

#include <gtest/gtest.h>

#include "recording/zstd_frame.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace zandova {
namespace {

using teste::ArquivoTemporario;
using teste::Executa;
using teste::ResultadoProcesso;

// Programs and libraries are taken from the build's binary directory.
std::string Binario(const char *nome) { return (teste::Diretorio_Binarios() / nome).string(); }

// The program path goes first as argv[0]. The result gives the exit code, standard output (Saida)
// and standard error (Erro).
ResultadoProcesso Partida(std::vector<std::string> argumentos) {
    argumentos.insert(argumentos.begin(), Binario("zandova-match"));
    return Executa(argumentos);
}

ResultadoProcesso Reproducao(std::vector<std::string> argumentos) {
    argumentos.insert(argumentos.begin(), Binario("zandova-replay"));
    return Executa(argumentos);
}

// The trace of the match file is the trace of the match, byte for byte:
// a quiet match, a busy one with set pieces, and one that a placement error
// stops at the load.
TEST(GravacaoDoExecutor, CsvDaGravacaoEORastroDaPartida) {
    struct Caso {
        const char *nome;
        std::vector<std::string> argumentos;
        int saida;
        std::size_t linhas;
    };
    // linhas counts the trace's lines: one header line plus one row per step from 0. 12000 steps
    // give 12002 lines, and the default run gives 15002. The load failure exits 3 with only the
    // header and row 0.
    const Caso casos[] = {
        {"amostra", {}, 0, 15002},
        {"agitadas com bolas paradas",
         {"--blue", Binario("AgitadaAzul.so"), "--yellow", Binario("AgitadaAmarela.so"), "--at",
          "1000:FaltaE2", "--at", "4000:Bola_Presa", "--at", "9000:PenaltiE1", "--steps", "12000"},
         0,
         12002},
        {"erro na carga", {"--blue", Binario("FalhaNoInicio.so"), "--steps", "50"}, 3, 2},
        // Each side told its colour, in processes of their own; the replay
        // tells them again.
        {"um arquivo para as duas equipes, isolado",
         {"--blue", Binario("Tatica2.so"), "--yellow", Binario("Tatica2.so"), "--isolate",
          "--steps", "1500"},
         0,
         1502},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ArquivoTemporario rastro("rastro.csv");
        const ArquivoTemporario gravacao("partida.zandova");
        std::vector<std::string> argumentos = caso.argumentos;
        // The trace and the recording come from the same run, so the trace is the reference for
        // the converted recording.
        argumentos.insert(argumentos.end(), {"--trace", rastro.Caminho().string(), "--record",
                                             gravacao.Caminho().string()});
        const ResultadoProcesso partida = Partida(argumentos);
        ASSERT_EQ(partida.Codigo_Saida, caso.saida) << partida.Erro;
        const ResultadoProcesso csv = Reproducao({"to-csv", gravacao.Caminho().string()});
        ASSERT_EQ(csv.Codigo_Saida, 0) << csv.Erro;
        const std::string esperado = rastro.Texto();
        EXPECT_EQ(static_cast<std::size_t>(std::count(esperado.begin(), esperado.end(), '\n')),
                  caso.linhas);
        // EXPECT_TRUE keeps a mismatch from printing both traces in full.
        EXPECT_TRUE(csv.Saida == esperado) << "the trace of the match file differs";
        // With the commanded headings and speeds too, as the runner writes
        // them for the same match.
        if (caso.saida == 0) {
            const ArquivoTemporario com_comandos("comandos.csv");
            std::vector<std::string> outra = caso.argumentos;
            outra.insert(outra.end(),
                         {"--trace", com_comandos.Caminho().string(), "--trace-commands"});
            ASSERT_EQ(Partida(outra).Codigo_Saida, 0);
            const ResultadoProcesso csv_comandos =
                Reproducao({"to-csv", gravacao.Caminho().string(), "--trace-commands"});
            ASSERT_EQ(csv_comandos.Codigo_Saida, 0) << csv_comandos.Erro;
            EXPECT_TRUE(csv_comandos.Saida == com_comandos.Texto())
                << "the trace with commands of the match file differs";
        }

        const ResultadoProcesso verificacao = Reproducao({"verify", gravacao.Caminho().string()});
        EXPECT_EQ(verificacao.Codigo_Saida, 0) << verificacao.Saida << verificacao.Erro;
        // verify counts rows, one fewer than the trace's lines.
        EXPECT_EQ(verificacao.Saida,
                  "every step matches (" + std::to_string(caso.linhas - 1) + " steps)\n");
    }
}

TEST(GravacaoDoExecutor, InfoMostraBibliotecasEPressoes) {
    const ArquivoTemporario gravacao("info.zandova");
    ASSERT_EQ(Partida({"--steps", "300", "--at", "100:FaltaE1", "--at", "200:Bola_Presa",
                       "--record", gravacao.Caminho().string()})
                  .Codigo_Saida,
              0);
    const ResultadoProcesso info = Reproducao({"info", gravacao.Caminho().string()});
    ASSERT_EQ(info.Codigo_Saida, 0) << info.Erro;
    const std::filesystem::path azul =
        std::filesystem::canonical(teste::Diretorio_Binarios() / "Tatica1.so");
    EXPECT_NE(info.Saida.find("mode: unattended\n"), std::string::npos) << info.Saida;
    EXPECT_NE(info.Saida.find("blue: " + azul.string() + " sha256 "), std::string::npos)
        << info.Saida;
    // 300 steps hold steps 0..300, 301 rows. Scheduled presses are listed in step order and marked
    // as scheduled.
    EXPECT_NE(info.Saida.find("steps: 0..300 (301 rows)\n"), std::string::npos) << info.Saida;
    EXPECT_NE(info.Saida.find("  step 100 press FaltaE1 (schedule)\n"
                              "  step 200 press Bola_Presa (schedule)\n"),
              std::string::npos)
        << info.Saida;
}

TEST(GravacaoDoExecutor, VerificaAchaOPassoEditado) {
    const ArquivoTemporario gravacao("editada.zandova");
    ASSERT_EQ(Partida({"--steps", "2000", "--blue", Binario("AgitadaAzul.so"), "--yellow",
                       Binario("AgitadaAmarela.so"), "--record", gravacao.Caminho().string()})
                  .Codigo_Saida,
              0);
    const std::string editada =
        teste::Com_Numero_Trocado(gravacao.Texto(), 1234, /* bola_y */ 9, 77);
    std::ofstream(gravacao.Caminho(), std::ios::binary | std::ios::trunc) << editada;
    const ResultadoProcesso r = Reproducao({"verify", gravacao.Caminho().string()});
    // verify exits 5 when a step differs and reports the first differing step on standard output.
    EXPECT_EQ(r.Codigo_Saida, 5) << r.Erro;
    EXPECT_EQ(r.Saida.rfind("step 1234 differs: bola_y is ", 0), 0u) << r.Saida;
}

// The library changed since the match was recorded: verify refuses it and
// says both hashes.
TEST(GravacaoDoExecutor, BibliotecaMudadaERecusada) {
    const ArquivoTemporario biblioteca("Copia.so");
    // A copy is used so the library can be changed after the match is recorded without touching
    // the built one.
    std::filesystem::copy_file(teste::Diretorio_Binarios() / "Tatica1.so", biblioteca.Caminho());
    const ArquivoTemporario gravacao("mudada.zandova");
    ASSERT_EQ(Partida({"--steps", "100", "--blue", biblioteca.Caminho().string(), "--record",
                       gravacao.Caminho().string()})
                  .Codigo_Saida,
              0);
    // Appending bytes changes the copy's SHA-256, so verify exits 1 and names the path.
    std::ofstream(biblioteca.Caminho(), std::ios::binary | std::ios::app) << "mais um byte";
    const ResultadoProcesso r = Reproducao({"verify", gravacao.Caminho().string()});
    EXPECT_EQ(r.Codigo_Saida, 1);
    EXPECT_NE(r.Erro.find("the blue library " + biblioteca.Caminho().string() +
                          " is not the one recorded: its SHA-256 is "),
              std::string::npos)
        << r.Erro;
    // The recorded library given in its place plays it again.
    const ResultadoProcesso outra =
        Reproducao({"verify", gravacao.Caminho().string(), "--blue", Binario("Tatica1.so")});
    EXPECT_EQ(outra.Codigo_Saida, 0) << outra.Erro;
}

TEST(GravacaoDoExecutor, ErrosDeUso) {
    const ArquivoTemporario gravacao("uso.zandova");
    ASSERT_EQ(Partida({"--steps", "10", "--record", gravacao.Caminho().string()}).Codigo_Saida, 0);
    const std::string arquivo = gravacao.Caminho().string();
    struct Caso {
        std::vector<std::string> argumentos;
        int saida;
        const char *mensagem;
    };
    // Bad command lines exit 2. Problems with the file or step exit 4. A 10-step match holds steps
    // 0..10, so step 11 is out of range. Messages are matched as substrings of standard error.
    const Caso casos[] = {
        {{}, 2, "zandova-replay: no command given\n"},
        {{"play", arquivo}, 2, "zandova-replay: unknown command 'play'\n"},
        {{"to-csv"}, 2, "zandova-replay: to-csv takes one file\n"},
        {{"state", arquivo}, 2, "zandova-replay: state takes a file and a step\n"},
        {{"state", arquivo, "x"}, 2, "zandova-replay: state STEP: 'x' is not a whole number"},
        {{"state", arquivo, "11"}, 4, "(the file holds steps 0..10)\n"},
        {{"report", arquivo}, 2, "zandova-replay: report needs --html OUT\n"},
        {{"info", arquivo, "--trace-commands"},
         2,
         "zandova-replay: --trace-commands is for to-csv, the command that writes a trace\n"},
        {{"info", arquivo, "--fast"}, 2, "zandova-replay: unknown option '--fast'\n"},
        {{"info", "/nao/ha.zandova"}, 4, "zandova-replay: /nao/ha.zandova: cannot open"},
        {{"info", Binario("Tatica1.so")}, 4, "not a zandova match file\n"},
    };
    for (const Caso &caso : casos) {
        const ResultadoProcesso r = Reproducao(caso.argumentos);
        EXPECT_EQ(r.Codigo_Saida, caso.saida) << caso.mensagem;
        EXPECT_NE(r.Erro.find(caso.mensagem), std::string::npos) << r.Erro;
    }
    // A step's state, by name.
    const ResultadoProcesso estado = Reproducao({"state", arquivo, "10"});
    ASSERT_EQ(estado.Codigo_Saida, 0) << estado.Erro;
    // state prints one "name value" line per column, starting with situacao and tempo.
    EXPECT_EQ(estado.Saida.rfind("situacao 14\ntempo 200\n", 0), 0u) << estado.Saida;
}

TEST(GravacaoDoExecutor, RelatorioDaLinhaDeComando) {
    const ArquivoTemporario gravacao("relatorio.zandova");
    const ArquivoTemporario html("relatorio.html");
    ASSERT_EQ(Partida({"--steps", "500", "--record", gravacao.Caminho().string()}).Codigo_Saida, 0);
    // report writes an HTML page with the possession section and the library's name.
    const ResultadoProcesso r =
        Reproducao({"report", gravacao.Caminho().string(), "--html", html.Caminho().string()});
    ASSERT_EQ(r.Codigo_Saida, 0) << r.Erro;
    const std::string texto = html.Texto();
    EXPECT_EQ(texto.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(texto.find("<h2>Posse de bola</h2>"), std::string::npos);
    EXPECT_NE(texto.find("Tatica1.so"), std::string::npos);
}

// Crafted files: zandova-replay refuses each, at once and within bounded
// memory, with a message that names the file and the status of a file that
// cannot be read.
TEST(GravacaoDoExecutor, ArquivoForjadoSaiComErroQueONomeia) {
    const ArquivoTemporario arquivo("forjado.zandova");
    const ArquivoTemporario html("forjado.html");
    struct Caso {
        const char *nome;
        std::function<void()> faz;
        const char *mensagem;
    };
    // Each case is checked through both info and report. Both must exit 4, and standard error must
    // begin with the program name and the file's path.
    const Caso casos[] = {
        {"vinte milhões de linhas",
         [&] {
             std::ofstream(arquivo.Caminho(), std::ios::binary)
                 << teste::Arquivo_De_Vinte_Milhoes_De_Linhas();
         },
         "the index is damaged (it claims 20000000 rows"},
        {"eventos que se descomprimem em 255 MiB",
         [&] {
             // Only the events frame of a real ten-step file is replaced, by 255U << 20 =
             // 267386880 bytes of '[' compressed at level 1. Monta recomputes every offset, so
             // only the claimed size is out of bounds.
             teste::Partes p =
                 teste::Partes::De(teste::Grava_Partida(Estrategias_Agitadas(), 10).Bytes);
             p.Eventos = zstd::Comprime(std::string(255U << 20, '['), 1);
             std::ofstream(arquivo.Caminho(), std::ios::binary) << p.Monta();
         },
         "events: a compressed section is damaged (it claims 267386880 bytes where 0.."},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(arquivo.Caminho().c_str(), 0600), 0); },
         "cannot read the match file: it is a FIFO, not a regular file"},
        {"pasta", [&] { std::filesystem::create_directory(arquivo.Caminho()); },
         "cannot read the match file: it is a directory, not a regular file"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        std::error_code ignorado;
        // Clears the previous case's file, FIFO or empty directory. The error_code ignores a path
        // that does not exist.
        std::filesystem::remove(arquivo.Caminho(), ignorado);
        caso.faz();
        for (const std::vector<std::string> &comando :
             {std::vector<std::string>{"info"}, {"report", "--html", html.Caminho().string()}}) {
            std::vector<std::string> argumentos = comando;
            // The file path goes right after the command name and before --html.
            argumentos.insert(argumentos.begin() + 1, arquivo.Caminho().string());
            const ResultadoProcesso r = Reproducao(argumentos);
            EXPECT_EQ(r.Codigo_Saida, 4) << comando[0] << ": " << r.Erro;
            EXPECT_EQ(r.Erro.rfind("zandova-replay: " + arquivo.Caminho().string() + ": ", 0), 0u)
                << r.Erro;
            EXPECT_NE(r.Erro.find(caso.mensagem), std::string::npos) << r.Erro;
        }
    }
    std::error_code ignorado;
    // The last case leaves a directory at the path.
    std::filesystem::remove(arquivo.Caminho(), ignorado);
}

// Text read from a file reaches the terminal with its control characters
// written out: a crafted file cannot clear the screen or retitle the window.
TEST(GravacaoDoExecutor, ControlesDoArquivoSaemEscritos) {
    // Header fields, a library path, the referee rules and an event note all carry terminal
    // control sequences. info's output must contain no ESC byte and show each one as an escape.
    CabecalhoGravacao c;
    c.Versao_Motor = "Zandova \x1b[2J";
    c.Azul = {"a.so", "/t/\x1b]0;titulo\x07.so", std::string(64, 'a')};
    c.Amarela = {"b.so", "/t/b.so", std::string(64, 'b')};
    c.Regras_Arbitro = "version = 1\n# \x1b[31mvermelho\n";
    EscritorGravacao escritor(c);
    escritor.Evento({3, TipoEvento::Pressao, Comando::FaltaE1, true, OrigemEvento::Arbitro,
                     Aninhamento::Nenhum,
                     "Árbitro:\r\x1b[1Afalta\n\xc2\x9b"
                     "2J"});
    const ArquivoTemporario arquivo("controles.zandova");
    std::ofstream(arquivo.Caminho(), std::ios::binary) << escritor.Bytes();
    const ResultadoProcesso info = Reproducao({"info", arquivo.Caminho().string()});
    ASSERT_EQ(info.Codigo_Saida, 0) << info.Erro;
    EXPECT_EQ(info.Saida.find('\x1b'), std::string::npos) << info.Saida;
    for (const char *esperado :
         {"engine: Zandova \\x1b[2J\n", "blue: /t/\\x1b]0;titulo\\x07.so sha256 ",
          "# \\x1b[31mvermelho\n", ": Árbitro:\\x0d\\x1b[1Afalta\\x0a\\u009b2J\n"}) {
        EXPECT_NE(info.Saida.find(esperado), std::string::npos) << esperado << "\n" << info.Saida;
    }

    // The tournament's warnings too: a recording's path from the results
    // file, and a match file that is not one.
    const ArquivoTemporario resultados("controles.jsonl");
    const ArquivoTemporario html("controles.html");
    std::ofstream(resultados.Caminho(), std::ios::binary)
        << R"({"blue":{"path":"/t/a.so","sha256":")" << std::string(64, 'a')
        << R"("},"yellow":{"path":"/t/b.so","sha256":")" << std::string(64, 'b')
        << R"("},"opening":"kickoff","steps":2,"rules":null,"score":[0,0],"raw_score":[0,0],)"
        << R"("recording":"/nao/ha/\u001b[2J.zandova"})" << '\n';
    const ResultadoProcesso torneio = Reproducao(
        {"tournament", resultados.Caminho().string(), "--html", html.Caminho().string()});
    EXPECT_EQ(torneio.Codigo_Saida, 0) << torneio.Erro;
    EXPECT_EQ(torneio.Erro.find('\x1b'), std::string::npos) << torneio.Erro;
    EXPECT_NE(torneio.Erro.find("/nao/ha/\\x1b[2J.zandova: cannot open the match file"),
              std::string::npos)
        << torneio.Erro;
}

// One match file of a tournament that is crafted or cannot be read: the
// analysis goes on without it, with one warning on standard error that
// names it.
TEST(GravacaoDoExecutor, TorneioPulaArquivoRuim) {
    // One good 300-step recording and one forged file with 20 million claimed rows, listed on the
    // results file's first line.
    const ArquivoTemporario boa("torneio-boa.zandova");
    ASSERT_EQ(Partida({"--steps", "300", "--record", boa.Caminho().string()}).Codigo_Saida, 0);
    const ArquivoTemporario ruim("torneio-ruim.zandova");
    std::ofstream(ruim.Caminho(), std::ios::binary) << teste::Arquivo_De_Vinte_Milhoes_De_Linhas();
    // The good file's reader supplies the library hashes written into both results lines.
    const LeitorGravacao leitor(boa.Caminho());
    const auto linha = [&](const std::string &abertura, const std::filesystem::path &gravacao) {
        return R"({"blue":{"path":"/t/a.so","sha256":")" + leitor.Cabecalho().Azul.Sha256 +
               R"("},"yellow":{"path":"/t/b.so","sha256":")" + leitor.Cabecalho().Amarela.Sha256 +
               R"("},"opening":")" + abertura +
               R"(","steps":300,"rules":null,"score":[0,0],"raw_score":[0,0],"recording":")" +
               gravacao.string() + "\"}\n";
    };
    const ArquivoTemporario resultados("torneio.jsonl");
    const ArquivoTemporario html("torneio.html");
    std::ofstream(resultados.Caminho(), std::ios::binary)
        << linha("FaltaE1", ruim.Caminho()) << linha("kickoff", boa.Caminho());
    const ResultadoProcesso r = Reproducao(
        {"tournament", resultados.Caminho().string(), "--html", html.Caminho().string()});
    EXPECT_EQ(r.Codigo_Saida, 0) << r.Erro;
    EXPECT_EQ(r.Erro, "zandova-replay: " + resultados.Caminho().string() +
                          ":1: " + ruim.Caminho().string() +
                          ": the index is damaged (it claims 20000000 rows; a match file holds at "
                          "most 4194304)\n");
    // The analysis keeps the good line and counts 1 of 2 lines analysed.
    EXPECT_NE(html.Texto().find("1 partidas analisadas de 2 linhas"), std::string::npos);
}

} // namespace
} // namespace zandova
