// The explanation of a refused placement is worked out afresh: the rule
// that the check applies first, with the numbers of that rule, the robots
// really overlapped, never one the step's record names from an earlier
// check.
#include "test_support.h"
#include "zandova/placement_diagnosis.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zandova {
namespace {

using Regra = DiagnosticoColocacao::Regra;

// Another robot of either side and the pose written into that side's command slot for it,
// replacing the far-off default that Estado_Com puts there.
struct Outro {
    CorEquipe lado;
    uint8_t robo;
    TEstadoObjeto colocacao;
};

// One refused placement of robot 2: the state to build, the code the rules' own check must give,
// and the rule, corner, compared value, bound and explanation line the diagnosis must rebuild.
struct CasoDiagnostico {
    const char *nome;
    uint8_t situacao;
    CorEquipe lado;
    TEstadoObjeto pedido; // for robot 2 of lado
    // Written after pedido, so an entry can replace any slot of either side.
    std::vector<Outro> outros;
    uint8_t codigo;
    Regra regra;
    // Corner number as Canto_Robo gives it: 1 top, 2 leftmost, 3 lowest, 4 rightmost. A 0 marks a
    // rule with no corner (post, other robot, ball), and the test then skips Canto, Valor and
    // Limite.
    int canto;
    // The coordinate or sum the rule compared, e.g. 937 for the rightmost corner's x, set against
    // limite, the bound it crossed, e.g. 650.
    int32_t valor;
    int32_t limite;
    const char *explicacao; // the rule's line
};

// Every other robot far from the one under test, in its own corner.
EstadoPartida Estado_Com(const CasoDiagnostico &caso) {
    EstadoPartida estado;
    estado.Situacao = caso.situacao;
    // The ball sits on the spot the situation's rule gives, which is where the ball rule measures
    // from, e.g. (400, 250) in Bola_Presa_Q1.
    const RegraSituacao &regra = kRegrasPosicionamento[caso.situacao];
    estado.Estado_Bola = {0, 0, regra.Bola_X, regra.Bola_Y};
    // Rows are blue then yellow, and columns are robots 1 to 3 at index n - 1, since the command
    // slots run from 1 to 3. Each pose reads heading, speed, x, y.
    const TEstadoObjeto longe[2][3] = {{{0, 0, -40, 450}, {0, 0, 100, 820}, {0, 0, 100, 80}},
                                       {{0, 0, 1340, 450}, {0, 0, 1200, 820}, {0, 0, 1200, 80}}};
    for (int n = 1; n <= 3; ++n) {
        estado.Comandos_Azul[n] = longe[0][n - 1];
        estado.Comandos_Amarelo[n] = longe[1][n - 1];
    }
    (caso.lado == CorEquipe::Azul ? estado.Comandos_Azul : estado.Comandos_Amarelo)[2] =
        caso.pedido;
    for (const Outro &o : caso.outros) {
        (o.lado == CorEquipe::Azul ? estado.Comandos_Azul : estado.Comandos_Amarelo)[o.robo] =
            o.colocacao;
    }
    return estado;
}

// Each kCasos entry runs as its own named test.
class DiagnosticoDeColocacao : public testing::TestWithParam<CasoDiagnostico> {};

// Each case is checked twice: the diagnosis must rebuild the code, rule and numbers, and the
// rules' own Valida_Posicao on the same state must give the same code, so the two cannot drift
// apart.
TEST_P(DiagnosticoDeColocacao, ARegraComSeusNumeros) {
    const CasoDiagnostico &caso = GetParam();
    const EstadoPartida estado = Estado_Com(caso);
    // Robot 2 of caso.lado is the one under test, matching where Estado_Com puts pedido.
    const auto d = Diagnostica_Colocacao(estado, caso.lado, 2);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Codigo, caso.codigo);
    EXPECT_EQ(d->Tipo, caso.regra);
    if (caso.canto != 0) {
        EXPECT_EQ(d->Canto, caso.canto);
        EXPECT_EQ(d->Valor, caso.valor);
        EXPECT_EQ(d->Limite, caso.limite);
    }
    // Exactly five lines. The fourth, index 3, is not checked here, and the last is "rule broken:
    // " followed by the case's explanation.
    const std::vector<std::string> linhas = Explica_Colocacao(*d);
    ASSERT_EQ(linhas.size(), 5u);
    EXPECT_EQ(linhas[0], caso.lado == CorEquipe::Azul ? "team: blue" : "team: yellow");
    EXPECT_EQ(linhas[1], "robot: 2");
    EXPECT_EQ(linhas[2], std::string("situation: ") + Nome_Situacao(caso.situacao) + " (" +
                             std::to_string(caso.situacao) + ")");
    EXPECT_EQ(linhas[4], std::string("rule broken: ") + caso.explicacao);

    // The same code as the rules' own check of the step.
    teste::PartidaTeste p;
    p.estado = estado;
    p.estado.Situacao = caso.situacao;
    TOcorrencia ocorrencia;
    // This is the same robot the diagnosis looked at, and its area comes from the same situation
    // rule, picked by side.
    TRobo &robo = p.estado.Equipe(caso.lado).Robo(2);
    const RegraSituacao &regra = kRegrasPosicionamento[caso.situacao];
    robo.Valida_Posicao(p.estado.Estado_Azul, p.estado.Estado_Amarelo, p.estado.Comandos_Azul,
                        p.estado.Comandos_Amarelo, p.estado.Estado_Bola,
                        caso.lado == CorEquipe::Azul ? regra.Area_Azul : regra.Area_Amarela,
                        caso.situacao, ocorrencia);
    // Only the code can be compared with the check's record, since the rule and its numbers come
    // from the diagnosis alone.
    EXPECT_EQ(ocorrencia.Codigo, caso.codigo);
}

// Worked: in fora_da_area_a_direita the robot at x 900 heading 0 has its rightmost corner at 900 +
// 37 = 937, past the blue X_Max 650, so canto is 4, valor 937 and limite 650. In dois_robos robot
// 2 at x 173 lies 73 from yellow 1 and 67 from blue 3, and the explanation names both. In
// bola_e_robo yellow 3 at 290 also overlaps, yet code 12 decides and no robot is named.
const CasoDiagnostico kCasos[] = {
    {"fora_da_area_a_direita",
     Inicio,
     CorEquipe::Azul,
     {0, 0, 900, 450},
     {},
     24,
     Regra::Fora_Da_Area,
     4,
     937,
     650,
     "its rightmost corner (937, 413) lies right of the blue box of Inicio (x -100..650, "
     "y 0..900): x 937 against 650"},
    {"fora_da_area_a_esquerda",
     Falta_E1,
     CorEquipe::Amarelo,
     {180, 0, 1000, 150},
     {},
     24,
     Regra::Fora_Da_Area,
     2,
     963,
     1050,
     "its leftmost corner (963, 187) lies left of the yellow box of Falta_E1 (x 1050..1400, "
     "y 0..900): x 963 against 1050"},
    // The box comes first: the whole field's box stops a robot past a side
    // or a goal's back before the walls are tested.
    {"acima_do_campo",
     Bola_Presa_Q1,
     CorEquipe::Azul,
     {0, 0, 600, 864},
     {},
     24,
     Regra::Fora_Da_Area,
     1,
     901,
     900,
     "its top corner (637, 901) lies above the blue box of Bola_Presa_Q1 (x -100..1400, "
     "y 0..900): y 901 against 900"},
    {"atras_do_gol",
     Inicio,
     CorEquipe::Azul,
     {0, 0, -66, 450},
     {},
     24,
     Regra::Fora_Da_Area,
     2,
     -103,
     -100,
     "its leftmost corner (-103, 487) lies left of the blue box of Inicio (x -100..650, "
     "y 0..900): x -103 against -100"},
    {"parede_do_gol",
     Inicio,
     CorEquipe::Azul,
     {45, 0, -40, 590},
     {},
     3,
     Regra::Parede_Do_Gol,
     1,
     642,
     625,
     "its top corner (-40, 642) is inside the left goal beyond its upper side wall (y 625)"},
    {"ao_lado_da_boca",
     Inicio,
     CorEquipe::Azul,
     {0, 0, 38, 200},
     {},
     3,
     Regra::Lateral,
     2,
     1,
     2,
     "its leftmost corner (1, 237) reaches the left goal line (a corner must keep x >= 2) beside "
     "the goal mouth (y 276..624)"},
    {"poste",
     Inicio,
     CorEquipe::Azul,
     {45, 0, 20, 600},
     {},
     3,
     Regra::Poste,
     0,
     0,
     0,
     "the post of the left goal at (0, 625) lies inside the robot"},
    {"gol_direito",
     Inicio,
     CorEquipe::Amarelo,
     {0, 0, 1340, 200},
     {},
     5,
     Regra::Lateral,
     4,
     1377,
     1298,
     "its rightmost corner (1377, 163) reaches the right goal line (a corner must keep x <= 1298) "
     "beside the goal mouth (y 276..624)"},
    {"peca_de_canto",
     Bola_Presa_Q1,
     CorEquipe::Azul,
     {0, 0, 60, 60},
     {},
     9,
     Regra::Canto_Do_Campo,
     3,
     46,
     75,
     "its lowest corner (23, 23) crosses the bottom-left corner piece (its face is x + y = 75): "
     "46"},
    {"dois_robos",
     Bola_Presa_Q1,
     CorEquipe::Azul,
     {0, 0, 173, 450},
     {{CorEquipe::Amarelo, 1, {0, 0, 100, 450}}, {CorEquipe::Azul, 3, {0, 0, 240, 450}}},
     11,
     Regra::Outro_Robo,
     0,
     0,
     0,
     "it overlaps the placement asked for yellow robot 1 at (100, 450) heading 0, and blue robot 3 "
     "at (240, 450) heading 0"},
    {"bola",
     Bola_Presa_Q1,
     CorEquipe::Azul,
     {0, 0, 356, 250},
     {},
     12,
     Regra::Bola,
     0,
     0,
     0,
     "it touches the ball on its spot (400, 250): centres 44.0 apart (a face touches the ball "
     "below 57, a corner up to 72.3)"},
    // Code 12 after an 11 in the same check: the ball decides, and the
    // robot the record names is not offered as the cause.
    {"bola_e_robo",
     Bola_Presa_Q1,
     CorEquipe::Azul,
     {0, 0, 356, 250},
     {{CorEquipe::Amarelo, 3, {0, 0, 290, 250}}},
     12,
     Regra::Bola,
     0,
     0,
     0,
     "it touches the ball on its spot (400, 250): centres 44.0 apart (a face touches the ball "
     "below 57, a corner up to 72.3)"},
};

// The case's nome becomes the test's name, so each nome must be unique and a valid test
// identifier.
INSTANTIATE_TEST_SUITE_P(Casos, DiagnosticoDeColocacao, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<CasoDiagnostico> &info) {
                             return info.param.nome;
                         });

// A step that refuses yellow robot 2 for the ball leaves in its record the
// robot it started with (blue 1), which is nowhere near: the explanation
// names the ball alone.
TEST(DiagnosticoDeColocacao, NaoNomeiaRoboInocente) {
    // The lambda captures nothing and reads this static, so the strategy hands back whatever it
    // holds when the step asks yellow for commands. It is filled below, after p is built.
    static TEstadoEquipe amarela_pede{};
    teste::PartidaTeste p(Estrategias_De_Funcoes(
        teste::Estrategia_Parada, [](TEstadoEquipe *c, const TEstadoEquipe *, const TEstadoEquipe *,
                                     const TEstadoObjeto *, uint8_t) { *c = amarela_pede; }));
    // Yellow robot 2 asks for (944, 250) heading 180, the placement the step refuses for the ball.
    amarela_pede = {{{180, 0, 1240, 450}, {180, 0, 944, 250}, {180, 0, 1200, 750}}};
    for (int n = 1; n <= 3; ++n) {
        // Blue asks for x 100 at y 150, 450 and 750, clear of yellow 2; blue 1 is the robot the
        // record will still name.
        p.estado.Comandos_Azul[n] = {0, 0, 100, static_cast<int16_t>(150 + 300 * (n - 1))};
    }
    p.estado.Situacao = Bola_Presa_Q3;
    // After the step the record carries the ball's code but keeps blue 1 in Equipe and Robo.
    // Reading the culprit from the record would therefore blame a robot that overlaps nothing.
    const RelatorioPasso relatorio = p.campo.Processa_Jogada();
    ASSERT_TRUE(relatorio.Erro_Mostrado);
    EXPECT_EQ(relatorio.Equipe_Recusada, CorEquipe::Amarelo);
    EXPECT_EQ(relatorio.Robo_Recusado, 2);
    EXPECT_EQ(relatorio.Ocorrencia.Codigo, codigo::Bola);
    EXPECT_EQ(relatorio.Ocorrencia.Equipe, CorEquipe::Azul); // as the step began
    EXPECT_EQ(relatorio.Ocorrencia.Robo, 1);
    // The diagnosis works from p.estado with the placements the step left in it, and finds no
    // overlapped robot to list.
    const auto d = Diagnostica_Colocacao(p.estado, CorEquipe::Amarelo, 2);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Tipo, Regra::Bola);
    EXPECT_TRUE(d->Sobrepostos.empty());
    EXPECT_EQ(Explica_Colocacao(*d).back().find("robot"), std::string::npos);
}

// Two cases without a diagnosis. The first moves robot 2 to (300, 450), whose rightmost corner at
// 337 stays inside the blue box. The second keeps the refused placement of the first case but sets
// the situation to Em_Jogo.
TEST(DiagnosticoDeColocacao, ColocacaoValidaNaoTemDiagnostico) {
    CasoDiagnostico caso = kCasos[0];
    caso.pedido = {0, 0, 300, 450};
    EXPECT_FALSE(Diagnostica_Colocacao(Estado_Com(caso), CorEquipe::Azul, 2).has_value());
    EstadoPartida em_jogo = Estado_Com(kCasos[0]);
    em_jogo.Situacao = Em_Jogo;
    EXPECT_FALSE(Diagnostica_Colocacao(em_jogo, CorEquipe::Azul, 2).has_value());
}

} // namespace
} // namespace zandova
