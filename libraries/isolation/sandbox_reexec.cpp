/*
 * Re-runs the current program inside bwrap with the sandbox profile. Reexecuta_Na_Caixa finds
 * bwrap on PATH and reads its own executable from /proc/self/exe. It has Comando_Caixa build the
 * argument list, lowers this process's resource limits and then replaces itself with bwrap.
 * Comando_Caixa only builds strings and inspects the filesystem, so it can be called on its own.
 * The order of its mount options matters, because bwrap applies them one after another.
 */
#include "isolation/sandbox_reexec.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace zandova::caixa {

namespace {

namespace fs = std::filesystem;

// What the loader and the C and C++ runtimes read; the rest of /etc stays out.
constexpr const char *kArquivosEtc[] = {"/etc/ld.so.cache", "/etc/ld.so.conf", "/etc/ld.so.conf.d",
                                        "/etc/localtime"};
// The top-level names that merged-/usr systems make links into /usr.
constexpr const char *kAtalhosRaiz[] = {"/bin", "/sbin", "/lib", "/lib64", "/lib32", "/libx32"};
// The private /tmp: a strategy that fills it hits this, not the machine.
constexpr const char *kTamanhoTmp = "67108864";

// The tournament's default limits of each process: address space,
// processes of the user, CPU seconds, the size of any one file it writes
// (a memfd too) and its open files.
constexpr rlim_t kMemoria = rlim_t{1024} << 20;
// RLIMIT_NPROC counts every process of the real user, not only this process's children.
constexpr rlim_t kProcessos = 64;
constexpr rlim_t kCpuS = 3600;
constexpr rlim_t kArquivo = rlim_t{64} << 20;
constexpr rlim_t kArquivos = 64;

// Resolves links and dot segments. When canonical fails, for example for a path that does not
// exist, it falls back to the unresolved absolute path.
fs::path real(const fs::path &caminho) {
    std::error_code erro;
    const fs::path resolvido = fs::canonical(caminho, erro);
    return erro ? fs::absolute(caminho) : resolvido;
}

// Searches PATH entry by entry and uses /usr/bin:/bin when PATH is unset or empty. An empty entry
// yields "bwrap" with an empty parent path, which is skipped rather than looked up in the current
// directory.
std::string acha_bwrap() {
    const char *caminho = std::getenv("PATH");
    std::string pastas = caminho != nullptr && *caminho != '\0' ? caminho : "/usr/bin:/bin";
    std::size_t inicio = 0;
    // The loop also runs when inicio equals the size, so the last entry is tried. For "/a:/b"
    // (size 5) the entries end at 2 and at 5; inicio then becomes 6 and the loop stops.
    while (inicio <= pastas.size()) {
        const std::size_t fim = std::min(pastas.find(':', inicio), pastas.size());
        const fs::path candidato = fs::path(pastas.substr(inicio, fim - inicio)) / "bwrap";
        if (!candidato.parent_path().empty() && ::access(candidato.c_str(), X_OK) == 0) {
            return candidato.string();
        }
        inicio = fim + 1;
    }
    return {};
}

// Sets the soft and hard limits to the same value, capped at the current hard limit, which this
// process cannot raise. A hard limit of 512 MiB against kMemoria's 1 GiB gives 512 MiB. If
// getrlimit fails, the limit is left unchanged.
void limita(int recurso, rlim_t valor) {
    rlimit atual{};
    if (::getrlimit(recurso, &atual) != 0) {
        return;
    }
    if (atual.rlim_max != RLIM_INFINITY) {
        valor = std::min(valor, atual.rlim_max);
    }
    const rlimit novo{valor, valor};
    ::setrlimit(recurso, &novo);
}

} // namespace

std::vector<std::string> Comando_Caixa(const std::string &bwrap, const fs::path &programa,
                                       const std::vector<fs::path> &leituras,
                                       const std::vector<std::string> &argumentos) {
    const fs::path executavel = real(programa);
    fs::path pasta = executavel.parent_path();
    const char *casa = std::getenv("HOME");
    // Binding all of / or $HOME would expose everything under it, so in those two cases only the
    // executable is bound.
    if (pasta == "/" || (casa != nullptr && pasta == real(casa))) {
        pasta = executavel;
    }
    std::vector<std::string> comando = {
        bwrap,           "--unshare-all", "--cap-drop", "ALL", "--die-with-parent",
        "--new-session", "--ro-bind",     "/usr",       "/usr"};
    // Where the name is a link, the same link is recreated inside. Where it is a real directory,
    // it is bound read-only. Names that are neither are left out.
    for (const char *atalho : kAtalhosRaiz) {
        std::error_code erro;
        if (fs::is_symlink(atalho, erro)) {
            comando.insert(comando.end(),
                           {"--symlink", fs::read_symlink(atalho, erro).string(), atalho});
        } else if (fs::is_directory(atalho, erro)) {
            comando.insert(comando.end(), {"--ro-bind", atalho, atalho});
        }
    }
    for (const char *arquivo : kArquivosEtc) {
        // The -try form skips a file that does not exist on this machine instead of failing.
        comando.insert(comando.end(), {"--ro-bind-try", arquivo, arquivo});
    }
    // --size must come before the --tmpfs it applies to; here it caps /tmp at 64 MiB.
    comando.insert(comando.end(),
                   {"--proc", "/proc", "--dev", "/dev", "--size", kTamanhoTmp, "--tmpfs", "/tmp"});
    // After the private /tmp, which would hide files under the real one.
    std::vector<std::string> visiveis = {pasta.string()};
    // Each path is resolved and duplicates are dropped, so a path given twice, or the program's
    // own directory given again, is bound only once.
    for (const fs::path &caminho : leituras) {
        const std::string texto = real(caminho).string();
        if (std::find(visiveis.begin(), visiveis.end(), texto) == visiveis.end()) {
            visiveis.push_back(texto);
        }
    }
    for (const std::string &caminho : visiveis) {
        comando.insert(comando.end(), {"--ro-bind", caminho, caminho});
    }
    // The root is remounted read-only once everything is mounted. Only PATH, HOME and TMPDIR are
    // set in the empty environment. Placing the executable after -- keeps bwrap from reading any
    // later argument as its own option.
    comando.insert(comando.end(), {"--remount-ro", "/", "--clearenv", "--setenv", "PATH",
                                   "/usr/bin:/bin", "--setenv", "HOME", "/tmp", "--setenv",
                                   "TMPDIR", "/tmp", "--chdir", "/tmp", "--", executavel.string()});
    comando.insert(comando.end(), argumentos.begin(), argumentos.end());
    return comando;
}

std::string Reexecuta_Na_Caixa(const std::vector<fs::path> &leituras,
                               const std::vector<std::string> &argumentos) {
    const std::string bwrap = acha_bwrap();
    if (bwrap.empty()) {
        return "--sandbox needs bwrap (bubblewrap), which is not installed";
    }
    std::error_code erro;
    const fs::path programa = fs::read_symlink("/proc/self/exe", erro);
    if (erro) {
        return "--sandbox: cannot find this program: " + erro.message();
    }
    const std::vector<std::string> comando = Comando_Caixa(bwrap, programa, leituras, argumentos);
    // execv takes a null-terminated array of char pointers. The strings in comando stay alive
    // until exec either replaces the process or returns.
    std::vector<char *> argv;
    for (const std::string &parte : comando) {
        argv.push_back(const_cast<char *>(parte.c_str()));
    }
    argv.push_back(nullptr);
    // The limits are set here because they survive exec, so they bind bwrap and everything it
    // starts.
    limita(RLIMIT_AS, kMemoria);
    limita(RLIMIT_NPROC, kProcessos);
    limita(RLIMIT_CPU, kCpuS);
    limita(RLIMIT_FSIZE, kArquivo);
    limita(RLIMIT_NOFILE, kArquivos);
    ::execv(bwrap.c_str(), argv.data());
    // Reached only when execv failed, with errno telling why.
    return "--sandbox: cannot start " + bwrap + ": " + std::strerror(errno);
}

} // namespace zandova::caixa
