// R2 and R3: two robots of a team and the ball in an area for 100 play rows
// in a row. R2 watches a team's own area, R3 the other team's.
#include "referee/referee.h"
#include "tests/core/referee_fixtures.h"

#include <gtest/gtest.h>

namespace zandova {
namespace {

using teste::Linha_Neutra;
using teste::Primeira_Chamada;

struct CasoArea {
    const char *nome;
    Cor time;                   // the team whose robots are placed
    std::array<Ponto, 3> robos; // its robots; the other team stays at midfield
    Ponto bola;
    std::optional<RegraArbitro> regra; // empty: the rule does not count
    BotaoArbitro botao;
};

const std::array<Ponto, 3> kDoisNaAreaAzul{Ponto{50, 300}, Ponto{50, 600}, Ponto{400, 450}};
const std::array<Ponto, 3> kDoisNaAreaAmarela{Ponto{1250, 300}, Ponto{1250, 600}, Ponto{900, 450}};

constexpr auto R2 = RegraArbitro::Dois_Defensores;
constexpr auto R3 = RegraArbitro::Dois_Atacantes;

const CasoArea kCasosArea[] = {
    // R2, blue: the ball on and just off each edge of blue's area, and in the goal.
    {"defensores_azuis_bola_x_150",
     Cor::Azul,
     kDoisNaAreaAzul,
     {150, 450},
     R2,
     BotaoArbitro::PenaltiE2},
    {"defensores_azuis_bola_x_151", Cor::Azul, kDoisNaAreaAzul, {151, 450}, {}, {}},
    {"defensores_azuis_bola_y_150",
     Cor::Azul,
     kDoisNaAreaAzul,
     {100, 150},
     R2,
     BotaoArbitro::PenaltiE2},
    {"defensores_azuis_bola_y_149", Cor::Azul, kDoisNaAreaAzul, {100, 149}, {}, {}},
    {"defensores_azuis_bola_y_750",
     Cor::Azul,
     kDoisNaAreaAzul,
     {100, 750},
     R2,
     BotaoArbitro::PenaltiE2},
    {"defensores_azuis_bola_y_751", Cor::Azul, kDoisNaAreaAzul, {100, 751}, {}, {}},
    {"defensores_azuis_bola_no_gol",
     Cor::Azul,
     kDoisNaAreaAzul,
     {-15, 450},
     R2,
     BotaoArbitro::PenaltiE2},
    // R2, blue: the robots on and just off the edges.
    {"defensores_azuis_nos_cantos",
     Cor::Azul,
     {Ponto{150, 150}, Ponto{150, 750}, Ponto{400, 450}},
     {100, 450},
     R2,
     BotaoArbitro::PenaltiE2},
    {"defensor_azul_em_x_151",
     Cor::Azul,
     {Ponto{151, 300}, Ponto{50, 600}, Ponto{400, 450}},
     {100, 450},
     {},
     {}},
    {"defensor_azul_em_y_149",
     Cor::Azul,
     {Ponto{50, 149}, Ponto{50, 600}, Ponto{400, 450}},
     {100, 450},
     {},
     {}},
    {"defensor_azul_em_y_751",
     Cor::Azul,
     {Ponto{50, 300}, Ponto{50, 751}, Ponto{400, 450}},
     {100, 450},
     {},
     {}},
    {"defensor_azul_no_gol",
     Cor::Azul,
     {Ponto{-20, 450}, Ponto{50, 600}, Ponto{400, 450}},
     {100, 450},
     R2,
     BotaoArbitro::PenaltiE2},
    {"tres_defensores_azuis",
     Cor::Azul,
     {Ponto{50, 300}, Ponto{50, 600}, Ponto{100, 450}},
     {120, 500},
     R2,
     BotaoArbitro::PenaltiE2},
    {"um_defensor_azul",
     Cor::Azul,
     {Ponto{50, 300}, Ponto{400, 600}, Ponto{400, 450}},
     {100, 450},
     {},
     {}},
    // R2, yellow.
    {"defensores_amarelos_bola_x_1150",
     Cor::Amarelo,
     kDoisNaAreaAmarela,
     {1150, 450},
     R2,
     BotaoArbitro::PenaltiE1},
    {"defensores_amarelos_bola_x_1149", Cor::Amarelo, kDoisNaAreaAmarela, {1149, 450}, {}, {}},
    {"defensores_amarelos_bola_y_149", Cor::Amarelo, kDoisNaAreaAmarela, {1200, 149}, {}, {}},
    {"defensores_amarelos_bola_y_751", Cor::Amarelo, kDoisNaAreaAmarela, {1200, 751}, {}, {}},
    {"defensores_amarelos_bola_no_gol",
     Cor::Amarelo,
     kDoisNaAreaAmarela,
     {1315, 450},
     R2,
     BotaoArbitro::PenaltiE1},
    {"defensores_amarelos_nos_cantos",
     Cor::Amarelo,
     {Ponto{1150, 150}, Ponto{1150, 750}, Ponto{900, 450}},
     {1200, 450},
     R2,
     BotaoArbitro::PenaltiE1},
    {"defensor_amarelo_em_x_1149",
     Cor::Amarelo,
     {Ponto{1149, 300}, Ponto{1250, 600}, Ponto{900, 450}},
     {1200, 450},
     {},
     {}},
    // R3: the same areas entered by the other team.
    {"atacantes_amarelos_bola_x_150",
     Cor::Amarelo,
     kDoisNaAreaAzul,
     {150, 450},
     R3,
     BotaoArbitro::Tiro_de_Meta_E1},
    {"atacantes_amarelos_bola_x_151", Cor::Amarelo, kDoisNaAreaAzul, {151, 450}, {}, {}},
    {"atacantes_amarelos_bola_y_149", Cor::Amarelo, kDoisNaAreaAzul, {100, 149}, {}, {}},
    {"atacantes_amarelos_bola_y_750",
     Cor::Amarelo,
     kDoisNaAreaAzul,
     {100, 750},
     R3,
     BotaoArbitro::Tiro_de_Meta_E1},
    {"atacantes_amarelos_bola_no_gol",
     Cor::Amarelo,
     kDoisNaAreaAzul,
     {-15, 450},
     R3,
     BotaoArbitro::Tiro_de_Meta_E1},
    {"atacante_amarelo_em_y_751",
     Cor::Amarelo,
     {Ponto{50, 300}, Ponto{50, 751}, Ponto{400, 450}},
     {100, 450},
     {},
     {}},
    {"atacantes_azuis_bola_x_1150",
     Cor::Azul,
     kDoisNaAreaAmarela,
     {1150, 450},
     R3,
     BotaoArbitro::Tiro_de_Meta_E2},
    {"atacantes_azuis_bola_x_1149", Cor::Azul, kDoisNaAreaAmarela, {1149, 450}, {}, {}},
    {"atacantes_azuis_bola_y_751", Cor::Azul, kDoisNaAreaAmarela, {1200, 751}, {}, {}},
    {"atacantes_azuis_no_gol",
     Cor::Azul,
     {Ponto{1310, 300}, Ponto{1320, 600}, Ponto{900, 450}},
     {1305, 450},
     R3,
     BotaoArbitro::Tiro_de_Meta_E2},
    {"atacante_azul_em_x_1149",
     Cor::Azul,
     {Ponto{1149, 300}, Ponto{1250, 600}, Ponto{900, 450}},
     {1200, 450},
     {},
     {}},
    // The ball out of the area while the robots are in it, and the other way.
    {"atacantes_azuis_bola_na_area_azul", Cor::Azul, kDoisNaAreaAmarela, {100, 450}, {}, {}},
};

class RobosNaArea : public testing::TestWithParam<CasoArea> {};

// A counting picture calls on its 100th play row (step 99) and not before;
// a picture one unit off does not call within those rows (R1 needs 500).
TEST_P(RobosNaArea, ChamaNaCentesimaLinhaSoComBolaEDoisRobosNaArea) {
    const CasoArea &caso = GetParam();
    Arbitro arbitro{Regras_Padrao()};
    ObservacaoArbitro linha = Linha_Neutra();
    (caso.time == Cor::Azul ? linha.Azul : linha.Amarelo) = caso.robos;
    linha.Bola = caso.bola;
    const auto chamada = Primeira_Chamada(arbitro, linha, 0, 100);
    if (!caso.regra) {
        EXPECT_FALSE(chamada) << Linha_Json(*chamada);
        return;
    }
    ASSERT_TRUE(chamada);
    EXPECT_EQ(chamada->Passo, 99);
    EXPECT_EQ(chamada->Regra, *caso.regra);
    EXPECT_EQ(chamada->Time, caso.time);
    EXPECT_EQ(chamada->Botao, caso.botao);
    EXPECT_EQ(chamada->Contagem, 100);
    EXPECT_EQ(chamada->Bola, caso.bola);
    const auto &evidencia = std::get<EvidenciaRobosNaArea>(chamada->Evidencia);
    const Cor dona = *caso.regra == R2 ? caso.time : Adversaria(caso.time);
    EXPECT_EQ(evidencia.Dona_Da_Area, dona);
    EXPECT_EQ(evidencia.Minimo, 2);
    ASSERT_GE(evidencia.Robos.size(), 2u);
    for (const RoboVisto &robo : evidencia.Robos) {
        EXPECT_EQ(robo.Time, caso.time);
        EXPECT_EQ(robo.Centro, caso.robos[robo.Numero - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Bordas, RobosNaArea, testing::ValuesIn(kCasosArea),
                         [](const testing::TestParamInfo<CasoArea> &info) {
                             return std::string(info.param.nome);
                         });

// The evidence lists exactly the robots in the area, by number.
TEST(RobosNaAreaEvidencia, ListaOsRobosContadosPorNumero) {
    Arbitro arbitro{Regras_Padrao()};
    ObservacaoArbitro linha = Linha_Neutra();
    linha.Amarelo = {Ponto{1200, 300}, Ponto{900, 450}, Ponto{1250, 700}};
    linha.Bola = {1220, 500};
    const auto chamada = Primeira_Chamada(arbitro, linha, 0, 100);
    ASSERT_TRUE(chamada);
    const auto &evidencia = std::get<EvidenciaRobosNaArea>(chamada->Evidencia);
    const std::vector<RoboVisto> esperados{{Cor::Amarelo, 1, {1200, 300}},
                                           {Cor::Amarelo, 3, {1250, 700}}};
    EXPECT_EQ(evidencia.Robos, esperados);
}

// The count is of rows in a row: one row with the ball out of the area
// starts it again, so 99 + 99 rows call nothing and the 100th after the
// break does.
TEST(RobosNaAreaContagem, UmaLinhaForaRecomecaAContagem) {
    for (const Cor time : {Cor::Azul, Cor::Amarelo}) {
        SCOPED_TRACE(time == Cor::Azul ? "azul" : "amarelo");
        Arbitro arbitro{Regras_Padrao()};
        ObservacaoArbitro dentro = Linha_Neutra();
        const bool azul = time == Cor::Azul;
        (azul ? dentro.Azul : dentro.Amarelo) = azul ? kDoisNaAreaAzul : kDoisNaAreaAmarela;
        dentro.Bola = azul ? Ponto{100, 450} : Ponto{1200, 450};
        ObservacaoArbitro fora = dentro;
        fora.Bola = {650, 450};
        ASSERT_FALSE(Primeira_Chamada(arbitro, dentro, 0, 99));
        ASSERT_FALSE(Primeira_Chamada(arbitro, fora, 99, 1));
        ASSERT_FALSE(Primeira_Chamada(arbitro, dentro, 100, 99));
        const auto chamada = Primeira_Chamada(arbitro, dentro, 199, 1);
        ASSERT_TRUE(chamada);
        EXPECT_EQ(chamada->Regra, R2);
        EXPECT_EQ(chamada->Contagem, 100);
    }
}

} // namespace
} // namespace zandova
