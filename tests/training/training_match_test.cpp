/*
 * Tests PartidaTreino, the stepping interface over a match used for training. A ConfiguracaoTreino
 * sets the action and observation forms, the opening, the referee, the reward weights and the step
 * limit; Reinicia starts an episode and Passo plays one step and returns a ResultadoTreino. Most
 * tests replay the same situation in a PartidaAutomatica and compare states, so an episode must
 * match an ordinary match step for step. Others cover refused configurations, seeding, random
 * starts, goal and progress rewards, truncation, errors that name the team, and self-play with
 * each side's action in its own frame.
 */
#include "training/random_start.h"
#include "training/training_match.h"
#include "training_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

namespace zandova::treino {
namespace {

using teste::Partida_Contra;

// Both sample strategies, blue first, for the reference PartidaAutomatica.
Estrategias amostras() { return Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2); }

// Raw action and observation forms; the arguments choose the opening type and its situation.
ConfiguracaoTreino bruta(TipoAbertura tipo = TipoAbertura::Saida, uint8_t situacao = Inicio) {
    ConfiguracaoTreino c;
    c.Acao = FormaAcao::Bruta;
    c.Observacao = FormaObservacao::Bruta;
    c.Abertura_Padrao = {tipo, situacao};
    return c;
}

// A strategy entry that always returns false, used as a strategy that fails to answer.
bool falha(void *, TEstadoEquipe *, const TEstadoEquipe *, const TEstadoEquipe *,
           const TEstadoObjeto *, uint8_t) {
    return false;
}

TEST(PartidaTreino, RecusaConfiguracoesSemSentido) {
    const Estrategia amostra = Estrategia::De_Funcao(Acoes_Robos_Tatica1);
    // Each configuration breaks one rule: yellow as learner while only blue carries the learning
    // flag, a zero step limit, a fixed opening at Saida or at Em_Jogo, and an empty yellow
    // strategy.
    ConfiguracaoTreino amarelo_aprende;
    amarelo_aprende.Lado_Aprendiz = CorEquipe::Amarelo;
    ConfiguracaoTreino sem_limite;
    sem_limite.Limite_Passos = 0;
    EXPECT_THROW(PartidaTreino(amarelo_aprende, {amostra, true}, {amostra, false}),
                 std::invalid_argument);
    EXPECT_THROW(PartidaTreino(sem_limite, {amostra, true}, {amostra, false}),
                 std::invalid_argument);
    EXPECT_THROW(PartidaTreino(bruta(TipoAbertura::Fixa, Saida), {amostra, true}, {amostra, false}),
                 std::invalid_argument);
    EXPECT_THROW(
        PartidaTreino(bruta(TipoAbertura::Fixa, Em_Jogo), {amostra, true}, {amostra, false}),
        std::invalid_argument);
    // An empty Estrategia is refused with ErroEstrategia rather than invalid_argument.
    EXPECT_THROW(PartidaTreino(ConfiguracaoTreino{}, {amostra, true}, {Estrategia{}, false}),
                 ErroEstrategia);
    PartidaTreino sem_reinicio(ConfiguracaoTreino{}, {amostra, true}, {amostra, false});
    const std::array<float, 6> acao{};
    // Passo before any Reinicia is a logic_error: no episode has started.
    EXPECT_THROW(sem_reinicio.Passo(acao.data()), std::logic_error);
}

// A set-piece opening is the operator's button and one placement step;
// the kick-off is the load and the start, as in a match of the samples.
TEST(PartidaTreino, CadaAberturaComoOOperadorAFaria) {
    // Every opening a fixed start may take: the kick-off, the goal kick-offs and each set piece.
    const uint8_t situacoes[] = {Inicio,       Gol_Azul,      Gol_Amarelo,   Falta_E1,
                                 Falta_E2,     Penalti_E1,    Penalti_E2,    Tiro_Meta_E1,
                                 Tiro_Meta_E2, Bola_Presa_Q1, Bola_Presa_Q2, Bola_Presa_Q3,
                                 Bola_Presa_Q4};
    for (const uint8_t situacao : situacoes) {
        // Each situation gets a fresh training match and a fresh reference match.
        auto treino = Partida_Contra(bruta(TipoAbertura::Fixa, situacao));
        treino->Reinicia(7);
        PartidaAutomatica partida(amostras());
        partida.Carrega();
        partida.Inicia();
        // For a set piece the reference situation is set by hand and one step places it; the ball
        // at the rule table's spot shows that the placement ran.
        if (situacao != Inicio) {
            partida.Campo().Estado.Situacao = situacao;
            partida.Passo(1);
            EXPECT_EQ(partida.Estado().Bola.X, kRegrasPosicionamento[situacao].Bola_X);
        }
        EXPECT_EQ(treino->Situacao_Da_Abertura(), situacao);
        // The episode's opening state must equal the reference match's.
        EXPECT_EQ(Numeros_Do_Estado(treino->Estado()), Numeros_Do_Estado(partida.Estado()))
            << "situation " << int(situacao);
    }
}

// Actions that ask for what the sample's blue table asks in play give the
// sample's match, step for step; with the referee on, a call is pressed and
// its set piece placed within the step of play that stalled.
TEST(PartidaTreino, AcoesDaAmostraJogamAPartidaDaAmostra) {
    // Run once without and once with the referee, against a reference match set up the same way.
    for (const bool arbitro : {false, true}) {
        ConfiguracaoTreino configuracao = bruta();
        configuracao.Arbitro = arbitro;
        auto treino = Partida_Contra(configuracao);
        treino->Reinicia(1);
        PartidaAutomatica partida(amostras());
        if (arbitro) {
            partida.Liga_Arbitro(Regras_Padrao());
        }
        partida.Carrega();
        partida.Inicia();
        long k = 0;
        int chamadas = 0;
        for (long passo = 1; passo <= configuracao.Limite_Passos; ++passo) {
            // The blue table keeps the headings of its last placement and
            // drives robots 2 and 3 at 150 and 200.
            const TEstadoEquipe &comandos = partida.Estado().Comandos_Azul;
            // Pairs are (heading, speed) for robots 1 to 3 in order.
            const std::array<int16_t, 6> acao = {comandos[1].Angulo, 0,  comandos[2].Angulo, 150,
                                                 comandos[3].Angulo, 200};
            const ResultadoTreino resultado = treino->Passo(acao.data());
            // k counts the reference match's steps; it runs ahead of passo whenever a call adds a
            // placement step.
            partida.Passo(++k);
            if (resultado.Chamada) {
                ++chamadas;
                // The training step already contains the placement, so the reference needs one
                // extra step to catch up, and its Situacao_Inicial must be the set piece that the
                // training result reports.
                const RelatorioPasso colocacao = partida.Passo(++k);
                ASSERT_TRUE(partida.Chamada_Do_Passo());
                EXPECT_EQ(Linha_Json(*resultado.Chamada), Linha_Json(*partida.Chamada_Do_Passo()));
                EXPECT_EQ(resultado.Bola_Parada, colocacao.Situacao_Inicial);
            } else {
                // Without a call, no set piece is reported.
                ASSERT_EQ(resultado.Bola_Parada, kNenhum);
            }
            // The training match's own step count equals the reference's, placement steps
            // included.
            ASSERT_EQ(treino->Passos_Da_Partida(), k);
            // Hash equality after every step is the step-for-step check.
            ASSERT_EQ(Hash(treino->Estado()), Hash(partida.Estado())) << "step " << passo;
            // Stop on a goal or on the step limit, whichever comes first.
            if (resultado.Terminado || resultado.Truncado) {
                break;
            }
        }
        // The samples stall from step 162 on: the referee calls.
        EXPECT_EQ(chamadas > 0, arbitro);
    }
}

// A drawn opening depends only on the seed: two training matches reset with the same seed agree.
TEST(PartidaTreino, SementeEscolheAberturaEAMesmaSementeRepete) {
    std::set<uint8_t> aberturas;
    ConfiguracaoTreino configuracao = bruta(TipoAbertura::Sorteada);
    auto a = Partida_Contra(configuracao);
    auto b = Partida_Contra(configuracao);
    for (uint64_t semente = 0; semente < 300; ++semente) {
        a->Reinicia(semente);
        b->Reinicia(semente);
        ASSERT_EQ(a->Situacao_Da_Abertura(), b->Situacao_Da_Abertura());
        ASSERT_EQ(Numeros_Do_Estado(a->Estado()), Numeros_Do_Estado(b->Estado()));
        aberturas.insert(a->Situacao_Da_Abertura());
        // Without a seed, the next episode draws from where the last left.
        a->Reinicia();
        b->Reinicia();
        ASSERT_TRUE(a->Gerador() == b->Gerador());
        ASSERT_EQ(Numeros_Do_Estado(a->Estado()), Numeros_Do_Estado(b->Estado()));
    }
    // Over 300 seeds the drawn openings are exactly these eleven: the kick-off and the set pieces,
    // with no goal kick-off.
    const std::set<uint8_t> todas = {Inicio,        Falta_E1,      Falta_E2,     Penalti_E1,
                                     Penalti_E2,    Tiro_Meta_E1,  Tiro_Meta_E2, Bola_Presa_Q1,
                                     Bola_Presa_Q2, Bola_Presa_Q3, Bola_Presa_Q4};
    EXPECT_EQ(aberturas, todas);
}

// With Inicio_Aleatorio the episode starts in play at the position that Sorteia_Inicio draws from
// a generator with the same seed.
TEST(PartidaTreino, InicioAleatorioEmJogoOndeOSorteioPos) {
    auto treino = Partida_Contra(bruta(TipoAbertura::Inicio_Aleatorio));
    for (uint64_t semente = 0; semente < 20; ++semente) {
        treino->Reinicia(semente);
        GeradorAleatorio gerador(semente);
        const InicioSorteado inicio = Sorteia_Inicio(gerador);
        const EstadoPartida &e = treino->Estado();
        EXPECT_EQ(treino->Situacao_Da_Abertura(), Em_Jogo);
        EXPECT_EQ(e.Situacao, Em_Jogo);
        EXPECT_EQ(e.Bola.X, inicio.Bola.X);
        EXPECT_EQ(e.Bola.Y, inicio.Bola.Y);
        EXPECT_EQ(e.Equipe_Azul.Robo(3).Movimento.X, inicio.Azul[3].X);
        EXPECT_EQ(e.Equipe_Amarelo.Robo(1).Movimento.Angulo, inicio.Amarelo[1].Angulo);
    }
}

// Every robot drives at the ball: on random starts, goals come both ways.
std::array<int16_t, 6> persegue(const EstadoPartida &e, CorEquipe lado) {
    // Pairs of (heading, speed): robot n at indices 2(n-1) and 2n-1.
    std::array<int16_t, 6> acao{};
    for (int n = 1; n <= 3; ++n) {
        const TMovimento &m = e.Equipe(lado).Robo(n).Movimento;
        // Heading to the ball in field degrees (atan2 gives -180 to 180), then turned into the
        // team's frame.
        const double graus = std::atan2(e.Bola.Y - m.Y, e.Bola.X - m.X) * 180.0 / M_PI;
        acao[static_cast<std::size_t>(2 * (n - 1))] =
            Angulo_No_Referencial(static_cast<int32_t>(graus), lado);
        acao[static_cast<std::size_t>(2 * n - 1)] = 1200;
    }
    return acao;
}

// For each side as learner, the reward counts goals only, and an episode must end exactly when the
// score changes.
TEST(PartidaTreino, GolTerminaComUmPontoParaQuemMarcou) {
    for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        ConfiguracaoTreino configuracao = bruta(TipoAbertura::Inicio_Aleatorio);
        configuracao.Lado_Aprendiz = lado;
        // Weights as {goal, progress}: here r.Recompensa must equal r.Gol.
        configuracao.Recompensa = {1.0, 0.0};
        configuracao.Limite_Passos = 300;
        const Estrategia amostra = Estrategia::De_Funcao(
            lado == CorEquipe::Azul ? Acoes_Robos_Tatica2 : Acoes_Robos_Tatica1);
        const Estrategia colocacao = Estrategia::De_Funcao(
            lado == CorEquipe::Azul ? Acoes_Robos_Tatica1 : Acoes_Robos_Tatica2);
        // Each side keeps the sample table of its own colour; the learning flag goes to the side
        // under test.
        PartidaTreino treino(
            configuracao, {lado == CorEquipe::Azul ? colocacao : amostra, lado == CorEquipe::Azul},
            {lado == CorEquipe::Azul ? amostra : colocacao, lado == CorEquipe::Amarelo});
        int marcados = 0;
        int sofridos = 0;
        for (uint64_t semente = 0; semente < 80; ++semente) {
            treino.Reinicia(semente);
            for (;;) {
                const int32_t gols_antes = treino.Estado().Gols_Azul + treino.Estado().Gols_Amarelo;
                const ResultadoTreino r = treino.Passo(persegue(treino.Estado(), lado).data());
                // A goal shows as a change in the sum of both scores over the step.
                const bool houve_gol =
                    treino.Estado().Gols_Azul + treino.Estado().Gols_Amarelo != gols_antes;
                ASSERT_EQ(r.Terminado, houve_gol);
                ASSERT_EQ(r.Recompensa, r.Gol);
                if (r.Gol != 0) {
                    // Gol_Azul as the situation after the step marks a blue goal; the sign is +1
                    // when that goal is the learner's.
                    const bool nosso =
                        (treino.Estado().Situacao == Gol_Azul) == (lado == CorEquipe::Azul);
                    ASSERT_EQ(r.Gol, nosso ? 1 : -1);
                    (r.Gol > 0 ? marcados : sofridos) += 1;
                    // A goal step ends the episode and is never also a truncation.
                    ASSERT_FALSE(r.Truncado);
                }
                if (r.Terminado || r.Truncado) {
                    break;
                }
            }
        }
        // 80 seeds of chasing must give goals both for and against each side.
        EXPECT_GT(marcados, 0) << "team " << int(lado);
        EXPECT_GT(sofridos, 0) << "team " << int(lado);
    }
}

// The shaped term adds up to the ball's whole advance in the team's frame.
TEST(PartidaTreino, ProgressoSomaOAvancoDaBola) {
    for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        ConfiguracaoTreino configuracao = bruta(TipoAbertura::Inicio_Aleatorio);
        configuracao.Lado_Aprendiz = lado;
        // Progress only: the reward is the ball's advance in the learner's frame.
        configuracao.Recompensa = {0.0, 1.0};
        // A set piece's jump of the ball is not progress: none here.
        configuracao.Arbitro = false;
        const Estrategia a = Estrategia::De_Funcao(Acoes_Robos_Tatica1);
        const Estrategia b = Estrategia::De_Funcao(Acoes_Robos_Tatica2);
        PartidaTreino treino(configuracao, {a, lado == CorEquipe::Azul},
                             {b, lado == CorEquipe::Amarelo});
        treino.Reinicia(3);
        // Ball x in the learner's frame before any step.
        const int32_t inicio = X_No_Referencial(treino.Estado().Bola.X, lado);
        double soma = 0.0;
        for (int k = 0; k < 200; ++k) {
            const ResultadoTreino r = treino.Passo(persegue(treino.Estado(), lado).data());
            soma += r.Recompensa;
            if (r.Terminado) {
                break;
            }
        }
        const int32_t fim = X_No_Referencial(treino.Estado().Bola.X, lado);
        EXPECT_NE(fim, inicio);
        // The per-step terms add up to the net advance over 1300: a ball going from 650 to 910 in
        // the team's frame sums to 260 / 1300 = 0.2.
        EXPECT_NEAR(soma, (fim - inicio) / 1300.0, 1e-12) << "team " << int(lado);
    }
}

// With a limit of 5 only the fifth step is truncated, and the episode step count restarts with
// each Reinicia.
TEST(PartidaTreino, LimiteDePassosTruncaNoPassoExato) {
    ConfiguracaoTreino configuracao = bruta();
    configuracao.Limite_Passos = 5;
    auto treino = Partida_Contra(configuracao);
    for (int episodio = 0; episodio < 2; ++episodio) {
        treino->Reinicia();
        // A zero action: every heading and speed 0.
        const std::array<int16_t, 6> parado{};
        for (int k = 1; k <= 5; ++k) {
            const ResultadoTreino r = treino->Passo(parado.data());
            EXPECT_EQ(r.Truncado, k == 5) << "step " << k;
            EXPECT_FALSE(r.Terminado);
            EXPECT_EQ(treino->Passos_Do_Episodio(), k);
        }
    }
}

TEST(PartidaTreino, ColocacaoRecusadaOuFalhaNomeiamAEquipe) {
    // Returns the ErroTreino that Reinicia throws, or a placeholder naming blue when none is
    // thrown.
    const auto erro_de = [](PartidaTreino &treino) {
        try {
            treino.Reinicia(1);
        } catch (const ErroTreino &erro) {
            return erro;
        }
        return ErroTreino("no error", false, CorEquipe::Azul);
    };
    // Strategy libraries loaded from the build's binary directory.
    BibliotecaEstrategia falha_no_inicio(teste::Diretorio_Binarios() / "FalhaNoInicio.so");
    BibliotecaEstrategia falha_na_falta(teste::Diretorio_Binarios() / "FalhaNaFalta.so");

    auto amarelo_recusado = Partida_Contra(bruta(), falha_no_inicio.Como_Estrategia());
    const ErroTreino a = erro_de(*amarelo_recusado);
    // A refused placement is not a strategy failure; the message names the colour and the robot.
    EXPECT_FALSE(a.Falha_Estrategia());
    EXPECT_EQ(a.Equipe(), CorEquipe::Amarelo);
    EXPECT_NE(std::string(a.what()).find("yellow strategy's placement of robot 1 was refused"),
              std::string::npos)
        << a.what();

    // Blue here carries a fixed opening at Falta_E1, and the refusal names robot 3.
    PartidaTreino azul_recusado(bruta(TipoAbertura::Fixa, Falta_E1),
                                {falha_na_falta.Como_Estrategia(), true},
                                {Estrategia::De_Funcao(Acoes_Robos_Tatica2), false});
    const ErroTreino b = erro_de(azul_recusado);
    EXPECT_EQ(b.Equipe(), CorEquipe::Azul);
    EXPECT_NE(std::string(b.what()).find("robot 3 was refused"), std::string::npos) << b.what();

    // A strategy whose function returns false counts as a failure to answer.
    auto amarelo_falha = Partida_Contra(bruta(), Estrategia{falha, nullptr});
    const ErroTreino c = erro_de(*amarelo_falha);
    EXPECT_TRUE(c.Falha_Estrategia());
    EXPECT_EQ(c.Equipe(), CorEquipe::Amarelo);
    EXPECT_NE(std::string(c.what()).find("yellow strategy failed to answer"), std::string::npos);
}

TEST(PartidaTreino, AutojogoCadaLadoEmSeuReferencial) {
    ConfiguracaoTreino configuracao = bruta();
    const Estrategia a = Estrategia::De_Funcao(Acoes_Robos_Tatica1);
    const Estrategia b = Estrategia::De_Funcao(Acoes_Robos_Tatica2);
    // Both teams carry the learning flag: self-play, so Passo needs both actions.
    PartidaTreino treino(configuracao, {a, true}, {b, true});
    treino.Reinicia(0);
    const std::array<int16_t, 6> azul = {0, 100, 90, 200, 180, 300};
    const std::array<int16_t, 6> amarelo = {0, 400, 90, 500, 270, 600};
    // A single action is refused when both sides learn.
    EXPECT_THROW(treino.Passo(azul.data()), std::invalid_argument);
    treino.Passo(azul.data(), amarelo.data());
    const EstadoPartida &e = treino.Estado();
    // Yellow's headings come back turned by 180 degrees: 0 to 180, 90 to 270, 270 to 90; speeds
    // are unchanged.
    const int16_t esperado_amarelo[3][2] = {{180, 400}, {270, 500}, {90, 600}};
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(e.Comandos_Azul[n].Angulo, azul[static_cast<std::size_t>(2 * (n - 1))]);
        EXPECT_EQ(e.Comandos_Amarelo[n].Angulo, esperado_amarelo[n - 1][0]);
        EXPECT_EQ(e.Comandos_Amarelo[n].Velocidade, esperado_amarelo[n - 1][1]);
    }
}

} // namespace
} // namespace zandova::treino
