// The core as a library others link: matches played inside a shared object
// and on many threads at once are the very matches played alone.
#include "match_recipes.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <filesystem>
#include <thread>
#include <vector>

namespace zandova::teste {
namespace {

// A match played by a static initialiser of this file, before main and
// before, or after, whatever other static initialisers the program has:
// the rules' tables are whole from the start, so it is the match played
// in main.
const Receita kReceitaAntesDoMain{false, 5, 6, 2000, 200, true};
const uint64_t kHashAntesDoMain = Hash_Da_Partida(kReceitaAntesDoMain);

TEST(InicioDoPrograma, PartidaDeUmInicializadorEstaticoIgualADoMain) {
    EXPECT_EQ(kHashAntesDoMain, Hash_Da_Partida(kReceitaAntesDoMain));
}

// Two matches, interleaved step by step in one shared object, give the
// traces of the same matches played one after the other here: nothing of
// one leaks into the other (goals, tables, kept motions).
TEST(BibliotecaCompartilhada, DuasPartidasLadoALadoIguaisAsDeSozinhas) {
    const std::filesystem::path sonda =
        std::filesystem::path(ZANDOVA_BIN_DIR) / "libzandova_sonda.so";
    void *biblioteca = dlopen(sonda.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(biblioteca, nullptr) << dlerror();
    using Funcao = void (*)(long, uint64_t *, uint64_t *);
    const auto joga = reinterpret_cast<Funcao>(dlsym(biblioteca, "Zandova_Sonda_Duas_Partidas"));
    ASSERT_NE(joga, nullptr) << dlerror();
    constexpr long kPassos = 3000;
    uint64_t amostra = 0;
    uint64_t aleatoria = 0;
    joga(kPassos, &amostra, &aleatoria);
    dlclose(biblioteca);
    EXPECT_EQ(amostra, Hash_Da_Partida({true, 0, 0, kPassos, 0, true}));
    EXPECT_EQ(aleatoria, Hash_Da_Partida({false, 11, 22, kPassos, 300, false}));
    EXPECT_NE(amostra, aleatoria);
}

// Eight matches on eight threads, each the trace of the same match played
// alone.
TEST(Threads, OitoPartidasIguaisAsDeSozinhas) {
    std::vector<Receita> receitas;
    for (uint32_t i = 0; i < 8; ++i) {
        receitas.push_back(
            {i == 0, 100 + i, 200 + i, 2000, i % 2 == 0 ? 0 : 150 + 50 * i, i % 3 == 0});
    }
    std::vector<uint64_t> sozinhas;
    for (const Receita &receita : receitas) {
        sozinhas.push_back(Hash_Da_Partida(receita));
    }
    std::vector<uint64_t> em_threads(receitas.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < receitas.size(); ++i) {
        threads.emplace_back([&, i] { em_threads[i] = Hash_Da_Partida(receitas[i]); });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(em_threads, sozinhas);
}

} // namespace
} // namespace zandova::teste
