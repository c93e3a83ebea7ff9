// The step's orchestration (ball spot, strategy calls, placement passes,
// pauses, errors, hold) and the operator's commands.
#include "sample_strategies_in_process.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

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
    }
    teste::PartidaTeste partida{Estrategias_De_Funcoes(Estrategia_Azul, Estrategia_Amarela)};
    TCampo &campo = partida.campo;
    teste::ObservadorGravador &janela = partida.janela;
};

TEST_F(PassoDaPartida, InicioColocaSemPausarNemMexerNoCronometro) {
    campo.Estado.Partida_Paralisada = false;
    campo.Estado.Cronometro_Ligado = true;
    EXPECT_FALSE(campo.Processa_Jogada().Erro_Mostrado);
    EXPECT_EQ(g_chamadas, 2);
    EXPECT_EQ(campo.Estado.Equipe_Azul.Robo(2).Movimento.X, 300);
    EXPECT_EQ(campo.Estado.Equipe_Amarelo.Robo(1).Movimento.Angulo, 180);
    EXPECT_FALSE(campo.Estado.Partida_Paralisada);
    EXPECT_TRUE(campo.Estado.Cronometro_Ligado);
}

TEST_F(PassoDaPartida, FaltaColocaABolaNaMarcaEPausa) {
    campo.Estado.Situacao = Falta_E1;
    campo.Estado.Partida_Paralisada = false;
    campo.Estado.Cronometro_Ligado = true;
    g_azul[2] = {0, 0, 700, 450};
    g_azul[3] = {0, 0, 700, 650};
    g_amarelo[2] = {180, 0, 1100, 250};
    g_amarelo[3] = {180, 0, 1100, 650};
    EXPECT_FALSE(campo.Processa_Jogada().Erro_Mostrado);
    EXPECT_EQ(g_bola_vista.X, 900);
    EXPECT_EQ(g_bola_vista.Y, 450);
    EXPECT_EQ(campo.Estado.Bola.X, 900);
    EXPECT_EQ(campo.Estado.Bola.Velocidade, 0);
    EXPECT_TRUE(campo.Estado.Partida_Paralisada);
    EXPECT_FALSE(campo.Estado.Cronometro_Ligado);
    EXPECT_EQ(campo.Estado.Equipe_Amarelo.Robo(3).Movimento.X, 1100);
    EXPECT_EQ(campo.Estado.Equipe_Amarelo.Robo(3).Movimento.Velocidade, 0);
}

TEST_F(PassoDaPartida, ErroDeColocacaoMostraUmaVezEParaDeColocar) {
    campo.Estado.Situacao = Gol_Azul;
    g_azul[2] = {0, 0, 700, 450};      // outside the blue half
    g_amarelo[1] = {180, 0, 100, 100}; // a second error: not shown
    const RelatorioPasso relatorio = campo.Processa_Jogada();
    EXPECT_TRUE(relatorio.Erro_Mostrado);
    ASSERT_EQ(janela.Erros.size(), 1u);
    EXPECT_EQ(janela.Erros[0], "Erro interno: robô posicionado fora da área permitida");
    // The report names the refused robot and its objection, not the later
    // one that the remaining checks found.
    EXPECT_EQ(relatorio.Mensagem, janela.Erros[0]);
    EXPECT_EQ(relatorio.Equipe_Recusada, CorEquipe::Azul);
    EXPECT_EQ(relatorio.Robo_Recusado, 2);
    EXPECT_EQ(relatorio.Ocorrencia.Codigo, codigo::Fora_Da_Area);
    EXPECT_EQ(campo.Estado.Equipe_Azul.Robo(1).Movimento.X, 100);
    EXPECT_EQ(campo.Estado.Equipe_Azul.Robo(2).Movimento.X, 0);
    EXPECT_EQ(campo.Estado.Equipe_Azul.Robo(3).Movimento.X, 0);
    EXPECT_EQ(campo.Estado.Equipe_Amarelo.Robo(2).Movimento.X, 0);
    EXPECT_TRUE(campo.Estado.Partida_Paralisada);
}

// The refused robot is the first the checks find; the team at fault is
// the one whose own placement is wrong, whatever the other team asked for.
TEST_F(PassoDaPartida, RecusaCulpaAEquipeQueErraSozinha) {
    struct Caso {
        const char *Nome;
        uint8_t Situacao;
        std::map<int, TEstadoObjeto> Azul, Amarelo; // changes to the fixture's places
        CorEquipe Recusada;
        CulpaColocacao Culpa;
    };
    const Caso casos[] = {
        // Yellow squats on blue 1's kick-off place inside blue's half:
        // blue 1 is the robot refused, yellow the team at fault.
        {"amarelo invade a metade azul",
         Gol_Azul,
         {},
         {{1, {180, 0, 100, 450}}},
         CorEquipe::Azul,
         CulpaColocacao::Amarela},
        {"azul invade a metade amarela",
         Gol_Amarelo,
         {{1, {0, 0, 1200, 450}}},
         {},
         CorEquipe::Azul,
         CulpaColocacao::Azul},
        {"azul sobre a bola",
         Gol_Azul,
         {{1, {0, 0, 620, 450}}},
         {},
         CorEquipe::Azul,
         CulpaColocacao::Azul},
        {"amarelos sobrepostos",
         Gol_Azul,
         {},
         {{2, {180, 0, 1000, 220}}},
         CorEquipe::Amarelo,
         CulpaColocacao::Amarela},
        {"amarelo fora do campo",
         Tiro_Meta_E1,
         {},
         {{3, {180, 0, 1000, 880}}},
         CorEquipe::Amarelo,
         CulpaColocacao::Amarela},
        {"as duas fora da sua metade",
         Gol_Azul,
         {{3, {0, 0, 900, 200}}},
         {{3, {180, 0, 300, 200}}},
         CorEquipe::Azul,
         CulpaColocacao::Ambas},
        // On a goal kick both boxes are the whole field: two sound
        // placements on the same spot, neither team at fault.
        {"duas colocacoes validas no mesmo lugar",
         Tiro_Meta_E1,
         {},
         {{2, {180, 0, 300, 700}}},
         CorEquipe::Azul,
         CulpaColocacao::Nenhuma},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        SetUp();
        campo.Estado.Situacao = caso.Situacao;
        for (const auto &[n, colocacao] : caso.Azul) {
            g_azul[n] = colocacao;
        }
        for (const auto &[n, colocacao] : caso.Amarelo) {
            g_amarelo[n] = colocacao;
        }
        const RelatorioPasso relatorio = campo.Processa_Jogada();
        ASSERT_TRUE(relatorio.Erro_Mostrado);
        EXPECT_EQ(relatorio.Equipe_Recusada, caso.Recusada);
        EXPECT_EQ(Culpa_Colocacao(relatorio), caso.Culpa);
    }
}

TEST_F(PassoDaPartida, EmEsperaChamaELimitaSemMexerEmNada) {
    ASSERT_FALSE(campo.Processa_Jogada().Erro_Mostrado);
    campo.Estado.Situacao = Em_Espera;
    g_azul[1] = {800, 0, -500, 1000};
    const TMovimento antes = campo.Estado.Equipe_Azul.Robo(1).Movimento;
    EXPECT_FALSE(campo.Processa_Jogada().Erro_Mostrado);
    EXPECT_EQ(campo.Estado.Comandos_Azul[1].Angulo, 80);
    EXPECT_EQ(campo.Estado.Comandos_Azul[1].X, -47);
    EXPECT_EQ(campo.Estado.Comandos_Azul[1].Y, 847);
    EXPECT_EQ(campo.Estado.Equipe_Azul.Robo(1).Movimento.X, antes.X);
    EXPECT_EQ(campo.Estado.Bola.X, 650);
}

TEST_F(PassoDaPartida, AmareloVeOAzulNoSegundoParametro) {
    ASSERT_FALSE(campo.Processa_Jogada().Erro_Mostrado);
    ASSERT_FALSE(campo.Processa_Jogada().Erro_Mostrado);
    EXPECT_EQ(g_azul_visto_pelo_amarelo[2].X, 300);
    EXPECT_EQ(g_azul_visto_pelo_amarelo[2].Y, 700);
}

// Every code that a placement check can give has its text; every other
// code leaves the text as it was.
TEST(MensagemErro, TextosDosCodigos) {
    const std::map<uint8_t, std::string> textos = {
        {1, "Erro interno: robô posicionado acima da lateral superior do campo"},
        {2, "Erro interno: robô posicionado abaixo da lateral inferior do campo"},
        {3, "Erro interno: robô posicionado à esquerda da lateral esquerda do campo"},
        {5, "Erro interno: robô posicionado à direita da lateral direita do campo"},
        {7, "Erro interno: robô posicionado sobre o canto superior esquerdo do campo"},
        {8, "Erro interno: robô posicionado sobre o canto superior direito do campo"},
        {9, "Erro interno: robô posicionado sobre o canto inferior esquerdo do campo"},
        {10, "Erro interno: robô posicionado sobre o canto inferior direito do campo"},
        {11, "Erro interno: robô sobreposto a outro robô"},
        {12, "Erro interno: robô sobreposto a bola"},
        {24, "Erro interno: robô posicionado fora da área permitida"},
        {25, "Erro interno: área válida de posicionamento fornecida é inválida"},
    };
    for (int codigo_ = 0; codigo_ <= 255; ++codigo_) {
        std::string texto = "antes";
        TCampo::Mensagem_Erro(static_cast<uint8_t>(codigo_), texto);
        const auto esperado = textos.find(static_cast<uint8_t>(codigo_));
        EXPECT_EQ(texto, esperado != textos.end() ? esperado->second : "antes")
            << "code " << codigo_;
    }
}

// A play step whose robots stand as the fixture's commands place them.
class PassoDeJogo : public PassoDaPartida {
  protected:
    void SetUp() override {
        PassoDaPartida::SetUp();
        ASSERT_FALSE(campo.Processa_Jogada().Erro_Mostrado);
        campo.Estado.Situacao = Em_Jogo;
    }
    // Puts a robot at (x, y) with heading angulo, driving at velocidade.
    void Poe(TRobo &robo, int16_t angulo, int16_t velocidade, int16_t x, int16_t y) {
        robo.Posiciona(x, y, angulo, Em_Jogo);
        robo.Movimento.Velocidade = velocidade;
    }
};

// Blue 2 and yellow 1 drive head on at 500 (10 units a step) from 93 apart:
// whichever moves first takes the room, and the other finds it 73 away
// (less than a side) and stops where it stands. Yellow 1 moves before blue
// 2, so blue 2 is the one that stops.
TEST_F(PassoDeJogo, AmareloUmAndaAntesDoAzulDois) {
    g_azul[2] = {0, 500, 497, 300};
    g_amarelo[1] = {180, 500, 590, 300};
    Poe(campo.Estado.Equipe_Azul.Robo(2), 0, 500, 497, 300);
    Poe(campo.Estado.Equipe_Amarelo.Robo(1), 180, 500, 590, 300);

    ASSERT_FALSE(campo.Processa_Jogada().Erro_Mostrado);

    const TMovimento &amarelo1 = campo.Estado.Equipe_Amarelo.Robo(1).Movimento;
    EXPECT_EQ(amarelo1.X, 580);
    EXPECT_EQ(amarelo1.Velocidade, 500);
    const TMovimento &azul2 = campo.Estado.Equipe_Azul.Robo(2).Movimento;
    EXPECT_EQ(azul2.X, 497);
    EXPECT_EQ(azul2.Velocidade, 0);
}

// Blue 1 pushes a ball at rest from 65 away: the push puts it at (160, 450)
// and commits it at once. The ball then rolls on, and its final commit
// keeps the place where the step found it, (165, 450), as the previous one.
TEST_F(PassoDeJogo, BolaEmpurradaGuardaAPosicaoDoInicioDoPasso) {
    g_azul[1] = {0, 500, 100, 450};
    Poe(campo.Estado.Equipe_Azul.Robo(1), 0, 500, 100, 450);
    campo.Estado.Bola.Posiciona(165, 450, Em_Jogo);

    ASSERT_FALSE(campo.Processa_Jogada().Erro_Mostrado);

    EXPECT_EQ(campo.Estado.Equipe_Azul.Robo(1).Movimento.X, 100);
    EXPECT_EQ(campo.Estado.Equipe_Azul.Robo(1).Movimento.Velocidade, 0);
    EXPECT_TRUE(campo.Estado.Bola.Anterior_Salvo);
    EXPECT_EQ(campo.Estado.Bola.X_Anterior, 165);
    EXPECT_EQ(campo.Estado.Bola.Y_Anterior, 450);

    // The next step clears the mark: the ball's previous place is again
    // where that step found it.
    const int16_t x_inicio = campo.Estado.Bola.X;
    ASSERT_FALSE(campo.Processa_Jogada().Erro_Mostrado);
    EXPECT_FALSE(campo.Estado.Bola.Anterior_Salvo);
    EXPECT_EQ(campo.Estado.Bola.X_Anterior, x_inicio);
}

// The sample strategies place their robots inside their boxes, clear of
// the walls, of each other and of the ball's spot, in every placement
// situation: each such step places all six without an error.
class ColocacaoDasAmostras : public testing::TestWithParam<uint8_t> {};

TEST_P(ColocacaoDasAmostras, SemErroNenhum) {
    teste::PartidaTeste partida{Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2)};
    TCampo &campo = partida.campo;
    ASSERT_FALSE(campo.Processa_Jogada().Erro_Mostrado);
    campo.Estado.Situacao = GetParam();
    EXPECT_FALSE(campo.Processa_Jogada().Erro_Mostrado);
    EXPECT_TRUE(partida.janela.Erros.empty());
    for (int n = 1; n <= 3; ++n) {
        const TMovimento &azul = campo.Estado.Equipe_Azul.Robo(n).Movimento;
        EXPECT_EQ(azul.X, campo.Estado.Comandos_Azul[n].X);
        EXPECT_EQ(azul.Y, campo.Estado.Comandos_Azul[n].Y);
        const TMovimento &amarelo = campo.Estado.Equipe_Amarelo.Robo(n).Movimento;
        EXPECT_EQ(amarelo.X, campo.Estado.Comandos_Amarelo[n].X);
        EXPECT_EQ(amarelo.Y, campo.Estado.Comandos_Amarelo[n].Y);
    }
}

INSTANTIATE_TEST_SUITE_P(Situacoes, ColocacaoDasAmostras,
                         testing::Values(Inicio, Gol_Azul, Gol_Amarelo, Falta_E1, Falta_E2,
                                         Penalti_E1, Penalti_E2, Tiro_Meta_E1, Tiro_Meta_E2,
                                         Bola_Presa_Q1, Bola_Presa_Q2, Bola_Presa_Q3,
                                         Bola_Presa_Q4));

class Comandos : public PassoDaPartida {};

TEST_F(Comandos, IniciarAntesDeCarregarAvisa) {
    campo.Pressiona(Comando::Iniciar);
    ASSERT_EQ(janela.Avisos.size(), 1u);
    EXPECT_EQ(janela.Avisos[0], "As estratégias não foram carregadas");
    EXPECT_FALSE(campo.Estado.Partida_Iniciada);
    EXPECT_FALSE(campo.Estado.Cronometro_Ligado);
}

TEST_F(Comandos, CarregarIniciarPausarRecomecar) {
    campo.Pressiona(Comando::Carregar);
    ASSERT_TRUE(campo.Estado.Estrategias_Carregadas);
    campo.Estado.Gols_Azul = 4;
    campo.Pressiona(Comando::Iniciar);
    EXPECT_EQ(campo.Estado.Situacao, Em_Jogo);
    EXPECT_TRUE(campo.Estado.Cronometro_Ligado);
    EXPECT_EQ(campo.Estado.Gols_Azul, 0);
    EXPECT_EQ(janela.Paineis[1], "Azul 0 x 0 Amarelo");

    campo.Executa_Jogada();
    EXPECT_EQ(campo.Estado.Tempo_Decorrido, 20);
    campo.Pressiona(Comando::Paralisar);
    EXPECT_TRUE(campo.Estado.Partida_Paralisada);
    EXPECT_FALSE(campo.Estado.Cronometro_Ligado);
    campo.Pressiona(Comando::Paralisar);
    ASSERT_EQ(janela.Avisos.size(), 1u);
    EXPECT_EQ(janela.Avisos[0], "A partida já foi paralisada");
    campo.Pressiona(Comando::Recomecar);
    EXPECT_FALSE(campo.Estado.Partida_Paralisada);
    EXPECT_TRUE(campo.Estado.Cronometro_Ligado);
    campo.Pressiona(Comando::Recomecar);
    EXPECT_EQ(janela.Avisos.back(), "A partida não está paralisada");
    EXPECT_EQ(campo.Estado.Situacao, Em_Jogo);
    EXPECT_TRUE(campo.Estado.Cronometro_Ligado);
    campo.Pressiona(Comando::Iniciar);
    EXPECT_EQ(janela.Avisos.back(), "A partida já foi iniciada");
    EXPECT_EQ(campo.Estado.Tempo_Decorrido, 20);
}

// Pressing the load hands back the step it ran, the first placement, so
// that a front end can tell a refused placement from a load.
TEST_F(Comandos, CarregarDevolveOPassoDaPrimeiraColocacao) {
    const RelatorioPasso carga = campo.Pressiona(Comando::Carregar);
    EXPECT_TRUE(carga.Executado);
    EXPECT_FALSE(carga.Interrompido());
    EXPECT_EQ(carga.Situacao_Inicial, Inicio);
    EXPECT_EQ(carga.Situacao, campo.Estado.Situacao);
    EXPECT_EQ(g_chamadas, 2);
    EXPECT_TRUE(campo.Estado.Estrategias_Carregadas);
}

TEST_F(Comandos, CarregarComColocacaoRecusadaDevolveORecusado) {
    g_azul[3] = g_azul[2]; // two blue robots on one place
    const RelatorioPasso carga = campo.Pressiona(Comando::Carregar);
    EXPECT_TRUE(carga.Executado);
    EXPECT_TRUE(carga.Erro_Mostrado);
    EXPECT_EQ(carga.Equipe_Recusada, CorEquipe::Azul);
    ASSERT_EQ(janela.Erros.size(), 1u);
    EXPECT_EQ(carga.Mensagem, janela.Erros[0]);
    EXPECT_FALSE(campo.Estado.Estrategias_Carregadas);
    ASSERT_EQ(janela.Avisos.size(), 1u);
    EXPECT_EQ(janela.Avisos[0], "As estratégias não foram carregadas");
}

// A load refused before its step (another window is active, or the match
// has started) runs none and says so.
TEST_F(Comandos, CarregarRecusadoNaoRodaPasso) {
    janela.Ativa = false;
    EXPECT_FALSE(campo.Pressiona(Comando::Carregar).Executado);
    EXPECT_EQ(g_chamadas, 0);
    EXPECT_FALSE(campo.Estado.Estrategias_Carregadas);

    janela.Ativa = true;
    ASSERT_TRUE(campo.Pressiona(Comando::Carregar).Executado);
    campo.Pressiona(Comando::Iniciar);
    EXPECT_FALSE(campo.Pressiona(Comando::Carregar).Executado);
    EXPECT_EQ(g_chamadas, 2);
    EXPECT_EQ(janela.Avisos.back(), "A partida já foi iniciada");
}

// Only the load runs a step: every other command, whatever it does to the
// match, reports none, and no strategy is called.
TEST_F(Comandos, SoOCarregarRodaPasso) {
    ASSERT_TRUE(campo.Pressiona(Comando::Carregar).Executado);
    const Comando outros[] = {
        Comando::Iniciar,   Comando::FaltaE1,         Comando::FaltaE2,         Comando::PenaltiE1,
        Comando::PenaltiE2, Comando::Tiro_de_Meta_E1, Comando::Tiro_de_Meta_E2, Comando::Bola_Presa,
        Comando::Paralisar, Comando::Recomecar,       Comando::Encerrar};
    for (const Comando comando : outros) {
        EXPECT_FALSE(campo.Pressiona(comando, false).Executado) << Nome_Comando(comando);
    }
    EXPECT_EQ(g_chamadas, 2);
    EXPECT_TRUE(campo.Estado.Partida_Iniciada); // Encerrar answered no
}

TEST_F(Comandos, BotoesDeBolaParadaSoComPartidaIniciada) {
    campo.Pressiona(Comando::FaltaE1);
    campo.Pressiona(Comando::Bola_Presa);
    EXPECT_EQ(campo.Estado.Situacao, Inicio);
    campo.Pressiona(Comando::Carregar);
    campo.Pressiona(Comando::Iniciar);
    struct Botao {
        Comando comando;
        uint8_t situacao;
    };
    const Botao botoes[] = {{Comando::Tiro_de_Meta_E1, Tiro_Meta_E1},
                            {Comando::Tiro_de_Meta_E2, Tiro_Meta_E2},
                            {Comando::FaltaE1, Falta_E1},
                            {Comando::FaltaE2, Falta_E2},
                            {Comando::PenaltiE1, Penalti_E1},
                            {Comando::PenaltiE2, Penalti_E2}};
    TCampo &alvo = partida.campo;
    for (const Botao &botao : botoes) {
        alvo.Pressiona(botao.comando);
        EXPECT_EQ(alvo.Estado.Situacao, botao.situacao);
    }
}

struct CasoQuadrante {
    int16_t x, y;
    uint8_t situacao;
};

class BolaPresa : public PassoDaPartida, public testing::WithParamInterface<CasoQuadrante> {};

TEST_P(BolaPresa, QuadranteDaBolaPublicada) {
    campo.Estado.Partida_Iniciada = true;
    campo.Estado.Estado_Bola.X = GetParam().x;
    campo.Estado.Estado_Bola.Y = GetParam().y;
    campo.Pressiona(Comando::Bola_Presa);
    EXPECT_EQ(campo.Estado.Situacao, GetParam().situacao);
}

INSTANTIATE_TEST_SUITE_P(Bordas, BolaPresa,
                         testing::Values(CasoQuadrante{650, 450, 13}, CasoQuadrante{650, 449, 10},
                                         CasoQuadrante{649, 450, 11}, CasoQuadrante{651, 450, 12},
                                         CasoQuadrante{100, 100, 10},
                                         CasoQuadrante{1000, 800, 13}));

TEST_F(Comandos, EncerrarComSimEComNao) {
    campo.Pressiona(Comando::Carregar);
    campo.Pressiona(Comando::Iniciar);
    campo.Executa_Jogada();
    campo.Estado.Situacao = Falta_E2;
    bool perguntado_em_espera = false;
    campo.Pressiona(Comando::Encerrar, [&] {
        // The question is asked on hold, with the timer off.
        perguntado_em_espera = campo.Estado.Situacao == Em_Espera && !janela.Cronometro;
        return false;
    });
    EXPECT_TRUE(perguntado_em_espera);
    EXPECT_EQ(campo.Estado.Situacao, Em_Jogo);
    EXPECT_TRUE(campo.Estado.Cronometro_Ligado);

    campo.Pressiona(Comando::Encerrar, true);
    EXPECT_FALSE(campo.Estado.Estrategias_Carregadas);
    EXPECT_FALSE(campo.Estado.Partida_Iniciada);
    EXPECT_FALSE(campo.Estado.Partida_Paralisada);
    EXPECT_EQ(campo.Estado.Situacao, Inicio);
    EXPECT_EQ(campo.Estado.Tempo_Decorrido, 0);
    EXPECT_EQ(janela.Paineis[2], "Tempo 0:00");
    EXPECT_EQ(janela.Encerramentos, 1);
    EXPECT_FALSE(campo.Estado.Cronometro_Ligado);
}

TEST_F(Comandos, SairComNaoReligaOCronometroDaPartidaIniciada) {
    campo.Pressiona(Comando::Carregar);
    campo.Pressiona(Comando::Iniciar);
    campo.Pressiona(Comando::Paralisar);
    EXPECT_FALSE(campo.Finaliza_Jogo(false));
    EXPECT_TRUE(campo.Estado.Cronometro_Ligado);
    EXPECT_TRUE(campo.Estado.Partida_Paralisada);
    EXPECT_TRUE(campo.Finaliza_Jogo(true));
    EXPECT_FALSE(campo.Estado.Partida_Iniciada);
}

TEST_F(Comandos, ErroNoPassoDoCronometroPedeFechamentoSemAvancarORelogio) {
    campo.Pressiona(Comando::Carregar);
    campo.Pressiona(Comando::Iniciar);
    g_azul[1] = {0, 0, 900, 450};
    campo.Estado.Situacao = Gol_Amarelo;
    campo.Executa_Jogada();
    EXPECT_EQ(janela.Pedidos_Fechamento, 1);
    EXPECT_EQ(campo.Estado.Tempo_Decorrido, 0);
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
    partida.campo.Estado.Tempo_Decorrido = 95000 - 20;
    partida.campo.Atualiza_Tempo();
    EXPECT_EQ(partida.janela.Paineis[2], "Time 1:35");
    // Minutes are kept in 8 bits.
    partida.campo.Estado.Tempo_Decorrido = 256 * 60000 + 5000 - 20;
    partida.campo.Atualiza_Tempo();
    EXPECT_EQ(partida.janela.Paineis[2], "Time 0:05");
}

// The elapsed time is a signed 32-bit count: its last step before 2^31 ms
// and the one that wraps it to negative values, where the minutes (kept in
// 8 bits) and the seconds come out of truncating division.
struct CasoRelogioNoLimite {
    int32_t antes;
    int32_t depois;
    const char *texto;
};

class RelogioNoLimite : public testing::TestWithParam<CasoRelogioNoLimite> {};

TEST_P(RelogioNoLimite, TempoDeTrintaEDoisBits) {
    teste::PartidaTeste partida;
    partida.campo.Estado.Tempo_Decorrido = GetParam().antes;
    partida.campo.Atualiza_Tempo();
    EXPECT_EQ(partida.campo.Estado.Tempo_Decorrido, GetParam().depois);
    EXPECT_EQ(partida.janela.Paineis[2], GetParam().texto);
}

INSTANTIATE_TEST_SUITE_P(Limites, RelogioNoLimite,
                         testing::Values(
                             // 2147483620 ms: 35791 minutes (207 in 8 bits) and 23620 ms.
                             CasoRelogioNoLimite{2147483600, 2147483620, "Time 207:23"},
                             // 2147483660 wraps to -2147483636: -35791 minutes (49 in 8 bits),
                             // -23636 ms left, so -23 seconds, which is not above 9.
                             CasoRelogioNoLimite{2147483640, -2147483636, "Time 49:0-23"}));

} // namespace
} // namespace zandova
