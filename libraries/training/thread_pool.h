// A few threads kept for the life of a batch of matches, that run one task
// over the indices 0..n-1 and come back; the calling thread takes its share.
// Between calls the workers spin for a short while, since the next call
// usually comes within microseconds (the caller only turns arrays over),
// and then sleep until woken.
//
// The caller never waits for a worker that has not joined the call: it
// starts at once and does whatever no worker took. On a machine whose
// cores are busy with other work, a worker that the system does not run
// for a while then costs nothing, where waiting for it would cost the
// whole while.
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
    // taking runs of neighbouring indices), and returns when all are done
    // and no worker is left inside the call. The first exception a task
    // throws is rethrown here; the other indices still run. Not
    // re-entrant: one call at a time.
    void Executa(std::size_t n, const std::function<void(std::size_t)> &tarefa);

  private:
    void trabalhador();
    bool espera_chamada(uint64_t vista);
    void trabalha();

    std::vector<std::thread> trabalhadores_;
    std::mutex mutex_;
    std::condition_variable acorda_;
    std::atomic<bool> fim_{false};
    std::atomic<unsigned> dormindo_{0};
    // The call's number, twice, plus 1 while it is open to workers.
    std::atomic<uint64_t> vez_{0};
    // Workers inside the open call, and indices done.
    std::atomic<unsigned> dentro_{0};
    std::atomic<std::size_t> feitos_{0};

    const std::function<void(std::size_t)> *tarefa_ = nullptr;
    std::size_t n_ = 0;
    std::size_t bloco_ = 1;
    std::atomic<std::size_t> proximo_{0};
    std::mutex mutex_erro_;
    std::exception_ptr erro_;
};

} // namespace zandova::treino
