/*
 * Checks the movimento step model. Nova_Velocidade gives a new speed and distance from the current
 * speed and the command, following a case table labelled a to i. Giro_Desejado gives the shortest
 * signed turn, and Giro_Maximo and Limita_Giro the turn allowed at a mean speed. Novo_Angulo wraps
 * the heading, and Desloca gives a straight or arc displacement. TMovimento::Calcula_Movimento
 * combines these into one step's heading, speed and rounded position. The last two tests feed each
 * result back as the next state.
 */
#include "robots/robot_motion.h"
#include "zandova/world_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace zandova {
namespace {

using namespace movimento;

// The case label, current speed V, commanded speed Vc, and the expected new speed Vn and distance
// D.
struct CasoVelocidade {
    const char *caso;
    int V;
    int Vc;
    int Vn;
    double D;
};

// One or more rows per case of the speed table; the distances are those of
// the full acceleration of the case, also when the command is reached with
// a smaller change.
TEST(NovaVelocidade, CadaCasoDaTabela) {
    // Worked rows: from rest toward 100 the speed rises by 16 each step (0, 16, 32, 48), and
    // braking from 100 drops 20 to 80. From -10 toward 0 the speed overshoots to +8, but from -20
    // it stops at 0. Commands above 1600 or below -800 are capped there. Where the command is
    // nearer than a full change, Vn lands on it, yet D stays that of the full change.
    const std::vector<CasoVelocidade> casos = {
        {"a", 500, 500, 500, 10.0},
        {"a parado", 0, 0, 0, 0.0},
        {"b", 0, 100, 16, 0.16},
        {"b", 16, 100, 32, 0.48},
        {"b", 32, 100, 48, 0.8},
        {"b alcanca", 100, 110, 110, 2.16},
        {"b acima de 1600", 1000, 2000, 1600, 20.16},
        {"c", 100, 0, 80, 1.80416},
        {"c alcanca", 100, 90, 90, 1.80416},
        {"d", -100, 0, -80, -1.80416},
        {"d", -100, 500, -80, -1.80416},
        {"e", -10, 0, 8, -0.012743},
        {"e nao depende de Vc", -10, 1000, 8, -0.012743},
        {"e para em 20", -20, 0, 0, -0.204176},
        {"f", 0, -100, -20, -0.19584},
        {"f", 100, -100, 80, 1.80416},
        {"g", 0, -10, -8, -0.08},
        {"g", 10, -5, -4, 0.031903},
        {"g", 19, -1, 0, 0.184263},
        {"h abaixo de -800", -100, -1000, -800, -2.08},
        {"h", -100, -500, -108, -2.08},
        {"h alcanca", -100, -105, -105, -2.08},
        {"i", -100, -50, -80, -1.80416},
        {"i alcanca", -100, -90, -90, -1.80416},
    };
    for (const CasoVelocidade &c : casos) {
        SCOPED_TRACE(testing::Message() << "caso " << c.caso << ": V " << c.V << ", Vc " << c.Vc);
        const Aceleracao r = Nova_Velocidade(c.V, c.Vc);
        EXPECT_EQ(r.Vn, c.Vn);
        EXPECT_NEAR(r.D, c.D, 5e-6);
    }
}

struct CasoGiro {
    int A;
    int Ac;
    int giro;
};

TEST(GiroDesejado, PeloCaminhoMaisCurto) {
    // 350 to 10 is +20 through zero rather than -340, and 100 to 300 is -160. 0 and 360 count as
    // the same heading, giving 0.
    const std::vector<CasoGiro> casos = {
        {30, 60, 30},
        {60, 30, -30},
        {350, 10, 20},
        {10, 350, -20},
        {300, 200, -100},
        {100, 300, -160},
        {100, 290, -170},
        {100, 270, 170},
        {0, 360, 0},
        {360, 0, 0},
        {90, 90, 0},
        // Exactly opposite: clockwise when the command folds to 1..180,
        // counter-clockwise when it folds to -179..0.
        {0, 180, -180},
        {360, 180, -180},
        {200, 20, -180},
        {270, 90, -180},
        {90, 270, 180},
        {180, 0, 180},
        {20, 200, 180},
        {180, 360, 180},
    };
    for (const CasoGiro &c : casos) {
        EXPECT_EQ(Giro_Desejado(c.A, c.Ac), c.giro) << "A " << c.A << ", Ac " << c.Ac;
    }
}

TEST(GiroMaximo, PelaVelocidadeMedia) {
    // 45.8366 degrees is 0.8 radian, and it applies while the mean speed's magnitude is at most
    // 150.
    EXPECT_NEAR(Giro_Maximo(0), 45.8366, 1e-4);   // 40 rad/s
    EXPECT_NEAR(Giro_Maximo(150), 45.8366, 1e-4); // still free
    EXPECT_NEAR(Giro_Maximo(-150), 45.8366, 1e-4);
    EXPECT_NEAR(Giro_Maximo(200), 1.08044, 1e-4); // w = 66 / 70
    EXPECT_NEAR(Giro_Maximo(300), 3.7403, 1e-4);  // 979.2 / 300
    EXPECT_NEAR(Giro_Maximo(1000), 1.1221, 1e-4);
    EXPECT_NEAR(Giro_Maximo(-300), 0.962569, 1e-5); // wheel formula backwards
    // Just below the sideways limit the wheel formula still rules.
    EXPECT_NEAR(Giro_Maximo(261.8), 1.10229, 1e-4);
    EXPECT_NEAR(Giro_Maximo(261.80909075125714), 4.28587, 1e-4);
}

TEST(LimitaGiro, ArredondaOLimiteComOSinal) {
    // The allowed turn is rounded and given the sign of the wanted turn. 45.8366 becomes 46, and
    // at 300 the limit 3.7403 becomes 4, so -30 is cut to -4.
    EXPECT_EQ(Limita_Giro(90, 0, 0), 46);
    EXPECT_EQ(Limita_Giro(-180, 0, 0), -46);
    EXPECT_EQ(Limita_Giro(45, 0, 0), 45);
    EXPECT_EQ(Limita_Giro(-30, 300, 300), -4);
    EXPECT_EQ(Limita_Giro(3, 300, 300), 3);
    // The mean of the old and the new speed decides: 150 still turns
    // freely, 151 is held by the wheels.
    EXPECT_EQ(Limita_Giro(90, 160, 140), 46);
    EXPECT_EQ(Limita_Giro(90, 140, 162), 1);
}

TEST(NovoAngulo, ZeroVindoDeCimaE360) {
    // Headings run 0..360 with both ends in use: landing on zero from above gives 360 (10 - 10),
    // and passing 360 upward gives 0 (350 + 10) or wraps to 1 (359 + 2).
    EXPECT_EQ(Novo_Angulo(10, -10), 360);
    EXPECT_EQ(Novo_Angulo(350, 10), 0);
    EXPECT_EQ(Novo_Angulo(0, -46), 314);
    EXPECT_EQ(Novo_Angulo(90, 46), 136);
    EXPECT_EQ(Novo_Angulo(359, 2), 1);
}

TEST(Desloca, RetoOuEmArco) {
    const Deslocamento reto = Desloca(0, 0, 10.0);
    EXPECT_EQ(reto.DX, 10.0);
    EXPECT_EQ(reto.DY, 0.0);
    // One piece along the heading reached at the end of the degree.
    const Deslocamento um = Desloca(0, 1, 32.0);
    // These are 32·cos 1 and 32·sin 1 in degrees: the whole distance runs along the new heading.
    EXPECT_NEAR(um.DX, 31.99513, 1e-5);
    EXPECT_NEAR(um.DY, 0.55848, 1e-5);
    // Counter-clockwise and clockwise arcs are mirror images.
    const Deslocamento esquerda = Desloca(0, 46, 3.0);
    const Deslocamento direita = Desloca(0, -46, 3.0);
    EXPECT_NEAR(esquerda.DX, 2.67792, 1e-5);
    EXPECT_NEAR(esquerda.DY, 1.16439, 1e-5);
    EXPECT_NEAR(direita.DX, esquerda.DX, 1e-12);
    EXPECT_NEAR(direita.DY, -esquerda.DY, 1e-12);
}

struct CasoMovimento {
    const char *nome;
    int A, V, X, Y; // the robot
    int Ac, Vc;     // the command
    int Vn, An, Xn, Yn;
};

// Builds a motion state with only heading, speed and position set; the rest keep their defaults.
TMovimento robo(int A, int V, int X, int Y) {
    TMovimento m;
    m.Angulo = static_cast<int16_t>(A);
    m.Velocidade = static_cast<int16_t>(V);
    m.X = static_cast<int16_t>(X);
    m.Y = static_cast<int16_t>(Y);
    return m;
}

TEST(CalculaMovimento, UmPasso) {
    // Worked rows: at 500 straight, x grows by 10, the distance of table row a. At 1000 the limit
    // 1.1221 rounds to one degree per step. At rest the turn toward 90 is cut to 46, and the next
    // step covers the remaining 44. Turning 0 to 180 goes -46 and wraps to 314.
    const std::vector<CasoMovimento> casos = {
        {"reto a 500", 0, 500, 650, 450, 0, 500, 500, 0, 660, 450},
        // In double cos 60 is 0.5000000000000001: DX = Round(2.5000000000000004).
        {"cos 60 no ultimo bit", 60, 250, 650, 450, 60, 250, 250, 60, 653, 454},
        {"freando", 0, 100, 650, 450, 0, 0, 80, 0, 652, 450},
        {"e sem sair do lugar", 0, -10, 650, 450, 0, 0, 8, 0, 650, 450},
        {"f sem sair do lugar", 0, 0, 650, 450, 0, -100, -20, 0, 650, 450},
        {"parado gira 46", 0, 0, 650, 450, 90, 0, 0, 46, 650, 450},
        {"e depois os 44", 46, 0, 650, 450, 90, 0, 0, 90, 650, 450},
        {"oposto horario", 0, 0, 650, 450, 180, 0, 0, 314, 650, 450},
        {"oposto anti-horario", 90, 0, 650, 450, 270, 0, 0, 136, 650, 450},
        {"0 para 360", 0, 0, 650, 450, 360, 0, 0, 360, 650, 450},
        {"360 para 0", 360, 0, 650, 450, 0, 0, 0, 0, 650, 450},
        {"zero vindo de cima", 10, 0, 650, 450, 0, 0, 0, 360, 650, 450},
        {"a 1000 um grau", 0, 1000, 650, 450, 90, 1000, 1000, 1, 670, 450},
        {"a 200 um grau", 0, 200, 650, 450, 90, 200, 200, 1, 654, 450},
        {"a 300 quatro graus", 0, 300, 650, 450, 90, 300, 300, 4, 656, 450},
        // The single piece runs along heading 1: 32·sin 1 = 0.56 rounds up.
        {"fim do grau", 0, 1600, 650, 450, 90, 1600, 1600, 1, 682, 451},
        {"arco para a esquerda", 0, 150, 650, 450, 90, 150, 150, 46, 653, 451},
        {"arco para a direita", 0, 150, 650, 450, 270, 150, 150, 314, 653, 449},
        {"arco de re", 0, -150, 650, 450, 90, -150, -150, 46, 647, 449},
        // Backwards at a mean of -300 the wheels allow m = 0.96: one degree,
        // and the single piece of -6 runs along heading 1.
        {"re a -300 um grau", 0, -300, 650, 450, 90, -300, -300, 1, 644, 450},
        {"re a -800 de uma vez", 180, -100, 650, 450, 180, -1000, -800, 180, 652, 450},
    };
    for (const CasoMovimento &c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoMovimento r =
            robo(c.A, c.V, c.X, c.Y)
                .Calcula_Movimento(static_cast<int16_t>(c.Ac), static_cast<int16_t>(c.Vc));
        EXPECT_EQ(r.Velocidade, c.Vn);
        EXPECT_EQ(r.Angulo, c.An);
        EXPECT_EQ(r.X, c.Xn);
        EXPECT_EQ(r.Y, c.Yn);
    }
}

// Committing each result as the step does.
TEST(CalculaMovimento, DoRepousoAvancaUmNoTerceiroPasso) {
    // The committed X is the rounded integer, so fractions do not carry over. 650.16 and 650.48
    // both round to 650, and only 650.8 reaches 651.
    TMovimento m = robo(0, 0, 650, 450);
    const int velocidades[] = {16, 32, 48};
    const int posicoes[] = {650, 650, 651};
    for (int passo = 0; passo < 3; ++passo) {
        const ResultadoMovimento r = m.Calcula_Movimento(0, 100);
        EXPECT_EQ(r.Velocidade, velocidades[passo]) << "passo " << passo;
        EXPECT_EQ(r.X, posicoes[passo]) << "passo " << passo;
        m.Velocidade = r.Velocidade;
        m.X = static_cast<int16_t>(r.X);
    }
}

// At 1000 each step allows one degree (1.1221 rounded), so the heading climbs 1, 2, ... 5 toward
// 90.
TEST(CalculaMovimento, GiraUmGrauPorPassoA1000) {
    TMovimento m = robo(0, 1000, 650, 450);
    for (int passo = 1; passo <= 5; ++passo) {
        const ResultadoMovimento r = m.Calcula_Movimento(90, 1000);
        EXPECT_EQ(r.Angulo, passo);
        m.Angulo = r.Angulo;
        m.X = static_cast<int16_t>(r.X);
        m.Y = static_cast<int16_t>(r.Y);
    }
}

} // namespace
} // namespace zandova
