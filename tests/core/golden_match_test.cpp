// Golden matches: whole matches whose every step is hashed and compared
// with values recorded once. Any change of a single value anywhere in a
// match (a rounding, a test order, a trace digit) changes the hash, so
// work on speed or structure must leave these untouched.
#include "match/goal_counters.h"
#include "sample_strategies_in_process.h"
#include "tests/core/test_support.h"
#include "tools/busy_strategies.h"
#include "tools/headless_match.h"
#include "tools/match_trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zandova {
namespace {

// FNV-1a, 64 bits: small, and stable across compilers and machines.
class Hash {
  public:
    void Bytes(std::string_view texto) {
        for (const char c : texto) {
            Byte(static_cast<uint8_t>(c));
        }
    }
    void Numeros(std::initializer_list<int64_t> valores) {
        for (const int64_t valor : valores) {
            for (int i = 0; i < 8; ++i) {
                Byte(static_cast<uint8_t>(static_cast<uint64_t>(valor) >> (8 * i)));
            }
        }
    }
    void Objeto(const TEstadoObjeto &o) { Numeros({o.Angulo, o.Velocidade, o.X, o.Y}); }
    void Equipe(const TEstadoEquipe &e) {
        for (int n = 1; n <= 3; ++n) {
            Objeto(e[n]);
        }
    }
    uint64_t Valor() const { return valor_; }

  private:
    void Byte(uint8_t b) {
        valor_ ^= b;
        valor_ *= 0x100000001b3ULL;
    }
    uint64_t valor_ = 0xcbf29ce484222325ULL;
};

// Everything a step can change: the objects with their previous poses, the
// published and command records, the game state, the flags and the clock.
void Acumula_Estado(Hash &hash, const TCampo &c) {
    hash.Numeros({c.Situacao, c.Tempo_Decorrido, Gols_Azul, Gols_Amarelo, c.Partida_Iniciada,
                  c.Partida_Paralisada, c.Estrategias_Carregadas, c.Cronometro_Ligado});
    const TBola &b = c.Bola;
    hash.Numeros({b.X, b.Y, b.Velocidade, b.Direcao, b.X_Anterior, b.Y_Anterior, b.Direcao_Anterior,
                  b.Anterior_Salvo});
    for (const TEquipe *equipe : {&c.Equipe_Azul, &c.Equipe_Amarelo}) {
        for (int n = 1; n <= 3; ++n) {
            const TMovimento &m = equipe->Robo(n).Movimento;
            hash.Numeros({m.Angulo_Comandado, m.Velocidade_Comandada, m.Angulo, m.Velocidade, m.X,
                          m.Y, m.Angulo_Anterior, m.X_Anterior, m.Y_Anterior});
        }
    }
    hash.Equipe(c.Estado_Azul);
    hash.Equipe(c.Estado_Amarelo);
    hash.Equipe(c.Comandos_Azul);
    hash.Equipe(c.Comandos_Amarelo);
    hash.Objeto(c.Estado_Bola);
}

constexpr BotaoBolaParada kBotoes[] = {
    BotaoBolaParada::FaltaE1,    BotaoBolaParada::FaltaE2,         BotaoBolaParada::PenaltiE1,
    BotaoBolaParada::PenaltiE2,  BotaoBolaParada::Tiro_de_Meta_E1, BotaoBolaParada::Tiro_de_Meta_E2,
    BotaoBolaParada::Bola_Presa,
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
    const std::vector<Pressao> pressoes = Pressoes_A_Cada(400, 15000);
    PartidaSemTela partida(kEstrategiasAgitadas);
    ASSERT_TRUE(partida.Carrega()) << partida.Erro();
    partida.Inicia();
    Hash hash;
    Acumula_Estado(hash, partida.Campo());
    std::size_t proximo = 0;
    for (long k = 0; k <= 15000; ++k) {
        if (k > 0) {
            ASSERT_TRUE(partida.Passo(k, pressoes)) << "step " << k << ": " << partida.Erro();
            Acumula_Estado(hash, partida.Campo());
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
                                           "--steps", std::to_string(kPassos), "--trace", "-"};
    for (const auto &[passo, nome] : caso.pressoes) {
        pressoes.push_back({passo, *Botao_Por_Nome(nome)});
        argumentos.push_back("--at");
        argumentos.push_back(std::to_string(passo) + ":" + nome);
    }

    // The runner starts with the program: no goal counted yet, and the row
    // written before the start shows the counters as they stand.
    Gols_Azul = 0;
    Gols_Amarelo = 0;
    RastroCsv rastro(nullptr);
    rastro.Escreve_Cabecalho();
    PartidaSemTela partida({Acoes_Robos_Tatica1, Acoes_Robos_Tatica2});
    ASSERT_TRUE(partida.Carrega()) << partida.Erro();
    rastro.Escreve_Linha(0, partida.Campo());
    partida.Inicia();
    for (long k = 1; k <= kPassos; ++k) {
        ASSERT_TRUE(partida.Passo(k, pressoes)) << "step " << k << ": " << partida.Erro();
        rastro.Escreve_Linha(static_cast<int>(k), partida.Campo());
    }
    Hash hash;
    hash.Bytes(rastro.Texto());
    EXPECT_EQ(hash.Valor(), caso.hash) << std::hex << "0x" << hash.Valor();

    const teste::ResultadoProcesso processo = teste::Executa(argumentos);
    ASSERT_EQ(processo.Codigo_Saida, 0) << processo.Erro;
    EXPECT_TRUE(processo.Saida == rastro.Texto()) << "zandova-match wrote another trace";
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

} // namespace
} // namespace zandova
