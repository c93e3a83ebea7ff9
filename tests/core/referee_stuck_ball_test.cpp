// R1, the stuck ball: the anchor's box, the count's limit, and the call by
// where the ball is stuck.
#include "referee_fixtures.h"
#include "zandova/referee/referee.h"

#include <gtest/gtest.h>

#include <limits>

namespace zandova {
namespace {

using teste::Linha_Neutra;
using teste::Primeira_Chamada;

// The ball rests at (500, 300) for 250 rows, then moves by a step and rests
// there. Within the box the count goes on and the call comes on row 500,
// anchored at the first spot; one unit more re-anchors on row 250 and the
// call waits for row 750.
TEST(BolaPresa, CaixaDeTrintaEmXEEmY) {
    struct Caso {
        PontoCampo deslocamento;
        long passo_da_chamada;
    };
    const Caso casos[] = {
        {{30, 0}, 500},   {{31, 0}, 750},   {{-30, 0}, 500}, {{-31, 0}, 750},
        {{0, 30}, 500},   {{0, 31}, 750},   {{0, -30}, 500}, {{0, -31}, 750},
        {{30, -30}, 500}, {{30, -31}, 750}, {{31, 30}, 750},
    };
    const PontoCampo inicio{500, 300};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.deslocamento.X << ", " << caso.deslocamento.Y);
        Arbitro arbitro{Regras_Padrao()};
        ObservacaoArbitro linha = Linha_Neutra();
        linha.Bola = inicio;
        ASSERT_FALSE(Primeira_Chamada(arbitro, linha, 0, 250));
        linha.Bola = {inicio.X + caso.deslocamento.X, inicio.Y + caso.deslocamento.Y};
        const auto chamada = Primeira_Chamada(arbitro, linha, 250, 1000);
        ASSERT_TRUE(chamada);
        EXPECT_EQ(chamada->Passo, caso.passo_da_chamada);
        EXPECT_EQ(chamada->Regra, RegraArbitro::Bola_Presa);
        EXPECT_EQ(chamada->Contagem, 500);
        EXPECT_EQ(chamada->Bola, linha.Bola);
        const auto &evidencia = std::get<EvidenciaBolaPresa>(chamada->Evidencia);
        EXPECT_EQ(evidencia.Ancora, caso.passo_da_chamada == 500 ? inicio : linha.Bola);
    }
}

// The first play row sets the anchor with count 0; 499 more rows leave the
// count at 499 without a call; the next row brings it to 500 and calls. The
// call resets the rule, so the next play row anchors afresh and the next
// call is 501 rows later.
TEST(BolaPresa, ChamaQuandoAContagemChegaAQuinhentos) {
    Arbitro arbitro{Regras_Padrao()};
    ObservacaoArbitro linha = Linha_Neutra();
    for (long passo = 0; passo < 500; ++passo) {
        linha.Passo = passo;
        ASSERT_FALSE(arbitro.Observa(linha)) << "row " << passo;
    }
    linha.Passo = 500;
    const auto chamada = arbitro.Observa(linha);
    ASSERT_TRUE(chamada);
    EXPECT_EQ(chamada->Contagem, 500);
    EXPECT_EQ(chamada->Botao, BotaoArbitro::Bola_Presa);

    const auto seguinte = Primeira_Chamada(arbitro, linha, 501, 1000);
    ASSERT_TRUE(seguinte);
    EXPECT_EQ(seguinte->Passo, 1001);
    EXPECT_EQ(seguinte->Contagem, 500);
}

// In an area the defenders' nearest robot decides: within 111 (squared
// distances compared exactly: 105^2 + 36^2 = 111^2) a penalty for the other
// team, beyond it a goal kick. Only the defending team's robots count, and
// a defender need not be in the area itself.
TEST(BolaPresa, NaAreaPenaltiOuTiroDeMetaPeloAlcanceDoDefensor) {
    struct Caso {
        const char *nome;
        CorEquipe dona;
        PontoCampo bola;
        std::array<PontoCampo, 3> defensores;
        std::array<PontoCampo, 3> atacantes;
        BotaoArbitro botao;
        int32_t mais_proximo;
        uint64_t distancia_quadrada;
    };
    const std::array<PontoCampo, 3> longe_azul{PontoCampo{400, 300}, PontoCampo{400, 450},
                                               PontoCampo{400, 600}};
    const std::array<PontoCampo, 3> longe_amarelo{PontoCampo{900, 300}, PontoCampo{900, 450},
                                                  PontoCampo{900, 600}};
    const Caso casos[] = {
        {"azul_a_111_em_x",
         CorEquipe::Azul,
         {80, 450},
         {PontoCampo{191, 450}, PontoCampo{400, 450}, PontoCampo{400, 600}},
         longe_amarelo,
         BotaoArbitro::PenaltiE2,
         1,
         12321},
        {"azul_a_112_em_x",
         CorEquipe::Azul,
         {80, 450},
         {PontoCampo{192, 450}, PontoCampo{400, 450}, PontoCampo{400, 600}},
         longe_amarelo,
         BotaoArbitro::Tiro_de_Meta_E1,
         1,
         12544},
        {"azul_a_111_na_diagonal",
         CorEquipe::Azul,
         {80, 450},
         {PontoCampo{400, 300}, PontoCampo{185, 414}, PontoCampo{400, 600}},
         longe_amarelo,
         BotaoArbitro::PenaltiE2,
         2,
         12321},
        {"azul_pouco_mais_de_111_na_diagonal",
         CorEquipe::Azul,
         {80, 450},
         {PontoCampo{400, 300}, PontoCampo{185, 413}, PontoCampo{400, 600}},
         longe_amarelo,
         BotaoArbitro::Tiro_de_Meta_E1,
         2,
         12394},
        {"azul_no_gol",
         CorEquipe::Azul,
         {-10, 450},
         {PontoCampo{400, 300}, PontoCampo{400, 450}, PontoCampo{-10, 561}},
         longe_amarelo,
         BotaoArbitro::PenaltiE2,
         3,
         12321},
        {"empate_fica_o_de_menor_numero",
         CorEquipe::Azul,
         {140, 450},
         {PontoCampo{220, 450}, PontoCampo{60, 450}, PontoCampo{400, 600}},
         longe_amarelo,
         BotaoArbitro::PenaltiE2,
         1,
         6400},
        {"atacante_colado_nao_conta",
         CorEquipe::Azul,
         {80, 450},
         longe_azul,
         {PontoCampo{90, 450}, PontoCampo{900, 450}, PontoCampo{900, 600}},
         BotaoArbitro::Tiro_de_Meta_E1,
         2,
         320 * 320},
        {"amarelo_a_111_em_y",
         CorEquipe::Amarelo,
         {1220, 450},
         {PontoCampo{1220, 339}, PontoCampo{900, 450}, PontoCampo{900, 600}},
         longe_azul,
         BotaoArbitro::PenaltiE1,
         1,
         12321},
        {"amarelo_a_112_em_y",
         CorEquipe::Amarelo,
         {1220, 450},
         {PontoCampo{1220, 338}, PontoCampo{900, 450}, PontoCampo{900, 600}},
         longe_azul,
         BotaoArbitro::Tiro_de_Meta_E2,
         1,
         12544},
        {"amarelo_o_mais_proximo_e_o_terceiro",
         CorEquipe::Amarelo,
         {1220, 450},
         {PontoCampo{1000, 450}, PontoCampo{1220, 760}, PontoCampo{1300, 450}},
         longe_azul,
         BotaoArbitro::PenaltiE1,
         3,
         6400},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Arbitro arbitro{Regras_Padrao()};
        ObservacaoArbitro linha = Linha_Neutra();
        linha.Bola = caso.bola;
        const bool azul = caso.dona == CorEquipe::Azul;
        linha.Azul = azul ? caso.defensores : caso.atacantes;
        linha.Amarelo = azul ? caso.atacantes : caso.defensores;
        const auto chamada = Primeira_Chamada(arbitro, linha, 0, 1000);
        ASSERT_TRUE(chamada);
        EXPECT_EQ(chamada->Passo, 500);
        EXPECT_EQ(chamada->Regra, RegraArbitro::Bola_Presa);
        EXPECT_EQ(chamada->Botao, caso.botao);
        EXPECT_EQ(chamada->Time, caso.dona);
        const auto &evidencia = std::get<EvidenciaBolaPresa>(chamada->Evidencia);
        ASSERT_TRUE(evidencia.Defensor);
        EXPECT_EQ(evidencia.Defensor->Robo.Time, caso.dona);
        EXPECT_EQ(evidencia.Defensor->Robo.Numero, caso.mais_proximo);
        EXPECT_EQ(evidencia.Defensor->Robo.Centro, caso.defensores[caso.mais_proximo - 1]);
        EXPECT_EQ(evidencia.Defensor->Distancia_Quadrada, caso.distancia_quadrada);
        EXPECT_EQ(evidencia.Defensor->Alcance, 111);
        EXPECT_EQ(evidencia.Quadrante, 0);
    }
}

// Outside both areas a free ball in the quarter the free-ball button picks
// (lines x = 650 and y = 450, as Quadrante_Bola_Presa draws them); one unit
// off an area's edge is already outside it.
TEST(BolaPresa, ForaDasAreasBolaPresaNoQuadranteDaBola) {
    struct Caso {
        PontoCampo bola;
        int32_t quadrante;
    };
    const Caso casos[] = {
        {{650, 449}, 1}, {{649, 450}, 2}, {{651, 450}, 3},  {{650, 450}, 4},
        {{151, 450}, 2}, {{100, 149}, 1}, {{1149, 450}, 3}, {{1200, 751}, 4},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.bola.X << ", " << caso.bola.Y);
        Arbitro arbitro{Regras_Padrao()};
        ObservacaoArbitro linha = Linha_Neutra();
        linha.Bola = caso.bola;
        const auto chamada = Primeira_Chamada(arbitro, linha, 0, 1000);
        ASSERT_TRUE(chamada);
        EXPECT_EQ(chamada->Botao, BotaoArbitro::Bola_Presa);
        EXPECT_FALSE(chamada->Time);
        const auto &evidencia = std::get<EvidenciaBolaPresa>(chamada->Evidencia);
        EXPECT_FALSE(evidencia.Defensor);
        EXPECT_EQ(evidencia.Quadrante, caso.quadrante);
    }
}

// Centres beyond the int16_t of the published records (a fuzzer may draw
// them) are compared without wrapping: a jump from one end of int32_t to
// the other re-anchors, and the nearest defender's squared distance is
// exact (or saturates) rather than wrapping to a small one.
TEST(BolaPresa, CentrosExtremosNaoDaoVolta) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    Arbitro arbitro{Regras_Padrao()};
    ObservacaoArbitro linha = Linha_Neutra();
    linha.Bola = {kMin, 450};
    linha.Azul = {PontoCampo{kMax, 450}, PontoCampo{kMax, kMin}, PontoCampo{kMax, kMax}};
    ASSERT_FALSE(Primeira_Chamada(arbitro, linha, 0, 499));
    linha.Bola = {kMax, 450};
    ASSERT_FALSE(Primeira_Chamada(arbitro, linha, 499, 500));
    linha.Bola = {kMin, 450};
    const auto chamada = Primeira_Chamada(arbitro, linha, 999, 1000);
    ASSERT_TRUE(chamada);
    EXPECT_EQ(chamada->Passo, 1499);
    EXPECT_EQ(chamada->Botao, BotaoArbitro::Tiro_de_Meta_E1);
    const auto &evidencia = std::get<EvidenciaBolaPresa>(chamada->Evidencia);
    ASSERT_TRUE(evidencia.Defensor);
    EXPECT_EQ(evidencia.Defensor->Robo.Numero, 1);
    EXPECT_EQ(evidencia.Defensor->Distancia_Quadrada, 0xFFFFFFFFULL * 0xFFFFFFFFULL);
}

} // namespace
} // namespace zandova
