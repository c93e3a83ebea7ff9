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

Reading it back, a record is known by its key (see `schedule.Chave_Partida`);
lines that are not records are left aside with a warning, and where a key
appears twice the record kept is the one whose text sorts first, so that
nothing depends on the order of the lines.
"""
import datetime
import fcntl
import json
import os

from zandova.tournament.schedule import Chave_Partida

AMBAS = "both"


class ErroResultados(Exception):
    """The results file cannot be read or written; the text names it."""


def Le_Placar_Wo(texto):
    """`A-B`: the faulting team's goals, then the other team's."""
    partes = texto.split("-")
    if len(partes) != 2 or not all(parte.strip().isdigit() for parte in partes):
        raise ValueError(f"'{texto}' is not A-B (the faulting team's goals, then the other's)")
    perdedor, vencedor = (int(parte) for parte in partes)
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


def Chave_Registro(registro):
    """The key of a record; ValueError names the first field that is missing or wrong."""
    if not isinstance(registro, dict):
        raise ValueError("not a JSON object")
    shas = []
    for cor in ("blue", "yellow"):
        lado = registro.get(cor)
        if not isinstance(lado, dict) or not isinstance(lado.get("sha256"), str):
            raise ValueError(f"no '{cor}.sha256'")
        shas.append(lado["sha256"])
    regras = registro.get("rules", "missing")
    if regras is not None and not (isinstance(regras, dict) and isinstance(regras.get("sha256"), str)):
        raise ValueError("'rules' is neither null nor has a 'sha256'")
    if not isinstance(registro.get("opening"), str):
        raise ValueError("no 'opening'")
    if isinstance(registro.get("steps"), bool) or not isinstance(registro.get("steps"), int):
        raise ValueError("no 'steps'")
    forfeit = registro.get("forfeit")
    if forfeit not in (None, "blue", "yellow", AMBAS):
        raise ValueError(f"'forfeit' is {forfeit!r}")
    if forfeit != AMBAS:
        placar = registro.get("raw_score")
        if not (isinstance(placar, list) and len(placar) == 2 and all(isinstance(g, int) for g in placar)):
            raise ValueError("no 'raw_score' [blue, yellow]")
    return Chave_Partida(
        shas[0], shas[1], registro["opening"], registro["steps"], regras["sha256"] if regras else None
    )


def Le_Resultados(caminho):
    """The records of the file by key, and the warnings about the lines left aside."""
    registros = {}
    textos = {}
    avisos = []
    if not os.path.exists(caminho):
        return registros, avisos
    try:
        with open(caminho, "rb") as arquivo:
            linhas = arquivo.read().split(b"\n")
    except OSError as erro:
        raise ErroResultados(f"{caminho}: cannot read the results: {erro.strerror}") from None
    for numero, linha in enumerate(linhas, start=1):
        if not linha.strip():
            continue
        try:
            registro = json.loads(linha)
            chave = Chave_Registro(registro)
        except ValueError as erro:
            avisos.append(f"{caminho}:{numero}: not a match record ({erro}); left aside")
            continue
        texto = json.dumps(registro, sort_keys=True)
        if chave not in textos or texto < textos[chave]:
            textos[chave] = texto
            registros[chave] = registro
    return registros, avisos


class ArquivoResultados:
    """The results file opened for appending; each record is written and flushed at once."""

    def __init__(self, caminho):
        self.caminho = caminho
        try:
            self.arquivo = open(caminho, "ab")
        except OSError as erro:
            raise ErroResultados(f"{caminho}: cannot write the results: {erro.strerror}") from None
        try:
            fcntl.flock(self.arquivo, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            self.arquivo.close()
            raise ErroResultados(
                f"{caminho}: another zandova-tournament is writing to this results file; "
                "let it finish, or give another --results"
            ) from None
        try:
            # A run killed in the middle of a line leaves it unfinished: the
            # next record must not be glued to it.
            if self.arquivo.tell() > 0:
                with open(caminho, "rb") as leitura:
                    leitura.seek(-1, os.SEEK_END)
                    if leitura.read(1) != b"\n":
                        self.arquivo.write(b"\n")
        except OSError as erro:
            raise ErroResultados(f"{caminho}: cannot write the results: {erro.strerror}") from None

    def Acrescenta(self, registro):
        try:
            self.arquivo.write((json.dumps(registro, separators=(",", ":")) + "\n").encode())
            self.arquivo.flush()
        except OSError as erro:
            raise ErroResultados(f"{self.caminho}: cannot write the results: {erro.strerror}") from None

    def Fecha(self):
        self.arquivo.close()

    def __enter__(self):
        return self

    def __exit__(self, *excecao):
        self.Fecha()
