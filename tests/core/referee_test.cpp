// The referee as a whole: which rule calls when several reach their limit
// on the same row, what resets the counts, rules switched off, a ruleset
// with other numbers, and the referee as a value.
#include "referee_fixtures.h"
#include "zandova/referee/referee.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

namespace zandova {
namespace {

using teste::Linha_Neutra;
using teste::Primeira_Chamada;

// The ball in blue's area with two robots of each team in it: R2 blue and
// R3 yellow both reach 100 on step 99.
ObservacaoArbitro Area_Azul_Cheia() {
    ObservacaoArbitro linha = Linha_Neutra();
    linha.Bola = {100, 450};
    linha.Azul = {PontoCampo{50, 300}, PontoCampo{50, 600}, PontoCampo{400, 450}};
    linha.Amarelo = {PontoCampo{120, 350}, PontoCampo{120, 550}, PontoCampo{900, 450}};
    return linha;
}

// The ball in blue's area with two yellow robots: R3 yellow counts, and R1
// counts too since the ball stays put.
ObservacaoArbitro Atacantes_Amarelos_Na_Area_Azul() {
    ObservacaoArbitro linha = Linha_Neutra();
    linha.Bola = {100, 450};
    linha.Amarelo = {PontoCampo{120, 350}, PontoCampo{120, 550}, PontoCampo{900, 450}};
    return linha;
}

// R2 before R3: the call is the penalty, and it resets R3 too, which was at
// its limit on the same row: the next row calls nothing, and the next call
// is again R2's, 100 rows later.
TEST(OrdemDasRegras, DoisDefensoresAntesDeDoisAtacantes) {
    Arbitro arbitro{Regras_Padrao()};
    const ObservacaoArbitro linha = Area_Azul_Cheia();
    const auto chamada = Primeira_Chamada(arbitro, linha, 0, 100);
    ASSERT_TRUE(chamada);
    EXPECT_EQ(chamada->Passo, 99);
    EXPECT_EQ(chamada->Regra, RegraArbitro::Dois_Defensores);
    EXPECT_EQ(chamada->Botao, BotaoArbitro::PenaltiE2);
    EXPECT_FALSE(Primeira_Chamada(arbitro, linha, 100, 99));
    const auto seguinte = Primeira_Chamada(arbitro, linha, 199, 1);
    ASSERT_TRUE(seguinte);
    EXPECT_EQ(seguinte->Regra, RegraArbitro::Dois_Defensores);
}

// R3 before R1, with R1 at 100 rows and R3 at 101 so that both reach their
// limit on step 100 (R1 anchors with count 0 on its first row, R3 counts 1).
// With R3 one row longer, R1 calls first: the order decides only ties.
TEST(OrdemDasRegras, DoisAtacantesAntesDeBolaPresa) {
    struct Caso {
        int32_t linhas_r3;
        RegraArbitro regra;
        BotaoArbitro botao;
    };
    const Caso casos[] = {
        {101, RegraArbitro::Dois_Atacantes, BotaoArbitro::Tiro_de_Meta_E1},
        {102, RegraArbitro::Bola_Presa, BotaoArbitro::Tiro_de_Meta_E1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.linhas_r3);
        RegrasArbitro regras = Regras_Padrao();
        regras.Bola_Presa.Linhas = 100;
        regras.Dois_Atacantes.Linhas = caso.linhas_r3;
        Arbitro arbitro{regras};
        const ObservacaoArbitro linha = Atacantes_Amarelos_Na_Area_Azul();
        const auto chamada = Primeira_Chamada(arbitro, linha, 0, 200);
        ASSERT_TRUE(chamada);
        EXPECT_EQ(chamada->Passo, 100);
        EXPECT_EQ(chamada->Regra, caso.regra);
        EXPECT_EQ(chamada->Botao, caso.botao);
        // The rule that lost the tie was reset with the winner: no call on
        // the next row.
        EXPECT_FALSE(Primeira_Chamada(arbitro, linha, 101, 1));
    }
}

// What the integrator's rows look like: a play row is Em_Jogo after the
// step with the clock changed (it wraps as an int32_t).
TEST(LinhaDeJogo, EmJogoComORelogioAvancando) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    EXPECT_TRUE(E_Linha_De_Jogo(Em_Jogo, 1000, 1020));
    EXPECT_TRUE(E_Linha_De_Jogo(Em_Jogo, kMax - 9, std::numeric_limits<int32_t>::min() + 10));
    EXPECT_FALSE(E_Linha_De_Jogo(Em_Jogo, 1000, 1000));
    EXPECT_FALSE(E_Linha_De_Jogo(Penalti_E2, 1000, 1020));
    EXPECT_FALSE(E_Linha_De_Jogo(Em_Espera, 1000, 1000));
}

// A row that is not a play row (a set piece, a goal's kick-off, a pause or
// a dialog) resets every count: R1 at 499 and R2 at 99 start again.
TEST(Reinicio, LinhaForaDeJogoZeraTodasAsContagens) {
    struct Caso {
        const char *nome;
        uint8_t situacao;
        int32_t avanco; // ms the clock moved in the step
    };
    const Caso casos[] = {
        {"pausa", Em_Jogo, 0},
        {"penalti", Penalti_E2, 20},
        {"tiro_de_meta", Tiro_Meta_E1, 20},
        {"gol", Gol_Azul, 0},
        {"bola_presa", Bola_Presa_Q3, 20},
        {"dialogo", Em_Espera, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ObservacaoArbitro quebra = Linha_Neutra();
        quebra.Linha_De_Jogo = E_Linha_De_Jogo(caso.situacao, 5000, 5000 + caso.avanco);

        Arbitro parada{Regras_Padrao()};
        const ObservacaoArbitro bola_parada = Linha_Neutra();
        ASSERT_FALSE(Primeira_Chamada(parada, bola_parada, 0, 500));
        ASSERT_FALSE(Primeira_Chamada(parada, quebra, 500, 1));
        const auto r1 = Primeira_Chamada(parada, bola_parada, 501, 1000);
        ASSERT_TRUE(r1);
        EXPECT_EQ(r1->Passo, 1001);

        Arbitro cheia{Regras_Padrao()};
        const ObservacaoArbitro area = Area_Azul_Cheia();
        ASSERT_FALSE(Primeira_Chamada(cheia, area, 0, 99));
        ASSERT_FALSE(Primeira_Chamada(cheia, quebra, 99, 1));
        const auto r2 = Primeira_Chamada(cheia, area, 100, 1000);
        ASSERT_TRUE(r2);
        EXPECT_EQ(r2->Passo, 199);
        EXPECT_EQ(r2->Regra, RegraArbitro::Dois_Defensores);
    }
}

// Reinicia is the same reset, and keeps the tally of calls.
TEST(Reinicio, ReiniciaZeraAsContagensMasNaoOTotalDeChamadas) {
    Arbitro arbitro{Regras_Padrao()};
    const ObservacaoArbitro area = Area_Azul_Cheia();
    ASSERT_TRUE(Primeira_Chamada(arbitro, area, 0, 100));
    ASSERT_FALSE(Primeira_Chamada(arbitro, area, 100, 99));
    arbitro.Reinicia();
    EXPECT_FALSE(Primeira_Chamada(arbitro, area, 199, 99));
    EXPECT_TRUE(Primeira_Chamada(arbitro, area, 298, 1));
    EXPECT_EQ(arbitro.Chamadas().De(RegraArbitro::Dois_Defensores, BotaoArbitro::PenaltiE2), 2);
}

// A rule switched off neither counts nor calls; the others go on.
TEST(RegrasDesligadas, NaoContamNemChamam) {
    struct Caso {
        const char *nome;
        std::function<void(RegrasArbitro &)> desliga;
        ObservacaoArbitro linha;
        std::optional<RegraArbitro> regra; // the first call within 1000 rows
        long passo;
    };
    const Caso casos[] = {
        {"sem_bola_presa",
         [](RegrasArbitro &r) { r.Bola_Presa.Ligada = false; },
         Linha_Neutra(),
         {},
         0},
        {"sem_dois_defensores", [](RegrasArbitro &r) { r.Dois_Defensores.Ligada = false; },
         Area_Azul_Cheia(), RegraArbitro::Dois_Atacantes, 99},
        {"sem_dois_atacantes", [](RegrasArbitro &r) { r.Dois_Atacantes.Ligada = false; },
         Atacantes_Amarelos_Na_Area_Azul(), RegraArbitro::Bola_Presa, 500},
        {"sem_defensores_nem_atacantes",
         [](RegrasArbitro &r) {
             r.Dois_Defensores.Ligada = false;
             r.Dois_Atacantes.Ligada = false;
         },
         Area_Azul_Cheia(), RegraArbitro::Bola_Presa, 500},
        {"todas_desligadas",
         [](RegrasArbitro &r) {
             r.Bola_Presa.Ligada = false;
             r.Dois_Defensores.Ligada = false;
             r.Dois_Atacantes.Ligada = false;
         },
         Area_Azul_Cheia(),
         {},
         0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        RegrasArbitro regras = Regras_Padrao();
        caso.desliga(regras);
        Arbitro arbitro{regras};
        const auto chamada = Primeira_Chamada(arbitro, caso.linha, 0, 1000);
        ASSERT_EQ(chamada.has_value(), caso.regra.has_value());
        if (chamada) {
            EXPECT_EQ(chamada->Regra, *caso.regra);
            EXPECT_EQ(chamada->Passo, caso.passo);
        }
    }
}

// Other numbers move every threshold: box 10, 50 rows and reach 40 for R1;
// three robots for 20 rows for R2; one robot for 5 rows for R3; a wider,
// lower blue area (x <= 200) and a narrower y band (300..600).
class OutrasRegras : public testing::Test {
  protected:
    static RegrasArbitro Regras() {
        RegrasArbitro regras = Regras_Padrao();
        regras.Versao = 7;
        regras.Bola_Presa = {true, 10, 50, 40};
        regras.Dois_Defensores = {true, 3, 20};
        regras.Dois_Atacantes = {true, 1, 5};
        regras.Areas = {200, 1100, 300, 600};
        return regras;
    }

    std::optional<ChamadaArbitro> Primeira(const ObservacaoArbitro &linha) {
        Arbitro arbitro{Regras()};
        return Primeira_Chamada(arbitro, linha, 0, 1000);
    }
};

TEST_F(OutrasRegras, BolaPresaComCaixaDezEmCinquentaLinhas) {
    for (const int32_t passo_x : {10, 11}) {
        Arbitro arbitro{Regras()};
        ObservacaoArbitro linha = Linha_Neutra();
        linha.Bola = {500, 450};
        ASSERT_FALSE(Primeira_Chamada(arbitro, linha, 0, 25));
        linha.Bola.X += passo_x;
        const auto chamada = Primeira_Chamada(arbitro, linha, 25, 1000);
        ASSERT_TRUE(chamada);
        EXPECT_EQ(chamada->Passo, passo_x == 10 ? 50 : 75);
        EXPECT_EQ(chamada->Contagem, 50);
    }
}

TEST_F(OutrasRegras, AlcanceDeQuarenta) {
    for (const int32_t distancia : {40, 41}) {
        ObservacaoArbitro linha = Linha_Neutra();
        linha.Bola = {180, 450};
        linha.Azul[0] = {180 + distancia, 450};
        const auto chamada = Primeira(linha);
        ASSERT_TRUE(chamada);
        EXPECT_EQ(chamada->Regra, RegraArbitro::Bola_Presa);
        EXPECT_EQ(chamada->Botao,
                  distancia == 40 ? BotaoArbitro::PenaltiE2 : BotaoArbitro::Tiro_de_Meta_E1);
    }
}

TEST_F(OutrasRegras, TresDefensoresEmVinteLinhas) {
    ObservacaoArbitro linha = Linha_Neutra();
    linha.Bola = {180, 450};
    linha.Azul = {PontoCampo{190, 300}, PontoCampo{190, 600}, PontoCampo{400, 450}};
    const auto com_dois = Primeira(linha);
    ASSERT_TRUE(com_dois);
    EXPECT_EQ(com_dois->Regra, RegraArbitro::Bola_Presa);
    linha.Azul[2] = {200, 450};
    const auto com_tres = Primeira(linha);
    ASSERT_TRUE(com_tres);
    EXPECT_EQ(com_tres->Regra, RegraArbitro::Dois_Defensores);
    EXPECT_EQ(com_tres->Passo, 19);
    EXPECT_EQ(std::get<EvidenciaRobosNaArea>(com_tres->Evidencia).Minimo, 3);
}

TEST_F(OutrasRegras, UmAtacanteEmCincoLinhasENovaFaixaDeY) {
    struct Caso {
        PontoCampo bola;
        bool chama;
    };
    for (const Caso caso :
         {Caso{{1100, 300}, true}, Caso{{1100, 600}, true}, Caso{{1099, 450}, false},
          Caso{{1200, 299}, false}, Caso{{1200, 601}, false}}) {
        SCOPED_TRACE(testing::Message() << caso.bola.X << ", " << caso.bola.Y);
        ObservacaoArbitro linha = Linha_Neutra();
        linha.Bola = caso.bola;
        linha.Azul[1] = {1150, 450};
        Arbitro arbitro{Regras()};
        const auto chamada = Primeira_Chamada(arbitro, linha, 0, 5);
        ASSERT_EQ(chamada.has_value(), caso.chama);
        if (chamada) {
            EXPECT_EQ(chamada->Regra, RegraArbitro::Dois_Atacantes);
            EXPECT_EQ(chamada->Botao, BotaoArbitro::Tiro_de_Meta_E2);
            EXPECT_EQ(chamada->Passo, 4);
        }
    }
}

// A copy taken mid-count (as a snapshot of a match takes it) goes on
// exactly as the original does.
TEST(ArbitroComoValor, UmaCopiaContinuaIgualAoOriginal) {
    Arbitro original{Regras_Padrao()};
    const ObservacaoArbitro area = Atacantes_Amarelos_Na_Area_Azul();
    ASSERT_FALSE(Primeira_Chamada(original, area, 0, 60));
    Arbitro copia = original;
    EXPECT_EQ(copia, original);
    const auto chamada_original = Primeira_Chamada(original, area, 60, 1000);
    const auto chamada_copia = Primeira_Chamada(copia, area, 60, 1000);
    ASSERT_TRUE(chamada_original);
    EXPECT_EQ(chamada_original->Passo, 99);
    EXPECT_EQ(chamada_copia, chamada_original);
    EXPECT_EQ(copia, original);
}

TEST(ArbitroComoValor, RecusaRegrasForaDosLimites) {
    RegrasArbitro regras = Regras_Padrao();
    regras.Dois_Atacantes.Robos = 4;
    try {
        Arbitro arbitro{regras};
        FAIL() << "accepted " << arbitro.Regras().Dois_Atacantes.Robos << " robots";
    } catch (const std::invalid_argument &erro) {
        EXPECT_STREQ(erro.what(),
                     "referee ruleset: two_attackers.robots: 4 is out of range (1..3)");
    }
}

} // namespace
} // namespace zandova
