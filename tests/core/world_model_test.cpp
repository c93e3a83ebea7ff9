/*
 * Checks the world model's ball, robot and team. The tests cover which placements overwrite the
 * remembered previous pose and which keep it, and how a second commit in one step keeps the first
 * commit's previous position. They also check that the ball's speed and direction split into
 * rounded x and y components. Last, they check that a team builds its three robots with numbers,
 * side and colour.
 */
#include "zandova/world_model.h"

#include <gtest/gtest.h>

namespace zandova {
namespace {

// Placing the ball at the start sets the previous pose to the new one. The later placement for
// Falta_E1 moves the ball and zeroes its speed and direction, but leaves the previous pose at 650,
// 450.
TEST(Bola, PosicionaGuardaPoseAnteriorSoForaDeDoisATreze) {
    TBola bola;
    bola.Posiciona(650, 450, Inicio);
    EXPECT_EQ(bola.X_Anterior, 650);
    EXPECT_EQ(bola.Y_Anterior, 450);
    EXPECT_EQ(bola.Direcao_Anterior, 0);

    bola.Direcao = 30;
    bola.Velocidade = 300;
    bola.Posiciona(900, 450, Falta_E1);
    EXPECT_EQ(bola.X, 900);
    EXPECT_EQ(bola.Y, 450);
    EXPECT_EQ(bola.Velocidade, 0);
    EXPECT_EQ(bola.Direcao, 0);
    EXPECT_EQ(bola.X_Anterior, 650);
    EXPECT_EQ(bola.Y_Anterior, 450);
}

// With Anterior_Salvo true, the second commit takes the new values but does not overwrite the
// previous position saved by the first, so it stays at 100, 200.
TEST(Bola, SegundoCommitDoPassoMantemPosicaoAnteriorDoPrimeiro) {
    TBola bola;
    bola.Posiciona(100, 200, Em_Jogo);
    bola.Anterior_Salvo = false;
    bola.Atualiza_Estado({10, 50, 110, 210});
    bola.Anterior_Salvo = true;
    bola.Atualiza_Estado({20, 40, 120, 220});
    EXPECT_EQ(bola.X_Anterior, 100);
    EXPECT_EQ(bola.Y_Anterior, 200);
    EXPECT_EQ(bola.X, 120);
    EXPECT_EQ(bola.Direcao, 20);
    EXPECT_EQ(bola.Velocidade, 40);
}

struct CasoVelocidade {
    int16_t direcao;
    int16_t velocidade;
    int16_t vx;
    int16_t vy;
};

class VelocidadeBola : public testing::TestWithParam<CasoVelocidade> {};

TEST_P(VelocidadeBola, ComponentesEmPrecisaoEstendida) {
    TBola bola;
    bola.Direcao = GetParam().direcao;
    bola.Velocidade = GetParam().velocidade;
    EXPECT_EQ(bola.Velocidade_X(), GetParam().vx);
    EXPECT_EQ(bola.Velocidade_Y(), GetParam().vy);
}

// Direction is in degrees, and y grows with its sine. For 110 and 600, x is 600 × cos 110° =
// -205.2, giving -205, and y is 600 × sin 110° = 563.8, giving 564.
INSTANTIATE_TEST_SUITE_P(Casos, VelocidadeBola,
                         testing::Values(CasoVelocidade{180, 100, -100, 0},
                                         CasoVelocidade{90, 100, 0, 100},
                                         // double would give 51 here
                                         CasoVelocidade{60, 101, 50, 87},
                                         CasoVelocidade{110, 600, -205, 564},
                                         CasoVelocidade{60, 1000, 500, 866}));

// Placing the robot for Bola_Presa_Q4 keeps the previous pose from the Em_Jogo placement. The
// commit then saves the pose before it (300, angle 90) as previous. It takes angle, speed and
// position from its first argument and the commanded angle and speed from its second.
TEST(Robo, PosicionaEAtualizaEstado) {
    TRobo robo(CorEquipe::Azul, 2, kCorAzul);
    robo.Posiciona(100, 200, 45, Em_Jogo);
    EXPECT_EQ(robo.Movimento.X_Anterior, 100);
    EXPECT_EQ(robo.Movimento.Angulo_Anterior, 45);
    robo.Posiciona(300, 400, 90, Bola_Presa_Q4);
    EXPECT_EQ(robo.Movimento.X_Anterior, 100);
    EXPECT_EQ(robo.Movimento.Y_Anterior, 200);
    EXPECT_EQ(robo.Movimento.X, 300);

    robo.Atualiza_Estado({95, 120, 305, 402}, {100, 500, 0, 0});
    EXPECT_EQ(robo.Movimento.X_Anterior, 300);
    EXPECT_EQ(robo.Movimento.Angulo_Anterior, 90);
    EXPECT_EQ(robo.Movimento.Angulo, 95);
    EXPECT_EQ(robo.Movimento.Velocidade, 120);
    EXPECT_EQ(robo.Movimento.Angulo_Comandado, 100);
    EXPECT_EQ(robo.Movimento.Velocidade_Comandada, 500);
}

// Robots are numbered 1 to 3. The colours are compared as raw numbers.
TEST(Equipe, CriaTresRobosNumeradosComACorDoLado) {
    const TEquipe amarela(CorEquipe::Amarelo);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(amarela.Robo(n).Numero, n);
        EXPECT_EQ(amarela.Robo(n).Lado, CorEquipe::Amarelo);
        EXPECT_EQ(amarela.Robo(n).Cor, 0x00FFFFu);
    }
    EXPECT_EQ(TEquipe(CorEquipe::Azul).Robo(1).Cor, 0xFF0000u);
}

} // namespace
} // namespace zandova
