/*
 * Tests the random-start draw. Bola_Livre decides whether a ball centre keeps clear of the side
 * walls and corner pieces. Sorteia_Inicio turns a seeded GeradorAleatorio into a ball and three
 * robots per team, and Aplica_Inicio writes that draw into a running match's state. The draw is
 * checked against the placement checks Verifica_Limites and Verifica_Sobreposicao, and equal seeds
 * must give byte-equal draws. A match started from a draw must then play 300 steps of the sample
 * strategies without interruption or a broken invariant.
 */
#include "training/random_start.h"

#include "invariants/invariants.h"
#include "robots/placement.h"
#include "sample_strategies_in_process.h"
#include "zandova/unattended_match.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>

namespace zandova::treino {
namespace {

// One boundary case: a ball centre, and whether Bola_Livre must accept it.
struct CasoBola {
    int32_t x, y;
    bool livre;
};

// The contact lines of the sides (20, 1280; 20, 880) and of the corner
// pieces (x + y = 75 + 28.28...) are where the disc touches: off limits.
TEST(BolaLivre, FicaLongeDasParedesEDosCantos) {
    // Cases come in pairs one unit apart across each contact line: x 20 is refused and 21 accepted
    // on the left side, 1280 refused and 1279 accepted on the right; (51, 52) and (52, 52)
    // straddle the lower-left corner line. The last three are points beyond both side walls and
    // the centre.
    const CasoBola casos[] = {
        {20, 450, false},  {21, 450, true},    {1279, 450, true}, {1280, 450, false},
        {650, 20, false},  {650, 21, true},    {650, 879, true},  {650, 880, false},
        {51, 52, false},   {52, 52, true},     {1248, 52, true},  {1249, 52, false},
        {52, 848, true},   {51, 848, false},   {1248, 848, true}, {1249, 848, false},
        {-19, 450, false}, {1319, 450, false}, {650, 450, true},
    };
    // The streamed coordinates name the failing case, since EXPECT_EQ alone would show only the
    // two booleans.
    for (const CasoBola &caso : casos) {
        EXPECT_EQ(Bola_Livre(caso.x, caso.y), caso.livre) << caso.x << ", " << caso.y;
    }
}

// Every object of thousands of draws where the placement rules take it,
// checked against the final places of all the others.
TEST(SorteiaInicio, CadaObjetoOndeAsRegrasDeColocacaoAceitam) {
    // 3000 seeds give a wide sample of draws; each ASSERT leaves the test at the first bad seed,
    // and its message names that seed.
    for (uint64_t semente = 0; semente < 3000; ++semente) {
        GeradorAleatorio gerador(semente);
        const InicioSorteado inicio = Sorteia_Inicio(gerador);
        ASSERT_TRUE(Bola_Livre(inicio.Bola.X, inicio.Bola.Y)) << "seed " << semente;
        // A drawn start is at rest: the ball, and each robot below, begins with zero speed.
        EXPECT_EQ(inicio.Bola.Velocidade, 0);
        for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            // Robots are indexed 1 to 3 in the team arrays; slot 0 is not read here.
            for (uint8_t n = 1; n <= 3; ++n) {
                const TEstadoObjeto &r =
                    lado == CorEquipe::Azul ? inicio.Azul[n] : inicio.Amarelo[n];
                TOcorrencia ocorrencia;
                // A true result is a refusal described in ocorrencia; false means the pose was
                // accepted.
                ASSERT_FALSE(Verifica_Limites(r.X, r.Y, r.Angulo, ocorrencia))
                    << "seed " << semente << " team " << int(lado) << " robot " << int(n);
                // Overlap is checked against the final arrays of both teams and the ball, so a
                // robot drawn early is also checked against robots drawn after it.
                ASSERT_FALSE(Verifica_Sobreposicao(n, lado, r.Angulo, r.X, r.Y, inicio.Azul,
                                                   inicio.Amarelo, inicio.Bola, ocorrencia))
                    << "seed " << semente << " team " << int(lado) << " robot " << int(n)
                    << " code " << int(ocorrencia.Codigo);
                // Headings are whole degrees in the range 0 to 359.
                EXPECT_GE(r.Angulo, 0);
                EXPECT_LE(r.Angulo, 359);
                EXPECT_EQ(r.Velocidade, 0);
            }
        }
    }
}

// Two generators with the same seed must give identical draws, while different seeds must give
// different ones.
TEST(SorteiaInicio, MesmaSementeMesmoInicioOutrasVariam) {
    std::set<std::tuple<int, int, int, int>> vistos;
    for (uint64_t semente = 0; semente < 200; ++semente) {
        GeradorAleatorio a(semente);
        GeradorAleatorio b(semente);
        const InicioSorteado x = Sorteia_Inicio(a);
        const InicioSorteado y = Sorteia_Inicio(b);
        // memcmp compares every byte of the struct, padding included.
        EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0);
        // A key of four coordinates per seed; 200 distinct keys show that every seed moved at
        // least one of them.
        vistos.insert({x.Bola.X, x.Bola.Y, x.Azul[1].X, x.Amarelo[3].Y});
    }
    EXPECT_EQ(vistos.size(), 200u);
}

// A match put in play from drawn starts keeps every invariant of the rules
// while the sample strategies play on from there.
TEST(AplicaInicio, PartidaSegueEmJogoDentroDosInvariantes) {
    // Forty seeds, each with a fresh match loaded and started before the draw is written over its
    // state.
    for (uint64_t semente = 0; semente < 40; ++semente) {
        PartidaAutomatica partida(Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2));
        ASSERT_FALSE(partida.Carrega().Erro_Mostrado);
        partida.Inicia();
        GeradorAleatorio gerador(semente);
        const InicioSorteado inicio = Sorteia_Inicio(gerador);
        // Aplica_Inicio writes into the field's state directly; the reads below go through
        // partida.Estado() to see that the match shows what was written.
        Aplica_Inicio(partida.Campo().Estado, inicio);

        const EstadoPartida &e = partida.Estado();
        EXPECT_EQ(e.Situacao, Em_Jogo);
        EXPECT_EQ(e.Bola.X, inicio.Bola.X);
        // The previous ball position equals the drawn one too, not the kick-off one.
        EXPECT_EQ(e.Bola.X_Anterior, inicio.Bola.X);
        const TMovimento &m = e.Equipe_Amarelo.Robo(2).Movimento;
        EXPECT_EQ(m.X, inicio.Amarelo[2].X);
        EXPECT_EQ(m.Y_Anterior, inicio.Amarelo[2].Y);
        EXPECT_EQ(m.Angulo, inicio.Amarelo[2].Angulo);
        // The blue command table holds the drawn pose as well.
        EXPECT_EQ(e.Comandos_Azul[3].X, inicio.Azul[3].X);

        // One checker is kept across the 300 steps of a seed and made fresh for each seed.
        teste::VerificadorInvariantes invariantes;
        for (long k = 1; k <= 300; ++k) {
            // Steps are numbered from 1.
            const RelatorioPasso relatorio = partida.Passo(k);
            ASSERT_FALSE(relatorio.Interrompido()) << "seed " << semente << " step " << k;
            const std::vector<std::string> quebrados = invariantes.Verifica(partida.Estado());
            // quebrados.front() is evaluated only when the assertion fails, that is, when the list
            // is non-empty.
            ASSERT_TRUE(quebrados.empty())
                << "seed " << semente << " step " << k << ": " << quebrados.front();
        }
    }
}

} // namespace
} // namespace zandova::treino
