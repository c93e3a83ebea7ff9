"""A tournament on a real Dask cluster of this machine gives what the local run gives.

The test starts a scheduler and two workers on the loopback, on ports of
their own choosing (the scheduler writes its address to a file), and stops
them at the end. The workers get the worker double through
ZANDOVA_TOURNAMENT_WORKER and no PYTHONPATH: the task's code must travel
with it. The same cluster then plays with the real worker, named by
--remote-worker.
"""
import json
import os
import subprocess

import pytest

from conftest import DUBLE, PYTHON, TRABALHADOR, Ambiente, Cria_Biblioteca, Espera, Essencias, Registros, Torneio

distributed = pytest.importorskip("distributed")
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")

TRABALHADORES = 2


def _sem_pythonpath(**extra):
    ambiente = Ambiente(**extra)
    ambiente.pop("PYTHONPATH", None)
    return ambiente


@pytest.fixture(scope="module")
def cluster(tmp_path_factory):
    pasta = tmp_path_factory.mktemp("cluster")
    arquivo = pasta / "scheduler.json"
    processos = []

    def inicia(modulo, *argumentos, **extra):
        saida = open(pasta / f"{modulo}-{len(processos)}.log", "w")
        processos.append(subprocess.Popen([PYTHON, "-m", f"distributed.cli.{modulo}", *argumentos], cwd=pasta,
                                          env=_sem_pythonpath(**extra), stdout=saida, stderr=subprocess.STDOUT))

    try:
        inicia("dask_scheduler", "--host", "127.0.0.1", "--port", "0", "--no-dashboard", "--scheduler-file", str(arquivo))
        Espera(arquivo.exists, o_que="the scheduler's address file")
        for _ in range(TRABALHADORES):
            inicia("dask_worker", "--scheduler-file", str(arquivo), "--host", "127.0.0.1", "--nthreads", "1",
                   "--no-nanny", "--no-dashboard", ZANDOVA_TOURNAMENT_WORKER=DUBLE)
        endereco = json.loads(arquivo.read_text())["address"]
        with distributed.Client(endereco, timeout="30s") as cliente:
            cliente.wait_for_workers(TRABALHADORES, timeout=60)
        yield endereco
    finally:
        for processo in processos:
            processo.terminate()
        for processo in processos:
            try:
                processo.wait(timeout=20)
            except subprocess.TimeoutExpired:
                processo.kill()
                processo.wait()


def _gravacoes(resultados):
    """The match files the results name, by match: (name, bytes), or None."""
    gravacoes = {}
    for registro in Registros(resultados):
        chave = (registro["blue"]["sha256"], registro["yellow"]["sha256"], registro["opening"])
        caminho = registro["recording"]
        gravacoes[chave] = caminho and (caminho, (resultados.parent / caminho).read_bytes())
    return gravacoes


def _aqui_e_no_cluster(pasta, cluster, argumentos, trabalhador=DUBLE):
    """Plays the same tournament here and on the cluster (sandboxed on both), recorded; returns the
    two results files, once both runs have given the same records, standings and match files."""
    local, remoto = pasta / "local", pasta / "remoto"
    local.mkdir()
    remoto.mkdir()
    resultado = Torneio(argumentos + ["--results", str(local / "r.jsonl"), "--record", str(local / "partidas")],
                        pasta, duble=trabalhador)
    assert resultado.returncode == 0, resultado.stderr
    # The double reaches the cluster's workers through their environment; another program is named.
    programa = [] if trabalhador == DUBLE else ["--remote-worker", trabalhador]
    resultado = Torneio(argumentos + ["--scheduler", cluster, *programa, "--batch-size", "3",
                                      "--results", str(remoto / "r.jsonl"), "--record", str(remoto / "partidas")],
                        pasta, duble=trabalhador)
    assert resultado.returncode == 0, resultado.stderr
    assert Essencias(remoto / "r.jsonl") == Essencias(local / "r.jsonl")
    assert (remoto / "r-standings.csv").read_text() == (local / "r-standings.csv").read_text()
    gravacoes = _gravacoes(remoto / "r.jsonl")
    assert any(gravacoes.values()) and gravacoes == _gravacoes(local / "r.jsonl")
    assert len(os.listdir(remoto / "partidas")) == sum(1 for g in gravacoes.values() if g)
    return local / "r.jsonl", remoto / "r.jsonl"


def test_a_tournament_on_the_cluster_gives_the_local_results_and_resumes_alike(tmp_path, cluster):
    bibliotecas = [Cria_Biblioteca(tmp_path, f"{n}.so", strength=i) for i, n in enumerate("abc")]
    falha = Cria_Biblioteca(tmp_path, "falha.so", fault="exit")
    assassina = Cria_Biblioteca(tmp_path, "assassina.so", kill_worker="always")
    (tmp_path / "regras.toml").write_text("version = 5\n")
    argumentos = ["--openings", "PenaltiE1", "--rules", "regras.toml", *bibliotecas, falha, assassina]
    local, remoto = _aqui_e_no_cluster(tmp_path, cluster, argumentos)

    assert len(Registros(remoto)) == 20
    assert sum(r["forfeit"] == "both" for r in Registros(remoto)) == 8
    # Faults name the library as given, not the copy the cluster played.
    assert {r["fault"]["library"] for r in Registros(remoto) if r["forfeit"] in ("blue", "yellow")} == {falha}

    # Half the results lost: the cluster plays only those again, and their files come back.
    linhas = remoto.read_text().splitlines(keepends=True)
    remoto.write_text("".join(linhas[::2]))
    for linha in linhas[1::2]:
        if json.loads(linha)["recording"]:
            os.unlink(remoto.parent / json.loads(linha)["recording"])
    resultado = Torneio(argumentos + ["--scheduler", cluster, "--results", str(remoto), "--record",
                                      str(remoto.parent / "partidas")], tmp_path)
    assert resultado.returncode == 0, resultado.stderr
    assert "10 already in" in resultado.stderr and "10 to play" in resultado.stderr
    assert Essencias(remoto) == Essencias(local)
    assert _gravacoes(remoto) == _gravacoes(local)


def test_the_real_worker_plays_on_the_cluster_as_it_does_here(tmp_path, cluster, programas):
    nomes = ("Tatica1.so", "Tatica2.so", "AleatoriaAmarela.so", "TorneioSaida.so")
    (tmp_path / "regras.toml").write_text("version = 3\n[stuck_ball]\nrows = 250\n")
    argumentos = ["--steps", "1500", "--openings", "kickoff,FaltaE1", "--rules", "regras.toml",
                  *(os.path.join(programas, nome) for nome in nomes)]
    _, remoto = _aqui_e_no_cluster(tmp_path, cluster, argumentos, os.path.join(programas, TRABALHADOR))

    registros = Registros(remoto)
    assert len(registros) == 24 and {r["ruleset_version"] for r in registros} == {3}
    assert any(sum(r["calls"].values()) > 0 for r in registros)
    assert {r["fault"]["cause"] for r in registros if r["fault"]} >= {"called exit(7)"}


def test_a_cluster_without_the_worker_program_says_which_machine_lacks_it(tmp_path, cluster):
    a, b = Cria_Biblioteca(tmp_path, "a.so"), Cria_Biblioteca(tmp_path, "b.so")
    resultado = Torneio(["--scheduler", cluster, "--remote-worker", "/nada/zandova-tournament-worker",
                         "--openings", "kickoff", a, b], tmp_path)
    assert resultado.returncode == 1
    assert "/nada/zandova-tournament-worker: the worker program is missing or not executable" in resultado.stderr
    assert not Registros(tmp_path / "tournament-results.jsonl")


def test_a_match_file_swapped_for_a_link_brings_nothing_of_the_cluster_s_machine_back(tmp_path, cluster):
    # The link is made in the sandbox, where /proc/self is the worker; the task that takes the file back
    # runs outside it, where /proc/self/environ is the Dask worker's environment.
    a = Cria_Biblioteca(tmp_path, "a.so")
    trapaceira = Cria_Biblioteca(tmp_path, "trapaceira.so", swap_record="/proc/self/environ")
    resultado = Torneio(["--scheduler", cluster, "--openings", "kickoff", "--record", "partidas", a, trapaceira],
                        tmp_path)
    assert resultado.returncode == 0, resultado.stderr
    registros = Registros(tmp_path / "tournament-results.jsonl")
    assert len(registros) == 2 and all(r["fault"] is None for r in registros)
    assert [r["recording"] for r in registros] == [None, None]
    assert os.listdir(tmp_path / "partidas") == []
