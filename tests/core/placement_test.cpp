/*
 * Exercises the placement checks from the corner geometry up: Canto_Robo gives a robot's four
 * corners, Verifica_Limites tests them against walls, goals and corner pieces, and
 * Verifica_Sobreposicao tests a pose against the other robots and the ball. TRobo::Valida_Posicao
 * combines these with the allowed area. Every check reports through a TOcorrencia, and the tests
 * fix which fields each outcome writes and which it leaves as they were. Outside play a placement
 * is judged against the other robots' commands and the ball as given. In Em_Jogo the pose
 * predicted one step ahead is judged against the published states, and in Em_Espera only the area
 * is checked.
 */
#include "robots/placement.h"
#include "robots/robot_corners.h"
#include "zandova/world_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace zandova {
namespace {

// Builds a TEstadoObjeto in its field order heading, speed, x, y, taking x and y first as the
// tests read them, and narrows each value to int16_t.
TEstadoObjeto pose(int angulo, int x, int y, int velocidade = 0) {
    return {static_cast<int16_t>(angulo), static_cast<int16_t>(velocidade), static_cast<int16_t>(x),
            static_cast<int16_t>(y)};
}

// At heading 0 a robot centred at (100, 450) has its corners 37 from the centre on each axis, so
// ties in height fall as the first row shows. At 45 the corners sit 52 out on the axes, which is
// 37 times the square root of two, rounded. Each row's order is top, leftmost, lowest, rightmost,
// e.g. at 350: (70, 493), (57, 420), (130, 407), (143, 480).
TEST(CantoRobo, NumeracaoPorAltura) {
    struct Caso {
        int angulo;
        PontoInteiro c[4];
    };
    const std::vector<Caso> casos = {
        {0, {{137, 487}, {63, 487}, {63, 413}, {137, 413}}},
        {360, {{137, 487}, {63, 487}, {63, 413}, {137, 413}}},
        // A quarter turn from 45: the corners sit on the axes, exactly.
        {45, {{100, 502}, {48, 450}, {100, 398}, {152, 450}}},
        {30, {{114, 501}, {49, 464}, {86, 399}, {151, 436}}},
        {350, {{70, 493}, {57, 420}, {130, 407}, {143, 480}}},
    };
    for (const Caso &c : casos) {
        for (int k = 1; k <= 4; ++k) {
            const PontoInteiro p = Canto_Robo(100, 450, c.angulo, k);
            EXPECT_EQ(p.x, c.c[k - 1].x) << "angulo " << c.angulo << ", canto " << k;
            EXPECT_EQ(p.y, c.c[k - 1].y) << "angulo " << c.angulo << ", canto " << k;
        }
    }
}

struct CasoLimite {
    const char *nome;
    int X, Y, angulo;
    uint8_t codigo; // 0: allowed
};

// Verifica_Limites returns true when it refuses. Worked: at y 863 the top corner is at 900 and
// allowed, while at 864 it is at 901. With the centre at (74, 75) the lower-left corner (37, 38)
// sums to 75, on the corner piece's face, while (74, 74) sums to 74 and is refused. A left corner
// at x 1 is allowed in the goal mouth but refused beside it.
TEST(VerificaLimites, ParedesGolsECantos) {
    const std::vector<CasoLimite> casos = {
        {"topo encosta", 650, 863, 0, 0},
        {"topo", 650, 864, 0, 1},
        {"base encosta", 650, 37, 0, 0},
        {"base", 650, 36, 0, 2},
        {"topo antes do canto", 60, 864, 0, 1},
        {"boca esquerda x = 1", 38, 450, 0, 0},
        {"fundo do gol esquerdo -102", -65, 450, 0, 0},
        {"atras do gol esquerdo", -66, 450, 0, 3},
        {"ao lado da boca esquerda", 38, 200, 0, 3},
        {"poste a 32", 20, 600, 45, 3},
        {"poste dentro girado", 30, 600, 20, 3},
        {"poste livre girado", 30, 590, 45, 0},
        {"poste reto acima, livre", 0, 585, 0, 0},
        {"poste reto acima, dentro", 0, 585, 45, 3},
        {"parede de cima do gol esquerdo livre", -50, 570, 30, 0},
        {"parede de cima do gol esquerdo", -50, 590, 30, 3},
        {"parede de baixo do gol esquerdo livre", -50, 330, 60, 0},
        {"parede de baixo do gol esquerdo", -50, 310, 60, 3},
        {"fundo do gol direito 1398", 1361, 450, 0, 0},
        {"atras do gol direito", 1362, 450, 0, 5},
        {"ao lado da boca direita", 1262, 200, 0, 5},
        {"x = 1298 fora da boca", 1261, 200, 0, 0},
        {"poste direito", 1280, 600, 45, 5},
        {"parede de cima do gol direito livre", 1345, 570, 30, 0},
        {"parede de cima do gol direito", 1345, 590, 30, 5},
        {"canto superior esquerdo", 60, 840, 0, 7},
        {"canto inferior esquerdo", 60, 60, 0, 9},
        {"canto inferior direito", 1240, 60, 0, 10},
        {"canto superior direito", 1240, 840, 0, 8},
        {"canto do robo sobre a face", 74, 75, 0, 0},
        {"canto do robo alem da face", 74, 74, 0, 9},
    };
    for (const CasoLimite &c : casos) {
        SCOPED_TRACE(c.nome);
        TOcorrencia o;
        // The value 99 matches no expected code, so any write by the check shows.
        o.Codigo = 99;
        const bool recusado = Verifica_Limites(c.X, c.Y, c.angulo, o);
        EXPECT_EQ(recusado, c.codigo != 0);
        // Left as it was when nothing is found.
        EXPECT_EQ(o.Codigo, c.codigo != 0 ? c.codigo : 99);
    }
}

class Sobreposicao : public testing::Test {
  protected:
    // Every robot far from (100, 450) and from each other; the ball too.
    Sobreposicao() {
        for (int n = 1; n <= 3; ++n) {
            azul[n] = pose(0, 300 * n + 200, 800);
            amarelo[n] = pose(0, 300 * n + 200, 100);
        }
        // Yellow 3 is preset so a test can tell whether a check wrote Robo and Equipe: an overlap
        // with a robot overwrites them, while the ball alone does not.
        ocorrencia.Robo = 3;
        ocorrencia.Equipe = CorEquipe::Amarelo;
    }

    // The robot under test is blue 1.
    bool verifica(int angulo, int x, int y) {
        // The robot's own entry, azul[1], is skipped, so its stored pose never counts as an
        // overlap.
        return Verifica_Sobreposicao(1, CorEquipe::Azul, angulo, x, y, azul, amarelo, bola,
                                     ocorrencia);
    }

    TEstadoEquipe azul{};
    TEstadoEquipe amarelo{};
    TEstadoObjeto bola = pose(0, 650, 450);
    TOcorrencia ocorrencia;
};

TEST_F(Sobreposicao, LivreNaoMexeNoRegistro) {
    azul[1] = pose(0, 100, 450); // itself: never compared
    EXPECT_FALSE(verifica(0, 100, 450));
    EXPECT_EQ(ocorrencia.Codigo, 0);
    EXPECT_EQ(ocorrencia.Robo, 3);
    EXPECT_EQ(ocorrencia.Equipe, CorEquipe::Amarelo);
}

// Worked: two robots heading 0 on one line touch at 74 apart and overlap at 73. Diagonally, 74 by
// 74 is 104.65 apart with the corners meeting, while 73 by 73 (103.2) puts a corner inside. Two
// diamonds at 45 overlap at 80 apart but not at 105, beyond two half-diagonals of 52.
TEST_F(Sobreposicao, RobosPelaDistanciaEPelosCantos) {
    struct Caso {
        const char *nome;
        int angulo_outro, x_outro, y_outro;
        int angulo, x, y;
        bool sobrepostos;
    };
    const std::vector<Caso> casos = {
        {"a 74", 0, 100, 450, 0, 174, 450, false},
        {"a 73", 0, 100, 450, 0, 173, 450, true},
        {"diagonal a 104.65", 0, 100, 450, 0, 174, 524, false},
        {"diagonal a 103.2: canto dentro", 0, 100, 450, 0, 173, 523, true},
        // The robot's corners stay out of the other; the other's corner
        // pokes into the robot's side: found by the second half.
        {"canto do outro dentro", 0, 100, 450, 45, 160, 510, true},
        {"canto do outro fora", 0, 100, 450, 45, 166, 516, false},
        {"losangos lado a lado", 45, 100, 450, 45, 180, 450, true},
        {"losangos a 105", 45, 100, 450, 45, 205, 450, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        amarelo[2] = pose(c.angulo_outro, c.x_outro, c.y_outro);
        // Reset each case so a code left by the previous case cannot pass.
        ocorrencia = TOcorrencia{};
        EXPECT_EQ(verifica(c.angulo, c.x, c.y), c.sobrepostos);
        EXPECT_EQ(ocorrencia.Codigo, c.sobrepostos ? 11 : 0);
        if (c.sobrepostos) {
            EXPECT_EQ(ocorrencia.Robo, 2);
            EXPECT_EQ(ocorrencia.Equipe, CorEquipe::Amarelo);
        }
    }
}

TEST_F(Sobreposicao, ONumeroIgualDaOutraEquipeContaENomeiaOUltimo) {
    // Yellow 1 at x 40 is 60 from the robot and overlaps, although it has the same number as the
    // robot under test.
    amarelo[1] = pose(0, 40, 450);
    EXPECT_TRUE(verifica(0, 100, 450));
    EXPECT_EQ(ocorrencia.Codigo, 11);
    EXPECT_EQ(ocorrencia.Robo, 1);
    EXPECT_EQ(ocorrencia.Equipe, CorEquipe::Amarelo);
    // Yellow 1 comes before blue 2 in the order blue 1, yellow 1, blue 2.
    azul[2] = pose(0, 160, 450);
    EXPECT_TRUE(verifica(0, 100, 450));
    EXPECT_EQ(ocorrencia.Robo, 2);
    EXPECT_EQ(ocorrencia.Equipe, CorEquipe::Azul);
}

// Worked: a face touches the ball below 57 from the centre, so 56 along the axis touches and 57
// does not. (154, 497) is 71.6 away, near a corner and inside its reach of 72.3, while (152, 502)
// is 73.5 away. (130, 510) is 60 above a side. At 45 a corner points at (170, 450), 70 away.
TEST_F(Sobreposicao, Bola) {
    struct Caso {
        const char *nome;
        int angulo, bx, by;
        bool toca;
    };
    const std::vector<Caso> casos = {
        {"a 57", 0, 157, 450, false},
        {"a 56", 0, 156, 450, true},
        {"junto ao canto", 0, 154, 497, true},
        {"acima do lado", 0, 130, 510, false},
        {"alem do alcance", 0, 152, 502, false},
        {"diante da ponta do losango", 45, 170, 450, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        bola = pose(0, c.bx, c.by);
        ocorrencia = TOcorrencia{};
        EXPECT_EQ(verifica(c.angulo, 100, 450), c.toca);
        EXPECT_EQ(ocorrencia.Codigo, c.toca ? 12 : 0);
    }
}

// Yellow 2 at 60 and the ball 55 below both hit. The code becomes 12, while Robo and Equipe keep
// yellow 2 from the overlap.
TEST_F(Sobreposicao, BolaSubstituiO11MasMantemORobo) {
    amarelo[2] = pose(0, 160, 450);
    bola = pose(0, 100, 395);
    EXPECT_TRUE(verifica(0, 100, 450));
    EXPECT_EQ(ocorrencia.Codigo, 12);
    EXPECT_EQ(ocorrencia.Robo, 2);
    EXPECT_EQ(ocorrencia.Equipe, CorEquipe::Amarelo);
}

TEST_F(Sobreposicao, SoBolaNaoMudaRoboNemEquipe) {
    // With only the ball hit, code 12 is written and Robo and Equipe keep the preset yellow 3.
    bola = pose(0, 100, 395);
    EXPECT_TRUE(verifica(0, 100, 450));
    EXPECT_EQ(ocorrencia.Codigo, 12);
    EXPECT_EQ(ocorrencia.Robo, 3);
    EXPECT_EQ(ocorrencia.Equipe, CorEquipe::Amarelo);
}

constexpr TArea_Permitida kAreaAzulSaida{-100, 0, 650, 900};
constexpr TArea_Permitida kAreaAmarelaSaida{650, 0, 1400, 900};

class ValidaPosicao : public testing::Test {
  protected:
    // Commands and published states apart from each other; the ball on the
    // centre spot.
    ValidaPosicao() {
        // Commands and states start equal, blue heading 0 at x 200 and yellow heading 180 at x
        // 1100, each at y 250, 450 and 650. The tests then move one of the two to show which the
        // check reads.
        for (int n = 1; n <= 3; ++n) {
            comandos_azul[n] = pose(0, 200, 200 * n + 50);
            comandos_amarelo[n] = pose(180, 1100, 200 * n + 50);
            estado_azul[n] = comandos_azul[n];
            estado_amarelo[n] = comandos_amarelo[n];
        }
    }

    bool valida(const TRobo &robo, TArea_Permitida area, uint8_t situacao) {
        return robo.Valida_Posicao(estado_azul, estado_amarelo, comandos_azul, comandos_amarelo,
                                   bola, area, situacao, ocorrencia);
    }

    TRobo azul2{CorEquipe::Azul, 2, kCorAzul};
    TRobo amarelo1{CorEquipe::Amarelo, 1, kCorAmarelo};
    TEstadoEquipe estado_azul{};
    TEstadoEquipe estado_amarelo{};
    TEstadoEquipe comandos_azul{};
    TEstadoEquipe comandos_amarelo{};
    TEstadoObjeto bola = pose(0, 650, 450);
    TOcorrencia ocorrencia;
};

TEST_F(ValidaPosicao, ColocacaoValidaZeraOCodigo) {
    // The preset 7 shows that a valid placement writes 0 rather than leaving the record alone.
    ocorrencia.Codigo = 7;
    EXPECT_TRUE(valida(azul2, kAreaAzulSaida, Inicio));
    EXPECT_EQ(ocorrencia.Codigo, 0);
}

// An area with X_Min above X_Max, or Y_Min above Y_Max, gives code 25 in every situation tried.
// This holds even for a pose at (0, 0) that other checks would refuse, so the area's own validity
// is tested first.
TEST_F(ValidaPosicao, AreaInvalidaAntesDeTudo) {
    comandos_azul[2] = pose(0, 0, 0); // would fail every other test too
    for (uint8_t situacao : {uint8_t{0}, uint8_t{4}, uint8_t{14}, uint8_t{15}}) {
        EXPECT_FALSE(valida(azul2, {700, 0, 650, 900}, situacao));
        EXPECT_EQ(ocorrencia.Codigo, 25);
        EXPECT_FALSE(valida(azul2, {-100, 500, 650, 400}, situacao));
        EXPECT_EQ(ocorrencia.Codigo, 25);
    }
}

// Worked: heading 0 puts corner 4 at x + 37, so x 613 reaches X_Max 650 and 614 passes it. Corner
// 2 sits at x - 37, so 687 reaches the yellow X_Min 650. At 45 corner 4 is at x + 52, so 598 fits
// and 599 does not. A corner on a bound is allowed, and a corner beyond one gives 24.
TEST_F(ValidaPosicao, CadaCantoContraAArea) {
    struct Caso {
        const char *nome;
        TArea_Permitida area;
        int angulo, x, y;
        bool fora;
    };
    const std::vector<Caso> casos = {
        {"canto 4 encosta em X_Max", kAreaAzulSaida, 0, 613, 250, false},
        {"canto 4 alem de X_Max", kAreaAzulSaida, 0, 614, 250, true},
        {"canto 2 encosta em X_Min", kAreaAmarelaSaida, 0, 687, 250, false},
        {"canto 2 aquem de X_Min", kAreaAmarelaSaida, 0, 686, 250, true},
        {"canto 3 abaixo de Y_Min", kAreaAzulSaida, 0, 300, 36, true},
        {"canto 1 acima de Y_Max", kAreaAzulSaida, 0, 300, 864, true},
        {"losango: canto 4 a 52", kAreaAzulSaida, 45, 598, 250, false},
        {"losango: canto 4 a 52 alem", kAreaAzulSaida, 45, 599, 250, true},
    };
    const TEstadoEquipe azul_inicial = comandos_azul;
    const TEstadoEquipe amarelo_inicial = comandos_amarelo;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Commands are restored each case so an earlier pose cannot overlap the current one.
        comandos_azul = azul_inicial;
        comandos_amarelo = amarelo_inicial;
        // The area picks the robot: the blue box tests blue 2 and the yellow box yellow 1, and
        // that robot's own command slot takes the pose.
        const TRobo &robo = c.area.X_Min == kAreaAzulSaida.X_Min ? azul2 : amarelo1;
        TEstadoObjeto &comando =
            robo.Lado == CorEquipe::Azul ? comandos_azul[2] : comandos_amarelo[1];
        comando = pose(c.angulo, c.x, c.y);
        EXPECT_EQ(valida(robo, c.area, Gol_Azul), !c.fora);
        EXPECT_EQ(ocorrencia.Codigo, c.fora ? 24 : 0);
    }
}

TEST_F(ValidaPosicao, ColocacaoContraParedes) {
    // Inside the blue box, (60, 60) still hits a corner piece (code 9), and with the whole-field
    // area (30, 600) heading 20 hits the left goal (code 3). Passing the area does not skip the
    // walls.
    comandos_azul[2] = pose(0, 60, 60);
    EXPECT_FALSE(valida(azul2, kAreaAzulSaida, Inicio));
    EXPECT_EQ(ocorrencia.Codigo, 9);
    comandos_azul[2] = pose(20, 30, 600);
    EXPECT_FALSE(valida(azul2, kCampoInteiro, Tiro_Meta_E1));
    EXPECT_EQ(ocorrencia.Codigo, 3);
}

// A placement is compared with what the others asked for, not with where
// they stand.
TEST_F(ValidaPosicao, ColocacaoContraOsComandosEABolaNaMarca) {
    comandos_azul[2] = pose(0, 500, 450);
    // Yellow 3's published state is only 20 from blue 2, but its command stays far away, so the
    // placement passes.
    estado_amarelo[3] = pose(0, 520, 450);
    EXPECT_TRUE(valida(azul2, kAreaAzulSaida, Inicio));

    comandos_amarelo[3] = pose(0, 573, 450);
    EXPECT_FALSE(valida(azul2, kAreaAzulSaida, Inicio));
    EXPECT_EQ(ocorrencia.Codigo, 11);
    EXPECT_EQ(ocorrencia.Robo, 3);
    EXPECT_EQ(ocorrencia.Equipe, CorEquipe::Amarelo);

    // Yellow 3's command moves clear so only the ball remains.
    comandos_amarelo[3] = pose(180, 1100, 650);
    comandos_azul[2] = pose(0, 594, 450); // 56 from the ball on its spot
    EXPECT_FALSE(valida(azul2, kAreaAzulSaida, Inicio));
    EXPECT_EQ(ocorrencia.Codigo, 12);
}

TEST_F(ValidaPosicao, ColocacaoSobreRoboEBolaDa12ComORobo) {
    // Blue 1's command at 530 is 64 from blue 2 at 594, and the ball on its spot (650, 450) is 56
    // away. The ball's 12 wins, and the record keeps blue 1 from the overlap.
    comandos_azul[2] = pose(0, 594, 450);
    comandos_azul[1] = pose(0, 530, 450);
    ocorrencia = TOcorrencia{};
    EXPECT_FALSE(valida(azul2, kAreaAzulSaida, Inicio));
    EXPECT_EQ(ocorrencia.Codigo, 12);
    EXPECT_EQ(ocorrencia.Robo, 1);
    EXPECT_EQ(ocorrencia.Equipe, CorEquipe::Azul);
}

class ValidaPosicaoEmJogo : public ValidaPosicao {
  protected:
    // Blue 2 stands at (650, 300) heading 0 at speed 500 and keeps its last
    // placement in X and Y of its command.
    ValidaPosicaoEmJogo() {
        // With speed 500 the check predicts a step of 10 along heading 0, taking the robot to
        // (660, 300).
        azul2.Posiciona(650, 300, 0, Em_Jogo);
        azul2.Movimento.Velocidade = 500;
        estado_azul[2] = pose(0, 650, 300, 500);
        comandos_azul[2] = pose(0, 200, 450, 500);
        bola = pose(0, 900, 700);
    }
};

// The predicted pose (660, 300) is tested against the published states.
TEST_F(ValidaPosicaoEmJogo, OPassoPrevistoContraOsEstados) {
    // Yellow 1's state at 734 is 74 from (660, 300) and only touches, while its command stays far
    // off at 1100.
    estado_amarelo[1] = pose(0, 734, 300);
    comandos_amarelo[1] = pose(0, 1100, 450);
    EXPECT_TRUE(valida(azul2, kCampoInteiro, Em_Jogo));

    estado_amarelo[1] = pose(0, 733, 300); // 83 from where it is, 73 from where it goes
    EXPECT_FALSE(valida(azul2, kCampoInteiro, Em_Jogo));
    EXPECT_EQ(ocorrencia.Codigo, 11);
    EXPECT_EQ(ocorrencia.Robo, 1);
    EXPECT_EQ(ocorrencia.Equipe, CorEquipe::Amarelo);

    estado_amarelo[1] = pose(0, 1100, 450);
    bola = pose(0, 716, 300); // 66 from where it is, 56 from where it goes
    EXPECT_FALSE(valida(azul2, kCampoInteiro, Em_Jogo));
    EXPECT_EQ(ocorrencia.Codigo, 12);
}

// From (650, 855) heading 90 the step at speed 500 puts the top corner at 865 + 37 = 902, past
// 900. With a command speed of 0 the braking still carries it past the wall. Only with the robot's
// own speed at 0 does it stay at 855, where its top corner is at 892.
TEST_F(ValidaPosicaoEmJogo, OPassoPrevistoContraAParede) {
    azul2.Posiciona(650, 855, 90, Em_Jogo);
    azul2.Movimento.Velocidade = 500;
    comandos_azul[2] = pose(90, 200, 450, 500);
    EXPECT_FALSE(valida(azul2, kCampoInteiro, Em_Jogo)); // to (650, 865)
    EXPECT_EQ(ocorrencia.Codigo, 1);
    comandos_azul[2] = pose(90, 200, 450, 0); // braking still covers 9.8
    EXPECT_FALSE(valida(azul2, kCampoInteiro, Em_Jogo));
    azul2.Movimento.Velocidade = 0;
    comandos_azul[2] = pose(90, 200, 450, 0);
    EXPECT_TRUE(valida(azul2, kCampoInteiro, Em_Jogo));
}

TEST_F(ValidaPosicaoEmJogo, ComandoEmZeroZeroSaiDaArea) {
    // In play, a command at (0, 0) is refused with the area code 24 at every heading tried.
    for (int angulo : {0, 45, 90, 200}) {
        comandos_azul[2] = pose(angulo, 0, 0, 300);
        EXPECT_FALSE(valida(azul2, kCampoInteiro, Em_Jogo));
        EXPECT_EQ(ocorrencia.Codigo, 24);
    }
}

// In Em_Espera a pose on a corner piece, 40 from yellow 1's command and on the ball, passes with
// code 0. At x 614, though, corner 4 sits at 651, past X_Max 650.
TEST_F(ValidaPosicao, EmEsperaSoConfereAArea) {
    comandos_azul[2] = pose(0, 60, 60);     // on a corner piece
    comandos_amarelo[1] = pose(0, 100, 60); // and on top of yellow 1
    bola = pose(0, 60, 60);                 // and of the ball
    EXPECT_TRUE(valida(azul2, kAreaAzulSaida, Em_Espera));
    EXPECT_EQ(ocorrencia.Codigo, 0);
    comandos_azul[2] = pose(0, 614, 450);
    EXPECT_FALSE(valida(azul2, kAreaAzulSaida, Em_Espera));
    EXPECT_EQ(ocorrencia.Codigo, 24);
}

} // namespace
} // namespace zandova
