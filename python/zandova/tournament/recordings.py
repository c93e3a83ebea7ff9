"""The match files of a tournament (`--record DIR`): one per match, in the format that
`zandova-match --record` writes and `zandova-replay` reads.

A file's name comes from its match's key (both libraries' SHA-256, the opening, the steps, the
rules file's SHA-256): the same match always has the same file, whatever the order of play, the
workers or the machines. A result line names its file in `recording`, relative to the results
file's folder when the file lies below it, else absolute.
"""
import hashlib
import json
import os
import tempfile

EXTENSAO = ".zandova"
_DIGITOS_NOME = 24


class ErroGravacoes(Exception):
    """The directory of the match files cannot be used, or a file cannot be written; the text names it."""


def Nome_Gravacao(partida):
    """The file name of a match's recording: its opening and a digest of its key."""
    resumo = hashlib.sha256(json.dumps(list(partida.Chave())).encode()).hexdigest()
    return f"{partida.abertura}-{resumo[:_DIGITOS_NOME]}{EXTENSAO}"


def Prepara_Pasta(pasta):
    """The real path of the directory `pasta`, made when missing; ErroGravacoes when it cannot be written."""
    try:
        os.makedirs(pasta, exist_ok=True)
    except OSError as erro:
        raise ErroGravacoes(f"{pasta}: --record: cannot make the directory: {erro.strerror}") from None
    if not os.access(pasta, os.W_OK | os.X_OK):
        raise ErroGravacoes(f"{pasta}: --record: the directory cannot be written")
    return os.path.realpath(pasta)


def Caminho_No_Registro(arquivo, resultados):
    """How a result line names the file `arquivo`: relative to the results file's folder when it lies below it."""
    base = os.path.realpath(os.path.dirname(os.path.abspath(resultados)))
    real = os.path.realpath(arquivo)
    if os.path.commonpath([base, real]) == base:
        return os.path.relpath(real, base)
    return real


def _mascara():
    mascara = os.umask(0o022)
    os.umask(mascara)
    return mascara


def Escreve(arquivo, dados):
    """Writes `dados` whole to `arquivo` under a temporary name beside it, then renames it."""
    pasta = os.path.dirname(arquivo)
    try:
        descritor, temporario = tempfile.mkstemp(dir=pasta, prefix=".", suffix=".parcial")
        try:
            with os.fdopen(descritor, "wb") as saida:
                saida.write(dados)
            os.chmod(temporario, 0o666 & ~_mascara())
            os.replace(temporario, arquivo)
        except BaseException:
            os.unlink(temporario)
            raise
    except OSError as erro:
        raise ErroGravacoes(f"{arquivo}: cannot write the match file: {erro.strerror}") from None


def Remove(arquivo):
    """Removes `arquivo` if it is there."""
    try:
        os.unlink(arquivo)
    except FileNotFoundError:
        pass
