// zandova-match --record and zandova-replay as their users run them: the
// match file converts back to the very trace of the match, verifies, and
// the programs say what is wrong when something is.
#include "tests/core/test_support.h"
#include "tests/recording/recording_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zandova {
namespace {

using teste::ArquivoTemporario;
using teste::Executa;
using teste::ResultadoProcesso;

std::string Binario(const char *nome) { return (teste::Diretorio_Binarios() / nome).string(); }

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
        argumentos.insert(argumentos.end(), {"--trace", rastro.Caminho().string(), "--record",
                                             gravacao.Caminho().string()});
        const ResultadoProcesso partida = Partida(argumentos);
        ASSERT_EQ(partida.Codigo_Saida, caso.saida) << partida.Erro;
        const ResultadoProcesso csv = Reproducao({"to-csv", gravacao.Caminho().string()});
        ASSERT_EQ(csv.Codigo_Saida, 0) << csv.Erro;
        const std::string esperado = rastro.Texto();
        EXPECT_EQ(static_cast<std::size_t>(std::count(esperado.begin(), esperado.end(), '\n')),
                  caso.linhas);
        EXPECT_TRUE(csv.Saida == esperado) << "the trace of the match file differs";

        const ResultadoProcesso verificacao = Reproducao({"verify", gravacao.Caminho().string()});
        EXPECT_EQ(verificacao.Codigo_Saida, 0) << verificacao.Saida << verificacao.Erro;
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
    EXPECT_EQ(r.Codigo_Saida, 5) << r.Erro;
    EXPECT_EQ(r.Saida.rfind("step 1234 differs: bola_y is ", 0), 0u) << r.Saida;
}

// The library changed since the match was recorded: verify refuses it and
// says both hashes.
TEST(GravacaoDoExecutor, BibliotecaMudadaERecusada) {
    const ArquivoTemporario biblioteca("Copia.so");
    std::filesystem::copy_file(teste::Diretorio_Binarios() / "Tatica1.so", biblioteca.Caminho());
    const ArquivoTemporario gravacao("mudada.zandova");
    ASSERT_EQ(Partida({"--steps", "100", "--blue", biblioteca.Caminho().string(), "--record",
                       gravacao.Caminho().string()})
                  .Codigo_Saida,
              0);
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
    const Caso casos[] = {
        {{}, 2, "zandova-replay: no command given\n"},
        {{"play", arquivo}, 2, "zandova-replay: unknown command 'play'\n"},
        {{"to-csv"}, 2, "zandova-replay: to-csv takes one file\n"},
        {{"state", arquivo}, 2, "zandova-replay: state takes a file and a step\n"},
        {{"state", arquivo, "x"}, 2, "zandova-replay: state STEP: 'x' is not a whole number"},
        {{"state", arquivo, "11"}, 4, "(the file holds steps 0..10)\n"},
        {{"report", arquivo}, 2, "zandova-replay: report needs --html OUT\n"},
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
    EXPECT_EQ(estado.Saida.rfind("situacao 14\ntempo 200\n", 0), 0u) << estado.Saida;
}

TEST(GravacaoDoExecutor, RelatorioDaLinhaDeComando) {
    const ArquivoTemporario gravacao("relatorio.zandova");
    const ArquivoTemporario html("relatorio.html");
    ASSERT_EQ(Partida({"--steps", "500", "--record", gravacao.Caminho().string()}).Codigo_Saida, 0);
    const ResultadoProcesso r =
        Reproducao({"report", gravacao.Caminho().string(), "--html", html.Caminho().string()});
    ASSERT_EQ(r.Codigo_Saida, 0) << r.Erro;
    const std::string texto = html.Texto();
    EXPECT_EQ(texto.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(texto.find("<h2>Posse de bola</h2>"), std::string::npos);
    EXPECT_NE(texto.find("Tatica1.so"), std::string::npos);
}

} // namespace
} // namespace zandova
