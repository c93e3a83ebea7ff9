/*
 * Provides thin wrappers over the monotonic clock and the Linux futex call; the header's handshake
 * uses them to time its waits, to sleep on a shared word and to wake whoever sleeps on it.
 */
#include "isolation/host_channel.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>

namespace zandova::canal {

namespace {

// The futex word is shared between processes: no FUTEX_PRIVATE_FLAG.
long futex(std::atomic<uint32_t> &palavra, int operacao, uint32_t valor, const timespec *tempo) {
    return ::syscall(SYS_futex, reinterpret_cast<uint32_t *>(&palavra), operacao, valor, tempo,
                     nullptr, 0);
}

} // namespace

int64_t Agora_Ns() {
    timespec agora{};
    ::clock_gettime(CLOCK_MONOTONIC, &agora);
    return static_cast<int64_t>(agora.tv_sec) * 1'000'000'000 + agora.tv_nsec;
}

void Dorme_Por(std::atomic<uint32_t> &palavra, uint32_t esperado, int64_t ns) {
    // A zero or negative wait returns at once. The kernel itself returns immediately when the word
    // no longer holds esperado, so a change made just before the call loses no wake-up.
    if (ns <= 0) {
        return;
    }
    const timespec tempo{static_cast<time_t>(ns / 1'000'000'000),
                         static_cast<long>(ns % 1'000'000'000)};
    futex(palavra, FUTEX_WAIT, esperado, &tempo);
}

// INT_MAX wakes every waiter on the word, not just one.
void Acorda(std::atomic<uint32_t> &palavra) { futex(palavra, FUTEX_WAKE, INT_MAX, nullptr); }

} // namespace zandova::canal
