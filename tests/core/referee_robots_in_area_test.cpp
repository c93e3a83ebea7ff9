// R2 and R3: two robots of a team and the ball in an area for 100 play rows
// in a row. R2 watches a team's own area, R3 the other team's.
#include "referee_fixtures.h"
#include "zandova/referee/referee.h"

#include <gtest/gtest.h>

namespace zandova {
namespace {

using teste::Linha_Neutra;
using teste::Primeira_Chamada;

struct CasoArea {
    const char *nome;
    CorEquipe time;                  // the team whose robots are placed
    std::array<PontoCampo, 3> robos; // its robots; the other team stays at midfield
    PontoCampo bola;
    std::optional<RegraArbitro> regra; // empty: the rule does not count
    BotaoArbitro botao;
};

const std::array<PontoCampo, 3> kDoisNaAreaAzul{PontoCampo{50, 300}, PontoCampo{50, 600},
                                                PontoCampo{400, 450}};
const std::array<PontoCampo, 3> kDoisNaAreaAmarela{PontoCampo{1250, 300}, PontoCampo{1250, 600},
                                                   PontoCampo{900, 450}};

constexpr auto R2 = RegraArbitro::Dois_Defensores;
constexpr auto R3 = RegraArbitro::Dois_Atacantes;

const CasoArea kCasosArea[] = {
    // R2, blue: the ball on and just off each edge of blue's area, and in the goal.
    {"defensores_azuis_bola_x_150",
     CorEquipe::Azul,
     kDoisNaAreaAzul,
     {150, 450},
     R2,
     BotaoArbitro::PenaltiE2},
    {"defensores_azuis_bola_x_151", CorEquipe::Azul, kDoisNaAreaAzul, {151, 450}, {}, {}},
    {"defensores_azuis_bola_y_150",
     CorEquipe::Azul,
     kDoisNaAreaAzul,
     {100, 150},
     R2,
     BotaoArbitro::PenaltiE2},
    {"defensores_azuis_bola_y_149", CorEquipe::Azul, kDoisNaAreaAzul, {100, 149}, {}, {}},
    {"defensores_azuis_bola_y_750",
     CorEquipe::Azul,
     kDoisNaAreaAzul,
     {100, 750},
     R2,
     BotaoArbitro::PenaltiE2},
    {"defensores_azuis_bola_y_751", CorEquipe::Azul, kDoisNaAreaAzul, {100, 751}, {}, {}},
    {"defensores_azuis_bola_no_gol",
     CorEquipe::Azul,
     kDoisNaAreaAzul,
     {-15, 450},
     R2,
     BotaoArbitro::PenaltiE2},
    // R2, blue: the robots on and just off the edges.
    {"defensores_azuis_nos_cantos",
     CorEquipe::Azul,
     {PontoCampo{150, 150}, PontoCampo{150, 750}, PontoCampo{400, 450}},
     {100, 450},
     R2,
     BotaoArbitro::PenaltiE2},
    {"defensor_azul_em_x_151",
     CorEquipe::Azul,
     {PontoCampo{151, 300}, PontoCampo{50, 600}, PontoCampo{400, 450}},
     {100, 450},
     {},
     {}},
    {"defensor_azul_em_y_149",
     CorEquipe::Azul,
     {PontoCampo{50, 149}, PontoCampo{50, 600}, PontoCampo{400, 450}},
     {100, 450},
     {},
     {}},
    {"defensor_azul_em_y_751",
     CorEquipe::Azul,
     {PontoCampo{50, 300}, PontoCampo{50, 751}, PontoCampo{400, 450}},
     {100, 450},
     {},
     {}},
    {"defensor_azul_no_gol",
     CorEquipe::Azul,
     {PontoCampo{-20, 450}, PontoCampo{50, 600}, PontoCampo{400, 450}},
     {100, 450},
     R2,
     BotaoArbitro::PenaltiE2},
    {"tres_defensores_azuis",
     CorEquipe::Azul,
     {PontoCampo{50, 300}, PontoCampo{50, 600}, PontoCampo{100, 450}},
     {120, 500},
     R2,
     BotaoArbitro::PenaltiE2},
    {"um_defensor_azul",
     CorEquipe::Azul,
     {PontoCampo{50, 300}, PontoCampo{400, 600}, PontoCampo{400, 450}},
     {100, 450},
     {},
     {}},
    // R2, yellow.
    {"defensores_amarelos_bola_x_1150",
     CorEquipe::Amarelo,
     kDoisNaAreaAmarela,
     {1150, 450},
     R2,
     BotaoArbitro::PenaltiE1},
    {"defensores_amarelos_bola_x_1149",
     CorEquipe::Amarelo,
     kDoisNaAreaAmarela,
     {1149, 450},
     {},
     {}},
    {"defensores_amarelos_bola_y_149", CorEquipe::Amarelo, kDoisNaAreaAmarela, {1200, 149}, {}, {}},
    {"defensores_amarelos_bola_y_751", CorEquipe::Amarelo, kDoisNaAreaAmarela, {1200, 751}, {}, {}},
    {"defensores_amarelos_bola_no_gol",
     CorEquipe::Amarelo,
     kDoisNaAreaAmarela,
     {1315, 450},
     R2,
     BotaoArbitro::PenaltiE1},
    {"defensores_amarelos_nos_cantos",
     CorEquipe::Amarelo,
     {PontoCampo{1150, 150}, PontoCampo{1150, 750}, PontoCampo{900, 450}},
     {1200, 450},
     R2,
     BotaoArbitro::PenaltiE1},
    {"defensor_amarelo_em_x_1149",
     CorEquipe::Amarelo,
     {PontoCampo{1149, 300}, PontoCampo{1250, 600}, PontoCampo{900, 450}},
     {1200, 450},
     {},
     {}},
    // R3: the same areas entered by the other team.
    {"atacantes_amarelos_bola_x_150",
     CorEquipe::Amarelo,
     kDoisNaAreaAzul,
     {150, 450},
     R3,
     BotaoArbitro::Tiro_de_Meta_E1},
    {"atacantes_amarelos_bola_x_151", CorEquipe::Amarelo, kDoisNaAreaAzul, {151, 450}, {}, {}},
    {"atacantes_amarelos_bola_y_149", CorEquipe::Amarelo, kDoisNaAreaAzul, {100, 149}, {}, {}},
    {"atacantes_amarelos_bola_y_750",
     CorEquipe::Amarelo,
     kDoisNaAreaAzul,
     {100, 750},
     R3,
     BotaoArbitro::Tiro_de_Meta_E1},
    {"atacantes_amarelos_bola_no_gol",
     CorEquipe::Amarelo,
     kDoisNaAreaAzul,
     {-15, 450},
     R3,
     BotaoArbitro::Tiro_de_Meta_E1},
    {"atacante_amarelo_em_y_751",
     CorEquipe::Amarelo,
     {PontoCampo{50, 300}, PontoCampo{50, 751}, PontoCampo{400, 450}},
     {100, 450},
     {},
     {}},
    {"atacantes_azuis_bola_x_1150",
     CorEquipe::Azul,
     kDoisNaAreaAmarela,
     {1150, 450},
     R3,
     BotaoArbitro::Tiro_de_Meta_E2},
    {"atacantes_azuis_bola_x_1149", CorEquipe::Azul, kDoisNaAreaAmarela, {1149, 450}, {}, {}},
    {"atacantes_azuis_bola_y_751", CorEquipe::Azul, kDoisNaAreaAmarela, {1200, 751}, {}, {}},
    {"atacantes_azuis_no_gol",
     CorEquipe::Azul,
     {PontoCampo{1310, 300}, PontoCampo{1320, 600}, PontoCampo{900, 450}},
     {1305, 450},
     R3,
     BotaoArbitro::Tiro_de_Meta_E2},
    {"atacante_azul_em_x_1149",
     CorEquipe::Azul,
     {PontoCampo{1149, 300}, PontoCampo{1250, 600}, PontoCampo{900, 450}},
     {1200, 450},
     {},
     {}},
    // The ball out of the area while the robots are in it, and the other way.
    {"atacantes_azuis_bola_na_area_azul", CorEquipe::Azul, kDoisNaAreaAmarela, {100, 450}, {}, {}},
};

class RobosNaArea : public testing::TestWithParam<CasoArea> {};

// A counting picture calls on its 100th play row (step 99) and not before;
// a picture one unit off does not call within those rows (R1 needs 500).
TEST_P(RobosNaArea, ChamaNaCentesimaLinhaSoComBolaEDoisRobosNaArea) {
    const CasoArea &caso = GetParam();
    Arbitro arbitro{Regras_Padrao()};
    ObservacaoArbitro linha = Linha_Neutra();
    (caso.time == CorEquipe::Azul ? linha.Azul : linha.Amarelo) = caso.robos;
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
    const CorEquipe dona = *caso.regra == R2 ? caso.time : Adversaria(caso.time);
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
    linha.Amarelo = {PontoCampo{1200, 300}, PontoCampo{900, 450}, PontoCampo{1250, 700}};
    linha.Bola = {1220, 500};
    const auto chamada = Primeira_Chamada(arbitro, linha, 0, 100);
    ASSERT_TRUE(chamada);
    const auto &evidencia = std::get<EvidenciaRobosNaArea>(chamada->Evidencia);
    const std::vector<RoboVisto> esperados{{CorEquipe::Amarelo, 1, {1200, 300}},
                                           {CorEquipe::Amarelo, 3, {1250, 700}}};
    EXPECT_EQ(evidencia.Robos, esperados);
}

// The count is of rows in a row: one row with the ball out of the area
// starts it again, so 99 + 99 rows call nothing and the 100th after the
// break does.
TEST(RobosNaAreaContagem, UmaLinhaForaRecomecaAContagem) {
    for (const CorEquipe time : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        SCOPED_TRACE(time == CorEquipe::Azul ? "azul" : "amarelo");
        Arbitro arbitro{Regras_Padrao()};
        ObservacaoArbitro dentro = Linha_Neutra();
        const bool azul = time == CorEquipe::Azul;
        (azul ? dentro.Azul : dentro.Amarelo) = azul ? kDoisNaAreaAzul : kDoisNaAreaAmarela;
        dentro.Bola = azul ? PontoCampo{100, 450} : PontoCampo{1200, 450};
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
