#include "training/thread_pool.h"

#include <algorithm>
#include <chrono>

namespace zandova::treino {

namespace {

// How long a worker keeps looking for the next call before it sleeps: the
// gap between two steps of a batch driven from Python is a few
// microseconds; a sleeping worker takes tens of them to wake.
constexpr std::chrono::microseconds kEsperaAtiva{200};
// Looks at the clock, and lets another thread of the machine run, only
// every so many checks: with more threads than cores (or a busy machine) a
// spinning thread would otherwise hold the core that the thread it waits
// for needs.
constexpr int kChecagensPorVez = 64;

constexpr std::size_t kBlocosPorLinha = 4;
constexpr uint64_t kAberta = 1;

inline void pausa(int &checagens) {
    if (++checagens % kChecagensPorVez == 0) {
        std::this_thread::yield();
        return;
    }
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

PoolDeTrabalho::PoolDeTrabalho(unsigned linhas) {
    for (unsigned i = 1; i < linhas; ++i) {
        trabalhadores_.emplace_back([this] { trabalhador(); });
    }
}

PoolDeTrabalho::~PoolDeTrabalho() {
    {
        const std::lock_guard<std::mutex> trava(mutex_);
        fim_.store(true);
    }
    acorda_.notify_all();
    for (std::thread &linha : trabalhadores_) {
        linha.join();
    }
}

// True when the call changed from the one seen, false when the pool is
// ending. A worker that goes to sleep counts itself first and checks once
// more under the lock; the caller opens the call first and then looks for
// sleepers: one of the two always sees the other (both are sequentially
// consistent).
bool PoolDeTrabalho::espera_chamada(uint64_t vista) {
    const auto mudou = [&] { return vez_.load() != vista || fim_.load(); };
    const auto limite = std::chrono::steady_clock::now() + kEsperaAtiva;
    for (int checagens = 0; !mudou();) {
        if (checagens % kChecagensPorVez == 0 && std::chrono::steady_clock::now() > limite) {
            std::unique_lock<std::mutex> trava(mutex_);
            dormindo_.fetch_add(1);
            acorda_.wait(trava, mudou);
            dormindo_.fetch_sub(1);
            break;
        }
        pausa(checagens);
    }
    return !fim_.load();
}

// A worker joins an open call by counting itself in and finding the call
// still open; the caller closes it before it waits for the workers inside
// to leave, so that one of the two always sees the other.
void PoolDeTrabalho::trabalhador() {
    uint64_t vista = 0;
    while (espera_chamada(vista)) {
        vista = vez_.load();
        if ((vista & kAberta) == 0) {
            continue;
        }
        dentro_.fetch_add(1);
        if (vez_.load() == vista) {
            trabalha();
        }
        dentro_.fetch_sub(1, std::memory_order_release);
    }
}

void PoolDeTrabalho::trabalha() {
    for (std::size_t inicio = proximo_.fetch_add(bloco_); inicio < n_;
         inicio = proximo_.fetch_add(bloco_)) {
        const std::size_t fim = std::min(n_, inicio + bloco_);
        for (std::size_t i = inicio; i < fim; ++i) {
            try {
                (*tarefa_)(i);
            } catch (...) {
                const std::lock_guard<std::mutex> trava(mutex_erro_);
                if (!erro_) {
                    erro_ = std::current_exception();
                }
            }
        }
        feitos_.fetch_add(fim - inicio, std::memory_order_release);
    }
}

void PoolDeTrabalho::Executa(std::size_t n, const std::function<void(std::size_t)> &tarefa) {
    tarefa_ = &tarefa;
    n_ = n;
    // Neighbouring indices usually write neighbouring bytes (one element of
    // each output array): a thread takes a run of them, so that two
    // threads rarely write one cache line; four runs per thread still even
    // out uneven tasks.
    bloco_ = std::max<std::size_t>(1, n / (kBlocosPorLinha * Linhas()));
    erro_ = nullptr;
    proximo_.store(0);
    feitos_.store(0);
    if (trabalhadores_.empty() || n <= 1) {
        trabalha();
    } else {
        const uint64_t chamada = (vez_.load() | kAberta) + 1;
        vez_.store(chamada | kAberta);
        if (dormindo_.load() > 0) {
            // Taking the lock waits for a worker between its count and its
            // wait: the notice cannot fall between the two.
            { const std::lock_guard<std::mutex> trava(mutex_); }
            acorda_.notify_all();
        }
        trabalha();
        int checagens = 0;
        while (feitos_.load(std::memory_order_acquire) != n_) {
            pausa(checagens);
        }
        vez_.store(chamada);
        while (dentro_.load() != 0) {
            pausa(checagens);
        }
    }
    tarefa_ = nullptr;
    if (erro_) {
        std::rethrow_exception(erro_);
    }
}

} // namespace zandova::treino
