#include "isolation/process_confinement.h"

#include <linux/seccomp.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace zandova {

namespace {

// Stands for the confined process's id in the rules built before it
// exists; no process id reaches it (the kernel's largest is 2^22).
constexpr uint32_t kMarcaDoProcesso = 0x5A4D0B1Du;
// Room for the program, which is a few dozen instructions (the kernel takes
// up to 4096): small enough for the stack of the process that installs it.
constexpr std::size_t kMaiorPrograma = 256;

struct LiberaFiltro {
    void operator()(void *filtro) const { seccomp_release(filtro); }
};

struct FechaArquivo {
    void operator()(std::FILE *arquivo) const { std::fclose(arquivo); }
};

[[noreturn]] void falha(const std::string &o_que) {
    throw std::runtime_error("cannot build the system-call filter: " + o_que);
}

} // namespace

FiltroConfinamento::FiltroConfinamento() {
    std::unique_ptr<void, LiberaFiltro> filtro(seccomp_init(SCMP_ACT_ALLOW));
    if (!filtro) {
        falha("libseccomp refused to start one");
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
    // (The comparisons are written out: libseccomp's macros for them are C
    // compound literals.)
    regra(recusa, SCMP_SYS(clone), 1, scmp_arg_cmp{0, SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0});
    regra(SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3));
    // Signals to itself only (raise, abort): the worker, the other matches
    // and any other process are out of reach. The process's own id is
    // written in when it installs the filter.
    const scmp_arg_cmp outro_processo{0, SCMP_CMP_NE, kMarcaDoProcesso, 0};
    regra(recusa, SCMP_SYS(kill), 1, outro_processo);
    regra(recusa, SCMP_SYS(tgkill), 1, outro_processo);
    if (erro != 0) {
        falha(std::strerror(-erro));
    }
    // The program as the kernel takes it, through a temporary file: this
    // libseccomp writes it to a descriptor only.
    const std::unique_ptr<std::FILE, FechaArquivo> arquivo(std::tmpfile());
    if (!arquivo) {
        falha(std::string("no temporary file: ") + std::strerror(errno));
    }
    erro = seccomp_export_bpf(filtro.get(), ::fileno(arquivo.get()));
    if (erro != 0) {
        falha(std::strerror(-erro));
    }
    std::rewind(arquivo.get());
    std::array<sock_filter, kMaiorPrograma> lido{};
    const std::size_t instrucoes =
        std::fread(lido.data(), sizeof(sock_filter), lido.size(), arquivo.get());
    if (instrucoes == 0 || instrucoes == lido.size()) {
        falha("libseccomp gave no program the kernel would take");
    }
    programa_.assign(lido.begin(), lido.begin() + static_cast<std::ptrdiff_t>(instrucoes));
    std::size_t marcas = 0;
    for (const sock_filter &instrucao : programa_) {
        marcas += instrucao.k == kMarcaDoProcesso;
    }
    if (marcas == 0) {
        falha("the rules for signals were not where they were looked for");
    }
}

std::string FiltroConfinamento::Instala() const {
    // Without it an unprivileged process may not install a filter; it also
    // keeps a set-user-ID program from gaining anything here.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return std::string("cannot set no_new_privs: ") + std::strerror(errno);
    }
    // On the stack: nothing allocated, no page of the parent's heap copied.
    std::array<sock_filter, kMaiorPrograma> programa;
    const std::size_t n = programa_.size();
    std::copy(programa_.begin(), programa_.end(), programa.begin());
    const auto eu = static_cast<uint32_t>(::getpid());
    for (std::size_t i = 0; i < n; ++i) {
        if (programa[i].k == kMarcaDoProcesso) {
            programa[i].k = eu;
        }
    }
    const sock_fprog fprog{static_cast<unsigned short>(n), programa.data()};
    // Where the kernel ties its defence against speculative store bypass to
    // seccomp, a filter would turn it on and slow plain computing; it
    // guards code from other code in the same process, and the strategies
    // share their process with the match by design, so it buys nothing.
    if (::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_SPEC_ALLOW, &fprog) ==
        0) {
        return {};
    }
    if (errno == EINVAL && ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0U, &fprog) == 0) {
        return {};
    }
    return std::string("cannot install the system-call filter: ") + std::strerror(errno);
}

std::string Confina_Processo() {
    try {
        return FiltroConfinamento().Instala();
    } catch (const std::runtime_error &erro) {
        return erro.what();
    }
}

} // namespace zandova
