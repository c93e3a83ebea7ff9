"""The lines exchanged with `zandova-tournament-worker`: one JSON object a line.

A request names the two libraries, the opening, the steps, the rules file and
the limits, and may ask for the match file (`record`); the answer gives the
score, the referee's calls, the fault that stopped the match, if any, and
the match file when one was asked for and the match left it, or an error
when the match cannot be played at all. The worker answers in any order,
matched by `id`.
"""
import json
import math

CAMPOS_FALTA = ("team", "library", "step", "cause")
# The probe each new worker gets first: its libraries do not exist, so a
# worker that runs answers it with an error, without playing anything.
ID_SONDA = -1
_BIBLIOTECA_SONDA = "/nonexistent/zandova-tournament-probe.so"
_PASSOS_SONDA = 1
_LIMITE_CHAMADA_SONDA_MS = 1000
_LIMITE_PARTIDA_SONDA_S = 10.0
EQUIPES = ("blue", "yellow")
# More goals than any match plays: a count past it is not a score.
GOLS_MAXIMOS = 999


class RespostaInvalida(Exception):
    """A line from the worker that is not an answer as the protocol has it."""


def Pedido(identificador, azul, amarela, abertura, passos, regras, limite_chamada_ms, limite_partida_s,
           gravacao=None, separadas=False):
    """`gravacao`, when given, is {"path", "blue", "yellow"}: where the worker writes the match file and
    the libraries as its header names them (absolute paths). `separadas`: each strategy in a host process
    of its own."""
    pedido = {
        "id": identificador,
        "blue": azul,
        "yellow": amarela,
        "opening": abertura,
        "steps": passos,
        "rules": regras,
        "call_limit_ms": limite_chamada_ms,
        "wall_limit_s": limite_partida_s,
    }
    if gravacao is not None:
        pedido["record"] = gravacao
    if separadas:
        pedido["isolate"] = True
    return pedido


def Pedido_Sonda():
    return Pedido(
        ID_SONDA, _BIBLIOTECA_SONDA, _BIBLIOTECA_SONDA, "kickoff", _PASSOS_SONDA, None,
        _LIMITE_CHAMADA_SONDA_MS, _LIMITE_PARTIDA_SONDA_S,
    )


def Codifica(pedido):
    return (json.dumps(pedido, separators=(",", ":")) + "\n").encode()


def _inteiro(valor, nome, minimo=0, maximo=None):
    if isinstance(valor, bool) or not isinstance(valor, int) or valor < minimo:
        raise RespostaInvalida(f"'{nome}' is not a whole number >= {minimo}: {valor!r}")
    if maximo is not None and valor > maximo:
        raise RespostaInvalida(f"'{nome}' is more than {maximo}: {valor!r}")
    return valor


def _falta(valor):
    if valor is None:
        return None
    if not isinstance(valor, dict) or any(campo not in valor for campo in CAMPOS_FALTA):
        raise RespostaInvalida(f"'fault' must be null or have {', '.join(CAMPOS_FALTA)}: {valor!r}")
    if valor["team"] not in (*EQUIPES, "both"):
        raise RespostaInvalida(f"'fault.team' is neither blue, yellow nor both: {valor['team']!r}")
    _inteiro(valor["step"], "fault.step")
    # Both teams at fault name no one library.
    biblioteca_ok = valor["library"] is None if valor["team"] == "both" else isinstance(valor["library"], str)
    if not isinstance(valor["cause"], str) or not biblioteca_ok:
        raise RespostaInvalida("'fault.cause' must be a text, and 'fault.library' a text (null for both)")
    return {campo: valor[campo] for campo in CAMPOS_FALTA}


def _parada(valor):
    """A match stopped with no one at fault: its step and the rules' message."""
    if valor is None:
        return None
    if not isinstance(valor, dict) or not isinstance(valor.get("cause"), str):
        raise RespostaInvalida(f"'stopped' must be null or have step and cause: {valor!r}")
    return {"step": _inteiro(valor.get("step"), "stopped.step"), "cause": valor["cause"]}


def Identificador(linha):
    """The `id` of a worker's line, or None when the line carries none."""
    try:
        objeto = json.loads(linha)
    except ValueError:
        return None
    if isinstance(objeto, dict) and isinstance(objeto.get("id"), int):
        return objeto["id"]
    return None


def Le_Resposta(linha, gravacao_pedida=False):
    """The worker's answer as a dict with either `error` or every field of a played match; `record` is
    None unless the request asked for the match file (`gravacao_pedida`) and the match left it."""
    try:
        objeto = json.loads(linha)
    except ValueError as erro:
        raise RespostaInvalida(f"not JSON: {erro}") from None
    if not isinstance(objeto, dict):
        raise RespostaInvalida("not a JSON object")
    _inteiro(objeto.get("id"), "id")
    if "error" in objeto:
        if not isinstance(objeto["error"], str):
            raise RespostaInvalida("'error' must be a text")
        return {"id": objeto["id"], "error": objeto["error"]}
    placar = objeto.get("score")
    if not isinstance(placar, list) or len(placar) != 2:
        raise RespostaInvalida(f"'score' must be [blue, yellow]: {placar!r}")
    for gols in placar:
        _inteiro(gols, "score", maximo=GOLS_MAXIMOS)
    chamadas = objeto.get("calls")
    if not isinstance(chamadas, dict):
        raise RespostaInvalida(f"'calls' must be an object: {chamadas!r}")
    for nome, vezes in chamadas.items():
        _inteiro(vezes, f"calls.{nome}")
    duracao = objeto.get("duration_s")
    if isinstance(duracao, bool) or not isinstance(duracao, (int, float)) or not math.isfinite(duracao):
        raise RespostaInvalida(f"'duration_s' must be a number: {duracao!r}")
    if gravacao_pedida and "record" not in objeto:
        raise RespostaInvalida("no 'record', which the request asked for: a worker that writes no match files")
    gravacao = objeto.get("record")
    if gravacao is not None and not isinstance(gravacao, str):
        raise RespostaInvalida(f"'record' must be null or a path: {gravacao!r}")
    return {
        "id": objeto["id"],
        "score": list(placar),
        "steps": _inteiro(objeto.get("steps"), "steps"),
        "ruleset_version": _inteiro(objeto.get("ruleset_version"), "ruleset_version"),
        "calls": dict(chamadas),
        "fault": _falta(objeto.get("fault")),
        "stopped": _parada(objeto.get("stopped")),
        "duration_s": float(duracao),
        "record": gravacao,
    }
