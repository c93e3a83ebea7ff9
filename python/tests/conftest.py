"""What the tournament's tests share: paths, fake strategy libraries for the worker double, runs of the launcher."""
import json
import os
import re
import subprocess
import sys
import time

import pytest

PASTA_PYTHON = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if PASTA_PYTHON not in sys.path:
    sys.path.insert(0, PASTA_PYTHON)

PYTHON = "/usr/bin/python3"
LANCADOR = os.path.join(PASTA_PYTHON, "zandova-tournament")
DUBLE = os.path.join(PASTA_PYTHON, "tests", "worker_double.py")
PRAZO_S = 60
RAIZ = os.path.dirname(PASTA_PYTHON)
TRABALHADOR = "zandova-tournament-worker"
# What the tests of the real worker need from the build.
_PROGRAMAS = (TRABALHADOR, "zandova-tournament", "zandova-match", "zandova-replay", "Tatica1.so", "Tatica2.so",
              "AleatoriaAzul.so", "AleatoriaAmarela.so", "FalhaNoInicio.so", "FalhaNaFalta.so",
              "SemAcoesRobos.so", "TorneioQuebra.so", "TorneioLaco.so", "TorneioSaida.so",
              "TorneioAborto.so", "TorneioCalma.so", "TorneioIntrusa.so", "FalhaAoReproduzir.so")
# The faults that every front end's tests play, and how each names them.
with open(os.path.join(RAIZ, "tests", "strategies", "hostile_faults.json"), encoding="utf-8") as _arquivo:
    TABELA_FALHAS = json.load(_arquivo)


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


@pytest.fixture(scope="session")
def programas():
    """The build's directory of programs (ZANDOVA_BIN_DIR, else build/release/bin): the real worker,
    zandova-match and the test strategies. Without ZANDOVA_BIN_DIR an unbuilt tree skips these tests;
    with it, anything missing fails them."""
    pasta = os.environ.get("ZANDOVA_BIN_DIR")
    exigida = pasta is not None
    pasta = os.path.abspath(pasta or os.path.join(RAIZ, "build", "release", "bin"))
    faltam = [nome for nome in _PROGRAMAS if not os.path.exists(os.path.join(pasta, nome))]
    if faltam:
        texto = f"{pasta} lacks {', '.join(faltam)}: build the release tree (./test does)"
        if exigida:
            pytest.fail(texto)
        pytest.skip(texto)
    return pasta


def Placar_Do_Texto(texto):
    """[blue, yellow] from zandova-match's "Azul 2 x 1 Amarelo" line."""
    achado = re.search(r"^Azul (\d+) x (\d+) Amarelo$", texto, re.MULTILINE)
    return [int(achado.group(1)), int(achado.group(2))] if achado else None


def Chamadas_Do_Texto(texto):
    """The referee's calls by button from zandova-match's "referee calls: 3 (stuck_ball Bola_Presa 2, ...)"."""
    chamadas = {"PenaltiE1": 0, "PenaltiE2": 0, "Tiro_de_Meta_E1": 0, "Tiro_de_Meta_E2": 0, "Bola_Presa": 0}
    achado = re.search(r"^referee calls: \d+(?: \((.*)\))?$", texto, re.MULTILINE)
    for parte in (achado.group(1) or "").split(", ") if achado else []:
        if parte:
            _, botao, vezes = parte.split(" ")
            chamadas[botao] += int(vezes)
    return chamadas


def Partida_Sozinha(programas, azul, amarela, abertura, passos, antes=()):
    """The same match played alone by zandova-match, with `antes` (a sandbox's command up to its
    program) in front: its exit status, score, referee calls and standard error."""
    comando = [*antes, os.path.join(programas, "zandova-match"), "--blue", azul, "--yellow", amarela,
               "--steps", str(passos)]
    if abertura != "kickoff":
        comando += ["--at", f"1:{abertura}"]
    resultado = subprocess.run(comando, capture_output=True, text=True, timeout=PRAZO_S)
    return {
        "status": resultado.returncode,
        "score": Placar_Do_Texto(resultado.stdout),
        "calls": Chamadas_Do_Texto(resultado.stdout),
        "stderr": resultado.stderr,
    }
