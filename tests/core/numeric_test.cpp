// The fast paths of the numeric helpers against the library calls they
// stand for: the table of whole degrees must give the library's values to
// the last bit over its whole range and beyond, and the rounding without a
// call must round as nearbyint does, halves and limits included.
#include "ball/contact_geometry.h"
#include "robots/robot_corners.h"
#include "world/numeric.h"
#include "world/reach_limits.h"
#include "zandova/rules.h"
#include "zandova/world_model.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zandova {
namespace {

uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }

// Every whole degree of the table and a margin on each side, where the
// helpers fall back on the library.
constexpr int32_t kDe = TabelaGraus::kMenor - 100;
constexpr int32_t kAte = TabelaGraus::kMaior + 100;

TEST(GrausInteiros, SenoCossenoETangenteSaoOsDaBiblioteca) {
    struct Funcao {
        const char *nome;
        double (*tabela)(int32_t);
        double (*biblioteca)(double);
    };
    const Funcao funcoes[] = {
        {"cos", cos_graus, [](double x) { return std::cos(x); }},
        {"sin", sin_graus, [](double x) { return std::sin(x); }},
        {"tan", tan_graus, [](double x) { return std::tan(x); }},
    };
    for (const Funcao &f : funcoes) {
        int diferentes = 0;
        for (int32_t a = kDe; a <= kAte; ++a) {
            const double esperado = f.biblioteca(static_cast<double>(a) * kRadianosPorGrau);
            if (bits(f.tabela(a)) != bits(esperado)) {
                ADD_FAILURE() << f.nome << " " << a << " degrees";
                ++diferentes;
            }
        }
        EXPECT_EQ(diferentes, 0) << f.nome;
    }
}

// The same values whichever overload a caller reaches, and the ones the
// compiler's pairing of a sine with a cosine (sincos) gives.
TEST(GrausInteiros, IguaisAoArgumentoRealEAoSincos) {
    for (int32_t a = kDe; a <= kAte; ++a) {
        const double real = a;
        EXPECT_EQ(bits(cos_graus(a)), bits(cos_graus(real))) << a;
        EXPECT_EQ(bits(sin_graus(a)), bits(sin_graus(real))) << a;
        EXPECT_EQ(bits(tan_graus(a)), bits(tan_graus(real))) << a;
        double s = 0;
        double c = 0;
        ::sincos(radianos(real), &s, &c);
        EXPECT_EQ(bits(cos_graus(a)), bits(c)) << a;
        EXPECT_EQ(bits(sin_graus(a)), bits(s)) << a;
    }
}

TEST(GrausInteiros, EstendidosSaoOsDaBiblioteca) {
    for (int32_t a = kDe; a <= kAte; ++a) {
        const long double d = static_cast<long double>(a) * kRadianosPorGrauEstendido;
        const long double c = std::cos(d);
        const long double s = std::sin(d);
        EXPECT_TRUE(cos_graus_estendido(a) == c &&
                    !std::signbit(cos_graus_estendido(a)) == !std::signbit(c))
            << a;
        EXPECT_TRUE(sin_graus_estendido(a) == s &&
                    !std::signbit(sin_graus_estendido(a)) == !std::signbit(s))
            << a;
    }
}

// The reach test without the root answers as the root does, for every sum
// of squares up to well past the limit; the limits are those of the robot
// and ball tests, and some with awkward roots.
TEST(LimiteDeDistancia, ComoARaiz) {
    const double limites[] = {campo::kRoboLado,
                              campo::kDistanciaContatoFace,
                              campo::kAlcanceRoboAzul,
                              campo::kAlcanceRoboAmarelo,
                              campo::kAlcanceContatoBola,
                              std::sqrt(2.0) * 0.5 * campo::kRoboLado * 2.0,
                              std::sqrt(2.0) * 0.5 * campo::kRoboLado + campo::kBolaRaio,
                              std::sqrt(5329.0),
                              std::nextafter(73.0, 0.0),
                              std::nextafter(73.0, 100.0),
                              0.5,
                              0.0};
    for (const double limite : limites) {
        const LimiteDistancia teste(limite);
        for (int64_t soma = 0; soma <= 4 * static_cast<int64_t>(limite * limite) + 100; ++soma) {
            ASSERT_EQ(teste.Abaixo(soma), std::sqrt(static_cast<double>(soma)) < limite)
                << "limit " << limite << ", sum " << soma;
        }
    }
    EXPECT_EQ(LimiteDistancia(campo::kRoboLado).Menor_Soma_Fora(), 74 * 74);
    // 48² + 55² = 73²: a ball centre exactly at the reach is not within it.
    EXPECT_TRUE(LimiteDistancia(73.0).Abaixo(soma_dos_quadrados(0, 0, 48, 54)));
    EXPECT_FALSE(LimiteDistancia(73.0).Abaixo(soma_dos_quadrados(10, 20, 58, 75)));
}

// The reaches written out as constant data are the ones the root gives.
TEST(LimiteDistancia, ConstantesIguaisAsDaRaiz) {
    const std::pair<LimiteDistancia, double> casos[] = {
        {alcance::kDentroDaDiagonal, alcance::kDiagonal},
        {alcance::kDentroDoLado, campo::kRoboLado},
        {alcance::kDentroDoAlcanceBola, alcance::kAlcanceBola},
        {alcance::kDentroDoContatoFace, campo::kDistanciaContatoFace},
        {alcance::kAoAlcanceAzul, campo::kAlcanceRoboAzul},
        {alcance::kAoAlcanceAmarelo, campo::kAlcanceRoboAmarelo},
        {alcance::kAoAlcanceOutro, campo::kAlcanceOutroRobo},
        {alcance::kAoAlcanceContatoBola, campo::kAlcanceContatoBola},
    };
    for (const auto &[constante, limite] : casos) {
        EXPECT_EQ(constante.Menor_Soma_Fora(), LimiteDistancia(limite).Menor_Soma_Fora())
            << "limit " << limite;
    }
    // The half diagonal and the stand-off at a corner piece, written out to
    // the last bit, are what the rules compute.
    EXPECT_EQ(alcance::kMeiaDiagonal, std::sqrt(2.0) * 0.5 * campo::kRoboLado);
    EXPECT_EQ(campo::kD45, (2.0 / std::sqrt(2.0)) * 20.0);
}

// The corners' offsets written out as constant data are the formula's.
TEST(DeslocamentosCantos, IguaisAosDaFormula) {
    for (int32_t t = kMenorDirecaoCanto; t <= kMaiorDirecaoCanto; ++t) {
        const PontoInteiro tabela = kDeslocamentosCantos[t - kMenorDirecaoCanto];
        const PontoInteiro formula = Deslocamento_Do_Canto(t);
        EXPECT_EQ(tabela.x, formula.x) << "direction " << t;
        EXPECT_EQ(tabela.y, formula.y) << "direction " << t;
    }
}

// The direction of a point as Gira_Ponto gives it, worked out the long
// way: the rounded degrees of atan of the slope, set in the quadrant.
int32_t direcao_esperada(int32_t Xc, int32_t Yc, int32_t Xp, int32_t Yp) {
    if (Yp == Yc) {
        return Xp < Xc ? 180 : 0;
    }
    if (Xp == Xc) {
        return Yp > Yc ? 90 : 270;
    }
    const int32_t a =
        round_half_even(atan_graus(static_cast<double>(Yc - Yp) / static_cast<double>(Xc - Xp)));
    if (Xp > Xc) {
        return Yp > Yc ? a : a + 360;
    }
    return a + 180;
}

// Every offset within the kept slopes and past their edge, asked twice:
// once worked out, once as kept.
TEST(DirecaoDoPonto, ComoOAtanArredondado) {
    for (int vez = 0; vez < 2; ++vez) {
        for (int32_t dy = -140; dy <= 140; ++dy) {
            for (int32_t dx = -140; dx <= 140; ++dx) {
                const int32_t Xc = 600;
                const int32_t Yc = 400;
                ASSERT_EQ(Gira_Ponto(0, 0, Xc, Yc, Xc - dx, Yc - dy).Direcao_Ponto,
                          direcao_esperada(Xc, Yc, Xc - dx, Yc - dy))
                    << "dy " << dy << ", dx " << dx;
            }
        }
    }
}

// The motion keeps its last result for the same inputs: a pose or command
// that differs in any one input must get its own result, whichever was
// asked before it.
TEST(MovimentoGuardado, CadaEntradaContaParaOResultado) {
    struct Entrada {
        int16_t Angulo, Velocidade, X, Y, Ac, Vc;
    };
    const Entrada base{30, 400, 650, 450, 75, 900};
    const Entrada variantes[] = {
        base,
        {31, 400, 650, 450, 75, 900},
        {30, 380, 650, 450, 75, 900},
        {30, 400, 651, 450, 75, 900},
        {30, 400, 650, 449, 75, 900},
        {30, 400, 650, 450, 15, 900},
        {30, 400, 650, 450, 75, -300},
    };
    const auto calcula = [](const Entrada &e) {
        TMovimento m;
        m.Posiciona(e.X, e.Y, e.Angulo, Inicio);
        m.Velocidade = e.Velocidade;
        return m.Calcula_Movimento(e.Ac, e.Vc);
    };
    std::vector<ResultadoMovimento> em_ordem;
    for (const Entrada &e : variantes) {
        em_ordem.push_back(calcula(e));
    }
    for (std::size_t i = std::size(variantes); i-- > 0;) {
        calcula(base);
        const ResultadoMovimento r = calcula(variantes[i]);
        EXPECT_EQ(r.Velocidade, em_ordem[i].Velocidade) << i;
        EXPECT_EQ(r.Angulo, em_ordem[i].Angulo) << i;
        EXPECT_EQ(r.X, em_ordem[i].X) << i;
        EXPECT_EQ(r.Y, em_ordem[i].Y) << i;
    }
    // The variants do move differently from the base: the test would see a
    // kept result handed to the wrong inputs.
    for (std::size_t i = 1; i < em_ordem.size(); ++i) {
        const ResultadoMovimento &a = em_ordem[0];
        const ResultadoMovimento &b = em_ordem[i];
        EXPECT_TRUE(a.Velocidade != b.Velocidade || a.Angulo != b.Angulo || a.X != b.X ||
                    a.Y != b.Y)
            << i;
    }
}

// Values where rounding is easy to get wrong: halves on both sides of
// zero, the largest value below a half, the edges of 2^52 and 2^63, the
// tiny, the huge and the non-finite.
std::vector<double> casos_de_arredondamento() {
    std::vector<double> v = {0.5,
                             1.5,
                             2.5,
                             -0.5,
                             -1.5,
                             -2.5,
                             0.49999999999999994,
                             -0.49999999999999994,
                             4503599627370495.5,
                             -4503599627370495.5,
                             4503599627370494.5,
                             4503599627370496.0,
                             9007199254740993.0,
                             2147483647.5,
                             -2147483648.5,
                             1e-300,
                             -1e-300,
                             0.0,
                             -0.0,
                             1e300,
                             -1e300,
                             INFINITY,
                             -INFINITY,
                             NAN};
    for (int k = -200000; k <= 200000; ++k) {
        v.push_back(k / 8.0);
        v.push_back(k * 0.1);
    }
    // Scattered bit patterns, from an LCG.
    uint64_t x = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 200000; ++i) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        v.push_back(std::bit_cast<double>(x));
    }
    return v;
}

TEST(Arredondamento, SemChamadaArredondaComoNearbyint) {
    int diferentes = 0;
    for (const double v : casos_de_arredondamento()) {
        const double esperado = std::nearbyint(v);
        const double obtido = inteiro_mais_proximo(v);
        // A zero's sign is all that may differ: every caller turns it into
        // an integer.
        const bool igual = std::isnan(esperado) ? std::isnan(obtido) : obtido == esperado;
        if (!igual) {
            ADD_FAILURE() << std::hexfloat << v;
            ++diferentes;
        }
        EXPECT_EQ(round_half_even(v), saturate_to_int32(esperado)) << std::hexfloat << v;
    }
    EXPECT_EQ(diferentes, 0);
}

TEST(Arredondamento, EstendidoSemChamadaArredondaComoNearbyintl) {
    std::vector<long double> casos = {0.5L,
                                      1.5L,
                                      -2.5L,
                                      0.49999999999999999997L,
                                      9223372036854775807.5L,
                                      -9223372036854775807.5L,
                                      9223372036854775808.0L,
                                      2147483647.5L,
                                      -2147483648.5L,
                                      1e-4000L,
                                      INFINITY,
                                      -INFINITY,
                                      NAN};
    for (int k = -200000; k <= 200000; ++k) {
        casos.push_back(k / 8.0L);
        casos.push_back(k * 0.1L);
    }
    for (const long double v : casos) {
        const long double esperado = std::nearbyint(v);
        const long double obtido = inteiro_mais_proximo(v);
        EXPECT_TRUE(std::isnan(esperado) ? std::isnan(obtido) : obtido == esperado)
            << static_cast<double>(v);
        EXPECT_EQ(round_half_even(v), saturate_to_int32(static_cast<double>(esperado)))
            << static_cast<double>(v);
    }
}

} // namespace
} // namespace zandova
