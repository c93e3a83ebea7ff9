"""What a hostile strategy, which can write into the --record directory, or a tampered results file can do
to the launcher, which runs with the organiser's rights outside the sandbox: files through links, forged
or broken records, a full disk, escape sequences for the organiser's terminal."""
import copy
import errno
import io
import json
import os

import pytest

from conftest import DUBLE, Cria_Biblioteca, Pedidos_De_Partidas, Registros, Torneio
from zandova.tournament import distributed_run
from zandova.tournament.recordings import ErroGravacoes, Escreve
from zandova.tournament.results import ErroResultados, Le_Resultados, Registro_Jogada, Registro_Morte
from zandova.tournament.runner import Ajustes, Executa
from zandova.tournament.schedule import Biblioteca, Monta_Calendario, Reune_Bibliotecas

A = Biblioteca("/libs/a.so", "a" * 64, "a.so")
B = Biblioteca("/libs/b.so", "b" * 64, "b.so")
SEGREDO = "the organiser's file\n"


@pytest.fixture
def vitima(tmp_path):
    """A file of the organiser's, which no run may touch."""
    caminho = tmp_path / "vitima.txt"
    caminho.write_text(SEGREDO)
    return caminho


# --record DIR is writable from the sandbox: the launcher does not put there what it trusts.
@pytest.mark.parametrize(
    "argumentos,nomeado",
    [
        (["--record", "."], "tournament-results.jsonl (--results)"),
        (["--record", "saida", "--results", "saida/r.jsonl"], "saida/r.jsonl (--results)"),
        (["--record", "saida", "--results", "saida/fundo/r.jsonl"], "saida/fundo/r.jsonl (--results)"),
        (["--record", "saida", "--report-dir", "saida"], "saida/tournament-results.html (report)"),
        (["--record", "saida", "--report-dir", "saida/relatorio"], "saida/relatorio/tournament-results-faults.csv"),
        # The same directory under another name.
        (["--record", "saida", "--results", "atalho/r.jsonl"], "atalho/r.jsonl (--results)"),
    ],
)
def test_a_record_directory_that_would_hold_the_results_or_a_report_is_refused(tmp_path, argumentos, nomeado):
    a, b = Cria_Biblioteca(tmp_path, "a.so"), Cria_Biblioteca(tmp_path, "b.so")
    (tmp_path / "saida").mkdir()
    (tmp_path / "atalho").symlink_to("saida")
    registro = tmp_path / "pedidos.jsonl"
    resultado = Torneio(["--no-sandbox", "--openings", "kickoff", *argumentos, a, b], tmp_path, registro)
    assert resultado.returncode == 2
    assert "--record: the directory would hold " in resultado.stderr and nomeado in resultado.stderr
    assert "Traceback" not in resultado.stderr
    assert not registro.exists() and not list(tmp_path.glob("**/*.jsonl"))


# What a strategy could have left, in an earlier run, where the launcher writes: the launcher
# neither writes through it nor reads it.
@pytest.mark.parametrize(
    "nome,estragado,status,mensagem",
    [
        ("r.jsonl", "link", 1, "r.jsonl: cannot read the results: it is a symbolic link, which is not followed"),
        ("r.jsonl", "fifo", 1, "r.jsonl: cannot read the results: not a regular file"),
        ("r.html", "link", 0, None),
        ("r-standings.csv", "link", 0, None),
        ("r-faults.csv", "fifo", 0, None),
    ],
)
def test_a_link_or_fifo_where_the_launcher_writes_is_not_written_through(tmp_path, vitima, nome, estragado,
                                                                       status, mensagem):
    a, b = Cria_Biblioteca(tmp_path, "a.so"), Cria_Biblioteca(tmp_path, "b.so")
    (tmp_path / "t").mkdir()
    alvo = tmp_path / "t" / nome
    if estragado == "link":
        alvo.symlink_to(vitima)
    else:
        os.mkfifo(alvo)
    resultado = Torneio(["--no-sandbox", "--openings", "kickoff", "--results", "t/r.jsonl", a, b], tmp_path)
    assert resultado.returncode == status, resultado.stderr
    assert vitima.read_text() == SEGREDO
    if mensagem:
        assert mensagem in resultado.stderr
    else:
        # The report replaced what was there.
        assert alvo.is_file() and not alvo.is_symlink() and alvo.read_text().startswith(("<!DOCTYPE", "rank", "blue"))
        assert len(Registros(tmp_path / "t" / "r.jsonl")) == 2


@pytest.mark.parametrize("troca", ["link", "dir"])
def test_a_strategy_that_swaps_its_match_file_leaves_no_recording(tmp_path, vitima, troca):
    a = Cria_Biblioteca(tmp_path, "a.so")
    trapaceira = Cria_Biblioteca(tmp_path, "trapaceira.so", swap_record=str(vitima) if troca == "link" else "dir")
    resultado = Torneio(["--no-sandbox", "--openings", "kickoff", "--record", "partidas", a, trapaceira], tmp_path)
    assert resultado.returncode == 0, resultado.stderr
    registros = Registros(tmp_path / "tournament-results.jsonl")
    # The match stands as the worker played it; only its recording is gone (a link with it).
    assert len(registros) == 2 and all(r["fault"] is None for r in registros)
    assert [r["recording"] for r in registros] == [None, None]
    assert all((tmp_path / "partidas" / nome).is_dir() for nome in os.listdir(tmp_path / "partidas"))
    assert len(os.listdir(tmp_path / "partidas")) == (2 if troca == "dir" else 0)
    assert vitima.read_text() == SEGREDO


def _arquivo_comum(caminho):
    caminho.write_bytes(b"ZNDVMTCH")


def _ligacao_ao_ambiente(caminho):
    caminho.symlink_to("/proc/self/environ")


def _fifo(caminho):
    os.mkfifo(caminho)


def _grande(caminho):
    caminho.write_bytes(b"z" * 2000)


def _pasta(caminho):
    caminho.mkdir()


# A cluster's task takes back the match file the worker wrote in a directory the strategies can write to,
# outside the sandbox, with the Dask worker's rights and environment.
@pytest.mark.parametrize(
    "planta,esperado",
    [
        (_arquivo_comum, b"ZNDVMTCH"),
        (_ligacao_ao_ambiente, "it is a symbolic link, which is not followed"),
        (_fifo, "not a regular file"),
        (_pasta, "not a regular file"),
        (_grande, "larger than 1000 bytes"),
    ],
    ids=lambda valor: getattr(valor, "__name__", None),
)
def test_a_cluster_task_takes_back_only_a_regular_match_file_of_bounded_size(tmp_path, monkeypatch, planta,
                                                                            esperado):
    monkeypatch.setenv("ZANDOVA_SEGREDO", "sk-do-organizador")
    caminho = tmp_path / "kickoff-0123.zandova"
    planta(caminho)
    if isinstance(esperado, bytes):
        assert distributed_run._toma_arquivo(str(caminho), "maquina", 1000) == esperado
    else:
        with pytest.raises(OSError) as erro:
            distributed_run._toma_arquivo(str(caminho), "maquina", 1000)
        assert erro.value.strerror == esperado and "sk-do-organizador" not in str(erro.value)
    # Whatever was there is gone from the task's directory, but a directory (not a file it wrote).
    assert os.listdir(tmp_path) == (["kickoff-0123.zandova"] if planta is _pasta else [])


def _registro_valido():
    partida = Monta_Calendario([A, B], ("kickoff",), 3000)[0]
    resposta = {"score": [2, 1], "steps": 3000, "ruleset_version": 1, "calls": {"Bola_Presa": 2},
                "fault": None, "duration_s": 0.5}
    return Registro_Jogada(partida, resposta, (0, 3))


def _com_falta(registro, equipe="blue"):
    return dict(registro, forfeit=equipe, score=[0, 3],
                fault={"team": equipe, "library": "/libs/a.so", "step": 1200, "cause": "called exit(0)"})


def _muda(**campos):
    return lambda r: dict(r, **campos)


def _muda_em(campo, chave, valor):
    def muda(registro):
        registro = copy.deepcopy(registro)
        registro[campo][chave] = valor
        return registro
    return muda


# Each a record the launcher never writes; the message names the file, the line and the field.
@pytest.mark.parametrize(
    "estraga,campo",
    [
        (lambda r: dict(r, forfeit="blue"), "'fault' is None in a match that blue forfeits"),
        (lambda r: dict(r, forfeit="yellow", fault="crash"), "'fault' is 'crash'"),
        (lambda r: dict(_com_falta(r), fault=dict(_com_falta(r)["fault"], team="yellow")), "'fault.team'"),
        (lambda r: dict(_com_falta(r), fault=dict(_com_falta(r)["fault"], step=3001)), "'fault.step'"),
        (lambda r: dict(_com_falta(r), fault=dict(_com_falta(r)["fault"], cause=None)), "'fault.cause'"),
        (lambda r: dict(r, fault=_com_falta(r)["fault"]), "'fault' is {"),
        (_muda(score=[-1, 3]), "'score' is -1"),
        (_muda(raw_score=[10**12, 0]), "'raw_score' is 1000000000000"),
        (_muda(score=[True, 0]), "'score' is True"),
        (_muda(score=[1, 2, 3]), "'score' is [1, 2, 3]"),
        (_muda(raw_score=None), "'raw_score' is None"),
        (_muda(steps_played=3001), "'steps_played' is 3001"),
        (_muda(steps=0), "'steps' is 0"),
        (_muda(opening="Escanteio"), "'opening' is 'Escanteio'"),
        (_muda_em("blue", "sha256", "abc"), "'blue.sha256' is 'abc'"),
        (_muda_em("yellow", "path", 7), "'yellow.path' is 7"),
        (_muda(rules={"path": "r.toml"}), "'rules.sha256' is None"),
        (_muda(calls={"Bola_Presa": -2}), "'calls.Bola_Presa' is -2"),
        (_muda(calls=[]), "'calls' is []"),
        (_muda(duration_s=float("nan")), "'duration_s' is nan"),
        (_muda(ruleset_version="1"), "'ruleset_version' is '1'"),
        (_muda(finished_at=None), "'finished_at' is None"),
        (_muda(recording=3), "'recording' is 3"),
        (_muda(forfeit="red"), "'forfeit' is 'red'"),
        (lambda r: dict(Registro_Morte(Monta_Calendario([A, B], ("kickoff",), 3000)[0], "died"), score=[0, 3]),
         "'score' of a double forfeit is [0, 3]"),
        (lambda r: [r], "not a JSON object"),
    ],
)
def test_a_record_with_a_wrong_field_stops_the_reading_with_its_line(tmp_path, estraga, campo):
    caminho = tmp_path / "r.jsonl"
    bom = _registro_valido()
    # Line 2 spoilt; the good records around it, of each kind, are not blamed.
    linhas = [_com_falta(dict(bom, opening="PenaltiE1")), estraga(bom), dict(bom, opening="FaltaE2"),
              _com_falta(dict(bom, opening="FaltaE1"), "yellow"),
              Registro_Morte(Monta_Calendario([A, B], ("PenaltiE2",), 3000)[0], "died")]
    caminho.write_text("".join(json.dumps(linha) + "\n" for linha in linhas))
    with pytest.raises(ErroResultados) as erro:
        Le_Resultados(str(caminho))
    assert f"{caminho}:2: not a record of a match: {campo}" in str(erro.value)
    assert [numero for numero in (1, 3, 4, 5) if f"{caminho}:{numero}" in str(erro.value)] == []


# Two lines of one match: tolerated when they agree on what was played, both named when they do not.
@pytest.mark.parametrize(
    "segunda,conflito",
    [
        (lambda r: r, None),
        (_muda(finished_at="2027-01-01T00:00:00+00:00", duration_s=9.5), None),
        (_muda(score=[3, 1], raw_score=[3, 1]), "'raw_score', 'score'"),
        (_com_falta, "'fault', 'forfeit', 'score'"),
        (_muda(recording="outra.zandova"), "'recording'"),
    ],
)
def test_a_match_recorded_twice_is_taken_once_or_its_disagreement_named(tmp_path, segunda, conflito):
    caminho = tmp_path / "r.jsonl"
    bom = _registro_valido()
    outro = dict(bom, opening="FaltaE1")
    caminho.write_text("".join(json.dumps(r) + "\n" for r in (bom, outro, segunda(copy.deepcopy(bom)))))
    if conflito is None:
        registros, avisos = Le_Resultados(str(caminho))
        assert avisos == [] and len(registros) == 2
        assert registros[next(iter(registros))]["score"] == [2, 1]
        return
    with pytest.raises(ErroResultados) as erro:
        Le_Resultados(str(caminho))
    assert f"{caminho}:3: the match of line 1 again, with another {conflito}" in str(erro.value)
    assert "one of lines 1 and 3 is not what was played" in str(erro.value)


def test_a_broken_results_file_ends_the_run_with_its_lines_not_a_traceback(tmp_path):
    a, b = Cria_Biblioteca(tmp_path, "a.so"), Cria_Biblioteca(tmp_path, "b.so")
    bibliotecas, _ = Reune_Bibliotecas([a, b])
    partida = Monta_Calendario(bibliotecas, ("kickoff",), 15000)[0]
    bom = Registro_Jogada(partida, {"score": [1, 0], "steps": 15000, "ruleset_version": 1, "calls": {},
                                    "fault": None, "duration_s": 0.1}, (0, 3))
    linhas = [
        '{"blue": "cut short by a kill',  # not JSON: left aside, as before
        "[" * 100000 + "]" * 100000,  # JSON too deep for the parser: left aside too
        json.dumps(dict(bom, forfeit="blue")),
        json.dumps(bom),
        json.dumps(dict(bom, score=[7, 0], raw_score=[7, 0])),
    ]
    (tmp_path / "tournament-results.jsonl").write_text("\n".join(linhas) + "\n")
    registro = tmp_path / "pedidos.jsonl"
    resultado = Torneio(["--no-sandbox", "--openings", "kickoff", a, b], tmp_path, registro)
    assert resultado.returncode == 1
    assert "Traceback" not in resultado.stderr
    assert "tournament-results.jsonl:1: not a match record" in resultado.stderr
    assert "tournament-results.jsonl:2: not a match record" in resultado.stderr
    assert "tournament-results.jsonl:3: not a record of a match: 'fault' is None" in resultado.stderr
    assert "tournament-results.jsonl:5: the match of line 4 again" in resultado.stderr
    assert Pedidos_De_Partidas(registro) == []


def _sem_espaco(monkeypatch, trecho):
    """os.write fails with ENOSPC on every file whose path holds `trecho`, as on a full disk."""
    escreve = os.write

    def cheio(descritor, dados):
        try:
            caminho = os.readlink(f"/proc/self/fd/{descritor}")
        except OSError:
            caminho = ""
        if trecho in caminho:
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
        return escreve(descritor, dados)

    monkeypatch.setattr(os, "write", cheio)


@pytest.mark.parametrize(
    "trecho,mensagem",
    [
        ("copa.jsonl", "copa.jsonl: cannot write the results: No space left on device"),
        (".copa.html.", "copa.html: cannot write the report: No space left on device"),
        (".copa-standings.csv.", "copa-standings.csv: cannot write the report: No space left on device"),
        ("/b.so", "b.so: cannot write the copy of "),
    ],
)
def test_a_full_disk_ends_the_run_naming_the_file(tmp_path, monkeypatch, trecho, mensagem):
    a, b = Cria_Biblioteca(tmp_path, "a.so"), Cria_Biblioteca(tmp_path, "b.so")
    bibliotecas, _ = Reune_Bibliotecas([a, b])
    ajustes = Ajustes(bibliotecas, ("kickoff",), 100, str(tmp_path / "copa.jsonl"), DUBLE, isolado=False)
    _sem_espaco(monkeypatch, trecho)
    saida, erros = io.StringIO(), io.StringIO()
    assert Executa(ajustes, saida, erros) == 1
    assert mensagem in erros.getvalue()
    # A report half written is not left in place of the report, nor its temporary file beside it.
    assert not [nome for nome in os.listdir(tmp_path) if nome.endswith(".parcial")]


def test_a_match_file_on_a_full_disk_is_an_error_naming_it(tmp_path, monkeypatch):
    _sem_espaco(monkeypatch, "kickoff-")
    arquivo = tmp_path / "kickoff-0123.zandova"
    with pytest.raises(ErroGravacoes, match=f"{arquivo}: cannot write the match file: No space left on device"):
        Escreve(str(arquivo), b"ZNDVMTCH" * 1000)
    assert os.listdir(tmp_path) == []


ESCAPE = "\x1b]0;owned\x07\x1b[2J\x1b[31m"


def _falta_com_escape(pasta):
    """A results file whose fault's cause holds escape sequences; nothing is left to play."""
    a, b = Cria_Biblioteca(pasta, "a.so"), Cria_Biblioteca(pasta, "b.so")
    bibliotecas, _ = Reune_Bibliotecas([a, b])
    respostas = [{"score": [1, 0], "steps": 100, "ruleset_version": 1, "calls": {}, "duration_s": 0.1,
                  "fault": {"team": "blue", "library": a, "step": 50, "cause": f"refused{ESCAPE}\nsecond line"}},
                 {"score": [1, 0], "steps": 100, "ruleset_version": 1, "calls": {}, "duration_s": 0.1, "fault": None}]
    linhas = [Registro_Jogada(partida, resposta, (0, 3))
              for partida, resposta in zip(Monta_Calendario(bibliotecas, ("kickoff",), 100), respostas)]
    (pasta / "tournament-results.jsonl").write_text("".join(json.dumps(linha) + "\n" for linha in linhas))
    return [a, b]


def _ultimas_palavras_com_escape(pasta):
    """A strategy that prints escape sequences, then takes its worker down."""
    return [Cria_Biblioteca(pasta, "a.so"), Cria_Biblioteca(pasta, "b.so", say=f"bye{ESCAPE}", kill_worker="always")]


def _nome_com_escape(pasta):
    """A library that does not load, its file named with escape sequences: the worker's message names it."""
    return [Cria_Biblioteca(pasta, "a.so"), Cria_Biblioteca(pasta, f"b{ESCAPE}.so", unloadable=1)]


@pytest.mark.parametrize("monta", [_falta_com_escape, _ultimas_palavras_com_escape, _nome_com_escape],
                         ids=lambda f: f.__name__)
def test_escape_sequences_from_a_strategy_reach_neither_the_terminal_nor_the_text_reports(tmp_path, monta):
    bibliotecas = monta(tmp_path)
    resultado = Torneio(["--no-sandbox", "--steps", "100", "--openings", "kickoff", *bibliotecas], tmp_path)
    assert "Traceback" not in resultado.stderr
    mostrado = resultado.stdout + resultado.stderr
    assert "\x1b" not in mostrado and "\x07" not in mostrado
    assert "\\x1b]0;owned\\x07\\x1b[2J\\x1b[31m" in mostrado
    for relatorio in tmp_path.glob("tournament-results*"):
        assert "\x1b" not in relatorio.read_text(errors="replace") or relatorio.suffix == ".jsonl"
