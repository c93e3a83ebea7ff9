// A call as the events file and the status bar show it, and the tally of a
// match's calls.
#include "referee_fixtures.h"
#include "zandova/referee/referee.h"
#include "zandova/referee/referee_call.h"

#include <gtest/gtest.h>

namespace zandova {
namespace {

// A stuck ball away from both areas. No team and no nearest defender are set, so its JSON has no
// "team" or "nearest" keys. Its evidence carries quarter 2, and its text names that quarter.
ChamadaArbitro Bola_Presa_No_Meio() {
    ChamadaArbitro chamada;
    chamada.Passo = 1234;
    chamada.Regra = RegraArbitro::Bola_Presa;
    chamada.Botao = BotaoArbitro::Bola_Presa;
    chamada.Bola = {640, 455};
    chamada.Contagem = 500;
    chamada.Evidencia = EvidenciaBolaPresa{{650, 450}, std::nullopt, 2};
    return chamada;
}

// A stuck ball in the area of dona, with dona's robot 2 as the nearest defender and a reach of
// 111. The cases vary only the squared distance and the button, so each case tests how a distance
// is turned into the text and its wording.
ChamadaArbitro Bola_Presa_Na_Area(CorEquipe dona, BotaoArbitro botao, uint64_t distancia_quadrada) {
    ChamadaArbitro chamada;
    chamada.Passo = 77;
    chamada.Regra = RegraArbitro::Bola_Presa;
    chamada.Time = dona;
    chamada.Botao = botao;
    chamada.Bola = {80, 450};
    chamada.Contagem = 500;
    chamada.Evidencia = EvidenciaBolaPresa{
        {82, 447}, DefensorMaisProximo{{dona, 2, {100, 430}}, distancia_quadrada, 111}, 0};
    return chamada;
}

// Robots 1 and 3 of time are the evidence, and minimo is the robot count the text spells out. Case
// by case: 1 gives "um", 2 gives "dois" and 3 gives "três".
ChamadaArbitro Robos_Na_Area(RegraArbitro regra, CorEquipe time, BotaoArbitro botao, int32_t minimo,
                             int32_t contagem) {
    ChamadaArbitro chamada;
    chamada.Passo = 9001;
    chamada.Regra = regra;
    chamada.Time = time;
    chamada.Botao = botao;
    chamada.Bola = {100, 450};
    chamada.Contagem = contagem;
    // R2 watches the team's own area and R3 the other team's area. So yellow attackers are written
    // with "area":"blue", which matches the rule in the robots-in-area tests.
    const CorEquipe dona = regra == RegraArbitro::Dois_Defensores ? time : Adversaria(time);
    chamada.Evidencia =
        EvidenciaRobosNaArea{dona, {{time, 1, {50, 300}}, {time, 3, {-10, 600}}}, minimo};
    return chamada;
}

// The JSON must match byte for byte, so reordering keys, adding spaces or emitting an unset field
// breaks this test. An example of an unset field is "team" in the first case.
TEST(ChamadaEmJson, UmaLinhaComAsChavesEmOrdemFixa) {
    struct Caso {
        ChamadaArbitro chamada;
        const char *json;
    };
    const Caso casos[] = {
        {Bola_Presa_No_Meio(),
         R"({"step":1234,"rule":"R1","name":"stuck_ball","call":"Bola_Presa",)"
         R"("evidence":{"ball":[640,455],"anchor":[650,450],"count":500,"quarter":2}})"},
        {Bola_Presa_Na_Area(CorEquipe::Azul, BotaoArbitro::PenaltiE2, 800),
         R"({"step":77,"rule":"R1","name":"stuck_ball","team":"blue","call":"PenaltiE2",)"
         R"("evidence":{"ball":[80,450],"anchor":[82,447],"count":500,"area":"blue",)"
         R"("nearest":{"team":"blue","robot":2,"centre":[100,430],"distance2":800},)"
         R"("reach":111}})"},
        {Robos_Na_Area(RegraArbitro::Dois_Defensores, CorEquipe::Azul, BotaoArbitro::PenaltiE2, 2,
                       100),
         R"({"step":9001,"rule":"R2","name":"two_defenders","team":"blue","call":"PenaltiE2",)"
         R"("evidence":{"ball":[100,450],"area":"blue","robots":[)"
         R"({"team":"blue","robot":1,"centre":[50,300]},)"
         R"({"team":"blue","robot":3,"centre":[-10,600]}],"min_robots":2,"count":100}})"},
        {Robos_Na_Area(RegraArbitro::Dois_Atacantes, CorEquipe::Amarelo,
                       BotaoArbitro::Tiro_de_Meta_E1, 2, 100),
         R"({"step":9001,"rule":"R3","name":"two_attackers","team":"yellow",)"
         R"("call":"Tiro_de_Meta_E1","evidence":{"ball":[100,450],"area":"blue","robots":[)"
         R"({"team":"yellow","robot":1,"centre":[50,300]},)"
         R"({"team":"yellow","robot":3,"centre":[-10,600]}],"min_robots":2,"count":100}})"},
    };
    for (const Caso &caso : casos) {
        EXPECT_EQ(Linha_Json(caso.chamada), caso.json);
    }
}

// Seconds are the count times 20 ms, whole when exact, else one decimal
// with a comma. The distance is rounded up, so that "a 111" is within a
// reach of 111 and "a 112" is not, as the squared distances compare.
TEST(ChamadaEmTexto, ExplicaEmPortugues) {
    // The expected count words follow minimo, and the plurals follow it. Area names take the
    // feminine form, as in "azul" and "amarela".
    struct Caso {
        ChamadaArbitro chamada;
        const char *texto;
    };
    // These cases check the worked numbers for distance and time. 6400 is 80 squared. 12321 is 111
    // squared, so it prints "a 111", while 12322 rounds up to 112. The largest uint64 rounds up to
    // 2^32, which is 4294967296. For time, a count of 125 is 2.5 s ("2,5"). A count of 101 is 2.02
    // s, which prints "2,0". A count of 3 is 0.06 s, which prints "0,1".
    const Caso casos[] = {
        {Bola_Presa_No_Meio(), "Árbitro: bola presa há 10 s, bola presa no quadrante 2"},
        {Bola_Presa_Na_Area(CorEquipe::Azul, BotaoArbitro::PenaltiE2, 6400),
         "Árbitro: bola presa na área azul há 10 s com defensor a 80, pênalti para Amarelo"},
        {Bola_Presa_Na_Area(CorEquipe::Azul, BotaoArbitro::PenaltiE2, 12321),
         "Árbitro: bola presa na área azul há 10 s com defensor a 111, pênalti para Amarelo"},
        {Bola_Presa_Na_Area(CorEquipe::Azul, BotaoArbitro::Tiro_de_Meta_E1, 12322),
         "Árbitro: bola presa na área azul há 10 s, defensor mais próximo a 112, tiro de meta "
         "para Azul"},
        {Bola_Presa_Na_Area(CorEquipe::Amarelo, BotaoArbitro::Tiro_de_Meta_E2, 62500),
         "Árbitro: bola presa na área amarela há 10 s, defensor mais próximo a 250, tiro de meta "
         "para Amarelo"},
        {Bola_Presa_Na_Area(CorEquipe::Amarelo, BotaoArbitro::PenaltiE1, 0),
         "Árbitro: bola presa na área amarela há 10 s com defensor a 0, pênalti para Azul"},
        {Bola_Presa_Na_Area(CorEquipe::Azul, BotaoArbitro::Tiro_de_Meta_E1, 0xFFFFFFFFFFFFFFFFULL),
         "Árbitro: bola presa na área azul há 10 s, defensor mais próximo a 4294967296, tiro de "
         "meta para Azul"},
        {Robos_Na_Area(RegraArbitro::Dois_Defensores, CorEquipe::Azul, BotaoArbitro::PenaltiE2, 2,
                       100),
         "Árbitro: dois defensores azuis na área há 2 s, pênalti para Amarelo"},
        {Robos_Na_Area(RegraArbitro::Dois_Defensores, CorEquipe::Amarelo, BotaoArbitro::PenaltiE1,
                       1, 125),
         "Árbitro: um defensor amarelo na área há 2,5 s, pênalti para Azul"},
        {Robos_Na_Area(RegraArbitro::Dois_Atacantes, CorEquipe::Amarelo,
                       BotaoArbitro::Tiro_de_Meta_E1, 2, 100),
         "Árbitro: dois atacantes amarelos na área azul há 2 s, tiro de meta para Azul"},
        {Robos_Na_Area(RegraArbitro::Dois_Atacantes, CorEquipe::Azul, BotaoArbitro::Tiro_de_Meta_E2,
                       3, 101),
         "Árbitro: três atacantes azuis na área amarela há 2,0 s, tiro de meta para Amarelo"},
        {Robos_Na_Area(RegraArbitro::Dois_Atacantes, CorEquipe::Azul, BotaoArbitro::Tiro_de_Meta_E2,
                       1, 3),
         "Árbitro: um atacante azul na área amarela há 0,1 s, tiro de meta para Amarelo"},
    };
    for (const Caso &caso : casos) {
        EXPECT_EQ(Texto_Da_Chamada(caso.chamada), caso.texto);
    }
}

// A call made by the referee reads the same as one written by hand.
TEST(ChamadaEmTexto, ChamadaDoArbitroPorInteiro) {
    // The yellow robots 1 and 3 and the ball are inside yellow's area, while robot 2 at x 900 is
    // outside it. This is enough for R2 against yellow.
    Arbitro arbitro{Regras_Padrao()};
    ObservacaoArbitro linha = teste::Linha_Neutra();
    linha.Bola = {1200, 500};
    linha.Amarelo = {PontoCampo{1250, 300}, PontoCampo{900, 450}, PontoCampo{1250, 600}};
    // The rows start at step 4000, so the call at 4099 shows two things: "step" is the row's own
    // Passo, and the call comes on the 100th row in a row, with a count of 100.
    const auto chamada = teste::Primeira_Chamada(arbitro, linha, 4000, 200);
    ASSERT_TRUE(chamada);
    // Only robots 1 and 3 are listed in the evidence. Robot 2, which is outside the area, is left
    // out.
    EXPECT_EQ(Linha_Json(*chamada),
              R"({"step":4099,"rule":"R2","name":"two_defenders","team":"yellow",)"
              R"("call":"PenaltiE1","evidence":{"ball":[1200,500],"area":"yellow","robots":[)"
              R"({"team":"yellow","robot":1,"centre":[1250,300]},)"
              R"({"team":"yellow","robot":3,"centre":[1250,600]}],"min_robots":2,"count":100}})");
    EXPECT_EQ(Texto_Da_Chamada(*chamada),
              "Árbitro: dois defensores amarelos na área há 2 s, pênalti para Azul");
}

// Calls are tallied per pair of rule and button. An empty tally still prints its total of 0.
TEST(ContagemDeChamadas, PorRegraEBotao) {
    ContagemChamadas contagem;
    EXPECT_EQ(contagem.Resumo(), "referee calls: 0");
    // The same call counted twice adds to one entry rather than creating a second one, so
    // stuck_ball Bola_Presa reaches 2.
    contagem.Conta(Bola_Presa_No_Meio());
    contagem.Conta(Robos_Na_Area(RegraArbitro::Dois_Atacantes, CorEquipe::Amarelo,
                                 BotaoArbitro::Tiro_de_Meta_E1, 2, 100));
    contagem.Conta(Bola_Presa_No_Meio());
    contagem.Conta(Bola_Presa_Na_Area(CorEquipe::Azul, BotaoArbitro::PenaltiE2, 100));
    // Total counts every call, repeats included.
    EXPECT_EQ(contagem.Total(), 4);
    EXPECT_EQ(contagem.De(RegraArbitro::Bola_Presa, BotaoArbitro::Bola_Presa), 2);
    EXPECT_EQ(contagem.De(RegraArbitro::Bola_Presa, BotaoArbitro::PenaltiE2), 1);
    // Asking for a pair that was never counted gives 0, not an error.
    EXPECT_EQ(contagem.De(RegraArbitro::Dois_Defensores, BotaoArbitro::PenaltiE2), 0);
    // The summary is not in the order the calls were counted, which was Bola_Presa, two_attackers,
    // then PenaltiE2. It is also not alphabetical by button name. The order comes from the tally
    // itself.
    EXPECT_EQ(contagem.Resumo(), "referee calls: 4 (stuck_ball PenaltiE2 1, stuck_ball "
                                 "Bola_Presa 2, two_attackers Tiro_de_Meta_E1 1)");
}

} // namespace
} // namespace zandova
