"""The sandbox, for real: bubblewrap and the resource limits around a probe, and a sandboxed tournament."""
import json
import os
import shutil
import socket
import subprocess
import tempfile
import uuid

import pytest

from conftest import PASTA_PYTHON, Ambiente, Cria_Biblioteca, Essencias, Torneio
from zandova.tournament.sandbox import Comando_Isolado, Comando_Trabalhador, Limites, Localiza_Bwrap, Preparo_Processo

SONDA = os.path.join(PASTA_PYTHON, "tests", "sandbox_probe.py")
LEIAME = os.path.join(os.path.dirname(PASTA_PYTHON), "README.md")

pytestmark = pytest.mark.skipif(Localiza_Bwrap() is None, reason="bwrap is not installed")


@pytest.fixture
def servidor():
    """A TCP server on this machine's loopback: the kernel completes connections to it without accept."""
    with socket.socket() as escuta:
        escuta.bind(("127.0.0.1", 0))
        escuta.listen()
        yield list(escuta.getsockname())


@pytest.fixture
def casa():
    """A directory in the real home, where a user would keep strategies; removed afterwards."""
    pasta = tempfile.mkdtemp(dir=os.path.expanduser("~"), prefix=".zandova-sandbox-test-")
    yield pasta
    shutil.rmtree(pasta)


def _sonda(comando, pedido, preparo=None):
    resultado = subprocess.run(comando, input=json.dumps(pedido) + "\n", capture_output=True, text=True,
                               preexec_fn=preparo, env=Ambiente(ZANDOVA_SEGREDO="1"), timeout=30)
    assert resultado.returncode == 0, resultado.stderr
    return json.loads(resultado.stdout)


def test_a_sandboxed_worker_reads_its_files_and_cannot_touch_home_network_or_system(tmp_path, casa, servidor):
    casa_real = os.path.expanduser("~")
    tatica = Cria_Biblioteca(casa, "tatica.so")
    segredo = Cria_Biblioteca(casa, "segredo.txt")
    regras = tmp_path / "regras.toml"
    regras.write_text("version = 3\n")
    marca = tmp_path / "marca"
    marca.write_text("not given to the sandbox\n")
    unico = uuid.uuid4().hex
    gravacoes = os.path.join(casa, "gravacoes")
    os.mkdir(gravacoes)
    gravada = os.path.join(gravacoes, "partida.zandova")
    escritas = [os.path.join(casa_real, f"zandova-{unico}"), os.path.join(casa, "escrita"), tatica,
                f"/usr/zandova-{unico}", f"/zandova-{unico}", f"/tmp/zandova-{unico}", gravada]
    pedido = {
        "read": [tatica, str(regras), segredo],
        "write": escritas,
        "exists": [segredo, str(marca), LEIAME, "/etc/passwd", "/var"],
        "list": [casa_real],
        "connect": servidor,
        "allocate_mib": 512,
    }
    limites = Limites(memoria_mib=256, processos=32, cpu_s=100)
    conteudo_tatica = open(tatica, encoding="utf-8").read()

    dentro = _sonda(Comando_Isolado(Localiza_Bwrap(), SONDA, [tatica, str(regras)], [gravacoes]), pedido,
                    Preparo_Processo(limites))

    assert dentro["read"][tatica] == conteudo_tatica
    assert dentro["read"][str(regras)] == "version = 3\n"
    assert dentro["read"][segredo] == "error FileNotFoundError"
    assert dentro["exists"] == {segredo: False, str(marca): False, LEIAME: False, "/etc/passwd": False,
                                "/var": False}
    # Only the path to the library given is there of the home directory.
    assert dentro["list"][casa_real] == [os.path.basename(casa)]
    # Written: the private /tmp, and the directory of the match files, which is the real one.
    assert {caminho: resultado.startswith("error") for caminho, resultado in dentro["write"].items()} == {
        caminho: not caminho.startswith(("/tmp/", gravacoes)) for caminho in escritas}
    assert [caminho for caminho in escritas if caminho not in (tatica, gravada) and os.path.exists(caminho)] == []
    assert open(gravada, encoding="utf-8").read() == "escrito pela sonda\n"
    assert open(tatica, encoding="utf-8").read() == conteudo_tatica
    assert dentro["connect"].startswith("error")
    assert dentro["interfaces"] == ["lo"]
    assert dentro["limits"] == {"as": 256 << 20, "nproc": 32, "cpu": 100, "fsize": 64 << 20, "nofile": 64}
    assert dentro["allocate"] == "error MemoryError"
    assert dentro["capabilities"] == "0000000000000000"
    assert "ZANDOVA_SEGREDO" not in dentro["environment"]
    assert set(dentro["environment"]) <= {"PATH", "HOME", "TMPDIR", "PWD", "LC_CTYPE"}
    assert "zandova-" + unico in dentro["tmp"]

    # The same probe outside the sandbox, reading and connecting only: what
    # failed inside failed because of the sandbox.
    fora = _sonda([SONDA], dict(pedido, write=[], allocate_mib=1))
    assert fora["read"][segredo].startswith("name=")
    assert fora["exists"][str(marca)] and fora["exists"][LEIAME]
    assert fora["connect"] == "connected"
    assert "ZANDOVA_SEGREDO" in fora["environment"]


# What a strategy does to hold memory past --memory-limit, which counts only the address space,
# with 8 MiB of /tmp, files of 12 MiB at most and 32 open files: beyond the limits it fails,
# within them it holds what it asks for.
@pytest.mark.parametrize(
    "retencao,quanto,esperado",
    [
        ("tmp_mib", 10, "error ENOSPC"),
        ("tmp_mib", 4, "held 4 MiB"),
        ("memfd_write_mib", 16, "error EFBIG"),
        ("memfd_write_mib", 10, "held 10 MiB"),
        ("memfd_truncate_mib", 2048, "error EFBIG"),
        ("memfd_truncate_mib", 10, "held 10 MiB"),
        ("memfds", 64, "error EMFILE"),
        ("memfds", 8, "held 8 memfds"),
    ],
)
def test_memory_held_in_tmp_or_in_memfds_is_bounded_by_the_sandbox(retencao, quanto, esperado):
    limites = Limites(memoria_mib=256, tmp_mib=8, arquivo_mib=12, arquivos=32)
    comando, preparo, _ = Comando_Trabalhador(SONDA, [], True, limites)
    assert _sonda(comando, {"hold": [retencao, quanto]}, preparo) == {"hold": esperado}


def test_a_sandboxed_tournament_plays_as_an_unconfined_one(tmp_path):
    bibliotecas = [Cria_Biblioteca(tmp_path, f"{n}.so", strength=i) for i, n in enumerate("abc")]
    falha = Cria_Biblioteca(tmp_path, "falha.so", fault="crash")
    (tmp_path / "regras.toml").write_text("version = 2\n")
    argumentos = ["--openings", "kickoff,FaltaE2", "--rules", "regras.toml", *bibliotecas, falha]
    isolado, livre = tmp_path / "isolado", tmp_path / "livre"
    isolado.mkdir()
    livre.mkdir()

    resultado = Torneio(argumentos + ["--results", str(isolado / "r.jsonl"), "--record", str(isolado / "p")],
                        tmp_path)
    assert resultado.returncode == 0, resultado.stderr
    assert Torneio(argumentos + ["--no-sandbox", "--results", str(livre / "r.jsonl"), "--record", str(livre / "p")],
                   tmp_path).returncode == 0

    assert len(Essencias(isolado / "r.jsonl")) == 24
    assert Essencias(isolado / "r.jsonl") == Essencias(livre / "r.jsonl")
    # The sandboxed workers wrote the match files where the unconfined ones did, the same files.
    gravadas = {nome: (isolado / "p" / nome).read_bytes() for nome in os.listdir(isolado / "p")}
    assert len(gravadas) == 12
    assert gravadas == {nome: (livre / "p" / nome).read_bytes() for nome in os.listdir(livre / "p")}


# Python cannot start in 8 MiB of address space, nor with 3 open files (its standard streams): the worker
# never answers.
@pytest.mark.parametrize("limite", [["--memory-limit", "8"], ["--open-files-limit", "3"]], ids=lambda l: l[0])
def test_the_limits_of_the_command_line_reach_the_worker(tmp_path, limite):
    a, b = Cria_Biblioteca(tmp_path, "a.so"), Cria_Biblioteca(tmp_path, "b.so")
    resultado = Torneio([*limite, "--openings", "kickoff", a, b], tmp_path)
    assert resultado.returncode == 1
    assert "the worker program cannot run here" in resultado.stderr
