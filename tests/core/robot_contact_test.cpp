/*
 * Checks the ball–robot contact code. Detecta_Contato_Robo scans the six robots for one within
 * reach of a ball position. Rebate_Bola_Robo computes the ball's new state after meeting a robot
 * face. Escolhe_Face and Face_Entre pick which of the four faces (0 front, 1 right, 2 rear, 3
 * left) the ball is on. Acomoda_Bola_No_Campo and Bola_Dentro_Do_Campo handle the field limits.
 * The rebound cases show robot speed pushing the ball only from the front face when driving
 * forward and from the rear face when reversing. End points near another robot fall back to the
 * contact point, and those beyond a goal mouth are clamped.
 */
#include "ball/robot_contact.h"
#include "ball/robot_face.h"
#include "object_fixtures.h"
#include "zandova/world_model.h"

#include <gtest/gtest.h>

namespace zandova {
namespace {

// The reach test has three bands: inside 57 always, from 72.3259018078 on
// never, and in between only inside the robot's square grown by 20.
TEST(DetectaContatoRobo, FaixasDeDistancia) {
    // The heading of blue robot 2, the ball's offset from that robot's centre, and whether the
    // robot must be reported.
    struct Linha {
        int16_t angulo;
        int16_t dx;
        int16_t dy;
        bool ao_alcance;
    };
    // In the 45-degree rows, the offset (57, 0) becomes about (40.3, -40.3) in the robot's frame,
    // inside the grown square. The same offset seen at heading 0 keeps x' = 57.
    const Linha linhas[] = {
        {0, 56, 0, true},   // d < 57
        {0, 57, 0, false},  // d = 57 goes to the box test: x' = 57 is not inside
        {45, 57, 0, true},  // the same point seen by a turned robot is inside
        {45, 72, 0, true},  // d = 72
        {45, 73, 0, false}, // inside the turned box, but beyond the reach
        {0, 51, 51, true},  // d = 72.12, near the corner of the box
        {0, 60, 40, false}, // d = 72.11, beyond the face
        {0, 72, 9, false},  // d = 72.56
    };
    for (const Linha &linha : linhas) {
        SCOPED_TRACE(testing::Message() << linha.angulo << " " << linha.dx << " " << linha.dy);
        TEstadoEquipe azul = teste::Azul_Longe();
        // Blue 2 stands still at (500, 450); all other robots come from the far fixtures, so only
        // it can be in reach.
        azul[2] = {linha.angulo, 0, 500, 450};
        TOcorrencia ocorrencia{};
        const bool achou = Detecta_Contato_Robo(azul, teste::Amarelo_Longe(), 0, 500 + linha.dx,
                                                450 + linha.dy, ocorrencia);
        EXPECT_EQ(achou, linha.ao_alcance);
        if (linha.ao_alcance) {
            EXPECT_EQ(ocorrencia.Codigo, codigo::Bola_Robo);
            EXPECT_EQ(ocorrencia.Robo, 2);
            EXPECT_EQ(ocorrencia.Equipe, CorEquipe::Azul);
        } else {
            // When nothing is in reach, the zeroed occurrence is left at Nenhum.
            EXPECT_EQ(ocorrencia.Codigo, codigo::Nenhum);
        }
    }
}

// All six robots are tested in the order blue 1, yellow 1, blue 2, ...;
// the last one within reach is reported.
TEST(DetectaContatoRobo, ORoboUltimoNaOrdemVence) {
    // Blue 1 and yellow 3 are each 50 from the ball at (500, 450), both under 57. Yellow 3 comes
    // later in the order and is the one reported.
    TEstadoEquipe azul = teste::Azul_Longe();
    TEstadoEquipe amarelo = teste::Amarelo_Longe();
    azul[1] = {0, 0, 450, 450};
    amarelo[3] = {0, 0, 550, 450};
    TOcorrencia ocorrencia{};
    EXPECT_TRUE(Detecta_Contato_Robo(azul, amarelo, 0, 500, 450, ocorrencia));
    EXPECT_EQ(ocorrencia.Robo, 3);
    EXPECT_EQ(ocorrencia.Equipe, CorEquipe::Amarelo);

    // Swapping teams: yellow 1 is tested before blue 2, so blue 2 wins.
    azul = teste::Azul_Longe();
    amarelo = teste::Amarelo_Longe();
    amarelo[1] = {0, 0, 450, 450};
    azul[2] = {0, 0, 550, 450};
    ocorrencia = {};
    EXPECT_TRUE(Detecta_Contato_Robo(azul, amarelo, 0, 500, 450, ocorrencia));
    EXPECT_EQ(ocorrencia.Robo, 2);
    EXPECT_EQ(ocorrencia.Equipe, CorEquipe::Azul);
}

// One rebound scenario: yellow robot 2's state, the ball at the start of the step, and the new
// ball state expected.
struct CasoRebate {
    const char *nome;
    TEstadoObjeto robo; // yellow robot 2: heading, speed, x, y
    TEstadoObjeto bola; // the ball at the start of the step
    EstadoBolaNovo esperado;
};

// In these rows a head-on hit on the front of a standing robot returns 200 as 60 and 300 as 90.
// The end point is the path's meeting with the contact line when that is reached within the step
// (558), and otherwise the contact point (557).
const CasoRebate kRebates[] = {
    {"ball at rest before a robot driving forward at 100",
     {0, 100, 500, 450},
     {0, 0, 557, 450},
     {0, 65, 557, 450}},
    {"the same with heading 45: leaves along the heading",
     {45, 100, 500, 450},
     {0, 0, 540, 490},
     {45, 65, 540, 490}},
    {"head-on at 200 into the front of a standing robot",
     {0, 0, 500, 450},
     {180, 200, 560, 450},
     {0, 60, 558, 450}},
    {"head-on, contact only after the step: contact point",
     {0, 0, 500, 450},
     {180, 200, 580, 450},
     {0, 60, 557, 450}},
    {"along the front (beta 90): kept in place",
     {0, 0, 500, 450},
     {90, 100, 557, 450},
     {90, 60, 557, 450}},
    {"along the front (beta 270)", {0, 0, 500, 450}, {270, 100, 557, 450}, {270, 60, 557, 450}},
    {"along the front of a robot driving forward: turned away",
     {0, 100, 500, 450},
     {90, 100, 557, 450},
     {43, 89, 557, 450}},
    {"ball at rest on a standing robot keeps its direction",
     {0, 0, 500, 450},
     {77, 0, 500, 507},
     {77, 0, 500, 507}},
    {"oblique into the front: the path meets the contact line lower",
     {0, 0, 500, 450},
     {200, 300, 560, 460},
     {324, 105, 559, 460}},
    {"oblique, later than the step: contact point on the path",
     {0, 0, 500, 450},
     {200, 300, 565, 460},
     {324, 105, 558, 459}},
    {"left face of a standing robot", {0, 0, 500, 450}, {250, 200, 490, 508}, {126, 70, 487, 508}},
    {"left face of a moving robot: its speed plays no part",
     {0, 300, 500, 450},
     {250, 200, 490, 508},
     {126, 70, 487, 508}},
    {"rear face of a reversing robot: pushed",
     {0, -300, 500, 450},
     {0, 100, 442, 450},
     {180, 166, 441, 450}},
    {"rear face of a robot driving forward: no push",
     {0, 300, 500, 450},
     {0, 100, 442, 450},
     {180, 30, 442, 450}},
    {"right face of a standing robot", {0, 0, 500, 450}, {60, 200, 510, 392}, {319, 79, 513, 392}},
    {"right face of a moving robot", {0, -300, 500, 450}, {60, 200, 510, 392}, {319, 79, 513, 392}},
    {"turned robot, front face", {120, 250, 500, 450}, {290, 180, 470, 502}, {130, 111, 470, 500}},
    {"inside the right goal mouth: clamped back to 1280",
     {0, 0, 1230, 450},
     {180, 300, 1288, 450},
     {0, 90, 1280, 450}},
    {"inside the left goal mouth: clamped back to 20",
     {180, 0, 70, 450},
     {0, 300, 12, 450},
     {180, 90, 20, 450}},
    // On a diagonal two faces qualify: the earlier in 0, 3, 2, 1 decides.
    {"front/left diagonal goes to the front: pushed",
     {0, 100, 500, 450},
     {0, 0, 540, 490},
     {0, 65, 540, 490}},
    {"left/rear diagonal goes to the left: no push",
     {0, -100, 500, 450},
     {0, 0, 460, 490},
     {0, 0, 460, 490}},
    {"rear/right diagonal goes to the rear: pushed",
     {0, -100, 500, 450},
     {0, 0, 460, 410},
     {180, 65, 460, 410}},
    {"right/front diagonal goes to the front: pushed",
     {0, 100, 500, 450},
     {0, 0, 540, 410},
     {0, 65, 540, 410}},
};

// novo is seeded from the ball's start state, so a row where nothing changes, like the ball at
// rest on a standing robot, expects exactly the seeded values.
TEST(RebateBolaRobo, CasosPorFace) {
    for (const CasoRebate &caso : kRebates) {
        SCOPED_TRACE(caso.nome);
        TEstadoEquipe amarelo = teste::Amarelo_Longe();
        amarelo[2] = caso.robo;
        EstadoBolaNovo novo = estado_novo_de(caso.bola);
        Rebate_Bola_Robo(2, CorEquipe::Amarelo, teste::Azul_Longe(), amarelo, caso.bola, novo);
        EXPECT_EQ(novo.Direcao, caso.esperado.Direcao);
        EXPECT_EQ(novo.Velocidade, caso.esperado.Velocidade);
        EXPECT_EQ(novo.X, caso.esperado.X);
        EXPECT_EQ(novo.Y, caso.esperado.Y);
    }
}

// The end point (558, 450) is within 73 of yellow robot 1 at (630, 450):
// the ball stays at the contact point. The robot that deflects it, 58
// away, does not count.
TEST(RebateBolaRobo, OutroRoboPertoLevaAoPontoDeContato) {
    const TEstadoObjeto bola{180, 300, 560, 450};
    TEstadoEquipe amarelo = teste::Amarelo_Longe();
    amarelo[2] = {0, 0, 500, 450};
    EstadoBolaNovo novo = estado_novo_de(bola);
    Rebate_Bola_Robo(2, CorEquipe::Amarelo, teste::Azul_Longe(), amarelo, bola, novo);
    // Without the neighbour, the deflected ball ends at 558.
    EXPECT_EQ(novo.X, 558);

    // Yellow 1 at 630 is 72 from the end point 558, under 73, so the ball stops at the contact
    // point 557. Direction and speed are still those of the rebound.
    amarelo[1] = {0, 0, 630, 450};
    novo = estado_novo_de(bola);
    Rebate_Bola_Robo(2, CorEquipe::Amarelo, teste::Azul_Longe(), amarelo, bola, novo);
    EXPECT_EQ(novo.X, 557);
    EXPECT_EQ(novo.Y, 450);
    EXPECT_EQ(novo.Direcao, 0);
    EXPECT_EQ(novo.Velocidade, 90);
}

// Ball centres exactly on the diagonals lie in two quarter-planes at once.
TEST(EscolheFace, DiagonalFicaComAFaceAnterior) {
    struct Linha {
        int32_t angulo;
        int32_t dx;
        int32_t dy;
        int32_t face;
    };
    // On each diagonal the earlier face in the order 0, 3, 2, 1 wins. For example, at heading 0,
    // the offset (40, -40) lies on both right and front and gives 0.
    const Linha linhas[] = {
        {0, 40, 40, 0},  {0, -40, 40, 3},  {0, -40, -40, 2},  {0, 40, -40, 0},
        {90, 40, 40, 0}, {90, -40, 40, 0}, {90, -40, -40, 3}, {90, 40, -40, 2},
    };
    for (const Linha &linha : linhas) {
        SCOPED_TRACE(testing::Message() << linha.angulo << " " << linha.dx << " " << linha.dy);
        EXPECT_EQ(Escolhe_Face(linha.angulo, 500, 450, 500 + linha.dx, 450 + linha.dy, 0).K,
                  linha.face);
    }
}

// When rounding leaves the ball in no quarter-plane, the face it is least
// far out of is taken, the earlier one on a tie.
TEST(EscolheFace, NenhumQuadranteFicaComOMenosDistante) {
    // Face_Entre gets hand-built faces listed in the order 0, 3, 2, 1, the same order the scan
    // uses, and each result is checked by its K.
    const std::array<FaceRobo, 4> empate{
        {{0, 10, 12, 0}, {3, 10, 11, 0}, {2, 5, 7, 0}, {1, 3, 4, 0}}};
    EXPECT_EQ(Face_Entre(empate, 0, 0).K, 3);
    const std::array<FaceRobo, 4> unico{
        {{0, 10, -13, 0}, {3, 10, 12, 0}, {2, 5, 8, 0}, {1, 3, -4, 0}}};
    EXPECT_EQ(Face_Entre(unico, 0, 0).K, 1);
}

TEST(AcomodaBolaNoCampo, LimitaEDesviaUmaUnidadeDoCanto) {
    struct Linha {
        int32_t x;
        int32_t y;
        int32_t x_final;
        int32_t y_final;
    };
    // Points are first clamped to 20..1280 in x and 20..880 in y, then moved one unit in y away
    // from a corner line they are on or beyond. (1239, 857) sits on x + y = 2096 and still goes to
    // 856, while (1238, 857) at 2095 stays. The single unit need not bring the point back inside:
    // (1240, 858) ends at a sum of 2097. (0, 0) clamps to (20, 20), then 40 is under 104, so y
    // becomes 21.
    const Linha linhas[] = {
        {650, 450, 650, 450},   {1300, 450, 1280, 450}, {-30, 450, 20, 450},
        {650, 900, 650, 880},   {650, -5, 650, 20},     {1290, 890, 1280, 879},
        {1280, 10, 1280, 21},   {0, 0, 20, 21},         {10, 890, 20, 879},
        {1240, 858, 1240, 857}, {1239, 857, 1239, 856}, {1238, 857, 1238, 857},
        {1220, 24, 1220, 25},   {40, 64, 40, 65},       {41, 64, 41, 64},
    };
    for (const Linha &linha : linhas) {
        SCOPED_TRACE(testing::Message() << linha.x << " " << linha.y);
        int32_t x = linha.x;
        int32_t y = linha.y;
        Acomoda_Bola_No_Campo(x, y);
        EXPECT_EQ(x, linha.x_final);
        EXPECT_EQ(y, linha.y_final);
    }
}

// Each limit is inclusive: x from 20 to 1280, y from 20 to 880, and the corner lines x + y ≤ 2096,
// x - y ≤ 1196, x + y ≥ 104, y - x ≤ 796.
TEST(BolaDentroDoCampo, LinhasDeContatoECantos) {
    EXPECT_TRUE(Bola_Dentro_Do_Campo(1280, 450));
    EXPECT_FALSE(Bola_Dentro_Do_Campo(1281, 450));
    EXPECT_TRUE(Bola_Dentro_Do_Campo(20, 450));
    EXPECT_FALSE(Bola_Dentro_Do_Campo(19, 450));
    EXPECT_TRUE(Bola_Dentro_Do_Campo(650, 880));
    EXPECT_FALSE(Bola_Dentro_Do_Campo(650, 881));
    EXPECT_FALSE(Bola_Dentro_Do_Campo(650, 19));
    EXPECT_TRUE(Bola_Dentro_Do_Campo(1239, 857)); // x + y = 2096
    EXPECT_FALSE(Bola_Dentro_Do_Campo(1240, 857));
    EXPECT_TRUE(Bola_Dentro_Do_Campo(1216, 20)); // x - y = 1196
    EXPECT_FALSE(Bola_Dentro_Do_Campo(1217, 20));
    EXPECT_TRUE(Bola_Dentro_Do_Campo(50, 54)); // x + y = 104
    EXPECT_FALSE(Bola_Dentro_Do_Campo(50, 53));
    EXPECT_TRUE(Bola_Dentro_Do_Campo(30, 826)); // y - x = 796
    EXPECT_FALSE(Bola_Dentro_Do_Campo(30, 827));
}

} // namespace
} // namespace zandova
