"""The sandbox each worker runs in: bubblewrap, plus resource limits set before exec.

Inside, the worker sees a read-only /usr (and the /bin, /lib... links into
it), the dynamic loader's cache, its own directory and the paths it is
given (the copies of the strategy libraries and of the rules file), all
read-only; the directory of the match files, when there is one, writable;
a private empty /tmp of a bounded size; a fresh /proc and a minimal /dev. Nothing
else of the machine is there: no home directory, no /root, no /work or
/srv, no /etc beyond the loader's files. It has no network (a network
namespace with only its own loopback), no capabilities, its own session (a
strategy cannot push keys into the terminal), and it dies with the
tournament. The environment is emptied but for PATH, HOME and TMPDIR, which
point at the private /tmp.
"""
import ctypes
import os
import resource
import shutil
import signal
import subprocess

# What the loader and the C and C++ runtimes read; the rest of /etc stays out.
_ARQUIVOS_ETC = ("/etc/ld.so.cache", "/etc/ld.so.conf", "/etc/ld.so.conf.d", "/etc/localtime")
# The top-level names that merged-/usr systems make links into /usr.
_ATALHOS_RAIZ = ("/bin", "/sbin", "/lib", "/lib64", "/lib32", "/libx32")

_PR_SET_PDEATHSIG = 1
_PRAZO_TESTE_S = 20.0
MIB = 1 << 20


class ErroSandbox(Exception):
    """The sandbox cannot be set up here; the text says why and what to do."""


class Limites:
    """Resource limits of every process of a worker; 0 leaves one unlimited.

    `memoria_mib`: address space of each process, in MiB (RLIMIT_AS).
    `processos`: processes and threads of the user (RLIMIT_NPROC); the
      kernel does not apply it to root.
    `cpu_s`: CPU time of each process, in seconds (RLIMIT_CPU). The worker's
      own process accumulates only the little it spends between matches;
      each match runs in a fresh child whose count starts at zero.
    `tmp_mib`: size of the sandbox's private /tmp, in MiB (bubblewrap's
      --size). It is a tmpfs, so what is written there is memory, outside
      the address space, and stays until the worker ends: unbounded, one
      match could fill the machine's memory for all the later ones.
    `arquivo_mib`: size of any one file a process writes or grows, in MiB
      (RLIMIT_FSIZE). This is what bounds a memfd too, which is memory
      outside the address space as well: the kernel checks its writes and
      its ftruncate against this limit. The match files of --record and the
      worker's private copy of a library loaded twice are files too.
    `arquivos`: open descriptors of each process (RLIMIT_NOFILE), so that
      memfds cannot be multiplied past `arquivos` x `arquivo_mib`.

    What these leave is bounded but not small: each process can hold
    `arquivos` memfds of `arquivo_mib` each beside its `memoria_mib` of
    address space. A hard cap on everything a worker takes is a memory
    cgroup, which the tournament cannot make by itself (see docs/tournament.md).

    A plain class rather than a named tuple: it travels by value to the
    machines of a cluster, which cloudpickle cannot do for typing's named
    tuples.
    """

    def __init__(self, memoria_mib=1024, processos=64, cpu_s=3600, tmp_mib=64, arquivo_mib=64, arquivos=64):
        self.memoria_mib = memoria_mib
        self.processos = processos
        self.cpu_s = cpu_s
        self.tmp_mib = tmp_mib
        self.arquivo_mib = arquivo_mib
        self.arquivos = arquivos

    def Valores(self):
        return (self.memoria_mib, self.processos, self.cpu_s, self.tmp_mib, self.arquivo_mib, self.arquivos)

    def __eq__(self, outro):
        return isinstance(outro, Limites) and self.Valores() == outro.Valores()

    def __repr__(self):
        return f"Limites{self.Valores()}"


def Localiza_Bwrap():
    return shutil.which("bwrap")


def Comando_Isolado(bwrap, programa, leituras, escritas=(), tmp_mib=0):
    """The command that runs `programa` in the sandbox, with `leituras` visible read-only and the
    directories `escritas` writable (the match files' directory); its /tmp holds at most `tmp_mib`
    MiB (0: as much as the machine's memory).

    The program's whole directory is visible, since a program may load
    files from beside itself, unless that directory is the root or the
    home directory: then the program alone. Paths keep their place inside
    the sandbox, so the requests name the same paths as outside.
    """
    programa = os.path.realpath(programa)
    pasta = os.path.dirname(programa)
    if pasta in ("/", os.path.realpath(os.path.expanduser("~"))):
        pasta = programa
    comando = [bwrap, "--unshare-all", "--cap-drop", "ALL", "--die-with-parent", "--new-session"]
    comando += ["--ro-bind", "/usr", "/usr"]
    for atalho in _ATALHOS_RAIZ:
        if os.path.islink(atalho):
            comando += ["--symlink", os.readlink(atalho), atalho]
        elif os.path.isdir(atalho):
            comando += ["--ro-bind", atalho, atalho]
    for arquivo in _ARQUIVOS_ETC:
        comando += ["--ro-bind-try", arquivo, arquivo]
    comando += ["--proc", "/proc", "--dev", "/dev"]
    if tmp_mib > 0:
        comando += ["--size", str(tmp_mib * MIB)]
    comando += ["--tmpfs", "/tmp"]
    # The binds follow the private /tmp: files under the real /tmp would be
    # hidden by it otherwise.
    visiveis = [pasta] + [os.path.realpath(caminho) for caminho in leituras]
    for caminho in dict.fromkeys(visiveis):
        comando += ["--ro-bind", caminho, caminho]
    # After the read-only ones: a directory for writing inside one of them
    # is mounted over it.
    for caminho in dict.fromkeys(os.path.realpath(caminho) for caminho in escritas):
        comando += ["--bind", caminho, caminho]
    comando += ["--remount-ro", "/", "--clearenv"]
    comando += ["--setenv", "PATH", "/usr/bin:/bin", "--setenv", "HOME", "/tmp", "--setenv", "TMPDIR", "/tmp"]
    comando += ["--chdir", "/tmp", "--", programa]
    return comando


def _limites_efetivos(limites):
    """(resource, value) pairs to set, each capped by the hard limit the user already has."""
    pedidos = (
        (resource.RLIMIT_AS, limites.memoria_mib * MIB),
        (resource.RLIMIT_NPROC, limites.processos),
        (resource.RLIMIT_CPU, limites.cpu_s),
        (resource.RLIMIT_FSIZE, limites.arquivo_mib * MIB),
        (resource.RLIMIT_NOFILE, limites.arquivos),
    )
    efetivos = []
    for recurso, valor in pedidos:
        if valor <= 0:
            continue
        _, teto = resource.getrlimit(recurso)
        if teto != resource.RLIM_INFINITY:
            valor = min(valor, teto)
        efetivos.append((recurso, valor))
    return efetivos


def Preparo_Processo(limites):
    """The function a worker's child runs before exec: die with us, then the limits.

    Everything it needs is looked up here, in the parent: between fork and
    exec the child must not load libraries or allocate much.
    """
    libc = ctypes.CDLL(None, use_errno=True)
    efetivos = _limites_efetivos(limites) if limites is not None else []

    def preparo():
        libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
        for recurso, valor in efetivos:
            resource.setrlimit(recurso, (valor, valor))

    return preparo


def Testa_Bwrap(bwrap, tmp_mib=64):
    """Starts `true` in the sandbox once, so that a host without user namespaces (or a bubblewrap
    too old to bound /tmp, before 0.8.0) says so clearly."""
    verdadeiro = shutil.which("true", path="/usr/bin:/bin") or "/usr/bin/true"
    try:
        resultado = subprocess.run(
            Comando_Isolado(bwrap, verdadeiro, [], tmp_mib=tmp_mib),
            stdin=subprocess.DEVNULL,
            capture_output=True,
            timeout=_PRAZO_TESTE_S,
        )
    except (OSError, subprocess.TimeoutExpired) as erro:
        raise ErroSandbox(f"{bwrap} cannot start a sandbox: {erro}") from None
    if resultado.returncode != 0:
        texto = resultado.stderr.decode(errors="replace").strip()
        raise ErroSandbox(f"{bwrap} cannot start a sandbox here: {texto or 'exit status ' + str(resultado.returncode)}")


def Comando_Trabalhador(programa, leituras, isolado, limites, escritas=()):
    """How to start one worker: its command, the function to run before exec, its environment.

    Without the sandbox the worker keeps our environment and no limits; it
    still dies with us.
    """
    if not isolado:
        return [programa], Preparo_Processo(None), None
    bwrap = Localiza_Bwrap()
    if bwrap is None:
        raise ErroSandbox("bwrap (bubblewrap) is not installed, and the sandbox needs it")
    return Comando_Isolado(bwrap, programa, leituras, escritas, limites.tmp_mib), Preparo_Processo(limites), None
