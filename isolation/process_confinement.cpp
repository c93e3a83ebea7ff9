#include "isolation/process_confinement.h"

#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace zandova {

namespace {

struct LiberaFiltro {
    void operator()(void *filtro) const { seccomp_release(filtro); }
};

} // namespace

std::string Confina_Processo() {
    // Without it an unprivileged process may not install a filter; it also
    // keeps a set-user-ID program from gaining anything here.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return std::string("cannot set no_new_privs: ") + std::strerror(errno);
    }
    std::unique_ptr<void, LiberaFiltro> filtro(seccomp_init(SCMP_ACT_ALLOW));
    if (!filtro) {
        return "cannot build the system-call filter";
    }
    // A filter makes the kernel turn on its defence against speculative
    // store bypass for the process unless told otherwise, and that defence
    // slows plain computing by a sixth here. It guards code from other code
    // in the same process; the strategies share their process with the
    // match by design, so it buys nothing.
    if (seccomp_attr_set(filtro.get(), SCMP_FLTATR_CTL_SSB, 1) != 0) {
        return "cannot build the system-call filter: no way to keep speculation control off";
    }
    const uint32_t recusa = SCMP_ACT_ERRNO(EPERM);
    int erro = 0;
    const auto regra = [&](uint32_t acao, int chamada, unsigned contagem = 0,
                           scmp_arg_cmp condicao = {}) {
        if (erro == 0) {
            erro = contagem == 0 ? seccomp_rule_add(filtro.get(), acao, chamada, 0)
                                 : seccomp_rule_add(filtro.get(), acao, chamada, 1, condicao);
        }
    };
    for (const int chamada :
         {SCMP_SYS(fork), SCMP_SYS(vfork), SCMP_SYS(execve), SCMP_SYS(execveat), SCMP_SYS(tkill),
          SCMP_SYS(ptrace), SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev),
          SCMP_SYS(pidfd_open), SCMP_SYS(pidfd_send_signal), SCMP_SYS(pidfd_getfd),
          SCMP_SYS(memfd_create), SCMP_SYS(unshare), SCMP_SYS(setns), SCMP_SYS(io_uring_setup),
          SCMP_SYS(rt_sigqueueinfo), SCMP_SYS(rt_tgsigqueueinfo)}) {
        regra(recusa, chamada);
    }
    // clone's flags are in a register: a thread (CLONE_THREAD) may be made,
    // another process may not. clone3 passes them in memory, out of the
    // filter's sight: refused as if the kernel lacked it.
    regra(recusa, SCMP_SYS(clone), 1, SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0));
    regra(SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3));
    // Signals to itself only (raise, abort): the worker, the match's
    // opponents and any other process are out of reach.
    const auto eu = static_cast<scmp_datum_t>(::getpid());
    regra(recusa, SCMP_SYS(kill), 1, SCMP_A0_32(SCMP_CMP_NE, eu));
    regra(recusa, SCMP_SYS(tgkill), 1, SCMP_A0_32(SCMP_CMP_NE, eu));
    if (erro != 0) {
        return std::string("cannot build the system-call filter: ") + std::strerror(-erro);
    }
    erro = seccomp_load(filtro.get());
    if (erro != 0) {
        return std::string("cannot install the system-call filter: ") + std::strerror(-erro);
    }
    return {};
}

} // namespace zandova
