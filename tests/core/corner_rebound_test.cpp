#include "ball/corner_rebound.h"

#include "zandova/rules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zandova {
namespace {

constexpr uint8_t kSupEsq = codigo::Bola_Canto_Superior_Esquerdo;
constexpr uint8_t kSupDir = codigo::Bola_Canto_Superior_Direito;
constexpr uint8_t kInfEsq = codigo::Bola_Canto_Inferior_Esquerdo;
constexpr uint8_t kInfDir = codigo::Bola_Canto_Inferior_Direito;

struct Robos {
    TEstadoEquipe azul;
    TEstadoEquipe amarelo;
};

// All six robots on the centre line, far from every corner piece.
Robos robos_longe() {
    Robos r{};
    for (int i = 1; i <= 3; ++i) {
        r.azul[i] = {0, 0, 650, static_cast<int16_t>(150 * i)};
        r.amarelo[i] = {0, 0, 650, static_cast<int16_t>(150 * i + 450)};
    }
    return r;
}

EstadoBolaNovo rebate(uint8_t codigo_, int16_t a0, int16_t s0, int16_t X0, int16_t Y0,
                      const Robos &robos = robos_longe()) {
    TBola bola;
    bola.Direcao = a0;
    bola.Velocidade = s0;
    bola.X = X0;
    bola.Y = Y0;
    const TEstadoObjeto inicio{a0, s0, X0, Y0};
    EstadoBolaNovo novo{-1, -1, -1, -1};
    Rebate_Canto(codigo_, bola, inicio, robos.azul, robos.amarelo, novo);
    return novo;
}

struct Caso {
    const char *nome;
    uint8_t codigo;
    int16_t a0, s0, X0, Y0;
    int16_t a, s;
    int32_t X, Y;
};

std::ostream &operator<<(std::ostream &os, const Caso &c) { return os << c.nome; }

class RebateCanto : public ::testing::TestWithParam<Caso> {};

TEST_P(RebateCanto, NovoEstado) {
    const Caso &c = GetParam();
    const EstadoBolaNovo novo = rebate(c.codigo, c.a0, c.s0, c.X0, c.Y0);
    EXPECT_EQ(novo.Direcao, c.a);
    EXPECT_EQ(novo.Velocidade, c.s);
    EXPECT_EQ(novo.X, c.X);
    EXPECT_EQ(novo.Y, c.Y);
}

std::string nome_do_caso(const ::testing::TestParamInfo<Caso> &info) { return info.param.nome; }

// One hit per range of each piece, in each case the point on the ray
// standing: it exercises the components, the direction formula, the
// piece's own Ceil/Floor of the contact point, the slide point with its
// cos45 or sin45, and the ray onto the perpendicular line.
INSTANTIATE_TEST_SUITE_P(
    Obliquo, RebateCanto,
    ::testing::Values(
        // Worked example: t 254, n 544, contact (49, 845), t1 ≈ 0.0086,
        // slide point (49, 846).
        Caso{"SupEsq_110", kSupEsq, 110, 600, 50, 840, 358, 223, 50, 845},
        Caso{"SupEsq_45a90", kSupEsq, 72, 1500, 33, 816, 31, 828, 43, 838},
        Caso{"SupEsq_90a135", kSupEsq, 114, 1200, 65, 835, 353, 424, 58, 853},
        Caso{"SupEsq_135a180", kSupEsq, 154, 1200, 58, 840, 280, 413, 50, 839},
        Caso{"SupEsq_180a225", kSupEsq, 184, 900, 67, 847, 248, 445, 50, 845},
        Caso{"SupDir_0a45", kSupDir, 32, 1500, 1230, 848, 250, 483, 1238, 847},
        Caso{"SupDir_315a360", kSupDir, 350, 600, 1228, 860, 296, 312, 1239, 856},
        Caso{"SupDir_90a135", kSupDir, 130, 1500, 1277, 819, 138, 897, 1263, 832},
        Caso{"SupDir_45a90", kSupDir, 85, 1200, 1230, 864, 166, 539, 1221, 868},
        Caso{"InfEsq_135a180", kInfEsq, 177, 600, 84, 29, 111, 293, 73, 32},
        Caso{"InfEsq_180a225", kInfEsq, 220, 1200, 84, 41, 55, 364, 75, 34},
        Caso{"InfEsq_225a270", kInfEsq, 239, 1200, 34, 84, 18, 391, 30, 75},
        Caso{"InfEsq_270a315", kInfEsq, 291, 1200, 67, 40, 328, 674, 78, 29},
        Caso{"InfDir_225a270", kInfDir, 256, 900, 1247, 51, 208, 483, 1239, 46},
        Caso{"InfDir_270a315", kInfDir, 301, 1200, 1245, 52, 162, 391, 1242, 51},
        Caso{"InfDir_315a360", kInfDir, 330, 900, 1236, 43, 107, 296, 1236, 49},
        Caso{"InfDir_0a45", kInfDir, 15, 300, 1233, 38, 61, 162, 1236, 41}),
    nome_do_caso);

// Straight into the face: back along the normal with 30 % of the speed,
// from the foot point. The top-right piece moves the ball along its own
// x - y line (1249 here, where the foot point's line would give 1252).
INSTANTIATE_TEST_SUITE_P(
    Direto, RebateCanto,
    ::testing::Values(Caso{"SupEsq_135", kSupEsq, 135, 1500, 30, 810, 315, 450, 26, 814},
                      Caso{"SupDir_45", kSupDir, 45, 1500, 1235, 830, 225, 450, 1249, 844},
                      Caso{"InfEsq_225", kInfEsq, 225, 1500, 40, 50, 45, 450, 51, 61},
                      Caso{"InfDir_315", kInfDir, 315, 1500, 1245, 40, 135, 450, 1235, 49},
                      Caso{"SupEsq_495", kSupEsq, 495, 1500, 30, 810, 315, 450, 26, 814}),
    nome_do_caso);

// A new direction of 270 is stored as 271 and 90 as 91; a start direction
// of 90 or 270 takes the tangent of the contact point 1 degree further
// on. (The 315..360 range of the top-right piece, 135..180 of the
// bottom-left and 0..45 of the bottom-right cannot reach 270 or 90: n
// never exceeds t there, so the angle never reaches 45.)
INSTANTIATE_TEST_SUITE_P(
    Substituicoes, RebateCanto,
    ::testing::Values(Caso{"SupEsq_270vira271", kSupEsq, 162, 338, 46, 879, 271, 129, 65, 861},
                      Caso{"SupDir_270vira271", kSupDir, 18, 776, 1223, 857, 271, 296, 1235, 858},
                      Caso{"InfEsq_90vira91", kInfEsq, 198, 1345, 66, 42, 91, 513, 63, 52},
                      Caso{"InfDir_90vira91", kInfDir, 342, 918, 1251, 72, 91, 350, 1264, 71},
                      Caso{"SupEsq_tangente91", kSupEsq, 90, 1721, 63, 868, 378, 816, 75, 864},
                      Caso{"SupDir_tangente91", kSupDir, 90, 1522, 1240, 852, 162, 722, 1228, 861},
                      Caso{"InfEsq_tangente271", kInfEsq, 270, 1715, 75, 54, 342, 814, 78, 27},
                      Caso{"InfDir_tangente271", kInfDir, 270, 1934, 1270, 45, 198, 918, 1265, 72}),
    nome_do_caso);

// Stored directions outside 0..359 are read reduced in every range test
// but enter the formulas as stored; new directions are stored as computed.
INSTANTIATE_TEST_SUITE_P(DirecoesForaDaVolta, RebateCanto,
                         ::testing::Values(
                             // Lands on the contact point at the top side and stores 373.
                             Caso{"SupEsq_guarda373", kSupEsq, 96, 1135, 84, 863, 373, 504, 83,
                                  879},
                             Caso{"SupDir_373", kSupDir, 373, 1500, 1230, 848, 276, 611, 1246, 845},
                             Caso{"SupDir_13", kSupDir, 13, 1500, 1230, 848, 276, 611, 1246, 845},
                             Caso{"InfDir_menos9", kInfDir, -9, 900, 1236, 43, 80, 385, 1240, 51},
                             Caso{"SupDir_360", kSupDir, 360, 900, 1250, 840, 288, 427, 1258, 833},
                             Caso{"InfDir_360", kInfDir, 360, 900, 1250, 60, 72, 427, 1258, 67},
                             Caso{"InfDir_720", kInfDir, 720, 900, 1250, 60, 72, 427, 1258, 67},
                             // -45 reads as 315, along the bottom-left face: foot point.
                             Caso{"InfEsq_menos45", kInfEsq, -45, 600, 60, 40, 315, 360, 62, 42},
                             // 405 reads as 45, away from the bottom-left piece.
                             Caso{"InfEsq_405", kInfEsq, 405, 600, 60, 40, 405, 600, 62, 42}),
                         nome_do_caso);

// Results refused by the check, and where the ball is put instead: the
// contact point when the ball came from the field and reaches it within
// the step, the foot point otherwise.
INSTANTIATE_TEST_SUITE_P(
    Recuo, RebateCanto,
    ::testing::Values(
        // (88, 883) is beyond the top side's line.
        Caso{"SupEsq_alemDoTopo", kSupEsq, 77, 1302, 81, 863, 28, 695, 86, 882},
        // (1290, 95) is beyond the right side's line.
        Caso{"InfDir_alemDaDireita", kInfDir, 19, 872, 1277, 88, 59, 484, 1288, 92},
        // (95, 18) is beyond the bottom side's line.
        Caso{"InfEsq_alemDaBase", kInfEsq, 253, 1816, 89, 30, -2, 702, 86, 18},
        // The ray points (66, 863), (50, 53) and (1255, 54) are on the piece.
        Caso{"SupEsq_sobreAPeca", kSupEsq, 120, 1445, 80, 840, 343, 475, 67, 863},
        Caso{"InfEsq_sobreAPeca", kInfEsq, 254, 1702, 59, 84, -3, 667, 51, 53},
        Caso{"InfDir_sobreAPeca", kInfDir, 310, 1423, 1241, 70, 145, 432, 1252, 56},
        // (1246, 879) is on the piece; the start overlaps it too, so the
        // foot point (1230, 866), not the contact point (1231, 865).
        Caso{"SupDir_sobreAPeca", kSupDir, 46, 1535, 1241, 876, 223, 460, 1230, 866},
        // Start overlapping, contact (44, 840) behind it: foot point.
        Caso{"SupEsq_comecaSobreAPeca", kSupEsq, 110, 600, 40, 850, 358, 223, 47, 843},
        // The contact (39, 835) is 0.12 s away: foot point.
        Caso{"SupEsq_t1ForaDoPasso", kSupEsq, 100, 300, 45, 800, 370, 127, 25, 821},
        // The ray, 1 degree off square to the face, would land at (69, 808),
        // far beyond one step's travel.
        Caso{"SupEsq_longeDemais", kSupEsq, 136, 102, 41, 836, 314, 31, 41, 837}),
    nome_do_caso);

// Cases with no crossing or no ray.
INSTANTIATE_TEST_SUITE_P(
    SemCruzamento, RebateCanto,
    ::testing::Values(
        // Moving away from a piece the ball overlaps: motion kept, centre
        // on the foot point.
        Caso{"SupEsq_seAfasta", kSupEsq, 300, 500, 30, 830, 300, 500, 32, 828},
        Caso{"SupDir_seAfasta", kSupDir, 225, 500, 1270, 830, 225, 500, 1268, 828},
        Caso{"InfEsq_seAfasta", kInfEsq, 45, 500, 30, 70, 45, 500, 32, 72},
        Caso{"InfDir_seAfasta", kInfDir, 135, 500, 1270, 70, 135, 500, 1268, 72},
        // At rest: the start state.
        Caso{"SupEsq_parada", kSupEsq, 120, 0, 30, 830, 120, 0, 30, 830},
        // Along the contact line: new direction and speed, foot point.
        Caso{"SupEsq_paralela225", kSupEsq, 225, 600, 40, 830, 225, 360, 37, 833},
        Caso{"SupEsq_paralela45", kSupEsq, 45, 600, 40, 830, 45, 360, 37, 833},
        Caso{"SupDir_paralela135", kSupDir, 135, 600, 1250, 830, 135, 360, 1258, 838},
        Caso{"SupDir_paralela315", kSupDir, 315, 600, 1250, 830, 315, 360, 1258, 838},
        Caso{"InfEsq_paralela135", kInfEsq, 135, 600, 40, 60, 135, 360, 42, 62},
        Caso{"InfEsq_paralela315", kInfEsq, 315, 600, 40, 60, 315, 360, 42, 62},
        Caso{"InfDir_paralela45", kInfDir, 45, 600, 1250, 60, 45, 360, 1253, 57},
        Caso{"InfDir_paralela225", kInfDir, 225, 600, 1250, 60, 225, 360, 1253, 57},
        // t = 0 (|vx| = |vy| = 9): the new direction 315 is square to the
        // face; the contact is 0.55 s away, so the foot point.
        Caso{"SupEsq_perpendicular", kSupEsq, 136, 13, 55, 861, 315, 4, 60, 856},
        // t = 0 gives theta = 90, so 225 - 90 = 135, square to the face.
        Caso{"InfDir_tetaReto", kInfDir, 314, 20, 1250, 60, 135, 6, 1253, 57},
        Caso{"InfDir_perpendicular", kInfDir, 316, 4, 1265, 39, 135, 1, 1250, 54},
        // n = 0 (|vx| = |vy| = 14) gives phi = 90: 225 - 90 = 135.
        Caso{"SupDir_fiReto", kSupDir, 134, 20, 1250, 830, 135, 12, 1258, 838}),
    nome_do_caso);

TEST(RebateCantoRobos, RoboPertoDevolveOPontoDeContato) {
    // Blue robots reach 72.33, yellow ones 73: at 72.56 only yellow counts.
    Robos azul_perto = robos_longe();
    azul_perto.azul[2] = {0, 0, 50 + 72, 845};
    Robos azul_a_72_56 = robos_longe();
    azul_a_72_56.azul[2] = {0, 0, 50 + 72, 845 + 9};
    Robos amarelo_a_72_56 = robos_longe();
    amarelo_a_72_56.amarelo[3] = {0, 0, 50 + 72, 845 + 9};

    const EstadoBolaNovo recuado = rebate(kSupEsq, 110, 600, 50, 840, azul_perto);
    EXPECT_EQ(recuado.Direcao, 358);
    EXPECT_EQ(recuado.Velocidade, 223);
    EXPECT_EQ(recuado.X, 49);
    EXPECT_EQ(recuado.Y, 845);

    const EstadoBolaNovo livre = rebate(kSupEsq, 110, 600, 50, 840, azul_a_72_56);
    EXPECT_EQ(livre.X, 50);
    EXPECT_EQ(livre.Y, 845);

    const EstadoBolaNovo amarelo = rebate(kSupEsq, 110, 600, 50, 840, amarelo_a_72_56);
    EXPECT_EQ(amarelo.X, 49);
    EXPECT_EQ(amarelo.Y, 845);
}

TEST(RebateCantoRobos, RoboPertoNoRebateDiretoDevolveOPeDaPerpendicular) {
    Robos robos = robos_longe();
    robos.amarelo[1] = {0, 0, 26 + 72, 814};
    const EstadoBolaNovo novo = rebate(kSupEsq, 135, 1500, 30, 810, robos);
    EXPECT_EQ(novo.Direcao, 315);
    EXPECT_EQ(novo.Velocidade, 450);
    EXPECT_EQ(novo.X, 22);
    EXPECT_EQ(novo.Y, 818);
}

} // namespace
} // namespace zandova
