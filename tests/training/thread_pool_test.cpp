/*
 * Tests PoolDeTrabalho, whose Executa(n, f) runs f once for each index 0 to n-1 across its threads
 * and returns when all have run. Parameterised cases vary the thread and task counts, zero tasks
 * included, over 2000 calls each. Other tests check that workers idle between calls wake again,
 * that one call's tasks run on more than one thread at once, and that a task's exception reaches
 * the caller after every other index has still run, leaving the pool usable.
 */
#include "training/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace zandova::treino {
namespace {

// Thread count and task count for one PoolExecuta case.
struct CasoPool {
    unsigned linhas;
    std::size_t tarefas;
};

class PoolExecuta : public testing::TestWithParam<CasoPool> {};

// Every index once, however many threads and tasks, call after call.
TEST_P(PoolExecuta, CadaIndiceUmaVez) {
    const CasoPool caso = GetParam();
    PoolDeTrabalho pool(caso.linhas);
    EXPECT_EQ(pool.Linhas(), caso.linhas);
    // Atomic counters, as tasks on different threads bump them at once; 2000 calls make a lost or
    // doubled index show up.
    std::vector<std::atomic<int>> vezes(caso.tarefas);
    for (int chamada = 0; chamada < 2000; ++chamada) {
        pool.Executa(caso.tarefas, [&](std::size_t i) { vezes[i].fetch_add(1); });
    }
    for (std::size_t i = 0; i < caso.tarefas; ++i) {
        ASSERT_EQ(vezes[i].load(), 2000) << "index " << i;
    }
}

// Cases cover zero tasks, fewer tasks than threads (2, 1) and (3, 2), and many more (4, 257); the
// lambda names each one, for example Linhas4Tarefas257.
INSTANTIATE_TEST_SUITE_P(LinhasETarefas, PoolExecuta,
                         testing::Values(CasoPool{1, 0}, CasoPool{1, 7}, CasoPool{2, 0},
                                         CasoPool{2, 1}, CasoPool{2, 64}, CasoPool{3, 2},
                                         CasoPool{4, 257}),
                         [](const testing::TestParamInfo<CasoPool> &caso) {
                             return "Linhas" + std::to_string(caso.param.linhas) + "Tarefas" +
                                    std::to_string(caso.param.tarefas);
                         });

// Calls far apart find the workers asleep; they must wake for each.
TEST(Pool, AcordaTrabalhadoresQueDormiram) {
    PoolDeTrabalho pool(3);
    std::atomic<long> soma{0};
    for (int chamada = 0; chamada < 20; ++chamada) {
        // 2 ms between calls gives the workers time to go idle before the next call.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pool.Executa(100, [&](std::size_t i) { soma.fetch_add(static_cast<long>(i)); });
    }
    // Each call adds 0 + 1 + ... + 99 = 4950, so 20 calls give 99000.
    EXPECT_EQ(soma.load(), 20 * 4950);
}

// The work is shared: with tasks that wait for each other, one thread
// alone could never finish them.
TEST(Pool, TrabalhadoresTomamParteDaChamada) {
    PoolDeTrabalho pool(2);
    std::atomic<int> chegaram{0};
    pool.Executa(2, [&](std::size_t) {
        chegaram.fetch_add(1);
        // Each task spins until both have arrived, so the call can end only if the two tasks run
        // at the same time on two threads.
        while (chegaram.load() < 2) {
            std::this_thread::yield();
        }
    });
    EXPECT_EQ(chegaram.load(), 2);
}

TEST(Pool, PrimeiroErroVoltaAoChamadorEOsOutrosIndicesRodam) {
    PoolDeTrabalho pool(2);
    std::vector<std::atomic<int>> vezes(50);
    EXPECT_THROW(pool.Executa(50,
                              [&](std::size_t i) {
                                  // Counting before the throw shows that index 3 ran too.
                                  vezes[i].fetch_add(1);
                                  if (i == 3) {
                                      throw std::runtime_error("task 3");
                                  }
                              }),
                 std::runtime_error);
    for (std::size_t i = 0; i < vezes.size(); ++i) {
        // Every index, 3 included, ran exactly once despite the throw.
        EXPECT_EQ(vezes[i].load(), 1) << "index " << i;
    }
    // And the pool goes on working.
    std::atomic<int> depois{0};
    // A call after the failed one still runs all of its tasks.
    pool.Executa(10, [&](std::size_t) { depois.fetch_add(1); });
    EXPECT_EQ(depois.load(), 10);
}

} // namespace
} // namespace zandova::treino
