// Golden matches: whole matches whose every step is hashed and compared
// with values recorded once. Any change of a single value anywhere in a
// match (a rounding, a test order, a trace digit) changes the hash, so
// work on speed or structure must leave these untouched.
#include "busy_strategies.h"
#include "sample_strategies_in_process.h"
#include "test_support.h"
#include "zandova/csv_trace.h"
#include "zandova/unattended_match.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zandova {
namespace {

constexpr Comando kBotoes[] = {
    Comando::FaltaE1,         Comando::FaltaE2,         Comando::PenaltiE1,  Comando::PenaltiE2,
    Comando::Tiro_de_Meta_E1, Comando::Tiro_de_Meta_E2, Comando::Bola_Presa,
};

// Every set-piece button in turn, one press every intervalo steps.
std::vector<Pressao> Pressoes_A_Cada(long intervalo, long passos) {
    std::vector<Pressao> pressoes;
    for (long k = intervalo, i = 0; k <= passos; k += intervalo, ++i) {
        pressoes.push_back({k, kBotoes[i % std::size(kBotoes)]});
    }
    return pressoes;
}

struct Marco {
    long passo;
    uint64_t hash;
};

// The busy match: robots pressing on each other and on the ball, a set
// piece every 400 steps. The whole state is hashed after every step and
// checked at a few milestones, so that a change shows roughly when it
// first bites.
TEST(PartidaDourada, PartidaAgitadaPassoAPasso) {
    const Marco marcos[] = {{0, 0xf792448fca887573ULL},
                            {1000, 0xf108823b986839fbULL},
                            {5000, 0x7643c831edc106e7ULL},
                            {15000, 0x624c798b3f14c5afULL}};
    PartidaAutomatica partida(Estrategias_Agitadas());
    partida.Agenda(Pressoes_A_Cada(400, 15000));
    ASSERT_FALSE(partida.Carrega().Erro_Mostrado);
    partida.Inicia();
    // Everything a step can change: the objects with their previous poses,
    // the published and command records, the game state, the flags, the
    // clock and the score.
    HashFnv hash;
    hash.Estado(partida.Estado());
    std::size_t proximo = 0;
    for (long k = 0; k <= 15000; ++k) {
        if (k > 0) {
            const RelatorioPasso passo = partida.Passo(k);
            ASSERT_FALSE(passo.Erro_Mostrado) << "step " << k << ": " << passo.Mensagem;
            hash.Estado(partida.Estado());
        }
        if (proximo < std::size(marcos) && marcos[proximo].passo == k) {
            EXPECT_EQ(hash.Valor(), marcos[proximo].hash)
                << "after step " << k << std::hex << ": 0x" << hash.Valor();
            ++proximo;
        }
    }
}

// The trace of a match of the sample strategies, as zandova-match writes
// it, built in process; the runner itself must write the very same bytes.
struct CasoRastro {
    const char *nome;
    std::vector<std::pair<long, const char *>> pressoes;
    uint64_t hash;
};

class RastroDourado : public testing::TestWithParam<CasoRastro> {};

TEST_P(RastroDourado, RastroDaPartidaDeExemplo) {
    const CasoRastro &caso = GetParam();
    constexpr long kPassos = 15000;
    std::vector<Pressao> pressoes;
    std::vector<std::string> argumentos = {(teste::Diretorio_Binarios() / "zandova-match").string(),
                                           "--steps",
                                           std::to_string(kPassos),
                                           "--referee",
                                           "none",
                                           "--trace",
                                           "-"};
    for (const auto &[passo, nome] : caso.pressoes) {
        pressoes.push_back({passo, *Comando_Por_Nome(nome)});
        argumentos.push_back("--at");
        argumentos.push_back(std::to_string(passo) + ":" + nome);
    }

    RastroCsv rastro(nullptr);
    rastro.Escreve_Cabecalho();
    PartidaAutomatica partida(Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2));
    partida.Agenda(pressoes);
    ASSERT_FALSE(partida.Carrega().Erro_Mostrado);
    rastro.Escreve_Linha(0, partida.Estado());
    partida.Inicia();
    for (long k = 1; k <= kPassos; ++k) {
        const RelatorioPasso passo = partida.Passo(k);
        ASSERT_FALSE(passo.Erro_Mostrado) << "step " << k << ": " << passo.Mensagem;
        rastro.Escreve_Linha(k, partida.Estado());
    }
    HashFnv hash;
    hash.Bytes(rastro.Texto());
    EXPECT_EQ(hash.Valor(), caso.hash) << std::hex << "0x" << hash.Valor();

    // The runner writes it too, with the strategies in its own process and
    // each in a host of its own.
    for (const bool isolar : {false, true}) {
        std::vector<std::string> comando = argumentos;
        if (isolar) {
            comando.push_back("--isolate");
        }
        const teste::ResultadoProcesso processo = teste::Executa(comando);
        ASSERT_EQ(processo.Codigo_Saida, 0) << processo.Erro;
        EXPECT_TRUE(processo.Saida == rastro.Texto())
            << "zandova-match" << (isolar ? " --isolate" : "") << " wrote another trace";
    }
}

INSTANTIATE_TEST_SUITE_P(Partidas, RastroDourado,
                         testing::Values(CasoRastro{"SemBolaParada", {}, 0x4196c54324b0c490ULL},
                                         CasoRastro{"TodasAsBolasParadas",
                                                    {{50, "FaltaE1"},
                                                     {400, "PenaltiE2"},
                                                     {900, "Bola_Presa"},
                                                     {1500, "Tiro_de_Meta_E2"},
                                                     {2600, "FaltaE2"},
                                                     {4100, "PenaltiE1"},
                                                     {5200, "Tiro_de_Meta_E1"},
                                                     {7000, "Bola_Presa"},
                                                     {9000, "Bola_Presa"},
                                                     {12000, "FaltaE1"}},
                                                    0xce8d394aa8f5eee2ULL}),
                         [](const testing::TestParamInfo<CasoRastro> &info) {
                             return info.param.nome;
                         });

// The sample match with the automatic referee (ruleset 1): its trace and its
// calls, in process and from the runner, byte for byte.
TEST(RastroDouradoComArbitro, PartidaDeExemplo) {
    constexpr long kPassos = 15000;
    RastroCsv rastro(nullptr);
    rastro.Escreve_Cabecalho();
    std::string eventos;
    PartidaAutomatica partida(Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2));
    partida.Liga_Arbitro(Regras_Padrao());
    ASSERT_FALSE(partida.Carrega().Erro_Mostrado);
    rastro.Escreve_Linha(0, partida.Estado());
    partida.Inicia();
    for (long k = 1; k <= kPassos; ++k) {
        const RelatorioPasso passo = partida.Passo(k);
        ASSERT_FALSE(passo.Erro_Mostrado) << "step " << k << ": " << passo.Mensagem;
        if (partida.Chamada_Do_Passo()) {
            eventos += Linha_Json(*partida.Chamada_Do_Passo()) + '\n';
        }
        rastro.Escreve_Linha(k, partida.Estado());
    }
    HashFnv hash;
    hash.Bytes(rastro.Texto());
    hash.Bytes(eventos);
    EXPECT_EQ(hash.Valor(), 0x7a5f3d3c3bd704b7ULL) << std::hex << "0x" << hash.Valor();
    EXPECT_EQ(partida.Chamadas().Total(), 25);

    const std::filesystem::path arquivo_eventos =
        std::filesystem::temp_directory_path() /
        ("zandova-eventos-dourados-" + std::to_string(::getpid()) + ".jsonl");
    const teste::ResultadoProcesso processo = teste::Executa(
        {(teste::Diretorio_Binarios() / "zandova-match").string(), "--steps",
         std::to_string(kPassos), "--trace", "-", "--events", arquivo_eventos.string()});
    ASSERT_EQ(processo.Codigo_Saida, 0) << processo.Erro;
    EXPECT_TRUE(processo.Saida == rastro.Texto()) << "zandova-match wrote another trace";
    std::ifstream entrada(arquivo_eventos);
    const std::string escritos((std::istreambuf_iterator<char>(entrada)),
                               std::istreambuf_iterator<char>());
    std::filesystem::remove(arquivo_eventos);
    EXPECT_EQ(escritos, eventos);
}

} // namespace
} // namespace zandova
