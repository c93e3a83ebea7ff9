// Strategies that break the contract, played by the runner in its own
// process and with --isolate: a fault ends the match with one line naming
// the team, the library, the step and what happened, under its own exit
// status, with every complete step in the trace; a write outside the
// command record changes nothing of the match and is reported once.
#include "core/test_support.h"
#include "hostile_faults.h"
#include "trace_reading.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zandova {
namespace {

using teste::Le_Rastro;
using teste::Rastro;
using teste::ResultadoProcesso;

enum class Modo { No_Processo, Isolado };

std::string Biblioteca(const std::string &nome) {
    return (teste::Diretorio_Binarios() / (nome + ".so")).string();
}

// A short match without the referee (whose calls would move robots).
ResultadoProcesso Roda(Modo modo, std::vector<std::string> argumentos) {
    argumentos.insert(argumentos.begin(),
                      {(teste::Diretorio_Binarios() / "zandova-match").string(), "--referee",
                       "none", "--trace", "-", "--call-limit", "200"});
    if (modo == Modo::Isolado) {
        argumentos.push_back("--isolate");
    }
    return teste::Executa(argumentos);
}

std::vector<std::string> Linhas(const std::string &texto) {
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    for (std::size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1) {
        linhas.push_back(texto.substr(inicio, fim - inicio));
    }
    return linhas;
}

std::string Nome_Modo(Modo modo) { return modo == Modo::Isolado ? "Isolado" : "NoProcesso"; }

struct CasoFalha {
    const char *biblioteca;
    const char *opcao; // the team it plays
    int saida;
    const char *motivo;
};

class FalhaDaEstrategia : public testing::TestWithParam<std::tuple<Modo, CasoFalha>> {};

// The FALHA_NA_CHAMADA-th call (50) is step 49's: steps 0..48 are complete,
// and the trace holds exactly the rows that the same match without the
// fault writes for them.
TEST_P(FalhaDaEstrategia, UmaLinhaSeuStatusEOsPassosCompletos) {
    const auto &[modo, caso] = GetParam();
    const std::string outra = std::string(caso.opcao) == "--blue" ? "--yellow" : "--blue";
    const ResultadoProcesso r = Roda(modo, {caso.opcao, Biblioteca(caso.biblioteca), outra,
                                            Biblioteca("Hostil_Base"), "--steps", "100"});
    EXPECT_EQ(r.Codigo_Saida, caso.saida) << r.Erro;
    const std::string cor = std::string(caso.opcao) == "--blue" ? "blue" : "yellow";
    const std::vector<std::string> erro = Linhas(r.Erro);
    ASSERT_EQ(erro.size(), 1u) << r.Erro;
    EXPECT_EQ(erro[0], "zandova-match: " + cor + " strategy " + Biblioteca(caso.biblioteca) +
                           " failed at step 49: " + caso.motivo);

    const ResultadoProcesso sem_falha = Roda(modo, {caso.opcao, Biblioteca("Hostil_Base"), outra,
                                                    Biblioteca("Hostil_Base"), "--steps", "48"});
    ASSERT_EQ(sem_falha.Codigo_Saida, 0) << sem_falha.Erro;
    EXPECT_EQ(Le_Rastro(r.Saida).linhas.size(), 49u);
    EXPECT_TRUE(r.Saida == sem_falha.Saida) << "the trace differs from the steps without the fault";
}

const CasoFalha kFalhas[] = {
    {"Hostil_Nulo", "--yellow", 6, "crashed with SIGSEGV (Segmentation fault)"},
    {"Hostil_Nulo", "--blue", 6, "crashed with SIGSEGV (Segmentation fault)"},
    {"Hostil_Aborta", "--yellow", 6, "crashed with SIGABRT (Aborted)"},
    {"Hostil_Sai", "--blue", 7, "called exit(0)"},
    {"Hostil_Laco", "--yellow", 8, "no answer within 200 ms"},
};

INSTANTIATE_TEST_SUITE_P(Casos, FalhaDaEstrategia,
                         testing::Combine(testing::Values(Modo::No_Processo, Modo::Isolado),
                                          testing::ValuesIn(kFalhas)),
                         [](const testing::TestParamInfo<FalhaDaEstrategia::ParamType> &info) {
                             const CasoFalha &caso = std::get<1>(info.param);
                             return Nome_Modo(std::get<0>(info.param)) + "_" + caso.biblioteca +
                                    "_" +
                                    (std::string(caso.opcao) == "--blue" ? "Azul" : "Amarelo");
                         });

// One fault, every program that plays the match: a match recorded without
// the fault, played again by zandova-replay verify when the library faults,
// gives zandova-match's line (but for the program's name) and its exit
// status; zandova-check, whose runs meet the fault at the same call, names
// it alike and exits so. The faults are the shared table's, which the
// window's, the tournament's and Python's tests play too.
class FalhaAoReproduzir : public testing::TestWithParam<teste::FalhaHostil> {
  protected:
    static void SetUpTestSuite() {
        arquivo_ = (std::filesystem::temp_directory_path() /
                    ("zandova-falha-" + std::to_string(::getpid()) + ".zandova"))
                       .string();
        const ResultadoProcesso gravada =
            teste::Executa({(teste::Diretorio_Binarios() / "zandova-match").string(), "--blue",
                            Biblioteca(teste::Tabela_Falhas().Biblioteca), "--steps", "300",
                            "--record", arquivo_});
        ASSERT_EQ(gravada.Codigo_Saida, 0) << gravada.Erro;
    }
    static void TearDownTestSuite() { std::filesystem::remove(arquivo_); }
    static std::string arquivo_;
};
std::string FalhaAoReproduzir::arquivo_;

TEST_P(FalhaAoReproduzir, MesmaFalhaMesmoStatusEmCadaPrograma) {
    const teste::FalhaHostil &falha = GetParam();
    const teste::TabelaFalhas &tabela = teste::Tabela_Falhas();
    const teste::FalhaAtiva ativa(falha);
    const std::string biblioteca = Biblioteca(tabela.Biblioteca);
    const std::string limite = std::to_string(tabela.Limite_Chamada_Ms);
    const std::string linha = "blue strategy " + biblioteca + " failed at step " +
                              std::to_string(tabela.Passo) + ": " + falha.Causa;
    for (const bool isolar : {false, true}) {
        std::vector<std::string> argumentos = {
            (teste::Diretorio_Binarios() / "zandova-match").string(),
            "--blue",
            biblioteca,
            "--steps",
            "300",
            "--call-limit",
            limite};
        if (isolar) {
            argumentos.push_back("--isolate");
        }
        const ResultadoProcesso partida = teste::Executa(argumentos);
        EXPECT_EQ(partida.Codigo_Saida, falha.Saida) << partida.Erro;
        EXPECT_EQ(partida.Erro, "zandova-match: " + linha + "\n");
    }
    const ResultadoProcesso verificacao =
        teste::Executa({(teste::Diretorio_Binarios() / "zandova-replay").string(), "verify",
                        arquivo_, "--call-limit", limite});
    EXPECT_EQ(verificacao.Codigo_Saida, falha.Saida) << verificacao.Erro;
    EXPECT_EQ(verificacao.Erro, "zandova-replay: " + linha + "\n");

    // The check's runs count their calls as a match does (the first is
    // step 0): each of its four runs meets the fault at the same step, and
    // it ends the run (the commands it found out of range come before).
    const ResultadoProcesso verificada =
        teste::Executa({(teste::Diretorio_Binarios() / "zandova-check").string(), "--json",
                        "--call-limit", limite, biblioteca});
    EXPECT_EQ(verificada.Codigo_Saida, falha.Saida) << verificada.Erro;
    const nlohmann::json relatorio = nlohmann::json::parse(verificada.Saida);
    ASSERT_EQ(relatorio.at("runs").size(), 4u) << verificada.Saida;
    for (const nlohmann::json &rodada : relatorio.at("runs")) {
        ASSERT_FALSE(rodada.at("problems").empty()) << rodada.dump();
        const nlohmann::json &problema = rodada.at("problems").back();
        EXPECT_EQ(problema.at("kind"), "fault");
        EXPECT_EQ(problema.at("step"), tabela.Passo);
        EXPECT_EQ(problema.at("what"), falha.Causa);
    }
}

INSTANTIATE_TEST_SUITE_P(Tabela, FalhaAoReproduzir,
                         testing::ValuesIn(teste::Tabela_Falhas().Falhas),
                         [](const testing::TestParamInfo<teste::FalhaHostil> &info) {
                             return info.param.Nome;
                         });

// What a strategy wrote outside its command record changes nothing: the
// match plays as the rules say with what it wrote inside.
struct CasoEscrita {
    const char *biblioteca;
    const char *opcao;
    const char *lugar;
    // The part of the match that the write would have changed.
    void (*verifica)(const Rastro &);
};

void Bola_Parada(const Rastro &rastro) {
    for (std::size_t k = 0; k < rastro.linhas.size(); ++k) {
        ASSERT_EQ(rastro.Valor(k, "bola_x"), 650) << "step " << k;
        ASSERT_EQ(rastro.Valor(k, "bola_y"), 450) << "step " << k;
        ASSERT_EQ(rastro.Valor(k, "bola_velocidade"), 0) << "step " << k;
    }
}

// The 1-based loop drives robots 2 and 3 (Robos[1], Robos[2]) and writes
// Robos[3], which lay on the ball's published speed.
void Um_Baseado(const Rastro &rastro) {
    Bola_Parada(rastro);
    const std::size_t fim = rastro.linhas.size() - 1;
    EXPECT_EQ(rastro.Valor(fim, "amarelo1_velocidade"), 0);
    EXPECT_EQ(rastro.Valor(fim, "amarelo2_velocidade"), 500);
    EXPECT_EQ(rastro.Valor(fim, "amarelo3_velocidade"), 500);
}

// Through the const records blue wrote the ball's speed and yellow robot
// 1's x.
void Constante_Removida(const Rastro &rastro) {
    Bola_Parada(rastro);
    for (std::size_t k = 0; k < rastro.linhas.size(); ++k) {
        ASSERT_EQ(rastro.Valor(k, "amarelo1_x"), 1240) << "step " << k;
    }
}

// operator[] with 0 wrote Robos[-1], next to the blue commands; robots 1
// and 2 drive, robot 3 and all of blue stand.
void Indice_Zero(const Rastro &rastro) {
    const std::size_t fim = rastro.linhas.size() - 1;
    EXPECT_EQ(rastro.Valor(fim, "amarelo1_velocidade"), 300);
    EXPECT_GT(rastro.Valor(fim, "amarelo2_velocidade"), 0); // pushing the ball
    EXPECT_EQ(rastro.Valor(fim, "amarelo3_velocidade"), 0);
    for (const char *coluna : {"azul1_velocidade", "azul2_velocidade", "azul3_velocidade"}) {
        EXPECT_EQ(rastro.Valor(fim, coluna), 0) << coluna;
    }
}

class EscritaForaDoRegistro : public testing::TestWithParam<std::tuple<Modo, CasoEscrita>> {};

TEST_P(EscritaForaDoRegistro, NaoMudaAPartidaEAvisaUmaVez) {
    const auto &[modo, caso] = GetParam();
    const std::string outra = std::string(caso.opcao) == "--blue" ? "--yellow" : "--blue";
    const ResultadoProcesso r = Roda(modo, {caso.opcao, Biblioteca(caso.biblioteca), outra,
                                            Biblioteca("Hostil_Base"), "--steps", "100"});
    ASSERT_EQ(r.Codigo_Saida, 0) << r.Erro;
    const std::string cor = std::string(caso.opcao) == "--blue" ? "blue" : "yellow";
    const std::vector<std::string> erro = Linhas(r.Erro);
    ASSERT_EQ(erro.size(), 3u) << r.Erro; // the warning, the score, the clock
    EXPECT_EQ(erro[0], "zandova-match: warning: " + cor + " strategy " +
                           Biblioteca(caso.biblioteca) +
                           " wrote outside its command record at step 1: " + caso.lugar +
                           " (the write changed only its own copy; reported once per match)");
    const Rastro rastro = Le_Rastro(r.Saida);
    ASSERT_EQ(rastro.linhas.size(), 101u);
    caso.verifica(rastro);
}

const CasoEscrita kEscritas[] = {
    {"Hostil_Um_Baseado", "--yellow", "Robos[3]", Um_Baseado},
    {"Hostil_Const", "--blue", "Amarelo->Robos[0]", Constante_Removida},
    {"Hostil_Indice_Zero", "--yellow", "Robos[-1]", Indice_Zero},
};

INSTANTIATE_TEST_SUITE_P(Casos, EscritaForaDoRegistro,
                         testing::Combine(testing::Values(Modo::No_Processo, Modo::Isolado),
                                          testing::ValuesIn(kEscritas)),
                         [](const testing::TestParamInfo<EscritaForaDoRegistro::ParamType> &info) {
                             return Nome_Modo(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).biblioteca;
                         });

class SaidaDaEstrategia : public testing::TestWithParam<Modo> {};

// What a strategy prints goes to standard error; the trace on standard
// output stays pure CSV.
TEST_P(SaidaDaEstrategia, ImpressoesVaoParaOErroPadrao) {
    const ResultadoProcesso r =
        Roda(GetParam(), {"--yellow", Biblioteca("Hostil_Imprime"), "--steps", "30"});
    ASSERT_EQ(r.Codigo_Saida, 0) << r.Erro;
    EXPECT_EQ(Le_Rastro(r.Saida).linhas.size(), 31u);
    EXPECT_EQ(r.Saida.find("strategy call"), std::string::npos);
    EXPECT_NE(r.Erro.find("strategy call 1 in situation 0\n"), std::string::npos) << r.Erro;
    EXPECT_NE(r.Erro.find("strategy call 31 in situation 14\n"), std::string::npos) << r.Erro;
}

// One file for both teams: each side gets its own instance and colour, and
// the sample plays as the two sample files do.
TEST_P(SaidaDaEstrategia, UmArquivoParaAsDuasEquipes) {
    const std::vector<std::string> passos = {"--steps", "1500", "--at", "700:FaltaE1"};
    const auto rastro = [&](const char *azul, const char *amarela) {
        std::vector<std::string> argumentos = {"--blue", Biblioteca(azul), "--yellow",
                                               Biblioteca(amarela)};
        argumentos.insert(argumentos.end(), passos.begin(), passos.end());
        const ResultadoProcesso r = Roda(GetParam(), argumentos);
        EXPECT_EQ(r.Codigo_Saida, 0) << azul << " " << amarela << ": " << r.Erro;
        return r.Saida;
    };
    const std::string amostras = rastro("Tatica1", "Tatica2");
    EXPECT_TRUE(rastro("Tatica1", "Tatica1") == amostras);
    EXPECT_TRUE(rastro("Tatica2", "Tatica2") == amostras);
    EXPECT_TRUE(rastro("Tatica2", "Tatica1") == amostras);
}

INSTANTIATE_TEST_SUITE_P(Modos, SaidaDaEstrategia,
                         testing::Values(Modo::No_Processo, Modo::Isolado),
                         [](const testing::TestParamInfo<Modo> &info) {
                             return Nome_Modo(info.param);
                         });

} // namespace
} // namespace zandova
