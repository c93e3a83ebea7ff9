"""The results file: one JSON line per match, appended as each match ends.

A record names both libraries (path and SHA-256), the opening, the steps
asked for and the rules file; it keeps the raw score (as the match stopped),
the score after the forfeit, the referee's calls, the fault and how long the
match took. A match that took down the worker twice is a double forfeit:
`forfeit` is "both", its scores are null and `fault.team` is "both"; so is a
match stopped by a refused placement where each team's own placement breaks
the rules (its raw score is kept). A refused placement where neither team's
own placement breaks a rule (two sound placements that overlap) stops the
match with no forfeit: `fault` is null, the score stands, and `stopped` holds
the step and the rules' message.

Reading it back, a record is known by its key (see `schedule.Chave_Partida`).
A line that is not JSON (the end of a line a killed run left unfinished) is
left aside with a warning. Every field of the others is checked, scores
bounded: a record that is not one the launcher writes stops the run with
its file and line, rather than count, or fail later in the standings. The
same match recorded twice is tolerated when both lines agree on all but
when it ended and how long it took (a results file joined from two runs);
two lines that disagree on the outcome are both named, since choosing one
of them would decide the match in silence.

The file is opened without following links and must be a regular file (see
`safe_files`), and each record is written with plain writes of the whole
line, so that a full disk is an error naming the file, not a line held in a
buffer.
"""
import datetime
import fcntl
import json
import math
import os
import re

from zandova.tournament.protocol import GOLS_MAXIMOS
from zandova.tournament.safe_files import Abre, Escreve_Descritor, Le_Descritor
from zandova.tournament.schedule import ABERTURAS, Chave_Partida

AMBAS = "both"
CONTAGEM_MAXIMA = 10**9
# What may differ between two records of one match played twice alike.
_CAMPOS_DA_VEZ = ("finished_at", "duration_s")
_SHA256 = re.compile(r"[0-9a-f]{64}")
_ERROS_MOSTRADOS = 20
_TRECHO = 60


class ErroResultados(Exception):
    """The results file cannot be read or written; the text names it."""


def Le_Placar_Wo(texto):
    """`A-B`: the faulting team's goals, then the other team's."""
    partes = texto.split("-")
    if len(partes) != 2 or not all(parte.strip().isdigit() for parte in partes):
        raise ValueError(f"'{texto}' is not A-B (the faulting team's goals, then the other's)")
    perdedor, vencedor = (int(parte) for parte in partes)
    if vencedor > GOLS_MAXIMOS:
        raise ValueError(f"'{texto}': more than {GOLS_MAXIMOS} goals")
    if perdedor >= vencedor:
        raise ValueError(f"'{texto}': the faulting team must score fewer goals than the other")
    return perdedor, vencedor


def Placar_Apos_Wo(placar_bruto, equipe_falta, placar_wo):
    """The score [blue, yellow] that counts: the raw one, or the forfeit against the faulting team."""
    if equipe_falta is None:
        return list(placar_bruto)
    perdedor, vencedor = placar_wo
    return [perdedor, vencedor] if equipe_falta == "blue" else [vencedor, perdedor]


def _instante():
    return datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds")


def _cabecalho(partida):
    return {
        "blue": {"path": partida.azul.caminho, "sha256": partida.azul.sha256},
        "yellow": {"path": partida.amarela.caminho, "sha256": partida.amarela.sha256},
        "opening": partida.abertura,
        "steps": partida.passos,
        "rules": {"path": partida.regras.caminho, "sha256": partida.regras.sha256} if partida.regras else None,
    }


def Registro_Jogada(partida, resposta, placar_wo):
    """The record of a match the worker played; the fault names the library as the schedule does."""
    falta = resposta["fault"]
    if falta is not None and falta["team"] != AMBAS:
        culpada = partida.azul if falta["team"] == "blue" else partida.amarela
        falta = dict(falta, library=culpada.caminho)
    equipe = falta["team"] if falta else None
    registro = _cabecalho(partida) | {
        "ruleset_version": resposta["ruleset_version"],
        # Both teams at fault (each one's own placement breaks the rules): a double forfeit.
        "score": None if equipe == AMBAS else Placar_Apos_Wo(resposta["score"], equipe, placar_wo),
        "raw_score": list(resposta["score"]),
        "forfeit": equipe,
        "steps_played": resposta["steps"],
        "calls": resposta["calls"],
        "fault": falta,
        "duration_s": resposta["duration_s"],
        "finished_at": _instante(),
    }
    if resposta.get("stopped") is not None:
        # Two placements, each sound on its own, that overlap: the match stops there, no one
        # forfeits and the score stands.
        registro["stopped"] = resposta["stopped"]
    return registro


def Registro_Morte(partida, texto):
    """The record of a match that took down the worker twice: both teams forfeit it."""
    return _cabecalho(partida) | {
        "ruleset_version": None,
        "score": None,
        "raw_score": None,
        "forfeit": AMBAS,
        "steps_played": None,
        "calls": {},
        "fault": {"team": AMBAS, "library": None, "step": None, "cause": texto},
        "duration_s": None,
        "finished_at": _instante(),
    }


def _trecho(valor):
    texto = repr(valor)
    return texto if len(texto) <= _TRECHO else texto[: _TRECHO - 3] + "..."


def _inteiro(valor, nome, maximo, nulo=False):
    if valor is None and nulo:
        return
    if isinstance(valor, bool) or not isinstance(valor, int) or not 0 <= valor <= maximo:
        ou_nulo = " or null" if nulo else ""
        raise ValueError(f"'{nome}' is {_trecho(valor)}, not a whole number from 0 to {maximo}{ou_nulo}")


def _texto(valor, nome, nulo=False):
    if not (isinstance(valor, str) or (nulo and valor is None)):
        raise ValueError(f"'{nome}' is {_trecho(valor)}, not a text" + (" or null" if nulo else ""))


def _placar(valor, nome):
    if not (isinstance(valor, list) and len(valor) == 2):
        raise ValueError(f"'{nome}' is {_trecho(valor)}, not [blue goals, yellow goals]")
    for gols in valor:
        _inteiro(gols, nome, GOLS_MAXIMOS)


def _arquivo(valor, nome):
    if not isinstance(valor, dict):
        raise ValueError(f"'{nome}' is {_trecho(valor)}, not {{\"path\", \"sha256\"}}")
    _texto(valor.get("path"), f"{nome}.path")
    sha = valor.get("sha256")
    if not (isinstance(sha, str) and _SHA256.fullmatch(sha)):
        raise ValueError(f"'{nome}.sha256' is {_trecho(sha)}, not 64 hexadecimal digits")


def _falta(registro, forfeit):
    falta = registro.get("fault")
    if forfeit is None:
        if falta is not None:
            raise ValueError(f"'fault' is {_trecho(falta)} in a match without a forfeit")
        return
    if not isinstance(falta, dict):
        raise ValueError(f"'fault' is {_trecho(falta)} in a match that {forfeit} forfeits, not the fault")
    if falta.get("team") != forfeit:
        raise ValueError(f"'fault.team' is {_trecho(falta.get('team'))}, while {forfeit!r} forfeits")
    _texto(falta.get("cause"), "fault.cause")
    if forfeit == AMBAS:
        # A double forfeit has no library to blame; it has a step when both teams' placements were
        # wrong, none when the worker died.
        if falta.get("library") is not None:
            raise ValueError("'fault.library' of a double forfeit must be null")
        _inteiro(falta.get("step"), "fault.step", registro["steps"], nulo=True)
        return
    _texto(falta.get("library"), "fault.library")
    _inteiro(falta.get("step"), "fault.step", registro["steps"])


def Chave_Registro(registro):
    """The key of a record, once every field is checked; ValueError names the first field that is wrong."""
    if not isinstance(registro, dict):
        raise ValueError("not a JSON object")
    for cor in ("blue", "yellow"):
        _arquivo(registro.get(cor), cor)
    regras = registro.get("rules", "missing")
    if regras is not None:
        _arquivo(regras, "rules")
    if registro.get("opening") not in ABERTURAS:
        raise ValueError(f"'opening' is {_trecho(registro.get('opening'))}, not one of {', '.join(ABERTURAS)}")
    _inteiro(registro.get("steps"), "steps", CONTAGEM_MAXIMA)
    if registro["steps"] < 1:
        raise ValueError("'steps' is 0")
    forfeit = registro.get("forfeit")
    if forfeit not in (None, "blue", "yellow", AMBAS):
        raise ValueError(f"'forfeit' is {_trecho(forfeit)}, not null, \"blue\", \"yellow\" or \"both\"")
    duplo = forfeit == AMBAS
    if duplo:
        if registro.get("score") is not None:
            raise ValueError(f"'score' of a double forfeit is {_trecho(registro.get('score'))}, not null")
        # The raw score of a match both teams lost by their placements; none when the worker died.
        if registro.get("raw_score") is not None:
            _placar(registro.get("raw_score"), "raw_score")
    else:
        for campo in ("score", "raw_score"):
            _placar(registro.get(campo), campo)
    _inteiro(registro.get("ruleset_version"), "ruleset_version", CONTAGEM_MAXIMA, nulo=duplo)
    _inteiro(registro.get("steps_played"), "steps_played", registro["steps"], nulo=duplo)
    chamadas = registro.get("calls")
    if not isinstance(chamadas, dict):
        raise ValueError(f"'calls' is {_trecho(chamadas)}, not an object")
    for nome, vezes in chamadas.items():
        _inteiro(vezes, f"calls.{nome}", CONTAGEM_MAXIMA)
    _falta(registro, forfeit)
    parada = registro.get("stopped")
    if parada is not None:
        # Stopped by two sound placements that overlap: no one forfeits.
        if forfeit is not None or not isinstance(parada, dict):
            raise ValueError(f"'stopped' is {_trecho(parada)}, not the stop of a match without a forfeit")
        _inteiro(parada.get("step"), "stopped.step", registro["steps"])
        _texto(parada.get("cause"), "stopped.cause")
    duracao = registro.get("duration_s")
    if not (duplo and duracao is None) and (
        isinstance(duracao, bool) or not isinstance(duracao, (int, float))
        or not math.isfinite(duracao) or duracao < 0
    ):
        raise ValueError(f"'duration_s' is {_trecho(duracao)}, not a number of seconds")
    _texto(registro.get("finished_at"), "finished_at")
    _texto(registro.get("recording"), "recording", nulo=True)
    return Chave_Partida(
        registro["blue"]["sha256"], registro["yellow"]["sha256"], registro["opening"], registro["steps"],
        regras["sha256"] if regras else None,
    )


def _desfecho(registro):
    """What two records of one match must agree on: all but when it ended and how long it took."""
    return {campo: valor for campo, valor in registro.items() if campo not in _CAMPOS_DA_VEZ}


def Le_Resultados(caminho):
    """The records of the file by key, and the warnings about the lines left aside.

    ErroResultados when the file cannot be read, or holds records that are
    wrong or that disagree: their lines, with the file's name."""
    registros = {}
    linhas_das_chaves = {}
    avisos = []
    erros = []
    try:
        descritor = Abre(caminho, os.O_RDONLY)
    except FileNotFoundError:
        return registros, avisos
    except OSError as erro:
        raise ErroResultados(f"{caminho}: cannot read the results: {erro.strerror}") from None
    try:
        linhas = Le_Descritor(descritor, caminho).split(b"\n")
    except OSError as erro:
        raise ErroResultados(f"{caminho}: cannot read the results: {erro.strerror}") from None
    finally:
        os.close(descritor)
    for numero, linha in enumerate(linhas, start=1):
        if not linha.strip():
            continue
        try:
            registro = json.loads(linha)
        except (ValueError, RecursionError) as erro:
            avisos.append(f"{caminho}:{numero}: not a match record ({_trecho(str(erro))}); left aside")
            continue
        try:
            chave = Chave_Registro(registro)
        except ValueError as erro:
            erros.append(f"{caminho}:{numero}: not a record of a match: {erro}")
            continue
        if chave in registros:
            primeira = linhas_das_chaves[chave]
            anterior = registros[chave]
            if _desfecho(anterior) != _desfecho(registro):
                campos = sorted(c for c in set(anterior) | set(registro)
                                if c not in _CAMPOS_DA_VEZ and anterior.get(c) != registro.get(c))
                erros.append(
                    f"{caminho}:{numero}: the match of line {primeira} again, with another "
                    f"{', '.join(repr(c) for c in campos)}: one of lines {primeira} and {numero} "
                    "is not what was played"
                )
            continue
        registros[chave] = registro
        linhas_das_chaves[chave] = numero
    if erros:
        mais = len(erros) - _ERROS_MOSTRADOS
        # The lines left aside are listed too: they may be part of the same damage.
        raise ErroResultados(
            f"{caminho}: the results file holds lines that cannot be counted; nothing was played "
            "(correct or remove them, or give another --results):\n  "
            + "\n  ".join(erros[:_ERROS_MOSTRADOS]) + (f"\n  ... and {mais} more" if mais > 0 else "")
            + "".join(f"\n  {aviso}" for aviso in avisos[:_ERROS_MOSTRADOS])
        )
    return registros, avisos


class ArquivoResultados:
    """The results file opened for appending; each record is written whole at once."""

    def __init__(self, caminho):
        self.caminho = caminho
        try:
            self.descritor = Abre(caminho, os.O_RDWR | os.O_APPEND | os.O_CREAT)
        except OSError as erro:
            raise ErroResultados(f"{caminho}: cannot write the results: {erro.strerror}") from None
        try:
            fcntl.flock(self.descritor, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            os.close(self.descritor)
            raise ErroResultados(
                f"{caminho}: another zandova-tournament is writing to this results file; "
                "let it finish, or give another --results"
            ) from None
        try:
            # A run killed in the middle of a line leaves it unfinished: the
            # next record must not be glued to it.
            tamanho = os.fstat(self.descritor).st_size
            if tamanho > 0 and os.pread(self.descritor, 1, tamanho - 1) != b"\n":
                Escreve_Descritor(self.descritor, b"\n", caminho)
        except OSError as erro:
            os.close(self.descritor)
            raise ErroResultados(f"{caminho}: cannot write the results: {erro.strerror}") from None

    def Acrescenta(self, registro):
        try:
            Escreve_Descritor(self.descritor, (json.dumps(registro, separators=(",", ":")) + "\n").encode(),
                              self.caminho)
        except OSError as erro:
            raise ErroResultados(f"{self.caminho}: cannot write the results: {erro.strerror}") from None

    def Fecha(self):
        if self.descritor is not None:
            os.close(self.descritor)
            self.descritor = None

    def __enter__(self):
        return self

    def __exit__(self, *excecao):
        self.Fecha()
