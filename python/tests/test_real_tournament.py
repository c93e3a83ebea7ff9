"""A sandboxed tournament with the real worker and hostile libraries, started from the build's
directory: it completes, every fault is the one its library was built to make, blamed on it at
its step, the intruder's attempts fail, and every match is the one zandova-match plays alone.
A recorded tournament: its match files are zandova-match's, and zandova-replay analyses them."""
import os
import re
import shutil
import socket
import subprocess

import pytest

from conftest import PRAZO_S, PYTHON, Ambiente, Partida_Sozinha, Registros
from zandova.tournament.sandbox import Comando_Isolado, Localiza_Bwrap

pytestmark = pytest.mark.skipif(Localiza_Bwrap() is None, reason="bwrap is not installed")

PASSOS = 3000
ABERTURAS = ("kickoff", "PenaltiE1")
# Far above any call of a working strategy, even on a machine under load.
LIMITE_CHAMADA_MS = 250
# The libraries that fault, at the timer step and with the cause they are built for.
HOSTIS = {
    "TorneioQuebra.so": (300, "crashed with SIGSEGV (Segmentation fault)"),
    "TorneioLaco.so": (200, f"no answer within {LIMITE_CHAMADA_MS} ms"),
    "TorneioSaida.so": (100, "called exit(7)"),
}
# The rest never fault by themselves; the squatter asks for a kick-off place in the other team's
# half, so that its matches stop at a refused placement blamed on it, whichever robot is refused.
PACIFICAS = ("Tatica1.so", "Tatica2.so", "AleatoriaAzul.so", "AleatoriaAmarela.so", "TorneioCalma.so",
             "Posseira.so")


@pytest.fixture
def servidor():
    with socket.socket() as escuta:
        escuta.bind(("127.0.0.1", 0))
        escuta.listen()
        escuta.setblocking(False)
        yield escuta


def _primeira_falta(registro):
    """The fault the hostile libraries of a match make first, if they get to it: (step, team, path, cause)."""
    faltas = []
    for equipe in ("blue", "yellow"):
        caminho = registro[equipe]["path"]
        if os.path.basename(caminho) in HOSTIS:
            passo, causa = HOSTIS[os.path.basename(caminho)]
            faltas.append((passo, equipe != "blue", equipe, caminho, causa))
    if not faltas:
        return None
    # On the same step blue is called first.
    passo, _, equipe, caminho, causa = min(faltas)
    return passo, equipe, caminho, causa


def test_a_tournament_of_hostile_libraries_completes_and_each_match_is_the_one_played_alone(
        programas, tmp_path, servidor):
    rastro = os.path.join(os.path.expanduser("~"), "zandova-intruder-was-here")
    assert not os.path.exists(rastro)
    intrusa = tmp_path / f"intruder-{servidor.getsockname()[1]}.so"
    shutil.copy(os.path.join(programas, "TorneioIntrusa.so"), intrusa)
    bibliotecas = [os.path.join(programas, nome) for nome in (*PACIFICAS, *HOSTIS)] + [str(intrusa)]

    resultado = subprocess.run(
        [PYTHON, os.path.join(programas, "zandova-tournament"), "--steps", str(PASSOS), "--openings",
         ",".join(ABERTURAS), "--call-limit", str(LIMITE_CHAMADA_MS), *bibliotecas],
        cwd=tmp_path, env=Ambiente(), capture_output=True, text=True, timeout=PRAZO_S)
    assert resultado.returncode == 0, resultado.stderr

    registros = Registros(tmp_path / "tournament-results.jsonl")
    n = len(bibliotecas)
    assert len(registros) == n * (n - 1) * len(ABERTURAS)
    # zandova-match plays each match alone in the same sandbox, where the intruder fails alike.
    caixa = Comando_Isolado(Localiza_Bwrap(), os.path.join(programas, "zandova-match"), [tmp_path])[:-1]
    vistas = set()
    comparados = []
    for registro in registros:
        azul, amarela = registro["blue"]["path"], registro["yellow"]["path"]
        primeira = _primeira_falta(registro)
        passos = primeira[0] - 1 if primeira else PASSOS
        sozinha = Partida_Sozinha(programas, azul, amarela, registro["opening"], passos, caixa)
        falta = registro["fault"]
        contexto = (registro, sozinha)
        if sozinha["status"] == 3:
            # Played alone it stops at a refused placement: so does it here, on the team that
            # zandova-match names at fault.
            culpa = re.search(r"^zandova-match: at fault: (?:the )?(\w+)", sozinha["stderr"], re.MULTILINE)
            assert culpa, contexto
            culpada = {"neither": None}.get(culpa.group(1), culpa.group(1))
            if culpada is None:
                assert falta is None and registro["stopped"]["cause"] in sozinha["stderr"], contexto
                continue
            assert falta["cause"].splitlines()[0] in sozinha["stderr"], contexto
            assert falta["team"] == culpada and falta["step"] <= passos, contexto
            assert falta["library"] == (None if culpada == "both" else registro[culpada]["path"]), contexto
            continue
        assert sozinha["status"] == 0, contexto
        assert (registro["raw_score"], registro["calls"]) == (sozinha["score"], sozinha["calls"]), contexto
        comparados.append(registro)
        if primeira is None:
            assert falta is None and registro["steps_played"] == PASSOS, contexto
        else:
            passo, equipe, caminho, causa = primeira
            assert falta == {"team": equipe, "library": caminho, "step": passo, "cause": causa}, contexto
            assert registro["forfeit"] == equipe
            vistas.add(os.path.basename(caminho))
    assert vistas == set(HOSTIS)
    # The squatter's refused kick-offs are its own, in either colour, never its opponent's.
    posseira = os.path.join(programas, "Posseira.so")
    perdidas = []
    for registro in registros:
        cores = {cor for cor in ("blue", "yellow") if registro[cor]["path"] == posseira}
        if cores and registro["fault"] is not None and registro["fault"]["step"] == 0:
            assert registro["forfeit"] in cores | {"both"}, registro
            perdidas.extend(cores & {registro["forfeit"]})
    assert set(perdidas) == {"blue", "yellow"}
    # Goals and referee's calls were there to compare.
    assert any(sum(r["raw_score"]) > 0 for r in comparados) and any(sum(r["calls"].values()) > 0 for r in comparados)
    assert not os.path.exists(rastro)
    try:
        servidor.accept()[0].close()
        pytest.fail("the intruder reached the server on the loopback")
    except BlockingIOError:
        pass


def test_a_recorded_tournament_s_files_are_zandova_match_s_and_zandova_replay_analyses_them(programas, tmp_path):
    nomes = ("Tatica1.so", "AleatoriaAzul.so", "AleatoriaAmarela.so", "TorneioSaida.so")
    passos = 1500
    resultado = subprocess.run(
        [PYTHON, os.path.join(programas, "zandova-tournament"), "--steps", str(passos), "--openings",
         "kickoff,PenaltiE2", "--record", "partidas", *(os.path.join(programas, nome) for nome in nomes)],
        cwd=tmp_path, env=Ambiente(), capture_output=True, text=True, timeout=PRAZO_S)
    assert resultado.returncode == 0, resultado.stderr

    registros = Registros(tmp_path / "tournament-results.jsonl")
    assert len(registros) == 24
    # TorneioSaida exits at step 100: the matches it gets to it in, and only those, leave no file (a
    # refused placement before it does).
    saidas = [r for r in registros if r["fault"] and r["fault"]["cause"] == "called exit(7)"]
    assert saidas and [r for r in registros if r["recording"] is None] == saidas
    gravados = [r for r in registros if r["recording"] is not None]
    assert sorted(os.listdir(tmp_path / "partidas")) == sorted(
        os.path.relpath(r["recording"], "partidas") for r in gravados)
    for registro in gravados:
        sozinha = tmp_path / "sozinha.zandova"
        comando = [os.path.join(programas, "zandova-match"), "--blue", registro["blue"]["path"], "--yellow",
                   registro["yellow"]["path"], "--steps", str(passos), "--record", str(sozinha)]
        if registro["opening"] != "kickoff":
            comando += ["--at", f"1:{registro['opening']}"]
        subprocess.run(comando, capture_output=True, timeout=PRAZO_S)
        assert (tmp_path / registro["recording"]).read_bytes() == sozinha.read_bytes(), registro

    # From another directory: the results file's lines name their files relative to its folder.
    pagina = tmp_path / "analise.html"
    analise = subprocess.run([os.path.join(programas, "zandova-replay"), "tournament",
                              str(tmp_path / "tournament-results.jsonl"), "--html", str(pagina)],
                             capture_output=True, text=True, timeout=PRAZO_S)
    assert analise.returncode == 0, analise.stderr
    assert analise.stderr.count("no 'recording'") == len(saidas) == analise.stderr.count("\n"), analise.stderr
    texto = pagina.read_text()
    assert f"{len(gravados)} partidas analisadas de 24 linhas" in texto
    assert all(nome in texto for nome in nomes)
