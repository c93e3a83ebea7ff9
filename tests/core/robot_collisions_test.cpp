/*
 * Checks Empurra_Bola, which takes a pushing robot's pose, the ball's pose and both team tables
 * and rewrites the ball's direction, speed and position and the pusher's speed. The pusher's
 * heading and position must come back unchanged. The cases are grouped by the face that meets the
 * ball, by other robots or corner pieces that refuse the pushed position, and by the goal mouths.
 * The Move_Robo tests build a fresh CenaMove, pass one occurrence code and check which entries of
 * the team tables and the ball the step writes. Code Nenhum adopts Calcula_Movimento's result,
 * Bola goes through the push, and wall, corner and other-robot codes stop the robot.
 */
#include "object_fixtures.h"
#include "robots/robot_collisions.h"
#include "zandova/world_model.h"

#include <gtest/gtest.h>

namespace zandova {
namespace {

// One push scenario: the pusher and ball poses going in, then the ball pose and pusher speed
// expected out. The brace initializers follow the field comments' order.
struct CasoEmpurrao {
    const char *nome;
    PoseRobo robo;      // heading, speed, x, y
    PoseBola bola;      // direction, speed, x, y
    PoseBola esperada;  // the ball after the push
    int32_t velocidade; // the pusher's speed after the push
};

// Blue robot 1 pushes; the other robots are far away.
const CasoEmpurrao kEmpurroes[] = {
    {"face 0, robot at rest, ball touching: only speed and direction",
     {0, 0, 100, 450},
     {0, 0, 156, 450},
     {0, 52, 156, 450},
     0},
    {"face 0, robot at 500, gap of 8: pushed past the contact point",
     {0, 500, 100, 450},
     {0, 0, 165, 450},
     {0, 652, 160, 450},
     0},
    {"face 3 (left side) at rest: along the heading, robot goes on at 40",
     {0, 0, 100, 450},
     {0, 0, 100, 506},
     {0, 52, 100, 506},
     40},
    {"face 2 (rear) at rest", {0, 0, 100, 450}, {0, 0, 44, 450}, {180, 52, 44, 450}, 0},
    {"face 1 (right side) at rest", {0, 0, 100, 450}, {0, 0, 100, 394}, {0, 52, 100, 394}, 40},
    {"ball running into a robot at rest keeps its own way",
     {0, 0, 100, 450},
     {180, 300, 156, 450},
     {180, 128, 156, 450},
     0},
    {"ball arriving at 225", {0, 0, 100, 450}, {225, 300, 156, 450}, {251, 225, 156, 450}, 0},
    {"heading 90, front", {90, 0, 600, 450}, {0, 0, 600, 506}, {90, 52, 600, 506}, 0},
    {"heading 90, left side", {90, 0, 600, 450}, {0, 0, 544, 450}, {90, 52, 544, 450}, 40},
    {"face 1 of a moving robot: put at the contact distance, moved along",
     {0, 500, 400, 450},
     {0, 0, 400, 385},
     {0, 652, 403, 393},
     500},
    {"face 3 of a moving robot", {0, 500, 400, 450}, {0, 0, 400, 515}, {0, 652, 403, 507}, 500},
    {"reversing into the ball behind: T < 0 keeps the place",
     {0, -200, 400, 450},
     {0, 0, 335, 450},
     {180, 261, 335, 450},
     0},
    {"reversing away from a ball in front: pushed backwards, kept in place",
     {0, -200, 400, 450},
     {0, 0, 465, 450},
     {180, 261, 465, 450},
     0},
    {"T = 0.08 is beyond the step: contact point",
     {0, 100, 100, 450},
     {0, 0, 165, 450},
     {0, 130, 157, 450},
     0},
    {"pushed into the right goal mouth: contact point, not the clamp",
     {0, 1600, 1210, 450},
     {0, 0, 1275, 450},
     {0, 2087, 1267, 450},
     0},
    {"pushed through the right side off the mouth: contact point",
     {0, 1600, 1210, 700},
     {0, 0, 1275, 700},
     {0, 2087, 1267, 700},
     0},
    {"kept in place in the top-right corner, then nudged down one unit",
     {45, 0, 1200, 818},
     {0, 0, 1240, 858},
     {45, 52, 1240, 857},
     0},
    {"oblique heading and ball, pushed position stands",
     {30, 800, 500, 450},
     {100, 200, 560, 490},
     {40, 1101, 548, 485},
     0},
    {"oblique reversing robot, rear face",
     {300, -700, 500, 450},
     {10, 150, 470, 500},
     {111, 893, 470, 500},
     0},
};

// Every row is pushed by blue robot 1, and its pose is also written into azul[1] so the team table
// agrees with the pose passed separately. The next test shows that the pusher's own entry does not
// count against the pushed position. Example: at speed 500 with the ball at 165, the ball leaves
// at 652 and lands at 160, 3 past the contact point 157.
TEST(EmpurraBola, CasosPorFace) {
    for (const CasoEmpurrao &caso : kEmpurroes) {
        SCOPED_TRACE(caso.nome);
        TEstadoEquipe azul = teste::Azul_Longe();
        const TEstadoEquipe amarelo = teste::Amarelo_Longe();
        // The table entries take int16_t fields, so the case's wider ints are narrowed here.
        azul[1] = {static_cast<int16_t>(caso.robo.Angulo),
                   static_cast<int16_t>(caso.robo.Velocidade), static_cast<int16_t>(caso.robo.X),
                   static_cast<int16_t>(caso.robo.Y)};
        // Empurra_Bola writes through robo and bola, so copies are passed and the case row stays
        // as the reference.
        PoseRobo robo = caso.robo;
        PoseBola bola = caso.bola;
        Empurra_Bola(1, CorEquipe::Azul, robo, bola, azul, amarelo);
        EXPECT_EQ(bola.Direcao, caso.esperada.Direcao);
        EXPECT_EQ(bola.Velocidade, caso.esperada.Velocidade);
        EXPECT_EQ(bola.X, caso.esperada.X);
        EXPECT_EQ(bola.Y, caso.esperada.Y);
        // Only the pusher's speed may change; the next three checks pin its heading and position.
        EXPECT_EQ(robo.Velocidade, caso.velocidade);
        EXPECT_EQ(robo.Angulo, caso.robo.Angulo);
        EXPECT_EQ(robo.X, caso.robo.X);
        EXPECT_EQ(robo.Y, caso.robo.Y);
    }
}

// The pushed position (160, 450) lies within 73 of yellow robot 1, which
// has the pusher's number: the ball stops at the contact point. The pusher
// itself, 60 away, does not count.
TEST(EmpurraBola, OutroRoboPertoRecusaAPosicaoEmpurrada) {
    // The first push has yellow 1 at x 230, which is 70 from the pushed place (160, 450). That is
    // under 73, so the ball falls back to 157.
    TEstadoEquipe azul = teste::Azul_Longe();
    TEstadoEquipe amarelo = teste::Amarelo_Longe();
    azul[1] = {0, 500, 100, 450};
    amarelo[1] = {0, 0, 230, 450};
    PoseRobo robo{0, 500, 100, 450};
    PoseBola bola{0, 0, 165, 450};
    Empurra_Bola(1, CorEquipe::Azul, robo, bola, azul, amarelo);
    EXPECT_EQ(bola.X, 157);
    EXPECT_EQ(bola.Y, 450);
    EXPECT_EQ(bola.Velocidade, 652);

    // At 240 the gap to (160, 450) is 80, beyond 73, so the pushed position stands.
    amarelo[1] = {0, 0, 240, 450};
    bola = {0, 0, 165, 450};
    robo = {0, 500, 100, 450};
    Empurra_Bola(1, CorEquipe::Azul, robo, bola, azul, amarelo);
    EXPECT_EQ(bola.X, 160);
}

// A robot at 1600 with a gap of 8 to the ball: T = 0.005, u' = 2086.96, and
// the ball would go 31 past the contact point (Ceil(xc + 30.99)). Near each
// corner piece that place overlaps the piece and the ball stops at the
// contact point instead; one unit shallower (x + y = 2096) it stands and is
// nudged. The other robots are off the field, so only the piece refuses.
TEST(EmpurraBola, PosicaoEmpurradaDentroDeUmCantoVaiAoContato) {
    // Worked through the first rows: robot at 1150 and ball at 1215 give a contact point of 1207,
    // and 31 past it is 1238. With y = 860, 1238 + 860 = 2098 overlaps the top-right piece. With y
    // = 858 the sum is 2096, so the place stands and is moved down to 857. The mirrored rows put
    // the pushed ball at 62: 62 + 40 = 102 and 860 - 62 = 798.
    const CasoEmpurrao casos[] = {
        {"top-right: x + y = 2098",
         {0, 1600, 1150, 860},
         {0, 0, 1215, 860},
         {0, 2087, 1207, 860},
         0},
        {"top-right: x + y = 2096 stands, nudged down",
         {0, 1600, 1150, 858},
         {0, 0, 1215, 858},
         {0, 2087, 1238, 857},
         0},
        {"bottom-right: x - y = 1198",
         {0, 1600, 1150, 40},
         {0, 0, 1215, 40},
         {0, 2087, 1207, 40},
         0},
        {"bottom-left: x + y = 102", {180, 1600, 150, 40}, {0, 0, 85, 40}, {180, 2087, 93, 40}, 0},
        {"top-left: y - x = 798", {180, 1600, 150, 860}, {0, 0, 85, 860}, {180, 2087, 93, 860}, 0},
    };
    for (const CasoEmpurrao &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Both teams are placed off the field, so no robot can refuse the pushed place and only
        // the corner pieces decide.
        TEstadoEquipe azul = teste::Equipe_Fora_Do_Campo(-1000);
        const TEstadoEquipe amarelo = teste::Equipe_Fora_Do_Campo(1000);
        azul[1] = {static_cast<int16_t>(caso.robo.Angulo),
                   static_cast<int16_t>(caso.robo.Velocidade), static_cast<int16_t>(caso.robo.X),
                   static_cast<int16_t>(caso.robo.Y)};
        PoseRobo robo = caso.robo;
        PoseBola bola = caso.bola;
        Empurra_Bola(1, CorEquipe::Azul, robo, bola, azul, amarelo);
        EXPECT_EQ(bola.Direcao, caso.esperada.Direcao);
        EXPECT_EQ(bola.Velocidade, caso.esperada.Velocidade);
        EXPECT_EQ(bola.X, caso.esperada.X);
        EXPECT_EQ(bola.Y, caso.esperada.Y);
        EXPECT_EQ(robo.Velocidade, caso.velocidade);
    }
}

// A scene for one Move_Robo call. The command tables start zeroed, both teams are far away, and
// the ball is at (650, 450) with heading 33 and speed 250. Each test row builds a new scene, so no
// row sees another row's writes.
struct CenaMove {
    TEstadoEquipe comandos_azul{};
    TEstadoEquipe comandos_amarelo{};
    TEstadoEquipe azul = teste::Azul_Longe();
    TEstadoEquipe amarelo = teste::Amarelo_Longe();
    TEstadoObjeto bola{33, 250, 650, 450};

    // The tests read the scene's tables after this call, so what they check is what Move_Robo
    // writes into them. The occurrence starts zeroed apart from its code.
    void move(const TRobo &robo, uint8_t codigo_) {
        TOcorrencia ocorrencia{};
        ocorrencia.Codigo = codigo_;
        robo.Move_Robo(comandos_azul, comandos_amarelo, azul, amarelo, bola, kCampoInteiro, 14,
                       ocorrencia);
    }
};

// Field-by-field equality of two object states, so whole entries can be checked in one
// EXPECT_TRUE.
bool iguais(const TEstadoObjeto &a, const TEstadoObjeto &b) {
    return a.Angulo == b.Angulo && a.Velocidade == b.Velocidade && a.X == b.X && a.Y == b.Y;
}

// Yellow 2 keeps heading 123 and never adopts its command (270, 1600). Side and corner codes stop
// it and move it one unit away from the wall or walls, for example Canto_Superior_Direito gives
// (699, 299). Outro_Robo stops it in place. The area codes and the bare codes 4 and 6 leave speed
// 350 and position as they were. Yellow 1, blue 2 and the ball must not be touched.
TEST(MoveRobo, VeredictosSemBola) {
    struct Linha {
        uint8_t codigo;
        int16_t velocidade;
        int16_t dx;
        int16_t dy;
    };
    const Linha linhas[] = {
        {codigo::Lateral_Superior, 0, 0, -1},
        {codigo::Lateral_Inferior, 0, 0, +1},
        {codigo::Lateral_Esquerda, 0, +1, 0},
        {codigo::Lateral_Direita, 0, -1, 0},
        {codigo::Canto_Superior_Esquerdo, 0, +1, -1},
        {codigo::Canto_Superior_Direito, 0, -1, -1},
        {codigo::Canto_Inferior_Esquerdo, 0, +1, +1},
        {codigo::Canto_Inferior_Direito, 0, -1, +1},
        {codigo::Outro_Robo, 0, 0, 0},
        {codigo::Fora_Da_Area, 350, 0, 0},
        {codigo::Area_Invalida, 350, 0, 0},
        {4, 350, 0, 0},
        {6, 350, 0, 0},
    };
    const TRobo robo(CorEquipe::Amarelo, 2, kCorAmarelo);
    for (const Linha &linha : linhas) {
        SCOPED_TRACE(static_cast<int>(linha.codigo));
        CenaMove cena;
        cena.amarelo[2] = {123, 350, 700, 300};
        cena.comandos_amarelo[2] = {270, 1600, 700, 300};
        // Snapshots taken before the step, since the step may write into the scene.
        const TEstadoEquipe azul_antes = cena.azul;
        const TEstadoObjeto bola_antes = cena.bola;
        cena.move(robo, linha.codigo);
        const TEstadoObjeto esperado{123, linha.velocidade, static_cast<int16_t>(700 + linha.dx),
                                     static_cast<int16_t>(300 + linha.dy)};
        EXPECT_TRUE(iguais(cena.amarelo[2], esperado));
        EXPECT_TRUE(iguais(cena.amarelo[1], teste::Amarelo_Longe()[1]));
        EXPECT_TRUE(iguais(cena.azul[2], azul_antes[2]));
        EXPECT_TRUE(iguais(cena.bola, bola_antes));
    }
}

// Code 0 adopts the motion of the robot's own command, field by field.
TEST(MoveRobo, SemObstaculoAdotaOMovimentoDoProprioComando) {
    TRobo robo(CorEquipe::Amarelo, 3, kCorAmarelo);
    // r is computed from the same Movimento state the step uses, with the own command's heading 60
    // and speed 900.
    robo.Movimento.Posiciona(500, 400, 90, 14);
    CenaMove cena;
    cena.amarelo[3] = {90, 0, 500, 400};
    cena.comandos_amarelo[3] = {60, 900, 500, 400};
    // Blue's command for number 3 differs (270, -800), so reading the wrong team's command would
    // change the result.
    cena.comandos_azul[3] = {270, -800, 500, 400};
    const ResultadoMovimento r = robo.Movimento.Calcula_Movimento(60, 900);
    cena.move(robo, codigo::Nenhum);
    EXPECT_EQ(cena.amarelo[3].Angulo, r.Angulo);
    EXPECT_EQ(cena.amarelo[3].Velocidade, r.Velocidade);
    EXPECT_EQ(cena.amarelo[3].X, r.X);
    EXPECT_EQ(cena.amarelo[3].Y, r.Y);
    EXPECT_TRUE(iguais(cena.azul[3], teste::Azul_Longe()[3]));
}

// Code 12 writes both the pusher's entry and the pushed ball.
TEST(MoveRobo, BolaNoCaminhoEEmpurrada) {
    const TRobo robo(CorEquipe::Azul, 1, kCorAzul);
    CenaMove cena;
    cena.azul[1] = {0, 500, 100, 450};
    cena.bola = {0, 0, 165, 450};
    cena.move(robo, codigo::Bola);
    // Same numbers as the face-0 row at speed 500 in the push table: the pusher's entry gets speed
    // 0 and the ball goes to (160, 450) at 652.
    EXPECT_TRUE(iguais(cena.azul[1], TEstadoObjeto{0, 0, 100, 450}));
    EXPECT_TRUE(iguais(cena.bola, TEstadoObjeto{0, 652, 160, 450}));

    // The ball is now on face 3 of a robot at rest: the pusher's entry goes on at 40 and the ball
    // leaves at 52 along the heading.
    cena.azul[1] = {0, 0, 100, 450};
    cena.bola = {0, 0, 100, 506};
    cena.move(robo, codigo::Bola);
    EXPECT_TRUE(iguais(cena.azul[1], TEstadoObjeto{0, 40, 100, 450}));
    EXPECT_TRUE(iguais(cena.bola, TEstadoObjeto{0, 52, 100, 506}));
}

} // namespace
} // namespace zandova
