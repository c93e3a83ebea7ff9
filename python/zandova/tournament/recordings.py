"""The match files of a tournament (`--record DIR`): one per match, in the format that
`zandova-match --record` writes and `zandova-replay` reads.

A file's name comes from its match's key (both libraries' SHA-256, the opening, the steps, the
rules file's SHA-256): the same match always has the same file, whatever the order of play, the
workers or the machines. A result line names its file in `recording`, relative to the results
file's folder when the file lies below it, else absolute.

The directory is writable from the sandbox: any strategy can put there what it likes, links
included. So it must not hold the results file or a report (a link planted where the launcher
writes a report would have it overwrite a file of the strategy's choosing, and a results file
there could be rewritten to forge the next run's standings), and the launcher writes its files
there only through `safe_files`.
"""
import hashlib
import json
import os

from zandova.tournament.safe_files import Substitui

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


def _real(caminho):
    """The real path of `caminho`'s directory, with its own name: a link at that name is not followed."""
    caminho = os.path.abspath(caminho)
    return os.path.join(os.path.realpath(os.path.dirname(caminho)), os.path.basename(caminho))


def Confere_Separacao(pasta, arquivos):
    """ErroGravacoes when one of `arquivos`, (option, path) pairs, lies in the directory `pasta` or below it."""
    real = os.path.realpath(pasta)
    dentro = [f"{caminho} ({opcao})" for opcao, caminho in arquivos
              if os.path.commonpath([real, _real(caminho)]) == real]
    if dentro:
        raise ErroGravacoes(
            f"{pasta}: --record: the directory would hold {', '.join(dentro)}; the strategies can write "
            "into the --record directory, so give it a directory of its own, apart from --results and --report-dir"
        )


def Caminho_No_Registro(arquivo, resultados):
    """How a result line names the file `arquivo`: relative to the results file's folder when it lies below it."""
    base = os.path.realpath(os.path.dirname(os.path.abspath(resultados)))
    real = _real(arquivo)
    if os.path.commonpath([base, real]) == base:
        return os.path.relpath(real, base)
    return real


def Escreve(arquivo, dados):
    """Writes `dados` whole to `arquivo` under a temporary name beside it, then renames it."""
    try:
        Substitui(arquivo, dados)
    except OSError as erro:
        raise ErroGravacoes(f"{arquivo}: cannot write the match file: {erro.strerror}") from None


def Remove(arquivo):
    """Removes `arquivo` if it is there (a link itself, not what it points to).

    What a strategy left there may be a directory, which stays: whatever it is, the result
    names no recording, and the worker clears the path before it writes the match's file."""
    try:
        os.unlink(arquivo)
    except OSError:
        pass
