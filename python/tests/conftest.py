"""What the tournament's tests share: paths, fake strategy libraries for the worker double, runs of the launcher."""
import json
import os
import subprocess
import sys
import time

PASTA_PYTHON = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if PASTA_PYTHON not in sys.path:
    sys.path.insert(0, PASTA_PYTHON)

PYTHON = "/usr/bin/python3"
LANCADOR = os.path.join(PASTA_PYTHON, "zandova-tournament")
DUBLE = os.path.join(PASTA_PYTHON, "tests", "worker_double.py")
PRAZO_S = 60


def Cria_Biblioteca(pasta, nome, **comportamento):
    """A fake library for the worker double: its name (so that each one differs) and its behaviour."""
    caminho = os.path.join(pasta, nome)
    with open(caminho, "w", encoding="utf-8") as arquivo:
        arquivo.write(f"name={nome}\n")
        for chave, valor in comportamento.items():
            arquivo.write(f"{chave}={valor}\n")
    return caminho


def Comando_Torneio(argumentos, duble=DUBLE):
    return [PYTHON, LANCADOR, "--worker", duble, *argumentos]


def Ambiente(registro=None, **extra):
    ambiente = dict(os.environ)
    ambiente.pop("ZANDOVA_DOUBLE_LOG", None)
    if registro is not None:
        ambiente["ZANDOVA_DOUBLE_LOG"] = str(registro)
    ambiente.update(extra)
    return ambiente


def Torneio(argumentos, pasta, registro=None, ambiente=None, duble=DUBLE):
    """Runs the launcher to its end in `pasta`; the worker double logs its requests to `registro`."""
    return subprocess.run(
        Comando_Torneio(argumentos, duble),
        cwd=pasta,
        env=ambiente or Ambiente(registro),
        capture_output=True,
        text=True,
        timeout=PRAZO_S,
    )


def Registros(caminho):
    """The JSON lines of a results file, or of the double's log of requests."""
    if not os.path.exists(caminho):
        return []
    with open(caminho, encoding="utf-8") as arquivo:
        return [json.loads(linha) for linha in arquivo if linha.strip()]


def Pedidos_De_Partidas(registro):
    """The match requests in the double's log; the workers' start-up probes (id -1) left aside."""
    return [linha for linha in Registros(registro) if linha["request"]["id"] >= 0]


def Essencia(registro):
    """What a record says about its match, without what differs from run to run (times, paths)."""
    falta = registro["fault"]
    return {
        "blue": registro["blue"]["sha256"],
        "yellow": registro["yellow"]["sha256"],
        "opening": registro["opening"],
        "steps": registro["steps"],
        "rules": registro["rules"]["sha256"] if registro["rules"] else None,
        "ruleset_version": registro["ruleset_version"],
        "score": registro["score"],
        "raw_score": registro["raw_score"],
        "forfeit": registro["forfeit"],
        "calls": registro["calls"],
        "fault": None if falta is None else {k: v for k, v in falta.items() if k != "library"},
    }


def Essencias(caminho):
    return sorted((Essencia(r) for r in Registros(caminho)), key=lambda e: json.dumps(e, sort_keys=True))


def Espera(condicao, prazo_s=PRAZO_S, o_que="the condition"):
    limite = time.monotonic() + prazo_s
    while not condicao():
        if time.monotonic() > limite:
            raise AssertionError(f"{o_que} did not happen within {prazo_s} s")
        time.sleep(0.02)


def Vivo(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8") as arquivo:
            return arquivo.read().split(")")[-1].split()[0] != "Z"
    except FileNotFoundError:
        return False
