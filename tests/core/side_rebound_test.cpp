// Free motion of the ball and its rebounds from the four sides.
#include "ball/ball_step.h"
#include "ball/side_rebound.h"
#include "object_fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace zandova {
namespace {

struct Bola4 {
    int32_t direcao;
    int32_t velocidade;
    int32_t x;
    int32_t y;
};

void PrintTo(const Bola4 &b, std::ostream *os) {
    *os << "(" << b.direcao << ", " << b.velocidade << ", " << b.x << ", " << b.y << ")";
}

bool operator==(const Bola4 &a, const Bola4 &b) {
    return a.direcao == b.direcao && a.velocidade == b.velocidade && a.x == b.x && a.y == b.y;
}

Bola4 de(const EstadoBolaNovo &novo) { return {novo.Direcao, novo.Velocidade, novo.X, novo.Y}; }

Bola4 move_livre(const Bola4 &inicio) {
    const TBola bola = teste::Bola_Em(
        static_cast<int16_t>(inicio.direcao), static_cast<int16_t>(inicio.velocidade),
        static_cast<int16_t>(inicio.x), static_cast<int16_t>(inicio.y));
    EstadoBolaNovo novo = estado_novo_de(teste::Publicado(bola));
    Move_Bola_Livre(bola, teste::Publicado(bola), novo);
    return de(novo);
}

Bola4 rebate(uint8_t lado, const Bola4 &inicio, const TEstadoEquipe &azul,
             const TEstadoEquipe &amarelo) {
    const TBola bola = teste::Bola_Em(
        static_cast<int16_t>(inicio.direcao), static_cast<int16_t>(inicio.velocidade),
        static_cast<int16_t>(inicio.x), static_cast<int16_t>(inicio.y));
    EstadoBolaNovo novo = estado_novo_de(teste::Publicado(bola));
    Rebate_Lateral(lado, bola, teste::Publicado(bola), azul, amarelo, novo);
    return de(novo);
}

Bola4 rebate(uint8_t lado, const Bola4 &inicio) {
    return rebate(lado, inicio, teste::Equipe_Fora_Do_Campo(2000),
                  teste::Equipe_Fora_Do_Campo(4000));
}

TEST(MovimentoLivre, VelocidadeDe25FicaParaSempre) {
    Bola4 bola{30, 25, 400, 300};
    for (int passo = 0; passo < 1000; ++passo) {
        bola = move_livre(bola);
    }
    EXPECT_EQ(bola, (Bola4{30, 25, 400, 300}));
}

TEST(MovimentoLivre, TruncaODeslocamentoEArredondaAPerda) {
    struct Caso {
        Bola4 inicio;
        Bola4 fim;
    };
    const Caso casos[] = {
        // vx 26: 0.51 truncated to nothing, and 0.52 of loss rounds to 1.
        {{0, 26, 100, 100}, {0, 25, 100, 100}},
        {{0, 50, 100, 100}, {0, 49, 100, 100}},
        {{0, 51, 100, 100}, {0, 50, 101, 100}},
        // -1.98 truncated towards zero.
        {{180, 100, 100, 100}, {180, 98, 99, 100}},
        // 19.8 truncated, where the prediction takes 20.
        {{90, 1000, 100, 100}, {90, 980, 100, 119}},
        {{60, 1000, 600, 500}, {60, 980, 609, 517}},
        // Below 25 a speed is kept; 1.5 and 2.5 of loss round to even.
        {{30, 24, 400, 300}, {30, 24, 400, 300}},
        {{0, 75, 100, 100}, {0, 73, 101, 100}},
        {{0, 125, 100, 100}, {0, 123, 102, 100}},
    };
    for (const Caso &caso : casos) {
        EXPECT_EQ(move_livre(caso.inicio), caso.fim);
    }
}

TEST(MovimentoLivre, TruncaOndeAPrevisaoArredonda) {
    // vx 2626 moves the ball 51.99: the free motion goes 51, to 1280, while
    // the ball step's prediction goes 52, over the right side's line.
    const Bola4 inicio{0, 2626, 1229, 700};
    EXPECT_EQ(move_livre(inicio).x, 1280);
    const TBola bola = teste::Bola_Em(0, 2626, 1229, 700);
    TOcorrencia ocorrencia;
    Movimenta_Bola(bola, teste::Equipe_Fora_Do_Campo(2000), teste::Equipe_Fora_Do_Campo(4000),
                   teste::Publicado(bola), Em_Jogo, ocorrencia);
    EXPECT_EQ(ocorrencia.Codigo, codigo::Bola_Direita);
}

struct CasoRebote {
    const char *nome;
    uint8_t lado;
    Bola4 inicio;
    Bola4 fim;
};

class RebateLateral : public testing::TestWithParam<CasoRebote> {};

TEST_P(RebateLateral, DirecaoVelocidadeECentro) {
    const CasoRebote &caso = GetParam();
    EXPECT_EQ(rebate(caso.lado, caso.inicio), caso.fim);
}

constexpr CasoRebote kCasosRebote[] = {
    // Straight on: 30 % of the speed, back off the line for the rest of the
    // step (t1 = 20 / 1485).
    {"topo_de_frente", codigo::Bola_Topo, {90, 1500, 640, 860}, {270, 450, 640, 877}},
    {"base_de_frente", codigo::Bola_Base, {270, 1500, 640, 40}, {90, 450, 640, 23}},
    {"esquerda_de_frente", codigo::Bola_Esquerda, {180, 1500, 40, 700}, {0, 450, 23, 700}},
    {"direita_de_frente", codigo::Bola_Direita, {0, 1500, 1260, 700}, {180, 450, 1277, 700}},
    // vx 500, vy 866, t1 = 10 / 857.34 = 0.011664.
    {"topo_subindo_a_direita", codigo::Bola_Topo, {60, 1000, 600, 870}, {319, 397, 608, 878}},
    {"topo_subindo_a_esquerda", codigo::Bola_Topo, {120, 1000, 600, 870}, {221, 397, 592, 878}},
    {"base_descendo_a_direita", codigo::Bola_Base, {300, 1000, 600, 30}, {41, 397, 608, 22}},
    {"base_descendo_a_esquerda", codigo::Bola_Base, {240, 1000, 600, 30}, {139, 397, 592, 22}},
    {"esquerda_subindo", codigo::Bola_Esquerda, {150, 1000, 30, 500}, {49, 397, 22, 508}},
    {"esquerda_descendo", codigo::Bola_Esquerda, {210, 1000, 30, 700}, {311, 397, 22, 692}},
    {"direita_subindo", codigo::Bola_Direita, {30, 1000, 1270, 700}, {131, 397, 1278, 708}},
    {"direita_descendo", codigo::Bola_Direita, {330, 1000, 1270, 700}, {229, 397, 1278, 692}},
    // 360 is not the straight-on 0, and vy = 0 cannot turn it: it keeps
    // heading right at 30 % of its speed, put back before the line.
    {"direita_a_360", codigo::Bola_Direita, {360, 1500, 1270, 700}, {360, 450, 1274, 700}},
    // Directions stored outside 0..360 by a corner rebound are read reduced:
    // 373 as 13, -9 as 351; the formulas keep the stored value.
    {"topo_a_373", codigo::Bola_Topo, {373, 1000, 600, 879}, {353, 588, 613, 879}},
    {"base_a_menos_9", codigo::Bola_Base, {-9, 1000, 600, 21}, {5, 595, 614, 21}},
    // Already over the side and moving away from it: kept motion, centre
    // put on the contact line.
    {"topo_afastando", codigo::Bola_Topo, {270, 100, 640, 890}, {270, 100, 640, 880}},
    {"esquerda_afastando", codigo::Bola_Esquerda, {0, 100, 10, 700}, {0, 100, 20, 700}},
    // -189 reads as 171, moving away from the right side.
    {"direita_afastando_a_menos_189",
     codigo::Bola_Direita,
     {-189, 300, 1290, 700},
     {-189, 300, 1280, 700}},
    // Rebound computed at Y' = 880, on the line: the ball is put where its
    // path crosses the line, (600 + 1 / tan 45, 880).
    {"resultado_sobre_a_linha", codigo::Bola_Topo, {45, 108, 600, 879}, {333, 51, 601, 880}},
    // Rebound computed at (1240, 877), inside the top-right piece: put at
    // (1200 + 2 / tan 10, 880).
    {"resultado_no_canto", codigo::Bola_Topo, {10, 3000, 1200, 878}, {355, 1779, 1211, 880}},
    // Started beyond the line (t1 < 0): its path would cross the line at
    // (1280, 27), far back along it; it is put at the foot (1280, 600).
    {"partida_alem_da_linha", codigo::Bola_Direita, {89, 1000, 1290, 600}, {90, 600, 1280, 600}},
    // Paths parallel to the side never cross it: the foot of the start
    // centre stands, where 10 / tan 180 or tan 91 x (-10) would have sent
    // the ball far away.
    {"paralela_ao_topo", codigo::Bola_Topo, {180, 500, 640, 870}, {180, 300, 640, 880}},
    {"paralela_a_esquerda", codigo::Bola_Esquerda, {90, 500, 30, 700}, {90, 300, 20, 700}},
};

INSTANTIATE_TEST_SUITE_P(Bola, RebateLateral, testing::ValuesIn(kCasosRebote),
                         [](const testing::TestParamInfo<CasoRebote> &info) {
                             return std::string(info.param.nome);
                         });

TEST(RebateLateralPertoDeRobo, VaiParaOPontoDeContato) {
    struct Caso {
        uint8_t lado;
        Bola4 inicio;
        TEstadoObjeto robo;
        Bola4 fim;
    };
    const Caso casos[] = {
        // The rebound would end at (608, 878), 46 from the robot: the ball
        // stays at (600 + 10 / tan 60, 880) with its new motion.
        {codigo::Bola_Topo, {60, 1000, 600, 870}, {0, 0, 650, 860}, {319, 397, 606, 880}},
        // Straight up the path is taken at 91 degrees: (640 + 20 / tan 91, 880).
        {codigo::Bola_Topo, {90, 1500, 640, 860}, {0, 0, 640, 820}, {270, 450, 640, 880}},
    };
    for (const Caso &caso : casos) {
        TEstadoEquipe azul = teste::Equipe_Fora_Do_Campo(2000);
        azul[3] = caso.robo;
        EXPECT_EQ(rebate(caso.lado, caso.inicio, azul, teste::Equipe_Fora_Do_Campo(4000)),
                  caso.fim);
        // Yellow robots count as well.
        TEstadoEquipe amarelo = teste::Equipe_Fora_Do_Campo(4000);
        amarelo[1] = caso.robo;
        EXPECT_EQ(rebate(caso.lado, caso.inicio, teste::Equipe_Fora_Do_Campo(2000), amarelo),
                  caso.fim);
    }
}

} // namespace
} // namespace zandova
