"""The pool of worker processes: answers, dying and silent workers, and a program that cannot run."""
import os
import stat
import time

import pytest

from conftest import DUBLE, PYTHON, Ambiente, Cria_Biblioteca, Pedidos_De_Partidas
from zandova.tournament.protocol import Pedido
from zandova.tournament.worker_pool import ErroTrabalhador, PoolLocal


def _pedidos(pares, limite_partida_s=10.0):
    return [Pedido(n, azul, amarela, "kickoff", 1500, None, 50, limite_partida_s) for n, (azul, amarela) in enumerate(pares)]


def _joga(comando, pedidos, maximo=1, registro=None, folga_vigia_s=30.0):
    avisos = []
    with PoolLocal(comando, maximo, ambiente=Ambiente(registro), folga_vigia_s=folga_vigia_s, avisa=avisos.append) as pool:
        desfechos = {d.identificador: d for d in pool.Joga(pedidos)}
    return desfechos, avisos


def _tentativas(registro):
    contagem = {}
    for linha in Pedidos_De_Partidas(registro):
        contagem.setdefault(linha["request"]["id"], set()).add(linha["pid"])
    return {ident: len(pids) for ident, pids in contagem.items()}


@pytest.mark.parametrize("maximo", [1, 2])
def test_a_worker_that_dies_once_is_replaced_and_its_match_played_again(tmp_path, maximo):
    boa = Cria_Biblioteca(tmp_path, "boa.so")
    outra = Cria_Biblioteca(tmp_path, "outra.so")
    fragil = Cria_Biblioteca(tmp_path, "fragil.so", kill_worker=f"once:{tmp_path}/morreu")
    registro = tmp_path / "pedidos.jsonl"
    pedidos = _pedidos([(boa, outra), (fragil, boa), (outra, fragil), (outra, boa)])

    desfechos, avisos = _joga([DUBLE], pedidos, maximo, registro)

    assert sorted(desfechos) == [0, 1, 2, 3]
    assert all(d.resposta is not None for d in desfechos.values())
    tentativas = _tentativas(registro)
    assert sorted(tentativas.values()) == [1, 1, 1, 2]
    # With two workers either match of the fragile library may come first.
    morta = max(tentativas, key=tentativas.get)
    assert morta in (1, 2)
    assert any(f"during match {morta}" in a and "killed by signal SIGKILL" in a and "played again" in a
               for a in avisos)


@pytest.mark.parametrize("maximo", [1, 2])
def test_a_match_that_kills_the_worker_twice_comes_back_as_a_death(tmp_path, maximo):
    boa = Cria_Biblioteca(tmp_path, "boa.so")
    outra = Cria_Biblioteca(tmp_path, "outra.so")
    assassina = Cria_Biblioteca(tmp_path, "assassina.so", kill_worker="always")
    registro = tmp_path / "pedidos.jsonl"
    pedidos = _pedidos([(boa, outra), (assassina, boa), (outra, boa), (outra, assassina)])

    desfechos, _ = _joga([DUBLE], pedidos, maximo, registro)

    for ident in (1, 3):
        assert desfechos[ident].resposta is None
        assert desfechos[ident].morte.count("killed by signal SIGKILL") == 2
    assert all(desfechos[ident].resposta is not None for ident in (0, 2))
    assert _tentativas(registro) == {0: 1, 1: 2, 2: 1, 3: 2}


def test_a_worker_that_never_answers_is_stopped_after_the_match_limit_and_a_margin(tmp_path):
    boa = Cria_Biblioteca(tmp_path, "boa.so")
    parada = Cria_Biblioteca(tmp_path, "parada.so", stall=1)
    pedidos = _pedidos([(boa, boa), (parada, boa)], limite_partida_s=0.3)

    inicio = time.monotonic()
    desfechos, avisos = _joga([DUBLE], pedidos, folga_vigia_s=0.3)

    assert desfechos[0].resposta is not None
    assert desfechos[1].morte.count("no answer within 0.6 s, so it was stopped") == 2
    assert 1.2 <= time.monotonic() - inicio < 10


def _programa(pasta, nome, corpo):
    caminho = os.path.join(pasta, nome)
    with open(caminho, "w", encoding="utf-8") as arquivo:
        arquivo.write(f"#!{PYTHON}\nimport json, sys\n{corpo}\n")
    os.chmod(caminho, os.stat(caminho).st_mode | stat.S_IXUSR)
    return caminho


@pytest.mark.parametrize(
    "corpo,esperado",
    [
        ("import time; time.sleep(60)", ["no answer within 0.5 s, so it was stopped (killed by signal SIGKILL) "
                                         "before answering its start-up probe"]),
        ("sys.stderr.write('libzandova.so: cannot open shared object file\\n'); sys.exit(127)",
         ["the worker program cannot run here: it stopped (exit status 127) before answering its start-up probe",
          "libzandova.so: cannot open shared object file"]),
        ("import os, signal; os.kill(os.getpid(), signal.SIGABRT)", ["killed by signal SIGABRT"]),
        (None, ["cannot start it: No such file or directory"]),
    ],
)
def test_a_worker_program_that_cannot_run_stops_the_pool_without_blaming_a_match(tmp_path, corpo, esperado):
    programa = _programa(tmp_path, "quebrado", corpo) if corpo else str(tmp_path / "ausente")
    boa = Cria_Biblioteca(tmp_path, "boa.so")
    vistos = []
    with pytest.raises(ErroTrabalhador) as erro:
        with PoolLocal([programa], 2, prazo_sonda_s=0.5) as pool:
            vistos += list(pool.Joga(_pedidos([(boa, boa)] * 4)))
    assert vistos == []
    for trecho in esperado:
        assert trecho in str(erro.value)


RESPONDE = """
for linha in sys.stdin:
    pedido = json.loads(linha)
    resposta = {"id": pedido["id"], "score": [1, 0], "steps": 10, "ruleset_version": 1,
                "calls": {}, "fault": None, "duration_s": 0.1}
"""


@pytest.mark.parametrize(
    "corpo,resposta,erro,gravacao",
    [
        # Chatter and answers to other requests are left aside.
        (RESPONDE + "    print('Acoes_Robos: hello'); print(json.dumps(dict(resposta, id=99)))\n"
         "    print(json.dumps(resposta), flush=True)", [1, 0], None, False),
        (RESPONDE + "    print(json.dumps(dict(resposta, score=[1])), flush=True)", None,
         "the worker's answer is not understood ('score' must be [blue, yellow]", False),
        (RESPONDE + "    print(json.dumps(dict(resposta, score=[10**6, 0])), flush=True)", None,
         "'score' is more than 999: 1000000", False),
        (RESPONDE + "    print(json.dumps(dict(resposta, fault={'team': 'green'})), flush=True)", None,
         "'fault' must be null or have team, library, step, cause", False),
        (RESPONDE + "    print(json.dumps({'id': pedido['id'], 'error': 'bad rules file'}), flush=True)", None,
         "bad rules file", False),
        (RESPONDE + "    print(json.dumps(dict(resposta, record=7)), flush=True)", None,
         "'record' must be null or a path: 7", True),
        # A worker that knows nothing of match files says nothing of the one asked for.
        (RESPONDE + "    print(json.dumps(resposta), flush=True)", None,
         "no 'record', which the request asked for", True),
    ],
)
def test_answers_are_checked_before_they_count(tmp_path, corpo, resposta, erro, gravacao):
    programa = _programa(tmp_path, "falante", corpo)
    pedidos = _pedidos([("/a.so", "/b.so")])
    if gravacao:
        pedidos = [dict(pedido, record={"path": str(tmp_path / "p.zandova")}) for pedido in pedidos]
    desfechos, _ = _joga([programa], pedidos)
    desfecho = desfechos[0]
    assert (desfecho.resposta or {}).get("score") == resposta
    if erro is None:
        assert desfecho.erro is None
    else:
        assert erro in desfecho.erro
