// The statements of docs/physics.md, played: each test sets up the match as
// a section of the page describes it, runs play steps through the match API
// and checks the numbers the page gives. A change in the engine that makes
// the page wrong fails here; the page names the test of each section.
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zandova {
namespace {

// A match in play with every robot parked clear of the places the cases
// use; each case moves blue 1 and yellow 1 (and the ball) where it needs
// them. The commands' X and Y stay a valid place, as a strategy's last
// placement does, so that the box check never stops a robot by accident.
class GuiaFisica : public testing::Test {
  protected:
    void SetUp() override {
        estado.Situacao = Em_Jogo;
        for (int n = 1; n <= 3; ++n) {
            Poe(CorEquipe::Azul, n, 0, 0, static_cast<int16_t>(450 + 100 * n), 700);
            Poe(CorEquipe::Amarelo, n, 180, 0, static_cast<int16_t>(450 + 100 * n), 200);
        }
        Bola(0, 0, 650, 450);
    }

    // The robot at rest or moving at velocidade, its command keeping both.
    void Poe(CorEquipe lado, int n, int16_t angulo, int16_t velocidade, int16_t x, int16_t y) {
        TRobo &robo = estado.Equipe(lado).Robo(n);
        robo.Posiciona(x, y, angulo, Em_Jogo);
        robo.Movimento.Velocidade = velocidade;
        Comandos(lado)[n] = {angulo, velocidade, 650, 450};
    }
    void Comanda(CorEquipe lado, int n, int16_t angulo, int16_t velocidade) {
        Comandos(lado)[n].Angulo = angulo;
        Comandos(lado)[n].Velocidade = velocidade;
    }
    void Bola(int16_t direcao, int16_t velocidade, int16_t x, int16_t y) {
        estado.Bola.Posiciona(x, y, Em_Jogo);
        estado.Bola.Direcao = direcao;
        estado.Bola.Velocidade = velocidade;
    }
    TEstadoEquipe &Comandos(CorEquipe lado) {
        return lado == CorEquipe::Azul ? estado.Comandos_Azul : estado.Comandos_Amarelo;
    }
    const TMovimento &Robo(CorEquipe lado, int n) const {
        return estado.Equipe(lado).Robo(n).Movimento;
    }
    const TMovimento &Azul1() const { return Robo(CorEquipe::Azul, 1); }
    const TMovimento &Amarelo1() const { return Robo(CorEquipe::Amarelo, 1); }
    const TBola &Bola_() const { return estado.Bola; }

    void Passo() {
        const RelatorioPasso relatorio = partida.campo.Processa_Jogada();
        ASSERT_TRUE(relatorio.Executado);
        ASSERT_FALSE(relatorio.Interrompido());
        ASSERT_EQ(estado.Situacao, Em_Jogo);
    }

    teste::PartidaTeste partida;
    EstadoPartida &estado = partida.estado;
};

// docs/physics.md, "Walls, goals and corner pieces": a move that would put
// a corner of the square past a side, into a corner piece, onto a post or
// through a goal's back wall is refused whole. The robot keeps its heading
// (it does not turn either), loses all of its speed and is set back one
// unit from that wall (diagonally from a corner piece). Every case drives
// at 500 (10 units a step) and asks for a heading 40 degrees off, which a
// free robot at that speed would turn 2 degrees towards.
TEST_F(GuiaFisica, MovimentoRecusadoPorParedeRecuaUmaUnidadeEPara) {
    struct Caso {
        const char *parede;
        int16_t angulo;
        int16_t x, y;
        int16_t x_depois, y_depois;
    };
    const Caso casos[] = {
        {"top side", 90, 400, 855, 400, 854},
        {"bottom side", 270, 400, 45, 400, 46},
        {"left side, below the mouth", 180, 45, 150, 46, 150},
        {"right side, below the mouth", 0, 1255, 150, 1254, 150},
        {"bottom-left corner piece", 225, 70, 70, 71, 71},
        {"top-left corner piece", 135, 70, 830, 71, 829},
        {"bottom-right corner piece", 315, 1230, 70, 1229, 71},
        {"top-right corner piece", 45, 1230, 830, 1229, 829},
        {"left goal's back wall", 180, -58, 450, -57, 450},
        {"right goal's back wall", 0, 1358, 450, 1357, 450},
        {"left goal's lower post", 180, 45, 290, 46, 290},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.parede);
        SetUp();
        Poe(CorEquipe::Azul, 1, caso.angulo, 500, caso.x, caso.y);
        Comanda(CorEquipe::Azul, 1, static_cast<int16_t>(caso.angulo + 40), 500);
        Passo();
        EXPECT_EQ(Azul1().X, caso.x_depois);
        EXPECT_EQ(Azul1().Y, caso.y_depois);
        EXPECT_EQ(Azul1().Angulo, caso.angulo);
        EXPECT_EQ(Azul1().Velocidade, 0);
    }
}

// docs/physics.md, "A turn that does not fit": a turn is refused like a
// move. A robot at rest flat against the top side (its centre 37 below it)
// asks for heading 45, which swings a corner 52 above its centre: each
// refused step sets it one unit down, and after 15 steps, at y = 848, the
// turn fits and is made in one step.
TEST_F(GuiaFisica, GiroRecusadoJuntoAParedeAfastaUmaUnidadePorPasso) {
    Poe(CorEquipe::Azul, 1, 0, 0, 400, 863);
    Comanda(CorEquipe::Azul, 1, 45, 0);
    for (int passo = 1; passo <= 15; ++passo) {
        Passo();
        ASSERT_EQ(Azul1().Y, 863 - passo) << "step " << passo;
        ASSERT_EQ(Azul1().Angulo, 0) << "step " << passo;
    }
    Passo();
    EXPECT_EQ(Azul1().Y, 848);
    EXPECT_EQ(Azul1().X, 400);
    EXPECT_EQ(Azul1().Angulo, 45);
}

// docs/physics.md, "Other robots": a move or a turn onto another robot is
// refused without any setback: the robot stays where it stood, with its
// heading, at speed 0, and the robot in the way is not moved. Beside a
// robot, a turn that does not fit is refused for ever (nothing creeps).
TEST_F(GuiaFisica, OutroRoboRecusaSemRecuo) {
    struct Caso {
        const char *nome;
        TEstadoObjeto azul;     // blue 1's pose, its command keeps the speed
        int16_t angulo_comando; // and asks for this heading
        TEstadoObjeto parado;   // yellow 1, standing
        TEstadoObjeto esperado; // blue 1 from the second step on
    };
    const Caso casos[] = {
        // The first step is free (10 units, 2 degrees of turn); the second
        // would overlap the yellow robot.
        {"driving into a robot", {0, 500, 300, 450}, 90, {180, 0, 385, 450}, {2, 0, 310, 450}},
        {"turning beside a robot", {0, 0, 300, 450}, 45, {0, 0, 380, 450}, {0, 0, 300, 450}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        Poe(CorEquipe::Azul, 1, caso.azul.Angulo, caso.azul.Velocidade, caso.azul.X, caso.azul.Y);
        Comanda(CorEquipe::Azul, 1, caso.angulo_comando, caso.azul.Velocidade);
        Poe(CorEquipe::Amarelo, 1, caso.parado.Angulo, 0, caso.parado.X, caso.parado.Y);
        Passo();
        for (int passo = 2; passo <= 50; ++passo) {
            Passo();
            ASSERT_EQ(Azul1().Angulo, caso.esperado.Angulo) << "step " << passo;
            ASSERT_EQ(Azul1().Velocidade, 0) << "step " << passo;
            ASSERT_EQ(Azul1().X, caso.esperado.X) << "step " << passo;
            ASSERT_EQ(Azul1().Y, caso.esperado.Y) << "step " << passo;
            ASSERT_EQ(Amarelo1().X, caso.parado.X) << "step " << passo;
            ASSERT_EQ(Amarelo1().Y, caso.parado.Y) << "step " << passo;
        }
    }
}

// docs/physics.md, "The command's X and Y": the box check takes the command's
// X, Y and its heading. A command at (650, 860) with heading 0 is a valid
// place and the robot drives on; with heading 45 the square there would
// cross the top side, and the robot neither moves nor turns, but keeps its
// speed.
TEST_F(GuiaFisica, CasaDoComandoForaDoCampoCongelaORobo) {
    struct Caso {
        int16_t angulo_comando;
        TEstadoObjeto esperado;
    };
    const Caso casos[] = {
        {0, {0, 500, 310, 450}},
        {45, {0, 500, 300, 450}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.angulo_comando);
        SetUp();
        Poe(CorEquipe::Azul, 1, 0, 500, 300, 450);
        estado.Comandos_Azul[1] = {caso.angulo_comando, 500, 650, 860};
        Passo();
        EXPECT_EQ(Azul1().Angulo, caso.esperado.Angulo);
        EXPECT_EQ(Azul1().Velocidade, caso.esperado.Velocidade);
        EXPECT_EQ(Azul1().X, caso.esperado.X);
        EXPECT_EQ(Azul1().Y, caso.esperado.Y);
    }
}

// docs/physics.md, "The kick": a robot whose move would touch the ball does
// not make the move. It stays where it stood, with its heading, and its
// speed drops to 0; the ball leaves along the robot's motion at 60/46 of
// the robot's speed (rounded), and the floor takes its 2 % in the same
// step. The robot then speeds up from rest again (16, 32, 48). Backing into
// the ball kicks it backwards; a robot standing still pushes a ball that
// overlaps its front as if it moved at 40.
TEST_F(GuiaFisica, ChuteDaBolaParadaEParadaDoRobo) {
    struct Caso {
        int16_t velocidade; // the robot's, held by its command
        int16_t angulo;
        int16_t distancia; // of the ball's centre ahead of the robot's (behind: negative)
        int16_t chute;     // the push's speed, before the floor's 2 %
        int16_t publicada; // the ball's speed after the step
        int16_t direcao;   // of the ball
    };
    const Caso casos[] = {
        {100, 0, 57, 130, 127, 0},        {500, 90, 65, 652, 639, 90},
        {1000, 180, 75, 1304, 1278, 180}, {1600, 270, 87, 2087, 2045, 270},
        {-300, 0, -61, 391, 383, 180},    {0, 0, 56, 52, 51, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.velocidade << " at " << caso.angulo);
        SetUp();
        const int16_t x = 300;
        const int16_t y = 450;
        Poe(CorEquipe::Azul, 1, caso.angulo, caso.velocidade, x, y);
        const int dx = caso.angulo == 0 ? 1 : caso.angulo == 180 ? -1 : 0;
        const int dy = caso.angulo == 90 ? 1 : caso.angulo == 270 ? -1 : 0;
        Bola(0, 0, static_cast<int16_t>(x + dx * caso.distancia),
             static_cast<int16_t>(y + dy * caso.distancia));
        Passo();
        EXPECT_EQ(Azul1().X, x);
        EXPECT_EQ(Azul1().Y, y);
        EXPECT_EQ(Azul1().Angulo, caso.angulo);
        EXPECT_EQ(Azul1().Velocidade, 0);
        EXPECT_EQ(Bola_().Velocidade, caso.publicada);
        EXPECT_EQ(Bola_().Direcao, caso.direcao);
        // The page's kick column: the published speed is the kick less the
        // floor's 2 %, rounded.
        EXPECT_EQ(caso.chute - (caso.chute * 2 + 50) / 100, caso.publicada);
        if (caso.velocidade > 0) {
            for (const int16_t esperada : {16, 32, 48}) {
                Passo();
                EXPECT_EQ(Azul1().Velocidade, esperada);
            }
        }
    }
}

// docs/physics.md, "The ball meeting a robot": a ball that rolls into a
// robot standing still comes back straight off its face with 0.3 of its
// speed (276 gives 83), and the robot is neither moved nor slowed.
TEST_F(GuiaFisica, BolaContraRoboParadoVoltaComTresDecimos) {
    Poe(CorEquipe::Azul, 1, 180, 0, 300, 450);
    Bola(180, 300, 380, 450);
    std::vector<int> velocidades;
    for (int passo = 1; passo <= 5; ++passo) {
        Passo();
        velocidades.push_back(Bola_().Velocidade);
    }
    EXPECT_EQ(velocidades, (std::vector<int>{294, 288, 282, 276, 83}));
    EXPECT_EQ(Bola_().Direcao, 0);
    EXPECT_EQ(Bola_().X, 358);
    EXPECT_EQ(Azul1().X, 300);
    EXPECT_EQ(Azul1().Velocidade, 0);
    EXPECT_EQ(Azul1().Angulo, 180);
}

// docs/physics.md, "A ball stuck to a robot's side": a ball at rest that
// overlaps the side of a robot standing still is pushed along the side
// every step but never leaves it, and the robot reads speed 40 and cannot
// get away: forwards, backwards and turning are all refused for as long as
// the ball is there. One unit further out, the ball does not touch and the
// robot drives off.
TEST_F(GuiaFisica, BolaEncostadaNoLadoPrendeORobo) {
    struct Caso {
        int16_t angulo;
        int16_t velocidade;
    };
    const Caso comandos[] = {{0, 1600}, {0, -500}, {90, 0}, {180, 300}};
    for (const Caso &comando : comandos) {
        SCOPED_TRACE(testing::Message() << comando.angulo << " " << comando.velocidade);
        SetUp();
        Poe(CorEquipe::Azul, 1, 0, 0, 300, 450);
        Comanda(CorEquipe::Azul, 1, comando.angulo, comando.velocidade);
        Bola(0, 0, 300, 506);
        for (int passo = 1; passo <= 100; ++passo) {
            Passo();
            ASSERT_EQ(Azul1().X, 300) << "step " << passo;
            ASSERT_EQ(Azul1().Y, 450) << "step " << passo;
            ASSERT_EQ(Azul1().Angulo, 0) << "step " << passo;
            ASSERT_EQ(Azul1().Velocidade, 40) << "step " << passo;
            ASSERT_EQ(Bola_().X, 300) << "step " << passo;
            ASSERT_EQ(Bola_().Y, 506) << "step " << passo;
        }
        EXPECT_EQ(Bola_().Direcao, 0);
        EXPECT_EQ(Bola_().Velocidade, 49);
    }

    SetUp();
    Poe(CorEquipe::Azul, 1, 0, 0, 300, 450);
    Comanda(CorEquipe::Azul, 1, 0, 1600);
    Bola(0, 0, 300, 507);
    for (int passo = 1; passo <= 3; ++passo) {
        Passo();
    }
    EXPECT_EQ(Azul1().X, 301);
    EXPECT_EQ(Azul1().Velocidade, 48);
    EXPECT_EQ(Bola_().X, 300);
    EXPECT_EQ(Bola_().Velocidade, 0);
}

// docs/physics.md, "A ball pinned between two robots": blue 1 drives at 500
// at a ball that already touches yellow 1's front. From the first contact
// on, for ten seconds of play, the ball does not move, yellow 1 does not
// move, and blue 1 gains no ground: every third step its move touches the
// ball again and its speed falls back to 0, so it reads 0, 16 or 32. The
// same holds when yellow 1 drives at the ball too.
TEST_F(GuiaFisica, BolaPresaEntreDoisRobos) {
    for (const int16_t amarelo : {0, 500}) {
        SCOPED_TRACE(amarelo);
        SetUp();
        Poe(CorEquipe::Azul, 1, 0, 500, 300, 450);
        Poe(CorEquipe::Amarelo, 1, 180, amarelo, 420, 450);
        Bola(0, 0, 367, 450);
        Passo();
        const int16_t x_azul = Azul1().X;
        const int16_t x_amarelo = Amarelo1().X;
        EXPECT_EQ(x_azul, 310);
        int chutes = 0;
        for (int passo = 2; passo <= 500; ++passo) {
            Passo();
            ASSERT_EQ(Bola_().X, 367) << "step " << passo;
            ASSERT_EQ(Bola_().Y, 450) << "step " << passo;
            ASSERT_EQ(Azul1().X, x_azul) << "step " << passo;
            ASSERT_EQ(Amarelo1().X, x_amarelo) << "step " << passo;
            ASSERT_TRUE(Azul1().Velocidade == 0 || Azul1().Velocidade == 16 ||
                        Azul1().Velocidade == 32)
                << "step " << passo << ": " << Azul1().Velocidade;
            chutes += Azul1().Velocidade == 0 ? 1 : 0;
        }
        EXPECT_GE(chutes, 499 / 3);
    }
}

// docs/physics.md, "Limits": how many steps each change of speed takes,
// under a command held all along, and the first speeds on the way. The robot
// is put back where it started after every step (its speed and heading
// kept), so that no wall ends a run.
TEST_F(GuiaFisica, AceleracaoEFreio) {
    struct Caso {
        const char *nome;
        int16_t de;
        int16_t comando;
        int16_t ate;
        int passos;
        std::vector<int> primeiras;
    };
    const Caso casos[] = {
        {"forwards from rest", 0, 1600, 1600, 100, {16, 32, 48}},
        {"braking from top speed", 1600, 0, 0, 80, {1580, 1560, 1540}},
        {"backwards from rest", 0, -800, -800, 99, {-20, -28, -36}},
        {"braking from backwards", -800, 0, 0, 40, {-780, -760, -740}},
        {"backwards from rest, asked below -800", 0, -1000, -800, 2, {-20, -800}},
        {"backing, asked below -800", -100, -1000, -800, 1, {-800}},
        {"forwards to backwards", 1600, -800, -800, 179, {1580, 1560, 1540}},
        {"backwards to forwards", -800, 1600, 1600, 140, {-780, -760, -740}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        Poe(CorEquipe::Azul, 1, 0, caso.de, 300, 450);
        Comanda(CorEquipe::Azul, 1, 0, caso.comando);
        TMovimento &robo = estado.Equipe_Azul.Robo(1).Movimento;
        std::vector<int> velocidades;
        int passos = 0;
        while (robo.Velocidade != caso.ate && passos < 500) {
            Passo();
            ++passos;
            velocidades.push_back(robo.Velocidade);
            robo.X = 300;
            robo.Y = 450;
        }
        EXPECT_EQ(passos, caso.passos);
        velocidades.resize(caso.primeiras.size());
        EXPECT_EQ(velocidades, caso.primeiras);
    }
}

// docs/physics.md, "Limits": the largest turn of one step by the mean speed
// of the step (held here, so the robot's own speed), towards a heading 90
// degrees away.
TEST_F(GuiaFisica, GiroPorPassoPelaVelocidade) {
    struct Caso {
        int16_t velocidade; // held: the mean speed of the step
        int giro;           // degrees turned in one step towards +90
    };
    const Caso casos[] = {
        {0, 46},  {150, 46}, {-150, 46}, {151, 1}, {261, 1},  {262, 4},  {320, 4},  {321, 3},
        {448, 3}, {449, 2},  {748, 2},   {749, 1}, {1600, 1}, {-151, 1}, {-800, 1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.velocidade);
        SetUp();
        Poe(CorEquipe::Azul, 1, 0, caso.velocidade, 300, 450);
        Comanda(CorEquipe::Azul, 1, 90, caso.velocidade);
        Passo();
        EXPECT_EQ(Azul1().Angulo, caso.giro);
        EXPECT_EQ(Azul1().Velocidade, caso.velocidade);
    }
}

} // namespace
} // namespace zandova
