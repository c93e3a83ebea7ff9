// A long match of hash-driven strategies with set pieces, its invariants
// checked after every step.
#include "invariants/invariants.h"
#include "strategies/random_strategy.h"
#include "zandova/unattended_match.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace zandova {
namespace {

// A million steps; the closing checks scale with it, e.g. the set-piece count must exceed
// 1'000'000 / (2 × 500) = 1000.
constexpr long kPassos = 1'000'000;
// About one set-piece press every 500 steps, chosen by a hash of the step.
constexpr uint32_t kIntervaloBolaParada = 500;

// Each team's strategy gets its own fixed seed next to its team number, so every run replays the
// same match.
constexpr uint32_t kSementeAzul = 0xA2u;
constexpr uint32_t kSementeAmarela = 0xB3u;

// Plain functions with the strategy signature, for Estrategias_De_Funcoes; each passes all its
// arguments on unchanged after its seed and team number.
void Azul(TEstadoEquipe *c, const TEstadoEquipe *az, const TEstadoEquipe *am,
          const TEstadoObjeto *b, uint8_t s) {
    Acoes_Aleatorias(kSementeAzul, Numero_Equipe(CorEquipe::Azul), c, az, am, b, s);
}

void Amarela(TEstadoEquipe *c, const TEstadoEquipe *az, const TEstadoEquipe *am,
             const TEstadoObjeto *b, uint8_t s) {
    Acoes_Aleatorias(kSementeAmarela, Numero_Equipe(CorEquipe::Amarelo), c, az, am, b, s);
}

// Xor-shifts and odd multiplications spread every bit of the step number, so consecutive k give
// unrelated h; being pure, it picks the same steps and buttons on each run.
uint32_t hash_passo(uint32_t k) {
    k ^= k >> 16;
    k *= 0x7FEB352Du;
    k ^= k >> 15;
    k *= 0x846CA68Bu;
    return k ^ (k >> 16);
}

// The index uses h / 500, not h itself, so the chosen button does not follow from the h % 500 == 0
// test that picked the step.
constexpr std::array kBotoes = {
    Comando::FaltaE1,         Comando::FaltaE2,         Comando::PenaltiE1,  Comando::PenaltiE2,
    Comando::Tiro_de_Meta_E1, Comando::Tiro_de_Meta_E2, Comando::Bola_Presa,
};

TEST(Resistencia, UmMilhaoDePassosAleatoriosGuardamOsInvariantes) {
    PartidaAutomatica partida(Estrategias_De_Funcoes(Azul, Amarela));
    ASSERT_FALSE(partida.Carrega().Erro_Mostrado);
    partida.Inicia();
    teste::VerificadorInvariantes verificador;
    long bolas_paradas = 0;
    std::array<long, 16> passos_por_situacao{};
    for (long k = 1; k <= kPassos; ++k) {
        const uint32_t h = hash_passo(static_cast<uint32_t>(k));
        // About one h in 500 is a multiple of 500, about 2000 presses in all, twice what the check
        // below asks for.
        if (h % kIntervaloBolaParada == 0) {
            partida.Campo().Pressiona(kBotoes[(h / kIntervaloBolaParada) % kBotoes.size()]);
            ++bolas_paradas;
        }
        const RelatorioPasso passo = partida.Passo(k);
        ASSERT_FALSE(passo.Erro_Mostrado) << "step " << k << ": " << passo.Mensagem;
        const EstadoPartida &estado = partida.Estado();
        const std::vector<std::string> falhas = verificador.Verifica(estado);
        // Google Test streams the message only on failure, so front() is read only when falhas is
        // not empty.
        ASSERT_TRUE(falhas.empty()) << "step " << k << ": " << falhas.front() << "\n"
                                    << teste::Descreve(estado);
        // at() throws if a situation reaches 16 or more, past the array's slots.
        ++passos_por_situacao.at(estado.Situacao);
    }
    const teste::Extremos &vistos = verificador.Vistos();
    const EstadoPartida &fim = partida.Estado();
    std::printf("%ld steps, %ld set pieces, score %d x %d; %s\n", kPassos, bolas_paradas,
                fim.Gols_Azul, fim.Gols_Amarelo, teste::Descreve(vistos).c_str());
    // The match did not settle into a still life: goals on both sides, set
    // pieces, and a ball that went round the field.
    EXPECT_GT(fim.Gols_Azul, 0);
    EXPECT_GT(fim.Gols_Amarelo, 0);
    EXPECT_GT(bolas_paradas, kPassos / (2 * kIntervaloBolaParada));
    EXPECT_LT(vistos.Bola_X_Min, 100);
    EXPECT_GT(vistos.Bola_X_Max, 1200);
    EXPECT_LT(vistos.Bola_Y_Min, 100);
    EXPECT_GT(vistos.Bola_Y_Max, 800);
}

} // namespace
} // namespace zandova
