/*
 * Pins down the integer geometry used for contacts. Gira_Ponto turns a point about a centre by a
 * heading and reports the distance, the directions and the turned coordinates. Bola_Sobre_Robo and
 * Bola_Sobre_Outro_Robo test the ball's centre against the robots of both teams, and Canto_Robo
 * gives the four corners of a robot's square. The expected values record exact roundings, down to
 * the last bit of double cosines and sines, so changing the order or type of a computation can
 * move a result by one.
 */
#include "ball/contact_geometry.h"
#include "robots/robot_corners.h"

#include <gtest/gtest.h>

namespace zandova {
namespace {

// The point (143, 125) lies at direction 30 from (100, 100), and turning by heading 30 brings it
// onto the x axis, so X is the centre plus the distance and Y stays at the centre.
TEST(GiraPonto, PontoAFrenteVoltaExato) {
    const ResultadoGiro g = Gira_Ponto(30, 30, 100, 100, 100 + 43, 100 + 25);
    EXPECT_EQ(g.Direcao_Ponto, 30);
    EXPECT_EQ(g.Direcao_Ponto_Girada, 0);
    EXPECT_EQ(g.X_Girado, 100 + g.Distancia);
    EXPECT_EQ(g.Y_Girado, 100);
    EXPECT_EQ(g.Direcao_B_Girada, 0);
}

// (507, 507) is 9.9 from the centre, which rounds to 10, and 500 + 7.07 becomes 508 on each axis
// rather than 507.
TEST(GiraPonto, ArredondaParaLongeDoCentro) {
    const ResultadoGiro g = Gira_Ponto(0, 0, 500, 500, 507, 507);
    EXPECT_EQ(g.Distancia, 10);
    EXPECT_EQ(g.Direcao_Ponto, 45);
    EXPECT_EQ(g.X_Girado, 508);
    EXPECT_EQ(g.Y_Girado, 508);
}

// In double, cos 60 is 0.5000000000000001: 10·cos 60 = 5.000000000000001,
// which Ceil takes to 6. The last bit decides.
TEST(GiraPonto, MultiplosDeTrintaGrausDependemDoUltimoBit) {
    const ResultadoGiro g = Gira_Ponto(-60, 0, 0, 0, 10, 0);
    EXPECT_EQ(g.Direcao_Ponto_Girada, 60);
    EXPECT_EQ(g.X_Girado, 6);
    EXPECT_EQ(g.Y_Girado, 9);
}

// The point (7, 7) off the centre (distance 10, direction 45) turned into
// each quadrant: every coordinate rounds away from the centre.
TEST(GiraPonto, CadaQuadranteArredondaParaLongeDoCentro) {
    // Heading A, the expected turned direction r, and the expected turned coordinates x and y.
    struct Linha {
        int32_t A;
        int32_t r;
        int32_t x;
        int32_t y;
    };
    const Linha linhas[] = {
        {0, 45, 108, 108},  {-90, 135, 92, 108}, {-180, 225, 92, 92},
        {90, 315, 108, 92}, {270, 135, 92, 108}, {-60, 105, 97, 110}, // 10 cos 75 = 2.59
    };
    for (const Linha &l : linhas) {
        const ResultadoGiro g = Gira_Ponto(l.A, 0, 100, 100, 107, 107);
        EXPECT_EQ(g.Direcao_Ponto_Girada, l.r) << "A " << l.A;
        EXPECT_EQ(g.X_Girado, l.x) << "A " << l.A;
        EXPECT_EQ(g.Y_Girado, l.y) << "A " << l.A;
    }
}

// The last bit of cos 60 (0.5000000000000001) and sin 30
// (0.49999999999999994) in the quadrants that Floor a coordinate.
TEST(GiraPonto, FloorNoUltimoBitDe30E60Graus) {
    const ResultadoGiro r120 = Gira_Ponto(-120, 0, 0, 0, 10, 0);
    EXPECT_EQ(r120.X_Girado, -6); // Floor(-5.000000000000001)
    EXPECT_EQ(r120.Y_Girado, 9);
    const ResultadoGiro r210 = Gira_Ponto(150, 0, 0, 0, 10, 0);
    EXPECT_EQ(r210.X_Girado, -9);
    EXPECT_EQ(r210.Y_Girado, -6); // Floor(-10 cos 60)
    const ResultadoGiro r240 = Gira_Ponto(-240, 0, 0, 0, 10, 0);
    EXPECT_EQ(r240.X_Girado, -5); // Floor(-4.9999999999999996)
    EXPECT_EQ(r240.Y_Girado, -9);
}

// A point just below the x axis has the direction 360 (t = -0.06 rounds to
// 0). Turned back by A = -360 (a robot heading 360) it reads 720, 360 after
// the one wrap, and is taken as 0: exactly on the axis.
TEST(GiraPonto, DirecaoGirada360ComoZero) {
    const ResultadoGiro g = Gira_Ponto(-360, 0, 100, 100, 1100, 99);
    EXPECT_EQ(g.Direcao_Ponto, 360);
    EXPECT_EQ(g.Direcao_Ponto_Girada, 360);
    EXPECT_EQ(g.Distancia, 1000);
    EXPECT_EQ(g.X_Girado, 1100);
    EXPECT_EQ(g.Y_Girado, 100);
}

// Direction 0 is kept only for a point on the centre itself; a point just below the x axis reads
// 360, not 0.
TEST(GiraPonto, QuadrantesDaDirecaoDoPonto) {
    EXPECT_EQ(Gira_Ponto(0, 0, 0, 0, -10, 10).Direcao_Ponto, 135);
    EXPECT_EQ(Gira_Ponto(0, 0, 0, 0, -10, -10).Direcao_Ponto, 225);
    EXPECT_EQ(Gira_Ponto(0, 0, 0, 0, 10, -10).Direcao_Ponto, 315);
    EXPECT_EQ(Gira_Ponto(0, 0, 0, 0, 1000, -1).Direcao_Ponto, 360);
    EXPECT_EQ(Gira_Ponto(0, 0, 0, 0, 0, -5).Direcao_Ponto, 270);
    EXPECT_EQ(Gira_Ponto(0, 0, 0, 0, -5, 0).Direcao_Ponto, 180);
    EXPECT_EQ(Gira_Ponto(0, 0, 0, 0, 0, 0).Direcao_Ponto, 0);
}

// Direcao_B_Girada is B minus A wrapped once: 10 - 350 = -340 gives 20, and 350 + 90 = 440 gives
// 80.
TEST(GiraPonto, DirecaoBGiradaComUmaVolta) {
    EXPECT_EQ(Gira_Ponto(0, 0, 0, 0, 1, 0).Direcao_B_Girada, 0);
    EXPECT_EQ(Gira_Ponto(350, 10, 0, 0, 1, 0).Direcao_B_Girada, 20);
    EXPECT_EQ(Gira_Ponto(-90, 350, 0, 0, 1, 0).Direcao_B_Girada, 80);
}

TEST(BolaSobreRobo, AlcanceDiferentePorEquipe) {
    TEstadoEquipe azul{};
    TEstadoEquipe amarelo{};
    for (int n = 1; n <= 3; ++n) {
        azul[n] = {0, 0, static_cast<int16_t>(300 * n), 100};
        amarelo[n] = {0, 0, static_cast<int16_t>(300 * n), 800};
    }
    // Blue robot 2 stands at (600, 100): a ball 72 away is on it and one 72.56 away is not. A
    // yellow robot at the same 72.56 still counts, while 73 does not.
    EXPECT_TRUE(Bola_Sobre_Robo(600 + 72, 100, azul, amarelo));
    EXPECT_FALSE(Bola_Sobre_Robo(600 + 72, 100 + 9, azul, amarelo)); // 72.56
    EXPECT_TRUE(Bola_Sobre_Robo(600 + 72, 800 + 9, azul, amarelo));  // yellow: < 73
    EXPECT_FALSE(Bola_Sobre_Robo(600 + 73, 800, azul, amarelo));
}

TEST(BolaSobreOutroRobo, IgnoraSoORoboNomeado) {
    TEstadoEquipe azul{};
    TEstadoEquipe amarelo{};
    for (int n = 1; n <= 3; ++n) {
        azul[n] = {0, 0, static_cast<int16_t>(300 * n), 100};
        amarelo[n] = {0, 0, static_cast<int16_t>(300 * n), 700};
    }
    // The ball sits on blue robot 2. Naming that robot excludes it and gives false, naming yellow
    // 2 does not exclude it, and a yellow robot 50 away makes the result true again.
    EXPECT_FALSE(Bola_Sobre_Outro_Robo(600, 100, azul, amarelo, 2, CorEquipe::Azul));
    EXPECT_TRUE(Bola_Sobre_Outro_Robo(600, 100, azul, amarelo, 2, CorEquipe::Amarelo));
    amarelo[2] = {0, 0, 600, 150};
    EXPECT_TRUE(Bola_Sobre_Outro_Robo(600, 100, azul, amarelo, 2, CorEquipe::Azul));
}

TEST(CantoRobo, CantosDoQuadrado) {
    // At headings 0 and 90 the corners are the same points, each 37 off the centre on both axes,
    // in counter-clockwise order starting from (+37, +37).
    const PontoInteiro esperados[4] = {{137, 487}, {63, 487}, {63, 413}, {137, 413}};
    for (int angulo : {0, 90}) {
        for (int k = 1; k <= 4; ++k) {
            const PontoInteiro c = Canto_Robo(100, 450, angulo, k);
            EXPECT_EQ(c.x, esperados[k - 1].x) << "angulo " << angulo << " canto " << k;
            EXPECT_EQ(c.y, esperados[k - 1].y) << "angulo " << angulo << " canto " << k;
        }
    }
    const PontoInteiro com_20[4] = {{52, 647}, {-17, 622}, {8, 553}, {77, 578}};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(Canto_Robo(30, 600, 20, k).x, com_20[k - 1].x);
        EXPECT_EQ(Canto_Robo(30, 600, 20, k).y, com_20[k - 1].y);
    }
    // t = 90 and t = 180 are exact on their axis.
    EXPECT_EQ(Canto_Robo(100, 450, 45, 1).x, 100);
    EXPECT_EQ(Canto_Robo(100, 450, 45, 2).y, 450);
}

} // namespace
} // namespace zandova
