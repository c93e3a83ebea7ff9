// The step's orchestration (ball spot, strategy calls, placement passes,
// pauses, errors, hold) and the operator's commands.
#include "match/goal_counters.h"
#include "tests/core/test_support.h"

#include <gtest/gtest.h>

namespace zandova {
namespace {

// Scripted in-process strategies: each writes its table into its commands
// and records what it was shown.
TEstadoEquipe g_azul{};
TEstadoEquipe g_amarelo{};
int g_chamadas = 0;
TEstadoObjeto g_bola_vista{};
TEstadoEquipe g_azul_visto_pelo_amarelo{};

void Estrategia_Azul(TEstadoEquipe *comandos, const TEstadoEquipe *, const TEstadoEquipe *,
                     const TEstadoObjeto *bola, uint8_t) {
    *comandos = g_azul;
    g_bola_vista = *bola;
    ++g_chamadas;
}

void Estrategia_Amarela(TEstadoEquipe *comandos, const TEstadoEquipe *azul, const TEstadoEquipe *,
                        const TEstadoObjeto *, uint8_t) {
    *comandos = g_amarelo;
    g_azul_visto_pelo_amarelo = *azul;
    ++g_chamadas;
}

class PassoDaPartida : public testing::Test {
  protected:
    void SetUp() override {
        g_azul[1] = {0, 0, 100, 450};
        g_azul[2] = {0, 0, 300, 700};
        g_azul[3] = {0, 0, 300, 200};
        g_amarelo[1] = {180, 0, 1200, 450};
        g_amarelo[2] = {180, 0, 1000, 700};
        g_amarelo[3] = {180, 0, 1000, 200};
        g_chamadas = 0;
        partida.campo.Cria_Campo();
    }
    teste::PartidaTeste partida{{Estrategia_Azul, Estrategia_Amarela}};
    TCampo &campo = partida.campo;
    JanelaSemTela &janela = partida.janela;
};

TEST_F(PassoDaPartida, InicioColocaSemPausarNemMexerNoCronometro) {
    campo.Partida_Paralisada = false;
    campo.Cronometro_Ligado = true;
    EXPECT_FALSE(campo.Processa_Jogada());
    EXPECT_EQ(g_chamadas, 2);
    EXPECT_EQ(campo.Equipe_Azul.Robo(2).Movimento.X, 300);
    EXPECT_EQ(campo.Equipe_Amarelo.Robo(1).Movimento.Angulo, 180);
    EXPECT_FALSE(campo.Partida_Paralisada);
    EXPECT_TRUE(campo.Cronometro_Ligado);
}

TEST_F(PassoDaPartida, FaltaColocaABolaNaMarcaEPausa) {
    campo.Situacao = Falta_E1;
    campo.Partida_Paralisada = false;
    campo.Cronometro_Ligado = true;
    g_azul[2] = {0, 0, 700, 450};
    g_azul[3] = {0, 0, 700, 650};
    g_amarelo[2] = {180, 0, 1100, 250};
    g_amarelo[3] = {180, 0, 1100, 650};
    EXPECT_FALSE(campo.Processa_Jogada());
    EXPECT_EQ(g_bola_vista.X, 900);
    EXPECT_EQ(g_bola_vista.Y, 450);
    EXPECT_EQ(campo.Bola.X, 900);
    EXPECT_EQ(campo.Bola.Velocidade, 0);
    EXPECT_TRUE(campo.Partida_Paralisada);
    EXPECT_FALSE(campo.Cronometro_Ligado);
    EXPECT_EQ(campo.Equipe_Amarelo.Robo(3).Movimento.X, 1100);
    EXPECT_EQ(campo.Equipe_Amarelo.Robo(3).Movimento.Velocidade, 0);
}

TEST_F(PassoDaPartida, ErroDeColocacaoMostraUmaVezEParaDeColocar) {
    campo.Situacao = Gol_Azul;
    g_azul[2] = {0, 0, 700, 450};      // outside the blue half
    g_amarelo[1] = {180, 0, 100, 100}; // a second error: not shown
    EXPECT_TRUE(campo.Processa_Jogada());
    ASSERT_EQ(janela.Erros.size(), 1u);
    EXPECT_EQ(janela.Erros[0], "Erro interno: robô posicionado fora da área permitida");
    EXPECT_EQ(campo.Equipe_Azul.Robo(1).Movimento.X, 100);
    EXPECT_EQ(campo.Equipe_Azul.Robo(2).Movimento.X, 0);
    EXPECT_EQ(campo.Equipe_Azul.Robo(3).Movimento.X, 0);
    EXPECT_EQ(campo.Equipe_Amarelo.Robo(2).Movimento.X, 0);
    EXPECT_TRUE(campo.Partida_Paralisada);
}

TEST_F(PassoDaPartida, EmEsperaChamaELimitaSemMexerEmNada) {
    ASSERT_FALSE(campo.Processa_Jogada());
    campo.Situacao = Em_Espera;
    g_azul[1] = {800, 0, -500, 1000};
    const TMovimento antes = campo.Equipe_Azul.Robo(1).Movimento;
    EXPECT_FALSE(campo.Processa_Jogada());
    EXPECT_EQ(campo.Comandos_Azul[1].Angulo, 80);
    EXPECT_EQ(campo.Comandos_Azul[1].X, -47);
    EXPECT_EQ(campo.Comandos_Azul[1].Y, 847);
    EXPECT_EQ(campo.Equipe_Azul.Robo(1).Movimento.X, antes.X);
    EXPECT_EQ(campo.Bola.X, 650);
}

TEST_F(PassoDaPartida, AmareloVeOAzulNoSegundoParametro) {
    ASSERT_FALSE(campo.Processa_Jogada());
    ASSERT_FALSE(campo.Processa_Jogada());
    EXPECT_EQ(g_azul_visto_pelo_amarelo[2].X, 300);
    EXPECT_EQ(g_azul_visto_pelo_amarelo[2].Y, 700);
}

TEST(MensagemErro, TextosDosCodigos) {
    std::string texto;
    TCampo::Mensagem_Erro(12, texto);
    EXPECT_EQ(texto, "Erro interno: robô sobreposto a bola");
    TCampo::Mensagem_Erro(25, texto);
    EXPECT_EQ(texto, "Erro interno: área válida de posicionamento fornecida é inválida");
    std::string vazio;
    TCampo::Mensagem_Erro(4, vazio);
    EXPECT_EQ(vazio, "");
}

class Comandos : public PassoDaPartida {};

TEST_F(Comandos, IniciarAntesDeCarregarAvisa) {
    campo.ItemMenu_IniciarClick();
    ASSERT_EQ(janela.Avisos.size(), 1u);
    EXPECT_EQ(janela.Avisos[0], "As estratégias não foram carregadas");
    EXPECT_FALSE(campo.Partida_Iniciada);
    EXPECT_FALSE(campo.Cronometro_Ligado);
}

TEST_F(Comandos, CarregarIniciarPausarRecomecar) {
    campo.ItemMenu_InicializarClick();
    ASSERT_TRUE(campo.Estrategias_Carregadas);
    Gols_Azul = 4;
    campo.ItemMenu_IniciarClick();
    EXPECT_EQ(campo.Situacao, Em_Jogo);
    EXPECT_TRUE(campo.Cronometro_Ligado);
    EXPECT_EQ(Gols_Azul, 0);
    EXPECT_EQ(janela.Paineis[1], "Azul 0 x 0 Amarelo");

    campo.Executa_Jogada();
    EXPECT_EQ(campo.Tempo_Decorrido, 20);
    campo.ItemMenu_ParalizarClick();
    EXPECT_TRUE(campo.Partida_Paralisada);
    EXPECT_FALSE(campo.Cronometro_Ligado);
    campo.ItemMenu_ParalizarClick();
    ASSERT_EQ(janela.Avisos.size(), 1u);
    EXPECT_EQ(janela.Avisos[0], "A partida já foi paralisada");
    campo.ItemMenu_ContinuarClick();
    EXPECT_FALSE(campo.Partida_Paralisada);
    EXPECT_TRUE(campo.Cronometro_Ligado);
    campo.ItemMenu_ContinuarClick();
    EXPECT_EQ(janela.Avisos.back(), "A partida não está paralisada");
    EXPECT_EQ(campo.Situacao, Em_Jogo);
    EXPECT_TRUE(campo.Cronometro_Ligado);
    campo.ItemMenu_IniciarClick();
    EXPECT_EQ(janela.Avisos.back(), "A partida já foi iniciada");
    EXPECT_EQ(campo.Tempo_Decorrido, 20);
}

TEST_F(Comandos, BotoesDeBolaParadaSoComPartidaIniciada) {
    campo.FaltaE1Click();
    campo.Bola_PresaClick();
    EXPECT_EQ(campo.Situacao, Inicio);
    campo.ItemMenu_InicializarClick();
    campo.ItemMenu_IniciarClick();
    struct Botao {
        void (TCampo::*clique)();
        uint8_t situacao;
    };
    const Botao botoes[] = {{&TCampo::Tiro_de_Meta_E1Click, Tiro_Meta_E1},
                            {&TCampo::Tiro_de_Meta_E2Click, Tiro_Meta_E2},
                            {&TCampo::FaltaE1Click, Falta_E1},
                            {&TCampo::FaltaE2Click, Falta_E2},
                            {&TCampo::PenaltiE1Click, Penalti_E1},
                            {&TCampo::PenaltiE2Click, Penalti_E2}};
    TCampo &alvo = partida.campo;
    for (const Botao &botao : botoes) {
        (alvo.*botao.clique)();
        EXPECT_EQ(alvo.Situacao, botao.situacao);
    }
}

struct CasoQuadrante {
    int16_t x, y;
    uint8_t situacao;
};

class BolaPresa : public PassoDaPartida, public testing::WithParamInterface<CasoQuadrante> {};

TEST_P(BolaPresa, QuadranteDaBolaPublicada) {
    campo.Partida_Iniciada = true;
    campo.Estado_Bola.X = GetParam().x;
    campo.Estado_Bola.Y = GetParam().y;
    campo.Bola_PresaClick();
    EXPECT_EQ(campo.Situacao, GetParam().situacao);
}

INSTANTIATE_TEST_SUITE_P(Bordas, BolaPresa,
                         testing::Values(CasoQuadrante{650, 450, 13}, CasoQuadrante{650, 449, 10},
                                         CasoQuadrante{649, 450, 11}, CasoQuadrante{651, 450, 12},
                                         CasoQuadrante{100, 100, 10},
                                         CasoQuadrante{1000, 800, 13}));

TEST_F(Comandos, EncerrarComSimEComNao) {
    campo.ItemMenu_InicializarClick();
    campo.ItemMenu_IniciarClick();
    campo.Executa_Jogada();
    janela.Resposta_Encerrar = false;
    campo.Situacao = Falta_E2;
    campo.ItemMenu_FinalizarClick();
    EXPECT_EQ(campo.Situacao, Em_Jogo);
    EXPECT_TRUE(campo.Cronometro_Ligado);

    janela.Resposta_Encerrar = true;
    campo.Equipe_Azul.Robo(1).Desenhado = true;
    campo.ItemMenu_FinalizarClick();
    EXPECT_FALSE(campo.Estrategias_Carregadas);
    EXPECT_FALSE(campo.Partida_Iniciada);
    EXPECT_FALSE(campo.Partida_Paralisada);
    EXPECT_EQ(campo.Situacao, Inicio);
    EXPECT_EQ(campo.Tempo_Decorrido, 0);
    EXPECT_EQ(janela.Paineis[2], "Tempo 0:00");
    EXPECT_FALSE(campo.Equipe_Azul.Robo(1).Desenhado);
    EXPECT_FALSE(campo.Cronometro_Ligado);
}

TEST_F(Comandos, SairComNaoReligaOCronometroDaPartidaIniciada) {
    campo.ItemMenu_InicializarClick();
    campo.ItemMenu_IniciarClick();
    campo.ItemMenu_ParalizarClick();
    janela.Resposta_Fechar = false;
    EXPECT_FALSE(campo.Finaliza_Jogo());
    EXPECT_TRUE(campo.Cronometro_Ligado);
    EXPECT_TRUE(campo.Partida_Paralisada);
    janela.Resposta_Fechar = true;
    EXPECT_TRUE(campo.Finaliza_Jogo());
    EXPECT_FALSE(campo.Partida_Iniciada);
}

TEST_F(Comandos, SobreSoAntesDaPartida) {
    campo.Item_SobreClick();
    EXPECT_EQ(janela.Sobre_Mostrado, 1);
    campo.ItemMenu_InicializarClick();
    campo.ItemMenu_IniciarClick();
    campo.Item_SobreClick();
    EXPECT_EQ(janela.Sobre_Mostrado, 1);
}

TEST_F(Comandos, ErroNoPassoDoCronometroPedeFechamentoSemAvancarORelogio) {
    campo.ItemMenu_InicializarClick();
    campo.ItemMenu_IniciarClick();
    g_azul[1] = {0, 0, 900, 450};
    campo.Situacao = Gol_Amarelo;
    campo.Executa_Jogada();
    EXPECT_EQ(janela.Pedidos_Fechamento, 1);
    EXPECT_EQ(campo.Tempo_Decorrido, 0);
}

TEST(Relogio, TextoDoTempo) {
    teste::PartidaTeste partida;
    for (int passo = 0; passo < 3000; ++passo) {
        partida.campo.Atualiza_Tempo();
    }
    EXPECT_EQ(partida.janela.Paineis[2], "Time 1:00");
    for (int passo = 0; passo < 250; ++passo) {
        partida.campo.Atualiza_Tempo();
    }
    EXPECT_EQ(partida.janela.Paineis[2], "Time 1:05");
    partida.campo.Tempo_Decorrido = 95000 - 20;
    partida.campo.Atualiza_Tempo();
    EXPECT_EQ(partida.janela.Paineis[2], "Time 1:35");
    // Minutes are kept in 8 bits.
    partida.campo.Tempo_Decorrido = 256 * 60000 + 5000 - 20;
    partida.campo.Atualiza_Tempo();
    EXPECT_EQ(partida.janela.Paineis[2], "Time 0:05");
}

} // namespace
} // namespace zandova
