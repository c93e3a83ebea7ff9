/*
 * Checks LoteTreino, which steps several PartidaTreino matches together on one or more threads,
 * against the same matches stepped one at a time. joga_sozinhas and joga_em_lote feed both runs
 * the same seeds (100 + i) and the same per-step actions from acao. Each records every step as a
 * Passo, and compara demands equality step by step, episode ends and resets included. Opponents
 * come from the counting strategy, whose static count makes a fresh library instance per match
 * necessary, as the second test shows. Other tests check that a failing reset names its match, and
 * that a batch refuses mismatched matches or none.
 */
#include "training/match_batch.h"
#include "training_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace zandova::treino {
namespace {

// 700 steps against the 150-step episode limit give each match about four ends, which compara's
// demand of more than three per match, on average, needs.
constexpr std::size_t kPartidas = 6;
constexpr long kPassos = 700;
constexpr std::size_t kObservacao = kObjetosObservados * kAtributosNormalizados;
constexpr std::size_t kAcao = kRobosPorEquipe * kAtributosAcao;

// autojogo picks the opening type: Inicio_Aleatorio in self-play, Sorteada otherwise.
ConfiguracaoTreino configuracao(bool autojogo = false) {
    ConfiguracaoTreino c;
    // Short episodes, so that every match resets several times.
    c.Limite_Passos = 150;
    c.Abertura_Padrao.Tipo = autojogo ? TipoAbertura::Inicio_Aleatorio : TipoAbertura::Sorteada;
    return c;
}

// The opponents: an instance of the counting strategy for each match
// (each library object loaded is one), or one instance for all.
struct Adversarios {
    Adversarios(std::size_t n, bool proprios) {
        for (std::size_t i = 0; i < n; ++i) {
            // With proprios false only the first pass loads a library, and every later strategy
            // comes from bibliotecas.back(), the same instance.
            if (proprios || bibliotecas.empty()) {
                bibliotecas.push_back(std::make_unique<BibliotecaEstrategia>(
                    teste::Diretorio_Binarios() / "ContadorAmarelo.so", CorEquipe::Amarelo));
            }
            estrategias.push_back(bibliotecas.back()->Como_Estrategia());
        }
    }
    // Owns the loaded libraries; the tests keep the Adversarios in scope for as long as its
    // strategies play.
    std::vector<std::unique_ptr<BibliotecaEstrategia>> bibliotecas;
    std::vector<Estrategia> estrategias;
};

// The actions of step k for match i, the same wherever the match runs.
std::array<float, kAcao> acao(std::size_t i, long k, uint64_t lado = 0) {
    // Seeds are distinct per match, step and side while i stays under 100: match 2, step 5, side 1
    // gives 5021. Each value is a multiple of 0.001 between -1 and 1.
    GeradorAleatorio gerador(static_cast<uint64_t>(k) * 1000 + i * 10 + lado);
    std::array<float, kAcao> a{};
    for (float &valor : a) {
        valor = static_cast<float>(gerador.Inteiro(-1000, 1000)) / 1000.0f;
    }
    return a;
}

// Everything a step gave, for comparing one match with itself elsewhere.
struct Passo {
    std::array<float, kObservacao> observacao;
    // The observation that closed the episode; zero on steps that closed nothing.
    std::array<float, kObservacao> final;
    double recompensa;
    bool terminado, truncado;
    int8_t gol;
    // Compares floats exactly, so a batch step must give the very same numbers, not merely close
    // ones.
    bool operator==(const Passo &) const = default;
};

std::vector<std::vector<Passo>> joga_sozinhas(const std::vector<Estrategia> &adversarios,
                                              bool autojogo) {
    std::vector<std::vector<Passo>> passos(adversarios.size());
    for (std::size_t i = 0; i < adversarios.size(); ++i) {
        PartidaTreino partida(configuracao(autojogo),
                              {Estrategia::De_Funcao(Acoes_Robos_Tatica1), true},
                              {adversarios[i], autojogo});
        // Seed 100 + i, the same seed joga_em_lote hands match i.
        partida.Reinicia(100 + i);
        for (long k = 1; k <= kPassos; ++k) {
            const auto a = acao(i, k);
            const auto b = acao(i, k, 1);
            const ResultadoTreino r = partida.Passo(a.data(), b.data());
            Passo p{};
            p.recompensa = r.Recompensa;
            p.terminado = r.Terminado;
            p.truncado = r.Truncado;
            p.gol = r.Gol;
            // On an end the closing observation is taken before Reinicia, and the one recorded as
            // observacao is the new episode's first; the batch's automatic reset is compared
            // against this order.
            if (r.Terminado || r.Truncado) {
                partida.Observa(CorEquipe::Azul, p.final.data());
                partida.Reinicia();
            }
            partida.Observa(CorEquipe::Azul, p.observacao.data());
            passos[i].push_back(p);
        }
    }
    return passos;
}

std::vector<std::vector<Passo>> joga_em_lote(const std::vector<Estrategia> &adversarios,
                                             bool autojogo, unsigned linhas) {
    const std::size_t n = adversarios.size();
    std::vector<std::unique_ptr<PartidaTreino>> partidas;
    for (std::size_t i = 0; i < n; ++i) {
        partidas.push_back(std::make_unique<PartidaTreino>(
            configuracao(autojogo), EquipeTreino{Estrategia::De_Funcao(Acoes_Robos_Tatica1), true},
            EquipeTreino{adversarios[i], autojogo}));
    }
    LoteTreino lote(std::move(partidas), linhas);
    std::vector<float> observacao(n * kObservacao), observacao_adversario(n * kObservacao);
    std::vector<float> final(n * kObservacao), final_adversario(n * kObservacao);
    std::vector<std::optional<uint64_t>> sementes;
    for (std::size_t i = 0; i < n; ++i) {
        sementes.push_back(100 + i);
    }
    // One seed per match, in match order; each observation buffer is n blocks of kObservacao
    // floats, match i at i * kObservacao.
    lote.Reinicia(sementes, observacao.data(), observacao_adversario.data());
    std::vector<float> acoes(n * kAcao), acoes_adversario(n * kAcao);
    std::vector<double> recompensa(n);
    std::vector<uint8_t> terminado(n), truncado(n);
    std::vector<int8_t> gol(n);
    std::vector<int16_t> chamada(n), bola_parada(n);
    // Aggregate initialisation is positional, so the buffers must follow SaidaLote's member order.
    const SaidaLote saida{observacao.data(), observacao_adversario.data(),
                          final.data(),      final_adversario.data(),
                          recompensa.data(), terminado.data(),
                          truncado.data(),   gol.data(),
                          chamada.data(),    bola_parada.data()};
    std::vector<std::vector<Passo>> passos(n);
    for (long k = 1; k <= kPassos; ++k) {
        for (std::size_t i = 0; i < n; ++i) {
            const auto a = acao(i, k);
            const auto b = acao(i, k, 1);
            std::copy(a.begin(), a.end(), acoes.begin() + static_cast<long>(i * kAcao));
            std::copy(b.begin(), b.end(), acoes_adversario.begin() + static_cast<long>(i * kAcao));
        }
        // Cleared before each step so that a match that did not end reads zeros, as Passo p{}
        // leaves them in joga_sozinhas, whatever the batch leaves in those slots.
        std::fill(final.begin(), final.end(), 0.0f);
        lote.Passo(acoes.data(), acoes_adversario.data(), saida);
        for (std::size_t i = 0; i < n; ++i) {
            Passo p{};
            std::memcpy(p.observacao.data(), observacao.data() + i * kObservacao,
                        sizeof p.observacao);
            std::memcpy(p.final.data(), final.data() + i * kObservacao, sizeof p.final);
            p.recompensa = recompensa[i];
            p.terminado = terminado[i] != 0;
            p.truncado = truncado[i] != 0;
            p.gol = gol[i];
            passos[i].push_back(p);
        }
    }
    return passos;
}

void compara(const std::vector<std::vector<Passo>> &lote,
             const std::vector<std::vector<Passo>> &sozinhas) {
    int fins = 0;
    for (std::size_t i = 0; i < lote.size(); ++i) {
        for (std::size_t k = 0; k < lote[i].size(); ++k) {
            // Stops at the first difference, naming the step counted from 1 as the play loops
            // count it.
            ASSERT_TRUE(lote[i][k] == sozinhas[i][k]) << "match " << i << " step " << k + 1;
            fins += lote[i][k].terminado || lote[i][k].truncado;
        }
    }
    // Over 6 matches this needs at least 19 ends, so resets are among the compared steps.
    EXPECT_GT(fins, static_cast<int>(lote.size()) * 3);
}

// N matches in a batch, on threads or not, are the same N matches played
// one by one, automatic resets included.
TEST(Lote, IgualAsPartidasSozinhas) {
    for (const bool autojogo : {false, true}) {
        Adversarios adversarios(kPartidas, true);
        const auto sozinhas = joga_sozinhas(adversarios.estrategias, autojogo);
        for (const unsigned linhas : {1u, 2u, 3u}) {
            // Fresh libraries for every run: reusing the reference run's would start each counting
            // strategy from the count that run left behind.
            Adversarios outros(kPartidas, true);
            SCOPED_TRACE("threads " + std::to_string(linhas) + (autojogo ? ", self-play" : ""));
            compara(joga_em_lote(outros.estrategias, autojogo, linhas), sozinhas);
        }
    }
}

// Why each match needs its own instance: sharing one, the counting
// strategy's count runs across the matches and their paths part.
TEST(Lote, InstanciaCompartilhadaMudaAsPartidas) {
    Adversarios proprios(kPartidas, true);
    const auto sozinhas = joga_sozinhas(proprios.estrategias, false);
    Adversarios compartilhado(kPartidas, false);
    // All six matches share one count, stepped in turn on one thread; one differing match among 1
    // to 5 is enough.
    const auto lote = joga_em_lote(compartilhado.estrategias, false, 1);
    bool diferem = false;
    for (std::size_t i = 1; i < kPartidas; ++i) {
        diferem = diferem || !(lote[i] == sozinhas[i]);
    }
    EXPECT_TRUE(diferem);
}

TEST(Lote, ErroNomeiaAPartida) {
    BibliotecaEstrategia falha_na_falta(teste::Diretorio_Binarios() / "FalhaNaFalta.so");
    std::vector<std::unique_ptr<PartidaTreino>> partidas;
    for (std::size_t i = 0; i < 4; ++i) {
        ConfiguracaoTreino c;
        // Only match 2 opens with the fixed Falta_E1; the others open with Saida, so only match 2
        // should be refused.
        c.Abertura_Padrao = {i == 2 ? TipoAbertura::Fixa : TipoAbertura::Saida, Falta_E1};
        partidas.push_back(std::make_unique<PartidaTreino>(
            c, EquipeTreino{falha_na_falta.Como_Estrategia(), true},
            EquipeTreino{Estrategia::De_Funcao(Acoes_Robos_Tatica2), false}));
    }
    LoteTreino lote(std::move(partidas), 2);
    std::vector<float> observacao(4 * kObservacao);
    try {
        // An empty seed list and no buffer for the opponent's observation; the call is expected to
        // throw before it returns.
        lote.Reinicia({}, observacao.data(), nullptr);
        ADD_FAILURE() << "the refused placement went unnoticed";
    } catch (const ErroTreino &erro) {
        EXPECT_EQ(erro.Partida(), 2);
        // rfind from position 0 checks that the message starts with this text.
        EXPECT_EQ(std::string(erro.what()).rfind("match 2 of the batch: the blue strategy's", 0),
                  0u)
            << erro.what();
    }
}

TEST(Lote, RecusaPartidasDeFormasDiferentes) {
    std::vector<std::unique_ptr<PartidaTreino>> partidas;
    ConfiguracaoTreino bruta;
    bruta.Observacao = FormaObservacao::Bruta;
    partidas.push_back(teste::Partida_Contra(ConfiguracaoTreino{}));
    partidas.push_back(teste::Partida_Contra(bruta));
    // A batch refuses matches whose observation forms differ, and refuses an empty list.
    EXPECT_THROW(LoteTreino(std::move(partidas), 1), std::invalid_argument);
    EXPECT_THROW(LoteTreino({}, 1), std::invalid_argument);
}

} // namespace
} // namespace zandova::treino
