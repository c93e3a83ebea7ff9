// The field view against a recording surface: the mapping's numbers, the
// field's drawing order and the erase-save-draw rules of robots and ball.
#include "test_support.h"
#include "view/drawing_surface.h"
#include "view/match_view.h"
#include "zandova/rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace zandova {
namespace {

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about a
// literal put before a temporary string.
std::string Texto(Ponto p) {
    std::string texto = "(";
    texto += std::to_string(p.X);
    texto += ',';
    texto += std::to_string(p.Y);
    texto += ')';
    return texto;
}
std::string Texto(Cor c) {
    return std::to_string(c.Vermelho) + "," + std::to_string(c.Verde) + "," +
           std::to_string(c.Azul);
}

// Writes every call down as one line of text.
class SuperficieGravadora : public SuperficieDesenho {
  public:
    std::vector<std::string> Chamadas;

    void Preenche_Superficie() override { Chamadas.push_back("Preenche"); }
    void Guarda_Campo() override { Chamadas.push_back("Guarda_Campo"); }
    void Define_Cor_Caneta(Cor cor) override { Chamadas.push_back("Caneta " + Texto(cor)); }
    void Define_Largura_Caneta(int largura) override {
        Chamadas.push_back("Largura " + std::to_string(largura));
    }
    void Define_Cor_Preenchimento(Cor cor) override {
        Chamadas.push_back("Preenchimento " + Texto(cor));
    }
    void Linha(Ponto de, Ponto ate) override {
        Chamadas.push_back("Linha " + Texto(de) + " " + Texto(ate));
    }
    void Polilinha(std::span<const Ponto> pontos) override {
        Chamadas.push_back("Polilinha" + Lista(pontos));
    }
    void Retangulo(Ponto a, Ponto b) override {
        Chamadas.push_back("Retangulo " + Texto(a) + " " + Texto(b));
    }
    void Elipse(Ponto a, Ponto b) override {
        Chamadas.push_back("Elipse " + Texto(a) + " " + Texto(b));
    }
    void Poligono(std::span<const Ponto> vertices) override {
        Chamadas.push_back("Poligono" + Lista(vertices));
    }
    void Arco(Ponto a, Ponto b, Ponto inicio, Ponto fim) override {
        Chamadas.push_back("Arco " + Texto(a) + " " + Texto(b) + " " + Texto(inicio) + " " +
                           Texto(fim));
    }
    int Novo_Fundo() override {
        Chamadas.push_back("Novo_Fundo " + std::to_string(proximo_));
        return proximo_++;
    }
    void Descarta_Fundo(int fundo) override {
        Chamadas.push_back("Descarta_Fundo " + std::to_string(fundo));
    }
    void Salva_Fundo(int fundo, Ponto a, Ponto b) override {
        Chamadas.push_back("Salva_Fundo " + std::to_string(fundo) + " " + Texto(a) + " " +
                           Texto(b));
    }
    void Restaura_Fundo(int fundo, Ponto a, Ponto b) override {
        Chamadas.push_back("Restaura_Fundo " + std::to_string(fundo) + " " + Texto(a) + " " +
                           Texto(b));
    }

    // The calls that start with a prefix, in order.
    std::vector<std::string> Com(const std::string &prefixo) const {
        std::vector<std::string> achadas;
        std::copy_if(Chamadas.begin(), Chamadas.end(), std::back_inserter(achadas),
                     [&](const std::string &c) { return c.rfind(prefixo, 0) == 0; });
        return achadas;
    }

  private:
    static std::string Lista(std::span<const Ponto> pontos) {
        std::string texto;
        for (const Ponto &p : pontos) {
            texto += ' ';
            texto += Texto(p);
        }
        return texto;
    }
    int proximo_ = 0;
};

// The default window: client 602 x 404, toolbar 41, status bar 21.
constexpr GeometriaCliente kJanelaPadrao{602, 404, 41, 21};

struct CasoMapeamento {
    GeometriaCliente geometria;
    double escala;
    int origem_y;
};

class MapeamentoDaVista : public testing::TestWithParam<CasoMapeamento> {};

TEST_P(MapeamentoDaVista, EscalaIsotropicaEAncoraAbaixoDaBarra) {
    const CasoMapeamento &caso = GetParam();
    const MapeamentoVista m = Calcula_Mapeamento(caso.geometria);
    ASSERT_TRUE(m.Valido);
    EXPECT_DOUBLE_EQ(m.Escala, caso.escala);
    EXPECT_EQ(m.Origem_X, -175);
    EXPECT_EQ(m.Origem_Y, caso.origem_y);
    EXPECT_EQ(m.Topo, caso.geometria.Altura_Barra_Ferramentas);
    // The frame's left edge is the window's; the frame fits in the area and
    // touches it on the right or at the bottom, leaving the strip elsewhere.
    const double altura = caso.geometria.Altura - caso.geometria.Altura_Barra_Ferramentas -
                          caso.geometria.Altura_Barra_Status;
    EXPECT_DOUBLE_EQ(m.Coluna(-175), 0.0);
    EXPECT_LE(m.Coluna(1475), caso.geometria.Largura + 1e-9);
    const double fundo = m.Linha(-75);
    EXPECT_LE(fundo, altura + 0.5 * m.Escala + 1e-9);
    const bool toca_direita = std::abs(m.Coluna(1475) - caso.geometria.Largura) < 1e-9;
    const bool toca_fundo = std::abs(fundo - altura) <= 0.5 * m.Escala + 1e-9;
    EXPECT_TRUE(toca_direita || toca_fundo);
    // The top of the frame lies within half a field unit of the toolbar's
    // bottom edge: only the rounded offset places it.
    EXPECT_NEAR(m.Linha(975), 0.0, 0.5 * m.Escala + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Tamanhos, MapeamentoDaVista,
                         testing::Values(
                             // The default window: the area is too tall, s = 1050 / 342,
                             // R = Round(3.0702 x 41) = 126.
                             CasoMapeamento{kJanelaPadrao, 342.0 / 1050, 975 + 126},
                             // s = 3 with T = 41: the top of the client area is at y = 1098.
                             CasoMapeamento{{550, 412, 41, 21}, 1.0 / 3, 1098},
                             // Too wide: strip on the right; s = 1.5, R = Round(61.5) = 62.
                             CasoMapeamento{{2000, 762, 41, 21}, 700.0 / 1050, 975 + 62},
                             // One pixel per unit.
                             CasoMapeamento{{1650, 1112, 41, 21}, 1.0, 975 + 41}));

TEST(MapeamentoDaVista, AreaSemPixelsNaoTemEscala) {
    for (const GeometriaCliente g : {GeometriaCliente{0, 404, 41, 21},
                                     {602, 62, 41, 21},
                                     {602, 40, 41, 21},
                                     {-5, 404, 41, 21}}) {
        EXPECT_FALSE(Calcula_Mapeamento(g).Valido);
    }
}

class Vista : public testing::Test {
  protected:
    SuperficieGravadora gravadora;
    VistaPartida vista{gravadora};
    GeometriaCliente geometria = kJanelaPadrao;
    // A new match: the ball on the centre spot, every robot at the origin.
    EstadoPartida estado = TCampo(teste::Estrategias_Paradas()).Estado;

    void Desenha_Objetos() { vista.Desenha_Objetos(estado, geometria); }
    void Desenha_Campo() { vista.Desenha_Campo(geometria); }

    // The six robots and the ball placed and drawn once, as after loading.
    void Coloca_E_Desenha() {
        const Ponto azul[3] = {{-45, 383}, {500, 600}, {275, 250}};
        const Ponto amarelo[3] = {{1242, 450}, {802, 450}, {1102, 225}};
        for (int n = 1; n <= 3; ++n) {
            estado.Equipe_Azul.Robo(n).Posiciona(static_cast<int16_t>(azul[n - 1].X),
                                                 static_cast<int16_t>(azul[n - 1].Y), 325, Inicio);
            estado.Equipe_Amarelo.Robo(n).Posiciona(static_cast<int16_t>(amarelo[n - 1].X),
                                                    static_cast<int16_t>(amarelo[n - 1].Y), 90,
                                                    Inicio);
        }
        Desenha_Objetos();
        estado.Estrategias_Carregadas = true;
        gravadora.Chamadas.clear();
    }

    // A play step's commit: the robot goes to (x, y, a).
    static void Move(TRobo &robo, int16_t x, int16_t y, int16_t a) {
        robo.Atualiza_Estado({a, 0, x, y}, {a, 0, x, y});
    }
};

TEST_F(Vista, CampoPintadoNaOrdemDasMarcacoes) {
    Desenha_Campo();
    const std::vector<std::string> esperado = {
        "Preenchimento 0,128,0",
        "Preenche",
        "Caneta 255,255,255",
        "Largura 5",
        "Retangulo (2,0) (1300,898)",
        "Linha (650,7) (650,895)",
        "Largura 3",
        "Polilinha (2,150) (150,150) (150,750) (2,750)",
        "Polilinha (1293,150) (1148,150) (1148,750) (1293,750)",
        "Elipse (525,325) (775,575)",
        "Caneta 255,255,255",
        "Largura 5",
        "Linha (650,9) (650,895)",
        "Largura 3",
        "Arco (100,350) (200,550) (152,350) (152,550)",
        "Arco (1100,350) (1200,550) (1148,550) (1148,350)",
        "Linha (3,77) (75,5)",
        "Linha (1295,77) (1225,5)",
        "Linha (3,825) (75,900)",
        "Linha (1295,825) (1225,900)",
        "Retangulo (-100,275) (2,625)",
        "Retangulo (1298,275) (1400,625)",
        "Guarda_Campo",
    };
    EXPECT_EQ(gravadora.Chamadas, esperado);
    EXPECT_TRUE(gravadora.Mapeamento().Valido);
}

TEST_F(Vista, AreaSemPixelsNaoDesenhaNada) {
    geometria.Altura = 50;
    Desenha_Campo();
    EXPECT_TRUE(gravadora.Com("Retangulo").empty());
    EXPECT_TRUE(gravadora.Com("Linha").empty());
    EXPECT_FALSE(gravadora.Mapeamento().Valido);
    gravadora.Chamadas.clear();
    Desenha_Objetos();
    EXPECT_TRUE(gravadora.Chamadas.empty());
    EXPECT_FALSE(vista.Robo(CorEquipe::Azul, 1).Desenhado);
}

TEST_F(Vista, PrimeiroDesenhoCopiaTodosOsFundosEDesenhaTudo) {
    Coloca_E_Desenha();
    estado.Estrategias_Carregadas = false;
    vista.Esquece_Objetos();
    Desenha_Objetos();

    EXPECT_TRUE(gravadora.Com("Restaura_Fundo").empty());
    // Copies in the order blue 1, yellow 1, blue 2, ..., ball; each old copy
    // is discarded and a new one made.
    const std::vector<std::string> salvas = gravadora.Com("Salva_Fundo");
    ASSERT_EQ(salvas.size(), 7u);
    EXPECT_EQ(salvas[0], "Salva_Fundo 7 (-101,327) (11,439)");
    EXPECT_EQ(salvas[1], "Salva_Fundo 8 (1186,394) (1298,506)");
    EXPECT_EQ(salvas[6], "Salva_Fundo 13 (626,426) (674,474)");
    EXPECT_EQ(gravadora.Com("Descarta_Fundo").size(), 7u);
    EXPECT_EQ(gravadora.Com("Poligono").size(), 6u);
    EXPECT_EQ(gravadora.Chamadas.back(), "Elipse (630,430) (670,470)");
    EXPECT_TRUE(vista.Bola().Desenhado);
}

TEST_F(Vista, RoboParadoNaoEApagadoNemCopiadoNemRedesenhado) {
    Coloca_E_Desenha();
    // A step in which only yellow robot 1 moves.
    for (int n = 1; n <= 3; ++n) {
        TRobo &azul = estado.Equipe_Azul.Robo(n);
        Move(azul, azul.Movimento.X, azul.Movimento.Y, azul.Movimento.Angulo);
        TRobo &amarelo = estado.Equipe_Amarelo.Robo(n);
        Move(amarelo, amarelo.Movimento.X, amarelo.Movimento.Y, amarelo.Movimento.Angulo);
    }
    Move(estado.Equipe_Amarelo.Robo(1), 1210, 450, 180);
    Desenha_Objetos();

    const std::vector<std::string> esperado = {
        "Restaura_Fundo 1 (1186,394) (1298,506)",
        "Salva_Fundo 1 (1154,394) (1266,506)",
        "Caneta 255,255,255",
        "Preenchimento 255,255,0",
        "Poligono (1247,487) (1173,487) (1173,413) (1247,413)",
        "Preenchimento 0,0,0",
        "Elipse (1188,443) (1202,457)",
        "Preenchimento 0,0,0",
        "Caneta 255,255,255",
        "Elipse (630,430) (670,470)",
    };
    EXPECT_EQ(gravadora.Chamadas, esperado);
}

TEST_F(Vista, BolaQueSoMudouDeDirecaoERedesenhadaSemApagar) {
    Coloca_E_Desenha();
    estado.Bola.Atualiza_Estado({90, 0, estado.Bola.X, estado.Bola.Y});
    Desenha_Objetos();
    EXPECT_TRUE(gravadora.Com("Restaura_Fundo").empty());
    EXPECT_TRUE(gravadora.Com("Salva_Fundo").empty());
    EXPECT_EQ(gravadora.Chamadas.back(), "Elipse (630,430) (670,470)");
}

TEST_F(Vista, BolaQueAndouEApagadaOndeEstavaECopiadaOndeEsta) {
    Coloca_E_Desenha();
    estado.Bola.Atualiza_Estado({0, 100, 652, 450});
    Desenha_Objetos();
    EXPECT_EQ(gravadora.Com("Restaura_Fundo"),
              std::vector<std::string>{"Restaura_Fundo 6 (626,426) (674,474)"});
    EXPECT_EQ(gravadora.Com("Salva_Fundo"),
              std::vector<std::string>{"Salva_Fundo 6 (628,426) (676,474)"});
}

// A set piece places a robot that was moving: the rules keep its previous
// pose from before the last play step, but the field under the robot is
// restored where the robot was last drawn, so that nothing of it stays.
TEST_F(Vista, ColocacaoApagaOndeORoboFoiDesenhado) {
    Coloca_E_Desenha();
    TRobo &azul2 = estado.Equipe_Azul.Robo(2);
    Move(azul2, 532, 600, 325);
    estado.Bola.Atualiza_Estado({0, 100, 660, 450});
    Desenha_Objetos();
    azul2.Posiciona(700, 450, 0, Falta_E1);
    estado.Bola.Posiciona(900, 450, Falta_E1);
    ASSERT_EQ(azul2.Movimento.X_Anterior, 500);
    ASSERT_EQ(estado.Bola.X_Anterior, 650);
    gravadora.Chamadas.clear();
    Desenha_Objetos();
    EXPECT_EQ(gravadora.Com("Restaura_Fundo"),
              (std::vector<std::string>{"Restaura_Fundo 2 (476,544) (588,656)",
                                        "Restaura_Fundo 6 (636,426) (684,474)"}));
}

// The copies hold the bare field: erasing a robot or the ball cuts into a
// robot that stands by, which is then drawn again although it did not move;
// a robot drawn again over a later one in the order makes that one drawn
// again too, so that it stays on top; robots out of reach are left alone.
class RobosVizinhos : public Vista {
  protected:
    void SetUp() override {
        Coloca_E_Desenha();
        Move(azul1, 400, 450, 0);
        Move(amarelo1, 515, 450, 180);
        Move(amarelo2, 700, 450, 270);
        Desenha_Objetos();
        Parados();
        gravadora.Chamadas.clear();
    }
    // A step in which nothing moves.
    void Parados() {
        for (int n = 1; n <= 3; ++n) {
            for (TRobo *robo : {&estado.Equipe_Azul.Robo(n), &estado.Equipe_Amarelo.Robo(n)}) {
                Move(*robo, robo->Movimento.X, robo->Movimento.Y, robo->Movimento.Angulo);
            }
        }
    }
    TRobo &azul1 = estado.Equipe_Azul.Robo(1);
    TRobo &amarelo1 = estado.Equipe_Amarelo.Robo(1);
    TRobo &amarelo2 = estado.Equipe_Amarelo.Robo(2);
};

TEST_F(RobosVizinhos, ApagarCortaUmRoboParado) {
    // Blue 1 comes back from 410 to 400: the square it leaves reaches yellow 1.
    Move(azul1, 410, 450, 0);
    Desenha_Objetos();
    Parados();
    Move(azul1, 400, 450, 0);
    gravadora.Chamadas.clear();
    Desenha_Objetos();
    EXPECT_EQ(gravadora.Com("Poligono"),
              (std::vector<std::string>{"Poligono (437,487) (363,487) (363,413) (437,413)",
                                        "Poligono (552,487) (478,487) (478,413) (552,413)"}));
}

TEST_F(RobosVizinhos, RoboPosteriorSobreUmRedesenhadoERedesenhado) {
    // Blue 1 goes from 400 to 410: the square it leaves does not reach yellow
    // 1 (115 units away), its new one does, and yellow 1 comes after it.
    Move(azul1, 410, 450, 0);
    Desenha_Objetos();
    EXPECT_EQ(gravadora.Com("Poligono"),
              (std::vector<std::string>{"Poligono (447,487) (373,487) (373,413) (447,413)",
                                        "Poligono (552,487) (478,487) (478,413) (552,413)"}));
}

TEST_F(RobosVizinhos, BolaQueSaiCortaUmRoboParado) {
    // The ball leaves the centre spot: its 48-unit square reaches yellow 2.
    estado.Bola.Atualiza_Estado({0, 100, 600, 450});
    Desenha_Objetos();
    EXPECT_EQ(gravadora.Com("Poligono"),
              std::vector<std::string>{"Poligono (737,487) (663,487) (663,413) (737,413)"});
}

// Every robot is drawn again after a resize and after the field was painted,
// moved or not; on a freshly painted field nothing is erased and every
// background is copied anew.
TEST_F(Vista, RedimensionarERepintarRedesenhamTodosOsRobos) {
    Coloca_E_Desenha();
    vista.Redimensionada();
    Desenha_Objetos();
    EXPECT_EQ(gravadora.Com("Poligono").size(), 6u);
    EXPECT_TRUE(gravadora.Com("Salva_Fundo").empty());

    gravadora.Chamadas.clear();
    Desenha_Objetos();
    EXPECT_TRUE(gravadora.Com("Poligono").empty());

    estado.Estrategias_Carregadas = false;
    Desenha_Campo();
    Move(estado.Equipe_Azul.Robo(2), 510, 600, 325);
    gravadora.Chamadas.clear();
    Desenha_Objetos();
    EXPECT_TRUE(gravadora.Com("Restaura_Fundo").empty());
    EXPECT_EQ(gravadora.Com("Salva_Fundo").size(), 7u);
    EXPECT_TRUE(gravadora.Com("Novo_Fundo").empty());
    EXPECT_EQ(gravadora.Com("Poligono").size(), 6u);
    // The painting is forgotten once the objects are drawn over it.
    estado.Estrategias_Carregadas = true;
    gravadora.Chamadas.clear();
    Desenha_Objetos();
    EXPECT_TRUE(gravadora.Com("Poligono").empty());
}

// The square repeats every 90 degrees, so headings 0 and 90 share it and only
// the mark differs; a negative heading folds as an unsigned 16-bit number.
struct CasoRobo {
    int16_t x, y, angulo;
    std::array<Ponto, 4> cantos;
    Ponto marca;
};

class FormaDoRobo : public testing::TestWithParam<CasoRobo> {};

TEST_P(FormaDoRobo, CantosEMarca) {
    TMovimento m;
    m.Posiciona(GetParam().x, GetParam().y, GetParam().angulo, Inicio);
    EXPECT_EQ(Cantos_Robo(m), GetParam().cantos);
    EXPECT_EQ(Centro_Marca(m), GetParam().marca);
}

INSTANTIATE_TEST_SUITE_P(
    Direcoes, FormaDoRobo,
    testing::Values(
        CasoRobo{500, 500, 0, {{{537, 537}, {463, 537}, {463, 463}, {537, 463}}}, {515, 500}},
        CasoRobo{500, 500, 90, {{{537, 537}, {463, 537}, {463, 463}, {537, 463}}}, {500, 515}},
        // 325 mod 90 = 55: corners at 100, 190, 280 and 370 degrees.
        CasoRobo{500, 600, 325, {{{491, 652}, {448, 591}, {509, 548}, {552, 609}}}, {512, 592}},
        // -90 reads as 65446, and 65446 mod 90 = 16: corners at 61, 151...
        CasoRobo{500, 500, -90, {{{525, 546}, {454, 525}, {475, 454}, {546, 475}}}, {500, 485}},
        // 14.8 cos 45 = 10.465 rounds to 10; the mark lies on the diagonal.
        CasoRobo{100, 100, 45, {{{100, 152}, {48, 100}, {100, 48}, {152, 100}}}, {110, 110}}));

} // namespace
} // namespace zandova
