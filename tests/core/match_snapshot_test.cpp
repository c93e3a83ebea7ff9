// The match state as a value: a snapshot taken at step N and restored after
// M more steps replays those M steps byte for byte, in the same match or in
// a fresh one; the numbers of a state give the state back.
#include "busy_strategies.h"
#include "test_support.h"
#include "zandova/unattended_match.h"

#include <gtest/gtest.h>

#include <vector>

namespace zandova {
namespace {

// The busy match, a set piece every 250 steps, so that snapshots fall in
// play, in placements and around goals.
std::unique_ptr<PartidaAutomatica> Partida_Agitada() {
    auto partida = std::make_unique<PartidaAutomatica>(Estrategias_Agitadas());
    std::vector<Pressao> pressoes;
    for (long k = 250, i = 0; k <= 20000; k += 250, ++i) {
        pressoes.push_back({k, static_cast<Comando>(static_cast<int>(Comando::FaltaE1) + i % 7)});
    }
    partida->Agenda(pressoes);
    EXPECT_FALSE(partida->Carrega().Erro_Mostrado);
    partida->Inicia();
    return partida;
}

std::vector<EstadoPartida> Joga(PartidaAutomatica &partida, long de, long passos) {
    std::vector<EstadoPartida> estados;
    for (long k = de; k < de + passos; ++k) {
        partida.Passo(k);
        estados.push_back(partida.Estado());
    }
    return estados;
}

class Fotografia : public testing::TestWithParam<long> {};

TEST_P(Fotografia, RestauradaRepeteOsMesmosPassos) {
    const long n = GetParam();
    constexpr long kM = 1200;
    auto partida = Partida_Agitada();
    Joga(*partida, 1, n);
    const PartidaAutomatica::Fotografia foto = partida->Fotografa();
    const uint64_t hash_foto = Hash(foto.Estado);

    const std::vector<EstadoPartida> primeira = Joga(*partida, n + 1, kM);
    partida->Restaura(foto);
    EXPECT_EQ(Hash(partida->Estado()), hash_foto);
    const std::vector<EstadoPartida> segunda = Joga(*partida, n + 1, kM);
    ASSERT_EQ(primeira.size(), segunda.size());
    for (std::size_t i = 0; i < primeira.size(); ++i) {
        ASSERT_TRUE(primeira[i] == segunda[i]) << "step " << n + 1 + static_cast<long>(i);
        ASSERT_EQ(Numeros_Do_Estado(primeira[i]), Numeros_Do_Estado(segunda[i]));
    }

    // A fresh match given the snapshot goes on exactly as the original did.
    PartidaAutomatica nova(Estrategias_Agitadas());
    std::vector<Pressao> pressoes;
    for (long k = 250, i = 0; k <= 20000; k += 250, ++i) {
        pressoes.push_back({k, static_cast<Comando>(static_cast<int>(Comando::FaltaE1) + i % 7)});
    }
    nova.Agenda(pressoes);
    nova.Campo().Estado = foto.Estado;
    const std::vector<EstadoPartida> terceira = Joga(nova, n + 1, kM);
    for (std::size_t i = 0; i < primeira.size(); ++i) {
        ASSERT_TRUE(primeira[i] == terceira[i]) << "step " << n + 1 + static_cast<long>(i);
    }
    // The match moved on in those steps: the comparison compared something.
    EXPECT_NE(Hash(primeira.back()), hash_foto);
}

// In play, on the step of a set piece's placement (every 250), and late.
INSTANTIATE_TEST_SUITE_P(Passos, Fotografia, testing::Values(1L, 100L, 250L, 4321L));

TEST(NumerosDoEstado, DevolvemOMesmoEstado) {
    auto partida = Partida_Agitada();
    Joga(*partida, 1, 3000);
    const EstadoPartida estado = partida->Estado();
    const NumerosEstado numeros = Numeros_Do_Estado(estado);
    EXPECT_TRUE(Estado_Dos_Numeros(numeros) == estado);
    EXPECT_EQ(Hash(Estado_Dos_Numeros(numeros)), Hash(estado));
    // Every number counts: changing any one changes the state and its hash.
    for (std::size_t i = 0; i < numeros.size(); ++i) {
        NumerosEstado outro = numeros;
        outro[i] = outro[i] == 0 ? 1 : 0;
        EXPECT_FALSE(Estado_Dos_Numeros(outro) == estado) << "number " << i;
        EXPECT_NE(Hash(Estado_Dos_Numeros(outro)), Hash(estado)) << "number " << i;
    }
}

} // namespace
} // namespace zandova
