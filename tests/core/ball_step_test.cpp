// The ball step: what the ball, moved by its predicted free motion, meets.
#include "ball/ball_step.h"
#include "object_fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace zandova {
namespace {

struct CasoPasso {
    const char *nome;
    int16_t direcao;
    int16_t velocidade;
    int16_t x;
    int16_t y;
    uint8_t codigo;
};

class ClassificacaoDoPasso : public testing::TestWithParam<CasoPasso> {};

TEST_P(ClassificacaoDoPasso, EscreveOCodigoDoQueABolaEncontra) {
    const CasoPasso &caso = GetParam();
    const TBola bola = teste::Bola_Em(caso.direcao, caso.velocidade, caso.x, caso.y);
    const TEstadoObjeto inicio = teste::Publicado(bola);
    TOcorrencia ocorrencia;
    ocorrencia.Codigo = 99;
    const bool resultado =
        Movimenta_Bola(bola, teste::Equipe_Fora_Do_Campo(2000), teste::Equipe_Fora_Do_Campo(4000),
                       inicio, Em_Jogo, ocorrencia);
    EXPECT_EQ(ocorrencia.Codigo, caso.codigo);
    // No robot is within reach, so the step always answers true.
    EXPECT_TRUE(resultado);
}

// Predicted centres in the comments: xp = X0 + nearest(0.0198 vx), the same for y.
constexpr CasoPasso kCasosPasso[] = {
    {"nada", 0, 100, 650, 450, 0},
    // (610, 887): over the top side only.
    {"topo", 60, 1000, 600, 870, codigo::Bola_Topo},
    {"topo_de_frente", 90, 1500, 640, 860, codigo::Bola_Topo},
    {"base", 270, 1000, 600, 30, codigo::Bola_Base},
    // yp = -29 is below the bottom, never above the top.
    {"base_abaixo_de_zero", 270, 3000, 650, 30, codigo::Bola_Base},
    {"esquerda_fora_da_boca", 180, 1000, 30, 610, codigo::Bola_Esquerda},
    {"esquerda_abaixo_da_boca", 180, 1000, 30, 294, codigo::Bola_Esquerda},
    {"esquerda_boca_alto", 180, 1000, 30, 605, codigo::Nenhum},
    {"esquerda_boca_baixo", 180, 1000, 30, 295, codigo::Nenhum},
    {"direita", 0, 1000, 1270, 700, codigo::Bola_Direita},
    {"direita_acima_da_boca", 0, 1000, 1270, 606, codigo::Bola_Direita},
    {"direita_boca", 0, 1000, 1270, 605, codigo::Nenhum},
    // (46, 851): the top-left piece, not yet the top side.
    {"canto_superior_esquerdo", 110, 600, 50, 840, codigo::Bola_Canto_Superior_Esquerdo},
    {"canto_superior_direito", 45, 600, 1245, 845, codigo::Bola_Canto_Superior_Direito},
    {"canto_inferior_esquerdo", 225, 600, 55, 55, codigo::Bola_Canto_Inferior_Esquerdo},
    {"canto_inferior_direito", 315, 600, 1245, 55, codigo::Bola_Canto_Inferior_Direito},
    // Over the top side and the top-right piece: the start centre is 5 from
    // the side's line and 8.5 from the piece's line.
    {"lateral_mais_perto", 90, 1000, 1210, 875, codigo::Bola_Topo},
    // 8.5 from the piece's line, 20 from the side's.
    {"canto_mais_perto", 90, 1500, 1225, 860, codigo::Bola_Canto_Superior_Direito},
    // Starting on both contact lines: the direction settles the tie.
    {"empate_topo_direcao_30", 30, 1000, 1217, 880, codigo::Bola_Canto_Superior_Direito},
    {"empate_topo_direcao_90", 90, 1000, 1217, 880, codigo::Bola_Topo},
    {"empate_direita_direcao_300", 300, 1000, 1280, 83, codigo::Bola_Canto_Inferior_Direito},
    {"empate_direita_direcao_320", 320, 1000, 1280, 83, codigo::Bola_Direita},
    // -60 is read as 300, inside the corner's range of the tie.
    {"empate_direita_direcao_menos_60", -60, 1000, 1280, 83, codigo::Bola_Canto_Inferior_Direito},
    {"gol_direito", 0, 2000, 1310, 450, codigo::Gol_Direito},
    {"gol_esquerdo", 180, 2000, -10, 450, codigo::Gol_Esquerdo},
    // xp = -20 and 1320 are in; -19 and 1319 only in the mouth.
    {"gol_esquerdo_no_limite", 180, 1000, 0, 450, codigo::Gol_Esquerdo},
    {"so_na_boca_esquerda", 180, 1000, 1, 450, codigo::Nenhum},
    {"gol_direito_no_limite", 0, 1000, 1300, 450, codigo::Gol_Direito},
    {"so_na_boca_direita", 0, 1000, 1299, 450, codigo::Nenhum},
    // The prediction rounds 51.99 up to 52 and reaches 1281, beyond the
    // right side's line, where the free motion would stop at 1280.
    {"previsao_arredonda", 0, 2626, 1229, 700, codigo::Bola_Direita},
};

INSTANTIATE_TEST_SUITE_P(Bola, ClassificacaoDoPasso, testing::ValuesIn(kCasosPasso),
                         [](const testing::TestParamInfo<CasoPasso> &info) {
                             return std::string(info.param.nome);
                         });

TEST(PassoDaBola, RoboAoAlcanceTrocaOGolPeloContato) {
    const TBola bola = teste::Bola_Em(0, 2000, 1310, 450);
    TEstadoEquipe amarelo = teste::Equipe_Fora_Do_Campo(4000);
    // The predicted centre is (1350, 450): a yellow robot standing in the goal.
    amarelo[2] = {180, 0, 1340, 460};
    TOcorrencia ocorrencia;
    const bool resultado = Movimenta_Bola(bola, teste::Equipe_Fora_Do_Campo(2000), amarelo,
                                          teste::Publicado(bola), Em_Jogo, ocorrencia);
    EXPECT_EQ(ocorrencia.Codigo, codigo::Bola_Robo);
    EXPECT_EQ(ocorrencia.Robo, 2);
    EXPECT_EQ(ocorrencia.Equipe, CorEquipe::Amarelo);
    EXPECT_FALSE(resultado);
}

TEST(PassoDaBola, ParedeDecideAntesDoRobo) {
    // A robot within reach of the predicted centre does not take a side
    // event away.
    const TBola bola = teste::Bola_Em(60, 1000, 600, 870);
    TEstadoEquipe azul = teste::Equipe_Fora_Do_Campo(2000);
    azul[1] = {0, 0, 610, 850};
    TOcorrencia ocorrencia;
    EXPECT_TRUE(Movimenta_Bola(bola, azul, teste::Equipe_Fora_Do_Campo(4000),
                               teste::Publicado(bola), Em_Jogo, ocorrencia));
    EXPECT_EQ(ocorrencia.Codigo, codigo::Bola_Topo);
}

TEST(PassoDaBola, NaoMexeNaBola) {
    const TBola bola = teste::Bola_Em(60, 1000, 600, 870);
    TBola copia = bola;
    TOcorrencia ocorrencia;
    Movimenta_Bola(copia, teste::Equipe_Fora_Do_Campo(2000), teste::Equipe_Fora_Do_Campo(4000),
                   teste::Publicado(bola), Em_Jogo, ocorrencia);
    EXPECT_EQ(copia.X, bola.X);
    EXPECT_EQ(copia.Y, bola.Y);
    EXPECT_EQ(copia.Direcao, bola.Direcao);
    EXPECT_EQ(copia.Velocidade, bola.Velocidade);
}

TEST(VerificaParedes, SoEscreveOCodigoQuandoEncontraParede) {
    const TEstadoObjeto inicio{0, 100, 650, 450};
    TOcorrencia ocorrencia;
    ocorrencia.Codigo = 99;
    EXPECT_FALSE(Verifica_Paredes(652, 450, inicio, ocorrencia));
    EXPECT_EQ(ocorrencia.Codigo, 99);
    // Inside the left mouth nothing is met, not even further tests.
    EXPECT_FALSE(Verifica_Paredes(-5, 450, TEstadoObjeto{180, 1000, 10, 450}, ocorrencia));
    EXPECT_EQ(ocorrencia.Codigo, 99);
}

TEST(VerificaGol, SoComOCentroInteiroDentroDoGol) {
    struct Caso {
        int32_t xp;
        int32_t yp;
        uint8_t codigo;
    };
    const Caso casos[] = {
        {-20, 275, codigo::Gol_Esquerdo}, {-20, 625, codigo::Gol_Esquerdo},
        {-60, 450, codigo::Gol_Esquerdo}, {-20, 274, codigo::Nenhum},
        {-20, 626, codigo::Nenhum},       {-19, 450, codigo::Nenhum},
        {1320, 275, codigo::Gol_Direito}, {1320, 625, codigo::Gol_Direito},
        {1319, 450, codigo::Nenhum},      {1320, 626, codigo::Nenhum},
        {650, 450, codigo::Nenhum},
    };
    for (const Caso &caso : casos) {
        TOcorrencia ocorrencia;
        Verifica_Gol(caso.xp, caso.yp, ocorrencia);
        EXPECT_EQ(ocorrencia.Codigo, caso.codigo) << "(" << caso.xp << ", " << caso.yp << ")";
    }
}

} // namespace
} // namespace zandova
