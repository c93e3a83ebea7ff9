// A few threads kept for the life of a batch of matches, that run one task
// over the indices 0..n-1 and come back; the calling thread takes its share.
// Between calls the workers spin for a short while, since the next call
// usually comes within microseconds (the caller only turns arrays over),
// and then sleep until woken.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zandova::treino {

class PoolDeTrabalho {
  public:
    // linhas: the threads that work on a call, the caller's included; at
    // least 1 (then the caller does everything).
    explicit PoolDeTrabalho(unsigned linhas);
    ~PoolDeTrabalho();
    PoolDeTrabalho(const PoolDeTrabalho &) = delete;
    PoolDeTrabalho &operator=(const PoolDeTrabalho &) = delete;

    unsigned Linhas() const { return static_cast<unsigned>(trabalhadores_.size()) + 1; }

    // Runs tarefa(i) once for every i in 0..n-1, on any of the threads (each
    // taking runs of neighbouring indices), and
    // returns when all are done and every worker has let go of the call.
    // The first exception a task throws is rethrown here; the other
    // indices still run. Not re-entrant: one call at a time.
    void Executa(std::size_t n, const std::function<void(std::size_t)> &tarefa);

  private:
    void trabalhador();
    bool espera_chamada(uint64_t vista);
    void trabalha();

    std::vector<std::thread> trabalhadores_;
    std::mutex mutex_;
    std::condition_variable acorda_;
    std::atomic<uint64_t> geracao_{0};
    std::atomic<bool> fim_{false};
    std::atomic<unsigned> dormindo_{0};
    std::atomic<unsigned> ocupados_{0};

    const std::function<void(std::size_t)> *tarefa_ = nullptr;
    std::size_t n_ = 0;
    std::size_t bloco_ = 1;
    std::atomic<std::size_t> proximo_{0};
    std::mutex mutex_erro_;
    std::exception_ptr erro_;
};

} // namespace zandova::treino
