"""The real zandova-tournament-worker, fed requests directly: faults blamed on their library with
their cause and step, the score a fault leaves equal to the same match played alone up to it,
private instances of one file, errors that name what failed, and what a strategy prints or tries
in the sandbox kept away from the answers and from the machine."""
import hashlib
import json
import os
import shutil
import socket
import subprocess
import tempfile

import pytest

from conftest import PRAZO_S, TABELA_FALHAS, TRABALHADOR, Ambiente, Espera, Partida_Sozinha, Vivo
from zandova.tournament.protocol import Le_Resposta, Pedido, Pedido_Sonda
from zandova.tournament.sandbox import Comando_Isolado, Limites, Localiza_Bwrap, Preparo_Processo

PASSOS = 1000


def _pedido(programas, identificador, azul, amarela, abertura="kickoff", passos=PASSOS, regras=None,
            limite_chamada_ms=1000, limite_partida_s=60.0):
    return Pedido(identificador, os.path.join(programas, azul), os.path.join(programas, amarela), abertura,
                  passos, regras, limite_chamada_ms, limite_partida_s)


def _trabalha(programas, linhas, antes=(), preparo=None, ambiente=None):
    """The worker's answers (one JSON object per line of its output) and its standard error."""
    entrada = "".join(linha if isinstance(linha, str) else json.dumps(linha) + "\n" for linha in linhas)
    resultado = subprocess.run([*antes, os.path.join(programas, TRABALHADOR)], input=entrada, capture_output=True,
                               text=True, preexec_fn=preparo, env=ambiente or Ambiente(), timeout=PRAZO_S)
    assert resultado.returncode == 0, resultado.stderr
    return [json.loads(linha) for linha in resultado.stdout.splitlines()], resultado.stderr


def _sem_duracao(resposta):
    return {chave: valor for chave, valor in resposta.items() if chave != "duration_s"}


@pytest.mark.parametrize(
    "azul,amarela,abertura,limite_chamada_ms,limite_partida_s,equipe,passo,causa",
    [
        ("TorneioQuebra.so", "AleatoriaAmarela.so", "kickoff", 1000, 60.0, "blue", 300,
         "crashed with SIGSEGV (Segmentation fault)"),
        ("TorneioLaco.so", "AleatoriaAmarela.so", "PenaltiE1", 250, 60.0, "blue", 200, "no answer within 250 ms"),
        ("TorneioLaco.so", "AleatoriaAmarela.so", "kickoff", 5000, 0.5, "blue", 200, "match ran past 0.5 s"),
        ("AleatoriaAzul.so", "TorneioSaida.so", "FaltaE2", 1000, 60.0, "yellow", 100, "called exit(7)"),
        ("AleatoriaAzul.so", "TorneioAborto.so", "Tiro_de_Meta_E1", 1000, 60.0, "yellow", 50,
         "crashed with SIGABRT (Aborted)"),
    ],
)
def test_a_fault_is_blamed_on_its_library_and_leaves_the_score_of_the_match_played_alone_until_then(
        programas, azul, amarela, abertura, limite_chamada_ms, limite_partida_s, equipe, passo, causa):
    pedido = _pedido(programas, 5, azul, amarela, abertura, limite_chamada_ms=limite_chamada_ms,
                     limite_partida_s=limite_partida_s)
    respostas, _ = _trabalha(programas, [pedido, pedido])

    resposta = Le_Resposta(json.dumps(respostas[0]))
    culpada = pedido["blue"] if equipe == "blue" else pedido["yellow"]
    assert resposta["fault"] == {"team": equipe, "library": culpada, "step": passo, "cause": causa}
    assert resposta["steps"] == passo
    sozinha = Partida_Sozinha(programas, pedido["blue"], pedido["yellow"], abertura, passo - 1)
    assert sozinha["status"] == 0, sozinha["stderr"]
    assert (resposta["score"], resposta["calls"]) == (sozinha["score"], sozinha["calls"])
    # The same request, the same answer.
    assert _sem_duracao(respostas[1]) == _sem_duracao(respostas[0])


@pytest.mark.parametrize("falha", TABELA_FALHAS["faults"], ids=lambda falha: falha["name"])
def test_the_faults_every_front_end_plays_are_named_as_zandova_match_names_them(programas, falha):
    """The shared table of faults: the worker (unsandboxed, so that the library sees the variable
    that makes it fail) blames the library at the table's step with the runner's words."""
    biblioteca = TABELA_FALHAS["library"] + ".so"
    pedido = _pedido(programas, 9, biblioteca, "Tatica2.so", limite_chamada_ms=TABELA_FALHAS["call_limit_ms"])
    [resposta], _ = _trabalha(programas, [pedido], ambiente=Ambiente(
        ZANDOVA_TESTE_FALHA=falha["ZANDOVA_TESTE_FALHA"], ZANDOVA_TESTE_PASSO=str(TABELA_FALHAS["step"])))
    assert resposta["fault"] == {"team": "blue", "library": pedido["blue"], "step": TABELA_FALHAS["step"],
                                 "cause": falha["cause"]}
    assert resposta["steps"] == TABELA_FALHAS["step"]


@pytest.mark.parametrize("azul,abertura,passo", [("FalhaNoInicio.so", "kickoff", 0), ("FalhaNaFalta.so", "FaltaE1", 1)])
def test_a_refused_placement_is_a_fault_of_the_refused_team_with_the_rules_message(programas, azul, abertura, passo):
    pedido = _pedido(programas, 8, azul, "AleatoriaAmarela.so", abertura)
    [resposta], _ = _trabalha(programas, [pedido])

    sozinha = Partida_Sozinha(programas, pedido["blue"], pedido["yellow"], abertura, PASSOS)
    assert sozinha["status"] == 3
    falta = resposta["fault"]
    assert (falta["team"], falta["library"], falta["step"], resposta["steps"]) == ("blue", pedido["blue"], passo, passo)
    assert falta["cause"].splitlines()[0] in sozinha["stderr"]


def test_a_library_playing_itself_gets_an_instance_for_each_team(programas, tmp_path):
    # The library counts its calls in a static variable: one instance for
    # both teams would count each step twice and crash at another step.
    copia = tmp_path / "TorneioQuebraCopia.so"
    shutil.copy(os.path.join(programas, "TorneioQuebra.so"), copia)
    mesma = _pedido(programas, 1, "TorneioQuebra.so", "TorneioQuebra.so")
    outra = _pedido(programas, 1, "TorneioQuebra.so", str(copia))
    respostas, _ = _trabalha(programas, [mesma, outra])
    assert _sem_duracao(respostas[0]) == _sem_duracao(respostas[1])


def test_every_request_gets_its_answer_and_those_that_cannot_be_played_say_why(programas, tmp_path):
    (tmp_path / "ruim.toml").write_text("version = 2\n[stuck_ball]\nrows = 0\n")
    (tmp_path / "boa.toml").write_text("version = 4\n")
    (tmp_path / "texto.so").write_text("not a library\n")

    def pedido(identificador, **mudancas):
        return dict(_pedido(programas, identificador, "Tatica1.so", "Tatica2.so", passos=50), **mudancas)

    linhas = [
        Pedido_Sonda(),
        pedido(1, blue=str(tmp_path / "nada.so")),
        "\n",
        pedido(2, yellow=os.path.join(programas, "SemAcoesRobos.so")),
        pedido(3, yellow=str(tmp_path / "texto.so")),
        pedido(4, rules=str(tmp_path / "ruim.toml")),
        "not json\n",
        pedido(5, steps=-5),
        pedido(6, rules=str(tmp_path / "boa.toml")),
        pedido(7),
    ]
    respostas, _ = _trabalha(programas, linhas)

    assert [r["id"] for r in respostas] == [-1, 1, 2, 3, 4, None, 5, 6, 7]
    erros = [r.get("error", "") for r in respostas]
    assert "/nonexistent/zandova-tournament-probe.so: file not found" in erros[0]
    assert f"{tmp_path}/nada.so: file not found" in erros[1]
    assert "SemAcoesRobos.so: the library does not export Acoes_Robos" in erros[2]
    assert f"{tmp_path}/texto.so: cannot be loaded as a shared library" in erros[3]
    assert erros[4] == f"{tmp_path}/ruim.toml:3: stuck_ball.rows: 0 is out of range (1..1000000)"
    assert erros[5] == "request: not a line of JSON"
    assert erros[6] == "request: 'steps' must be a whole number from 0 to 2147483647, not -5"
    assert Le_Resposta(json.dumps(respostas[7]))["ruleset_version"] == 4
    simples = Le_Resposta(json.dumps(respostas[8]))
    assert (simples["steps"], simples["ruleset_version"], simples["fault"]) == (50, 1, None)


def _gravacao(caminho, azul=None, amarela=None):
    gravacao = {"path": str(caminho)}
    if azul:
        gravacao.update(blue=azul, yellow=amarela)
    return gravacao


def test_the_match_file_is_the_one_zandova_match_records_and_a_fault_leaves_none(programas, tmp_path):
    jogada = _pedido(programas, 1, "Tatica1.so", "AleatoriaAmarela.so", "PenaltiE1")
    recusada = _pedido(programas, 2, "FalhaNaFalta.so", "AleatoriaAmarela.so", "FaltaE1")
    quebrada = _pedido(programas, 3, "TorneioQuebra.so", "AleatoriaAmarela.so")
    # A file left where a match that leaves none would write is gone after it.
    (tmp_path / "3.zandova").write_text("from an earlier run\n")
    (tmp_path / "3.zandova.parcial").write_text("cut short\n")
    respostas, _ = _trabalha(programas, [dict(p, record=_gravacao(tmp_path / f"{p['id']}.zandova"))
                                         for p in (jogada, recusada, quebrada)])

    assert [r["record"] for r in respostas] == [str(tmp_path / "1.zandova"), str(tmp_path / "2.zandova"), None]
    assert respostas[1]["fault"]["step"] == 1 and respostas[2]["fault"]["step"] == 300
    assert sorted(os.listdir(tmp_path)) == ["1.zandova", "2.zandova"]
    for pedido, passos in ((jogada, PASSOS), (recusada, 1)):
        sozinha = tmp_path / f"sozinha-{pedido['id']}.zandova"
        subprocess.run([os.path.join(programas, "zandova-match"), "--blue", pedido["blue"], "--yellow",
                        pedido["yellow"], "--at", f"1:{pedido['opening']}", "--steps", str(passos), "--record",
                        str(sozinha)], capture_output=True, timeout=PRAZO_S)
        assert (tmp_path / f"{pedido['id']}.zandova").read_bytes() == sozinha.read_bytes()


def test_the_header_names_the_libraries_given_with_the_sha256_of_those_played(programas, tmp_path):
    copia = tmp_path / "copia.so"
    shutil.copy(os.path.join(programas, "AleatoriaAzul.so"), copia)
    originais = ("/torneio/AleatoriaAzul.so", "/torneio/Tatica2.so")
    pedido = dict(_pedido(programas, 1, str(copia), "Tatica2.so", passos=50),
                  record=_gravacao(tmp_path / "p.zandova", *originais))
    [resposta], _ = _trabalha(programas, [pedido])
    assert resposta["record"] == str(tmp_path / "p.zandova")
    info = subprocess.run([os.path.join(programas, "zandova-replay"), "info", resposta["record"]],
                          capture_output=True, text=True, timeout=PRAZO_S).stdout
    for cor, original, jogada in zip(("blue", "yellow"), originais, (copia, os.path.join(programas, "Tatica2.so"))):
        with open(jogada, "rb") as arquivo:
            assert f"{cor}: {original} sha256 {hashlib.sha256(arquivo.read()).hexdigest()}" in info


def test_a_match_file_that_cannot_be_written_or_asked_for_wrongly_is_an_error(programas, tmp_path):
    pedido = _pedido(programas, 1, "Tatica1.so", "Tatica2.so", passos=50)
    respostas, _ = _trabalha(programas, [
        dict(pedido, record=_gravacao(tmp_path / "nada" / "p.zandova")),
        dict(pedido, id=2, record=_gravacao("p.zandova")),
        dict(pedido, id=3, record={"path": str(tmp_path / "p.zandova"), "blue": "a.so"}),
        dict(pedido, id=4, record=str(tmp_path / "p.zandova")),
    ])
    assert [r["id"] for r in respostas] == [1, 2, 3, 4]
    assert respostas[0]["error"] == f"{tmp_path}/nada/p.zandova: cannot write the match file: No such file or directory"
    assert respostas[1]["error"] == "request: 'record.path' must be an absolute path, not \"p.zandova\""
    assert respostas[2]["error"] == "request: 'record.blue' must be an absolute path, not \"a.so\""
    assert respostas[3]["error"].startswith("request: 'record' must be null or an object with 'path'")
    assert os.listdir(tmp_path) == []


@pytest.fixture
def servidor():
    """A TCP server on this machine's loopback: the kernel completes connections to it without accept."""
    with socket.socket() as escuta:
        escuta.bind(("127.0.0.1", 0))
        escuta.listen()
        escuta.setblocking(False)
        yield escuta


def Sem_Conexao_Pendente(servidor):
    try:
        conexao, _ = servidor.accept()
    except BlockingIOError:
        return True
    conexao.close()
    return False


@pytest.mark.skipif(Localiza_Bwrap() is None, reason="bwrap is not installed")
def test_in_the_sandbox_a_strategy_reaches_neither_the_home_nor_the_network_nor_the_answers(programas, servidor):
    casa = os.path.expanduser("~")
    rastro = os.path.join(casa, "zandova-intruder-was-here")
    assert not os.path.exists(rastro)
    porta = servidor.getsockname()[1]
    with tempfile.TemporaryDirectory() as pasta:
        intrusa = os.path.join(pasta, f"intruder-{porta}.so")
        shutil.copy(os.path.join(programas, "TorneioIntrusa.so"), intrusa)
        pedido = Pedido(3, intrusa, os.path.join(programas, "AleatoriaAmarela.so"), "kickoff", 200, None, 1000, 60.0)
        antes = Comando_Isolado(Localiza_Bwrap(), os.path.join(programas, TRABALHADOR), [pasta])[:-1]
        respostas, erros = _trabalha(programas, [pedido], antes, Preparo_Processo(Limites()))

    # One answer, its own line: what the strategy printed went to standard error.
    assert len(respostas) == 1 and respostas[0]["fault"] is None, respostas
    assert "intruder: this line must not reach the worker's answers" in erros
    tentativas = [linha for linha in erros.splitlines() if linha.startswith("intruder: write ")]
    assert tentativas and all(linha.endswith(("Read-only file system", "No such file or directory",
                                              "Permission denied")) for linha in tentativas), erros
    assert f"intruder: connect 127.0.0.1:{porta}: Connection refused" in erros
    assert any(linha.startswith("intruder: answer through /proc/") and linha.endswith("Permission denied")
               for linha in erros.splitlines()), erros
    assert not os.path.exists(rastro)
    assert Sem_Conexao_Pendente(servidor)


@pytest.mark.parametrize("argumentos,status,texto", [(["--help"], 0, "usage: zandova-tournament-worker"),
                                                     (["--steps", "10"], 2, "takes no arguments ('--steps')")])
def test_the_worker_takes_no_arguments_but_help(programas, argumentos, status, texto):
    resultado = subprocess.run([os.path.join(programas, TRABALHADOR), *argumentos], capture_output=True, text=True,
                               stdin=subprocess.DEVNULL, timeout=PRAZO_S)
    assert resultado.returncode == status
    assert texto in (resultado.stdout if status == 0 else resultado.stderr)


def _filhos(pid):
    with open(f"/proc/{pid}/task/{pid}/children", encoding="utf-8") as arquivo:
        return [int(filho) for filho in arquivo.read().split()]


def test_the_children_die_with_the_worker(programas):
    # A match that never ends (an endless loop under a long call limit),
    # and the child in reserve for the next one.
    pedido = _pedido(programas, 1, "TorneioLaco.so", "AleatoriaAmarela.so", limite_chamada_ms=60000)
    trabalhador = subprocess.Popen([os.path.join(programas, TRABALHADOR)], stdin=subprocess.PIPE,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True)
    try:
        trabalhador.stdin.write(json.dumps(pedido) + "\n")
        trabalhador.stdin.flush()
        Espera(lambda: len(_filhos(trabalhador.pid)) == 2, 10, "the match's child and the reserve")
        filhos = _filhos(trabalhador.pid)
        trabalhador.kill()
        trabalhador.wait(timeout=PRAZO_S)
        Espera(lambda: not any(Vivo(filho) for filho in filhos), 10, "the children's end")
    finally:
        trabalhador.kill()
        trabalhador.wait()
