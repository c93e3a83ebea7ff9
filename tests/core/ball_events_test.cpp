// The ball-event handler: the ball's state at the end of the step, and the
// goals.
#include "ball/ball_events.h"
#include "ball/ball_step.h"
#include "invariants/invariants.h"
#include "object_fixtures.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace zandova {
namespace {

void ExpectMesmoEstado(const TEstadoObjeto &obtido, const TEstadoObjeto &esperado) {
    EXPECT_EQ(obtido.Angulo, esperado.Angulo);
    EXPECT_EQ(obtido.Velocidade, esperado.Velocidade);
    EXPECT_EQ(obtido.X, esperado.X);
    EXPECT_EQ(obtido.Y, esperado.Y);
}

class EventoDaBola : public testing::Test {
  protected:
    // Runs the handler on a ball that starts the step in state inicio.
    TEstadoObjeto trata(TOcorrencia ocorrencia, const TEstadoObjeto &inicio) {
        TEstadoObjeto estado = inicio;
        Trata_Evento_Bola(teste::Bola_De(inicio), azul, amarelo, estado, situacao, Gols_Azul,
                          Gols_Amarelo, ocorrencia);
        return estado;
    }

    // The ball step and then the handler, as the match step runs them.
    TEstadoObjeto passo(const TEstadoObjeto &inicio) {
        TOcorrencia ocorrencia;
        Movimenta_Bola(teste::Bola_De(inicio), azul, amarelo, inicio, situacao, ocorrencia);
        return trata(ocorrencia, inicio);
    }

    TEstadoEquipe azul = teste::Equipe_Fora_Do_Campo(2000);
    TEstadoEquipe amarelo = teste::Equipe_Fora_Do_Campo(4000);
    uint8_t situacao = Em_Jogo;
    int32_t Gols_Azul = 0;
    int32_t Gols_Amarelo = 0;
};

// A fast ball that grazes a side next to a corner piece: its rebound fails
// the check, and it is put where its start path crosses the side's contact
// line, even where that point lies inside the corner piece or beyond the
// field (the following steps bring it back through the wall rules).
TEST_F(EventoDaBola, RebateRasanteVaiAoPontoDeContatoMesmoForaDoCampo) {
    struct Caso {
        TEstadoObjeto inicio;
        uint8_t codigo;
        TEstadoObjeto fim;
    };
    const Caso casos[] = {
        // vx -174, vy -4997, t1 = 2 / 172.26: X' = nearest(20.44) = 20 is
        // on the line; (20, nearest(86 - 2 tan 88)) = (20, 29), inside the
        // bottom-left piece.
        {{268, 5000, 22, 86}, codigo::Bola_Esquerda, {271, 2999, 20, 29}},
        // Faster, X' = 21 but Y' = -33, inside the piece: the same point.
        {{268, 8000, 22, 86}, codigo::Bola_Esquerda, {271, 4798, 20, 29}},
        // vx -436, vy -4981: (20, nearest(88 - 8 tan 85)) = (20, -3),
        // below the field.
        {{265, 5000, 28, 88}, codigo::Bola_Esquerda, {273, 2991, 20, -3}},
        // (1280, nearest(814 + 2 tan 88)) = (1280, 871), in the top-right piece.
        {{88, 5000, 1278, 814}, codigo::Bola_Direita, {91, 2999, 1280, 871}},
        // (nearest(140 - 8 / tan 185), 20) = (49, 20), in the bottom-left piece.
        {{185, 5000, 140, 28}, codigo::Bola_Base, {177, 2991, 49, 20}},
        // The bottom-left piece's contact point (87, 17), below the bottom
        // side's contact line.
        {{282, 985, 83, 32}, codigo::Bola_Canto_Inferior_Esquerdo, {333, 521, 87, 17}},
    };
    for (const Caso &caso : casos) {
        TOcorrencia ocorrencia;
        Movimenta_Bola(teste::Bola_De(caso.inicio), azul, amarelo, caso.inicio, situacao,
                       ocorrencia);
        EXPECT_EQ(ocorrencia.Codigo, caso.codigo) << caso.inicio.X << ", " << caso.inicio.Y;
        ExpectMesmoEstado(trata(ocorrencia, caso.inicio), caso.fim);
    }
}

// Beside every corner, from starts on the field in every direction and at
// speeds up to the largest, a ball that a step puts off the field is back
// on it after at most two steps, or in a goal: the wall rules never let it
// escape.
TEST_F(EventoDaBola, BolaForaDoCampoVoltaEmDoisPassos) {
    long postas_fora = 0;
    long presas_fora = 0;
    for (const bool direita : {false, true}) {
        for (const bool topo : {false, true}) {
            for (int dx = 20; dx <= 200; dx += 20) {
                for (int dy = 20; dy <= 200; dy += 20) {
                    if (dx + dy < 104) {
                        continue; // on the corner piece's contact line or beyond
                    }
                    const auto x = static_cast<int16_t>(direita ? 1300 - dx : dx);
                    const auto y = static_cast<int16_t>(topo ? 900 - dy : dy);
                    for (int16_t direcao = 0; direcao < 360; ++direcao) {
                        for (const int16_t velocidade : {3000, 8000, 32767}) {
                            TEstadoObjeto bola{direcao, velocidade, x, y};
                            int fora = 0;
                            for (int k = 0; k < 4; ++k) {
                                bola = passo(bola);
                                if (situacao != Em_Jogo) {
                                    break; // a goal: the next step puts the ball on its spot
                                }
                                fora = teste::Bola_No_Campo(bola.X, bola.Y) ? 0 : fora + 1;
                                postas_fora += fora == 1 ? 1 : 0;
                                if (fora > 2 && ++presas_fora <= 5) {
                                    ADD_FAILURE()
                                        << "from (" << x << ", " << y << ") at direction "
                                        << direcao << " and speed " << velocidade
                                        << " still off at (" << bola.X << ", " << bola.Y << ")";
                                }
                            }
                            situacao = Em_Jogo;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(postas_fora, 0); // the search does reach the balls it is about
    EXPECT_EQ(presas_fora, 0);
}

TEST_F(EventoDaBola, DespachaPeloCodigo) {
    struct Caso {
        uint8_t codigo;
        TEstadoObjeto inicio;
        TEstadoObjeto fim;
    };
    const Caso casos[] = {
        {codigo::Nenhum, {60, 1000, 600, 500}, {60, 980, 609, 517}},
        {codigo::Bola_Topo, {60, 1000, 600, 870}, {319, 397, 608, 878}},
        {codigo::Bola_Direita, {360, 1500, 1270, 700}, {360, 450, 1274, 700}},
        {codigo::Bola_Canto_Superior_Esquerdo, {110, 600, 50, 840}, {358, 223, 50, 845}},
        // The free motion's X' is written as its low 16 bits.
        {codigo::Nenhum, {0, 1000, 32760, 450}, {0, 980, -32757, 450}},
    };
    for (const Caso &caso : casos) {
        TOcorrencia ocorrencia;
        ocorrencia.Codigo = caso.codigo;
        ExpectMesmoEstado(trata(ocorrencia, caso.inicio), caso.fim);
        EXPECT_EQ(situacao, Em_Jogo);
    }
}

TEST_F(EventoDaBola, ContatoComRoboUsaORoboDaOcorrencia) {
    // Head-on at speed 200 into the front of yellow robot 2 standing still:
    // it leaves along the robot's heading at 30 % of its speed. Blue robot 2
    // is the same shape elsewhere and must not be the one used.
    amarelo[2] = {0, 0, 640, 450};
    azul[2] = {90, 0, 300, 300};
    TOcorrencia ocorrencia{codigo::Bola_Robo, 2, CorEquipe::Amarelo};
    const TEstadoObjeto fim = trata(ocorrencia, {180, 200, 700, 450});
    EXPECT_EQ(fim.Angulo, 0);
    EXPECT_EQ(fim.Velocidade, 60);
    EXPECT_EQ(fim.Y, 450);
}

TEST_F(EventoDaBola, CodigoSemTratamentoDeixaABolaComoEstava) {
    const TEstadoObjeto inicio{60, 1000, 600, 500};
    for (const uint8_t codigo_ : {1, 12, 16, 18, 24, 25, 28, 255}) {
        TOcorrencia ocorrencia;
        ocorrencia.Codigo = codigo_;
        ExpectMesmoEstado(trata(ocorrencia, inicio), inicio);
        EXPECT_EQ(situacao, Em_Jogo);
    }
    EXPECT_EQ(Gols_Azul, 0);
    EXPECT_EQ(Gols_Amarelo, 0);
}

TEST_F(EventoDaBola, GolAzulDepoisGolAmarelo) {
    // Into the right goal: blue scores, and the ball ends the step where it
    // started.
    const TEstadoObjeto no_gol_direito{0, 2000, 1310, 450};
    ExpectMesmoEstado(passo(no_gol_direito), no_gol_direito);
    EXPECT_EQ(situacao, Gol_Azul);
    EXPECT_EQ(Gols_Azul, 1);
    EXPECT_EQ(Gols_Amarelo, 0);

    situacao = Em_Jogo;
    const TEstadoObjeto no_gol_esquerdo{180, 2000, -10, 450};
    ExpectMesmoEstado(passo(no_gol_esquerdo), no_gol_esquerdo);
    EXPECT_EQ(situacao, Gol_Amarelo);
    EXPECT_EQ(Gols_Azul, 1);
    EXPECT_EQ(Gols_Amarelo, 1);
}

TEST_F(EventoDaBola, SemGolNaBocaOuSobreALinha) {
    struct Caso {
        TEstadoObjeto inicio;
        TEstadoObjeto fim;
    };
    const Caso casos[] = {
        // Into the left mouth: it rolls on (19.8 truncated).
        {{180, 1000, 30, 450}, {180, 980, 11, 450}},
        // Predicted at x = -19: on the line, not yet in.
        {{180, 1000, 1, 450}, {180, 980, -18, 450}},
        {{0, 1000, 1299, 450}, {0, 980, 1318, 450}},
    };
    for (const Caso &caso : casos) {
        ExpectMesmoEstado(passo(caso.inicio), caso.fim);
    }
    EXPECT_EQ(situacao, Em_Jogo);
    EXPECT_EQ(Gols_Azul, 0);
    EXPECT_EQ(Gols_Amarelo, 0);
}

TEST_F(EventoDaBola, GolMostraOPlacarNoMesmoPasso) {
    teste::PartidaTeste partida;
    TCampo &campo = partida.campo;
    const int16_t xs[] = {200, 400, 600};
    for (int n = 1; n <= 3; ++n) {
        campo.Estado.Equipe_Azul.Robo(n).Posiciona(xs[n - 1], 150, 0, Em_Jogo);
        campo.Estado.Equipe_Amarelo.Robo(n).Posiciona(xs[n - 1], 750, 180, Em_Jogo);
        campo.Estado.Comandos_Azul[n] = {0, 0, xs[n - 1], 150};
        campo.Estado.Comandos_Amarelo[n] = {180, 0, xs[n - 1], 750};
    }
    campo.Estado.Bola.X = 1310;
    campo.Estado.Bola.Y = 450;
    campo.Estado.Bola.Direcao = 0;
    campo.Estado.Bola.Velocidade = 2000;
    campo.Estado.Situacao = Em_Jogo;
    campo.Estado.Gols_Amarelo = 2;

    campo.Processa_Jogada();

    EXPECT_EQ(campo.Estado.Situacao, Gol_Azul);
    EXPECT_EQ(partida.janela.Paineis[1], "Azul 1 x 2 Amarelo");
    EXPECT_EQ(campo.Estado.Bola.X, 1310);
    EXPECT_EQ(campo.Estado.Bola.Y, 450);
}

} // namespace
} // namespace zandova
