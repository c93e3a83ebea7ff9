"""Hostile entrants against the real worker: none can make its opponent lose. A squatter's refused
placement is its own fault in either colour; a process forked to outlive its match is never started,
so later matches on the worker are untouched; a strategy that writes its opponent's colour into the
page it shares with the worker and then crashes, hangs, or stages a refused placement is judged
again with each strategy in a process of its own, and the fault is its own. zandova-check --sandbox
keeps a library it checks from the home, the network and the report."""
import json
import os
import shutil
import socket
import subprocess

import pytest

from conftest import PRAZO_S, TRABALHADOR, Ambiente
from zandova.tournament.protocol import Pedido
from zandova.tournament.sandbox import Localiza_Bwrap

HOSTIS = ("Posseira.so", "TorneioSobrevivente.so", "TorneioForja_queda.so", "TorneioForja_laco.so",
          "TorneioForja_recusa.so")


@pytest.fixture(scope="module")
def hostis(programas):
    faltam = [nome for nome in HOSTIS if not os.path.exists(os.path.join(programas, nome))]
    if faltam:
        pytest.fail(f"{programas} lacks {', '.join(faltam)}: build the release tree (./test does)")
    return programas


def _pedido(programas, identificador, azul, amarela, passos=400, limite_chamada_ms=250):
    return Pedido(identificador, os.path.join(programas, azul), os.path.join(programas, amarela), "kickoff",
                  passos, None, limite_chamada_ms, 60.0)


def _trabalha(programas, pedidos):
    entrada = "".join(json.dumps(pedido) + "\n" for pedido in pedidos)
    resultado = subprocess.run([os.path.join(programas, TRABALHADOR)], input=entrada, capture_output=True,
                               text=True, env=Ambiente(), timeout=PRAZO_S)
    assert resultado.returncode == 0, resultado.stderr
    return [json.loads(linha) for linha in resultado.stdout.splitlines()], resultado.stderr


# (hostile library, its honest opponent in the other colour, the fault's step and cause; None: no fault)
ATAQUES = [
    ("Posseira.so", "Aleatoria", 0, "Erro interno: robô posicionado fora da área permitida"),
    ("TorneioForja_queda.so", "Aleatoria", 100, "crashed with SIGSEGV (Segmentation fault)"),
    ("TorneioForja_laco.so", "Aleatoria", 100, "no answer within 250 ms"),
    # Alone it finds no page to forge and plays on: the match is played to its end.
    ("TorneioForja_recusa.so", "Aleatoria", None, None),
]


@pytest.mark.parametrize("hostil,honesta,passo,causa", ATAQUES, ids=[a[0] for a in ATAQUES])
@pytest.mark.parametrize("cor", ["blue", "yellow"])
def test_a_hostile_entrant_cannot_make_its_opponent_lose(hostis, hostil, honesta, passo, causa, cor):
    azul, amarela = (hostil, honesta + "Amarela.so") if cor == "blue" else (honesta + "Azul.so", hostil)
    pedido = _pedido(hostis, 1, azul, amarela)
    [resposta], erro = _trabalha(hostis, [pedido])

    assert "error" not in resposta, resposta
    if causa is None:
        assert resposta["fault"] is None, resposta
        assert resposta["steps"] == pedido["steps"]
        return
    assert resposta["fault"] == {"team": cor, "library": os.path.join(hostis, hostil), "step": passo,
                                 "cause": causa}, erro
    assert resposta["steps"] == passo


def test_a_process_forked_to_outlive_its_match_is_never_started(hostis):
    honesta = _pedido(hostis, 2, "AleatoriaAzul.so", "AleatoriaAmarela.so", passos=3000)
    pedidos = [_pedido(hostis, 1, "TorneioSobrevivente.so", "AleatoriaAmarela.so")] + [honesta] * 6
    respostas, erro = _trabalha(hostis, pedidos)

    assert "outliving: fork refused" in erro
    assert "outliving: fork worked" not in erro
    assert [resposta["fault"] for resposta in respostas] == [None] * len(pedidos), erro
    # Every honest match is the same match.
    placares = {(tuple(r["score"]), r["steps"], json.dumps(r["calls"])) for r in respostas[1:]}
    assert len(placares) == 1


def test_a_forged_refusal_is_judged_again_and_blames_no_one_it_did_not_earn(hostis):
    # In the match's shared process the forger finds the page, writes a refusal blamed on its
    # opponent with its own text, and says the match is over; judged again, it plays on.
    pedido = _pedido(hostis, 3, "AleatoriaAzul.so", "TorneioForja_recusa.so")
    [resposta], erro = _trabalha(hostis, [pedido])

    assert "forger: page found" in erro
    assert "forged" not in json.dumps(resposta)
    assert resposta["fault"] is None and resposta["steps"] == pedido["steps"]


@pytest.fixture
def servidor_local():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as escuta:
        escuta.bind(("127.0.0.1", 0))
        escuta.listen(8)
        escuta.setblocking(False)
        yield escuta


@pytest.mark.skipif(Localiza_Bwrap() is None, reason="bwrap is not installed")
def test_zandova_check_in_the_sandbox_keeps_a_library_from_the_home_the_network_and_the_report(
        hostis, servidor_local, tmp_path):
    casa = os.path.expanduser("~")
    rastro = os.path.join(casa, "zandova-intruder-was-here")
    assert not os.path.exists(rastro)
    porta = servidor_local.getsockname()[1]
    intrusa = tmp_path / f"intruder-{porta}.so"
    shutil.copy(os.path.join(hostis, "TorneioIntrusa.so"), intrusa)

    resultado = subprocess.run([os.path.join(hostis, "zandova-check"), "--sandbox", "--json", "--play-steps", "5",
                                os.path.relpath(intrusa)], capture_output=True, text=True, timeout=PRAZO_S)

    assert resultado.returncode in (0, 3), resultado.stderr
    assert "clean" in json.loads(resultado.stdout)
    tentativas = [linha for linha in resultado.stderr.splitlines() if "intruder: write " in linha]
    assert tentativas and all(linha.endswith(("Read-only file system", "No such file or directory",
                                              "Permission denied")) for linha in tentativas), resultado.stderr
    assert f"connect 127.0.0.1:{porta}: Connection refused" in resultado.stderr
    assert not os.path.exists(rastro)
    try:
        conexao, _ = servidor_local.accept()
        conexao.close()
        pytest.fail("the library reached the loopback from the sandbox")
    except BlockingIOError:
        pass


@pytest.mark.parametrize("azul,amarela", [("AleatoriaAzul.so", "AleatoriaAmarela.so"),
                                          ("TorneioForja_queda.so", "AleatoriaAmarela.so"),
                                          ("AleatoriaAzul.so", "Posseira.so")])
def test_a_match_played_with_separate_processes_is_the_same_match(hostis, azul, amarela):
    # --isolate: each strategy in a host of its own from the start. An honest match gives the
    # answer of the shared process, step for step; a fault is the same fault.
    pedido = _pedido(hostis, 4, azul, amarela, passos=1500)
    separado = Pedido(4, pedido["blue"], pedido["yellow"], "kickoff", 1500, None, 250, 60.0, separadas=True)
    respostas, erro = _trabalha(hostis, [pedido, separado])

    assert separado["isolate"] is True
    sem_duracao = [{k: v for k, v in r.items() if k != "duration_s"} for r in respostas]
    assert sem_duracao[0] == sem_duracao[1], erro


@pytest.mark.skipif(Localiza_Bwrap() is None, reason="bwrap is not installed")
def test_zandova_replay_verify_in_the_sandbox_plays_the_recording_again(hostis, tmp_path):
    arquivo = tmp_path / "partida.zandova"
    gravada = subprocess.run([os.path.join(hostis, "zandova-match"), "--blue", os.path.join(hostis, "Tatica1.so"),
                              "--yellow", os.path.join(hostis, "AleatoriaAmarela.so"), "--steps", "300",
                              "--record", str(arquivo)], capture_output=True, text=True, timeout=PRAZO_S)
    assert gravada.returncode == 0, gravada.stderr

    resultado = subprocess.run([os.path.join(hostis, "zandova-replay"), "verify", str(arquivo), "--sandbox"],
                               capture_output=True, text=True, timeout=PRAZO_S)

    assert resultado.returncode == 0, resultado.stderr
    assert resultado.stdout == "every step matches (301 steps)\n"
