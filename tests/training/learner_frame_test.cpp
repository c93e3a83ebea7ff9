/*
 * Checks how a team's own frame is built from the field's. Blue sees positions and angles as they
 * are. Yellow sees positions mirrored through the field's centre (x to 1300 − x, y to 900 − y) and
 * angles turned by 180, with all angles wrapped into 0 to 359. Observations of a match and of its
 * half-turned image with colours swapped must match byte for byte, in both the raw and the
 * normalised layout. Actions are turned back into robot commands in both forms.
 */
#include "training/learner_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace zandova::treino {
namespace {

struct CasoAngulo {
    int32_t angulo;
    CorEquipe lado;
    int16_t visto;
};

TEST(Referencial, AnguloEmMeiaVoltaParaAmarelo) {
    // Yellow adds 180 before wrapping: -45 becomes 135, and 405 becomes 585 and then 225.
    const CasoAngulo casos[] = {
        {0, CorEquipe::Azul, 0},        {360, CorEquipe::Azul, 0},
        {-45, CorEquipe::Azul, 315},    {405, CorEquipe::Azul, 45},
        {0, CorEquipe::Amarelo, 180},   {270, CorEquipe::Amarelo, 90},
        {-45, CorEquipe::Amarelo, 135}, {405, CorEquipe::Amarelo, 225},
        {180, CorEquipe::Amarelo, 0},
    };
    for (const CasoAngulo &caso : casos) {
        EXPECT_EQ(Angulo_No_Referencial(caso.angulo, caso.lado), caso.visto)
            << caso.angulo << " seen by team " << int(caso.lado);
    }
    // -100 seen by yellow is 1300 - (-100) = 1400.
    EXPECT_EQ(X_No_Referencial(-100, CorEquipe::Amarelo), 1400);
    EXPECT_EQ(Y_No_Referencial(0, CorEquipe::Amarelo), 900);
    EXPECT_EQ(X_No_Referencial(-100, CorEquipe::Azul), -100);
}

// A match and its image turned half a turn, with the teams' roles swapped:
// each team sees in one exactly what the other sees in the other.
EstadoPartida estado_exemplo() {
    EstadoPartida e;
    e.Bola.X = 700;
    e.Bola.Y = 300;
    e.Bola.Direcao = 405;
    e.Bola.Velocidade = 812;
    // Rows are angle, speed, x, y; rows 0 to 2 are blue robots 1 to 3, rows 3 to 5 yellow's.
    // Angles of 360 and 405 and a speed of -800 exercise wrapping and sign.
    const int16_t lugares[6][4] = {{30, 0, 100, 450},    {300, 1600, 500, 200},
                                   {90, -800, 640, 860}, {180, 20, 1200, 450},
                                   {45, 0, 900, 700},    {360, 10, 800, 100}};
    for (int i = 0; i < 6; ++i) {
        // Robots are numbered from 1, hence i % 3 + 1.
        TMovimento &m =
            e.Equipe(i < 3 ? CorEquipe::Azul : CorEquipe::Amarelo).Robo(i % 3 + 1).Movimento;
        m.Angulo = lugares[i][0];
        m.Velocidade = lugares[i][1];
        m.X = lugares[i][2];
        m.Y = lugares[i][3];
    }
    return e;
}

EstadoPartida meia_volta(const EstadoPartida &e) {
    EstadoPartida g;
    // Mirrors through (650, 450) and adds 180 without wrapping, leaving that to the frame code:
    // the ball at (700, 300) heading 405 becomes (600, 600) heading 585.
    g.Bola.X = static_cast<int16_t>(1300 - e.Bola.X);
    g.Bola.Y = static_cast<int16_t>(900 - e.Bola.Y);
    g.Bola.Direcao = static_cast<int16_t>(e.Bola.Direcao + 180);
    g.Bola.Velocidade = e.Bola.Velocidade;
    for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        for (int n = 1; n <= 3; ++n) {
            const TMovimento &m = e.Equipe(lado).Robo(n).Movimento;
            // Each team's robots land under the other colour, so the roles swap.
            TMovimento &v = g.Equipe(Adversaria(lado)).Robo(n).Movimento;
            v.X = static_cast<int16_t>(1300 - m.X);
            v.Y = static_cast<int16_t>(900 - m.Y);
            v.Angulo = static_cast<int16_t>(m.Angulo + 180);
            v.Velocidade = m.Velocidade;
        }
    }
    return g;
}

TEST(Observacao, CadaEquipeVeAMeiaVoltaComoAOutraVe) {
    const EstadoPartida e = estado_exemplo();
    const EstadoPartida g = meia_volta(e);
    for (const FormaObservacao forma : {FormaObservacao::Normalizada, FormaObservacao::Bruta}) {
        for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            // 160 bytes hold either form (28 int16 values or 35 floats), and the rest stays zero
            // in both arrays.
            std::array<unsigned char, 160> a{};
            std::array<unsigned char, 160> b{};
            Escreve_Observacao(e, lado, forma, a.data());
            Escreve_Observacao(g, Adversaria(lado), forma, b.data());
            EXPECT_EQ(a, b) << "team " << int(lado);
        }
    }
}

TEST(Observacao, BrutaDaBolaEDosProprioRobosPrimeiro) {
    const EstadoPartida e = estado_exemplo();
    std::array<int16_t, kObjetosObservados * kAtributosBrutos> v{};
    Escreve_Observacao(e, CorEquipe::Amarelo, FormaObservacao::Bruta, v.data());
    // Yellow's view of the ball: direction 405 + 180 wraps to 225, speed 812 is kept, position
    // (1300 - 700, 900 - 300). Blue robot 3 at (640, 860) heading 90 becomes (660, 40) heading
    // 270. Each object takes four values, with yellow's own robots from index 4 and blue's from
    // 16.
    const std::array<int16_t, 4> bola = {225, 812, 600, 600};
    const std::array<int16_t, 4> amarelo1 = {0, 20, 100, 450};
    const std::array<int16_t, 4> azul3 = {270, -800, 660, 40};
    EXPECT_TRUE(std::equal(bola.begin(), bola.end(), v.begin()));
    EXPECT_TRUE(std::equal(amarelo1.begin(), amarelo1.end(), v.begin() + 4));
    EXPECT_TRUE(std::equal(azul3.begin(), azul3.end(), v.begin() + 24));
}

TEST(Observacao, NormalizadaEmEscalas) {
    const EstadoPartida e = estado_exemplo();
    std::array<float, kObjetosObservados * kAtributosNormalizados> v{};
    Escreve_Observacao(e, CorEquipe::Azul, FormaObservacao::Normalizada, v.data());
    // The ball: (700, 300), direction 405 = 45, speed 812.
    EXPECT_FLOAT_EQ(v[0], 50.0f / 650.0f);
    EXPECT_FLOAT_EQ(v[1], -150.0f / 450.0f);
    EXPECT_FLOAT_EQ(v[2], static_cast<float>(std::cos(M_PI / 4)));
    EXPECT_FLOAT_EQ(v[3], static_cast<float>(std::sin(M_PI / 4)));
    EXPECT_FLOAT_EQ(v[4], 812.0f / 1600.0f);
    // Blue robot 2: (500, 200), heading 300, speed 1600.
    EXPECT_FLOAT_EQ(v[10], -150.0f / 650.0f);
    EXPECT_FLOAT_EQ(v[12], 0.5f);
    EXPECT_FLOAT_EQ(v[14], 1.0f);
}

struct CasoAcao {
    float angulo, velocidade;
    CorEquipe lado;
    int16_t angulo_comandado, velocidade_comandada;
};

TEST(Acao, NormalizadaEmMeiasVoltasEVelocidadeMaxima) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Angle is in half turns and speed in multiples of 1600: 0.5 gives 90, -0.25 gives 315, and
    // yellow adds 180, so 0.25 gives 225. Negative speeds stop at -800 (-1 and -0.5 both give it),
    // 7 gives 1600, 3 half turns land on 180, and NaN gives 0 for both.
    const CasoAcao casos[] = {
        {0.0f, 1.0f, CorEquipe::Azul, 0, 1600},    {0.0f, 1.0f, CorEquipe::Amarelo, 180, 1600},
        {0.5f, 0.25f, CorEquipe::Azul, 90, 400},   {-0.5f, 0.25f, CorEquipe::Azul, 270, 400},
        {1.0f, -1.0f, CorEquipe::Azul, 180, -800}, {-1.0f, -0.5f, CorEquipe::Amarelo, 0, -800},
        {3.0f, 7.0f, CorEquipe::Azul, 180, 1600},  {nan, nan, CorEquipe::Azul, 0, 0},
        {0.25f, 0.0f, CorEquipe::Amarelo, 225, 0}, {-0.25f, -0.25f, CorEquipe::Azul, 315, -400},
    };
    for (const CasoAcao &caso : casos) {
        const std::array<float, 6> acao = {caso.angulo, caso.velocidade, 0, 0, 0, 0};
        TEstadoEquipe comandos{};
        // The X set beforehand must survive, since the action changes only angle and speed.
        comandos[1].X = 123;
        Comandos_Da_Acao(acao.data(), FormaAcao::Normalizada, caso.lado, comandos);
        EXPECT_EQ(comandos[1].Angulo, caso.angulo_comandado) << caso.angulo;
        EXPECT_EQ(comandos[1].Velocidade, caso.velocidade_comandada) << caso.velocidade;
        EXPECT_EQ(comandos[1].X, 123);
    }
}

TEST(Acao, BrutaEmGrausEUnidadesPorSegundo) {
    // Raw angles are degrees, wrapped (450 to 90, -90 to 270, 360 to 0), with 180 added for
    // yellow. Raw speeds pass through unchanged, even 2000 and -5000, which lie beyond the
    // normalised form's limits.
    const std::array<int16_t, 6> acao = {450, 2000, -90, -5000, 360, 7};
    TEstadoEquipe azul{};
    Comandos_Da_Acao(acao.data(), FormaAcao::Bruta, CorEquipe::Azul, azul);
    TEstadoEquipe amarelo{};
    Comandos_Da_Acao(acao.data(), FormaAcao::Bruta, CorEquipe::Amarelo, amarelo);
    const int16_t esperado_azul[3][2] = {{90, 2000}, {270, -5000}, {0, 7}};
    const int16_t esperado_amarelo[3][2] = {{270, 2000}, {90, -5000}, {180, 7}};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(azul[n].Angulo, esperado_azul[n - 1][0]);
        EXPECT_EQ(azul[n].Velocidade, esperado_azul[n - 1][1]);
        EXPECT_EQ(amarelo[n].Angulo, esperado_amarelo[n - 1][0]);
        EXPECT_EQ(amarelo[n].Velocidade, esperado_amarelo[n - 1][1]);
    }
}

} // namespace
} // namespace zandova::treino
