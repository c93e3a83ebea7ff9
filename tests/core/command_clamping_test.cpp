/*
 * Checks Valida_Comandos, which rewrites a team's commands in place according to the game
 * situation. In play it bounds the speed and folds the heading. In set-piece and waiting
 * situations it moves the target position and leaves the speed alone. Each parameterised case puts
 * one command in slot 2 of an otherwise zeroed team and compares all four fields afterwards, and a
 * second test checks slots 1 to 3 together.
 */
#include "match/command_clamping.h"

#include <gtest/gtest.h>

namespace zandova {
namespace {

// One case: the situation code passed to Valida_Comandos, the command put in, and the command
// expected back, compared field by field as heading, speed, X, Y.
struct CasoComando {
    uint8_t situacao;
    TEstadoObjeto entrada;
    TEstadoObjeto esperado;
};

class ValidaComandos : public testing::TestWithParam<CasoComando> {};

TEST_P(ValidaComandos, LimitaCadaCampo) {
    const CasoComando &caso = GetParam();
    TEstadoEquipe comandos{};
    // Only slot 2 is filled and slots 1 and 3 stay all zero; the team test below shows that slots
    // 1 to 3 are the ones that get checked.
    comandos[2] = caso.entrada;
    Valida_Comandos(caso.situacao, comandos);
    EXPECT_EQ(comandos[2].Angulo, caso.esperado.Angulo);
    EXPECT_EQ(comandos[2].Velocidade, caso.esperado.Velocidade);
    EXPECT_EQ(comandos[2].X, caso.esperado.X);
    EXPECT_EQ(comandos[2].Y, caso.esperado.Y);
}

INSTANTIATE_TEST_SUITE_P(Casos, ValidaComandos,
                         testing::Values(
                             // Play: speed bounds -5000..1600, position untouched.
                             CasoComando{Em_Jogo, {0, 2000, 100, 100}, {0, 1600, 100, 100}},
                             CasoComando{Em_Jogo, {0, -6000, 100, 100}, {0, -5000, 100, 100}},
                             CasoComando{Em_Jogo, {0, -3000, 100, 100}, {0, -3000, 100, 100}},
                             CasoComando{Em_Jogo, {0, 0, -500, 100}, {0, 0, -500, 100}},
                             // Headings fold into 0..360.
                             CasoComando{Em_Jogo, {725, 0, 0, 0}, {5, 0, 0, 0}},
                             CasoComando{Em_Jogo, {360, 0, 0, 0}, {360, 0, 0, 0}},
                             CasoComando{Em_Jogo, {-90, 0, 0, 0}, {0, 0, 0, 0}},
                             CasoComando{Inicio, {720, 0, 300, 300}, {0, 0, 300, 300}},
                             // Placement: brought towards the field, speed untouched.
                             CasoComando{Inicio, {0, 5000, -150, 100}, {0, 5000, -47, 100}},
                             CasoComando{Falta_E1, {0, 0, -50, 100}, {0, 0, -50, 450}},
                             CasoComando{Falta_E1, {0, 0, -50, 400}, {0, 0, -50, 400}},
                             CasoComando{Falta_E1, {0, 0, -100, 275}, {0, 0, -100, 275}},
                             CasoComando{Falta_E1, {0, 0, 1450, 700}, {0, 0, 1347, 700}},
                             CasoComando{Falta_E1, {0, 0, 1350, 200}, {0, 0, 1350, 450}},
                             CasoComando{Falta_E1, {0, 0, 1400, 625}, {0, 0, 1400, 625}},
                             CasoComando{Em_Espera, {0, 0, 600, 950}, {0, 0, 600, 847}},
                             CasoComando{Em_Espera, {0, 0, 600, -10}, {0, 0, 600, 53}},
                             CasoComando{Gol_Azul, {0, 0, 600, 900}, {0, 0, 600, 900}},
                             CasoComando{Gol_Azul, {0, 0, -150, -10}, {0, 0, -47, 53}}));

// Each of the three robots gets heading -1 and speed 9000, and all must come back with heading 0
// and the upper bound 1600, so no slot is skipped.
TEST(ValidaComandosEquipe, TrataOsTresRobos) {
    TEstadoEquipe comandos{};
    for (int n = 1; n <= 3; ++n) {
        comandos[n] = {-1, 9000, 0, 0};
    }
    Valida_Comandos(Em_Jogo, comandos);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(comandos[n].Angulo, 0);
        EXPECT_EQ(comandos[n].Velocidade, 1600);
    }
}

} // namespace
} // namespace zandova
