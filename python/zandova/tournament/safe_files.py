"""Files the launcher opens where a strategy may have been before it.

The strategies run in the sandbox, but the --record directory is writable
from there (on a cluster, so is a task's own directory of match files), and
the launcher and the cluster's tasks run outside, with the organiser's
rights. A strategy can leave in such a directory a symbolic link, a FIFO or
a device where the launcher then reads or writes a file: through a link the
launcher would overwrite a file of the strategy's choosing, or read one
(/proc/self/environ, say) and ship it back with the results. So every file
read or written on a match's behalf goes through here:

- it is opened with O_NOFOLLOW, so a link as its last component fails the
  open instead of being followed, and with O_NONBLOCK, so that a FIFO does
  not hang it;
- fstat on the open descriptor must show a regular file before a byte is
  read or written (what was checked is what is used: no second lookup of
  the name);
- a file is replaced by writing a new one under a fresh name, made with
  O_CREAT|O_EXCL in the same directory, then renamed over the old name: a
  rename replaces a link, never what it points to;
- what is read has a bound on its size.

The errors are OSError with a text that says which of these refused the
file, and the file's path as `filename`.
"""
import errno
import os
import stat
import tempfile

_ABERTURA = os.O_NOFOLLOW | os.O_NONBLOCK | os.O_CLOEXEC
_BLOCO = 1 << 16


def _erro(numero, texto, caminho):
    return OSError(numero, texto, caminho)


def Abre(caminho, modo, permissao=0o666):
    """A descriptor of the regular file `caminho` opened with `modo` (os.O_* flags), the link never followed."""
    try:
        descritor = os.open(caminho, modo | _ABERTURA, permissao)
    except OSError as erro:
        if erro.errno == errno.ELOOP:
            raise _erro(errno.ELOOP, "it is a symbolic link, which is not followed", caminho) from None
        raise _erro(erro.errno, erro.strerror, caminho) from None
    try:
        estado = os.fstat(descritor)
    except OSError as erro:
        os.close(descritor)
        raise _erro(erro.errno, erro.strerror, caminho) from None
    if not stat.S_ISREG(estado.st_mode):
        os.close(descritor)
        raise _erro(errno.EINVAL, "not a regular file", caminho)
    return descritor


def Regular(caminho):
    """Whether `caminho` is a regular file itself, not a link to one."""
    try:
        return stat.S_ISREG(os.lstat(caminho).st_mode)
    except OSError:
        return False


def Le_Descritor(descritor, caminho, limite=None):
    """What is left to read of `descritor` (the file `caminho`); OSError past `limite` bytes."""
    partes = []
    tamanho = 0
    try:
        while True:
            bloco = os.read(descritor, _BLOCO)
            if not bloco:
                break
            tamanho += len(bloco)
            if limite is not None and tamanho > limite:
                raise _erro(errno.EFBIG, f"larger than {limite} bytes", caminho)
            partes.append(bloco)
    except OSError as erro:
        if erro.filename is not None:
            raise
        raise _erro(erro.errno, erro.strerror, caminho) from None
    return b"".join(partes)


def Le(caminho, limite=None):
    """The bytes of the regular file `caminho`, at most `limite` of them."""
    descritor = Abre(caminho, os.O_RDONLY)
    try:
        return Le_Descritor(descritor, caminho, limite)
    finally:
        os.close(descritor)


def Escreve_Descritor(descritor, dados, caminho):
    """Writes all of `dados`: os.write may write less than it is given."""
    vista = memoryview(dados)
    try:
        while vista:
            vista = vista[os.write(descritor, vista):]
    except OSError as erro:
        raise _erro(erro.errno, erro.strerror, caminho) from None


def Cria(caminho, dados, permissao=0o644):
    """Writes `dados` into the new file `caminho`, which must not be there yet (not even as a link)."""
    descritor = Abre(caminho, os.O_WRONLY | os.O_CREAT | os.O_EXCL, permissao)
    try:
        Escreve_Descritor(descritor, dados, caminho)
    except BaseException:
        os.close(descritor)
        os.unlink(caminho)
        raise
    os.close(descritor)


def _mascara():
    mascara = os.umask(0o022)
    os.umask(mascara)
    return mascara


def Substitui(caminho, dados):
    """Writes `dados` whole into `caminho` under a fresh name beside it, then renames it over `caminho`.

    Whatever was at `caminho` (a file, a link) is replaced, and nothing it
    pointed to is touched; a reader sees the old file or the new one, never
    part of one. The new file gets the usual rights (0666 less the umask).
    """
    pasta = os.path.dirname(os.path.abspath(caminho))
    try:
        # mkstemp opens with O_CREAT|O_EXCL|O_NOFOLLOW.
        descritor, temporario = tempfile.mkstemp(dir=pasta, prefix=f".{os.path.basename(caminho)}.",
                                                 suffix=".parcial")
    except OSError as erro:
        raise _erro(erro.errno, erro.strerror, caminho) from None
    try:
        try:
            os.fchmod(descritor, 0o666 & ~_mascara())
            Escreve_Descritor(descritor, dados, caminho)
        finally:
            os.close(descritor)
        os.replace(temporario, caminho)
    except BaseException as erro:
        try:
            os.unlink(temporario)
        except OSError:
            pass
        if isinstance(erro, OSError) and erro.filename != caminho:
            raise _erro(erro.errno, erro.strerror, caminho) from None
        raise
