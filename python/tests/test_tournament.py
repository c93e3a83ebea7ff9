"""The whole program through its launcher, with the worker double: faults, resume, Ctrl-C, reports, errors."""
import csv
import fcntl
import io
import json
import os
import signal
import subprocess

import pytest

from conftest import (
    DUBLE,
    Ambiente,
    Comando_Torneio,
    Cria_Biblioteca,
    Espera,
    Essencias,
    PRAZO_S,
    Pedidos_De_Partidas,
    Registros,
    Torneio,
    Vivo,
)
from zandova.tournament.runner import Ajustes, Executa
from zandova.tournament.schedule import Reune_Bibliotecas


def _classificacao(caminho_csv):
    with open(caminho_csv, encoding="utf-8") as arquivo:
        return list(csv.DictReader(arquivo))


@pytest.mark.parametrize(
    "falta,opcoes,causa,placar_wo",
    [
        ("crash", [], "crashed with SIGSEGV (Segmentation fault)", [0, 3]),
        ("exit", ["--forfeit", "1-5"], "called exit(0)", [1, 5]),
        ("hang", ["--call-limit", "50"], "no answer within 50 ms", [0, 3]),
    ],
)
def test_a_fault_is_recorded_blamed_on_its_library_and_loses_by_forfeit(tmp_path, falta, opcoes, causa, placar_wo):
    forte = Cria_Biblioteca(tmp_path, "forte.so", strength=3)
    falha = Cria_Biblioteca(tmp_path, "falha.so", strength=9, fault=falta, fault_step=900)
    resultado = Torneio(["--no-sandbox", "--steps", "1000", "--openings", "kickoff,PenaltiE2", forte, falha] + opcoes,
                        tmp_path)
    assert resultado.returncode == 0, resultado.stderr

    registros = Registros(tmp_path / "tournament-results.jsonl")
    assert len(registros) == 4
    for registro in registros:
        cor = "blue" if registro["blue"]["path"] == falha else "yellow"
        assert registro["fault"] == {"team": cor, "library": falha, "step": 900, "cause": causa}
        assert registro["forfeit"] == cor
        assert registro["score"] == (placar_wo if cor == "blue" else placar_wo[::-1])
        # The double's raw score has the faulting team ahead: the forfeit wins over it.
        bruto = registro["raw_score"]
        assert bruto[0 if cor == "blue" else 1] > bruto[1 if cor == "blue" else 0]
    linhas = {l["library"]: l for l in _classificacao(tmp_path / "tournament-results-standings.csv")}
    assert (linhas["falha.so"]["points"], linhas["falha.so"]["forfeits"], linhas["falha.so"]["losses"]) == ("0", "4", "4")
    assert (linhas["forte.so"]["points"], linhas["forte.so"]["goals_for"]) == ("12", str(4 * placar_wo[1]))
    assert f"falha.so (yellow) against forte.so, kickoff, step 900: {causa}" in resultado.stdout


def test_a_dying_worker_is_replaced_and_the_tournament_goes_on(tmp_path):
    bibliotecas = [Cria_Biblioteca(tmp_path, f"{n}.so") for n in "abc"]
    fragil = Cria_Biblioteca(tmp_path, "fragil.so", kill_worker=f"once:{tmp_path}/morreu")
    assassina = Cria_Biblioteca(tmp_path, "assassina.so", kill_worker="always")
    registro = tmp_path / "pedidos.jsonl"
    resultado = Torneio(["--no-sandbox", "--workers", "2", "--openings", "kickoff", *bibliotecas, fragil, assassina],
                        tmp_path, registro)
    assert resultado.returncode == 0, resultado.stderr

    registros = Registros(tmp_path / "tournament-results.jsonl")
    assert len(registros) == 20
    duplos = [r for r in registros if r["forfeit"] == "both"]
    assert len(duplos) == 8
    assert all(assassina in (r["blue"]["path"], r["yellow"]["path"]) for r in duplos)
    assert all(r["fault"]["cause"].startswith("the worker died twice playing it") for r in duplos)
    assert "it is played again on a new worker" in resultado.stderr
    linhas = {l["library"]: l for l in _classificacao(tmp_path / "tournament-results-standings.csv")}
    assert (linhas["assassina.so"]["losses"], linhas["assassina.so"]["forfeits"]) == ("8", "8")
    assert linhas["fragil.so"]["forfeits"] == "2"  # its two matches with the killer


def _quatro_lentas(pasta):
    return [Cria_Biblioteca(pasta, f"{n}.so", strength=i % 2, delay_s=0.01) for i, n in enumerate("abcd")]


@pytest.mark.parametrize("sinal", [signal.SIGKILL, signal.SIGINT], ids=lambda sinal: sinal.name)
def test_a_rerun_plays_only_what_an_interrupted_run_left(tmp_path, sinal):
    bibliotecas = _quatro_lentas(tmp_path)
    inteiro = tmp_path / "inteiro"
    inteiro.mkdir()
    assert Torneio(["--no-sandbox", *bibliotecas], inteiro).returncode == 0
    resultados = tmp_path / "tournament-results.jsonl"
    primeira = tmp_path / "primeira.jsonl"
    # A killed run leaves its copies of the libraries behind: here, not in /tmp.
    processo = subprocess.Popen(Comando_Torneio(["--no-sandbox", "--workers", "2", *bibliotecas]), cwd=tmp_path,
                                env=Ambiente(primeira, TMPDIR=str(tmp_path)), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
    try:
        Espera(lambda: len(Registros(resultados)) >= 20, o_que="20 results")
        processo.send_signal(sinal)
        saida, erros = processo.communicate(timeout=PRAZO_S)
    finally:
        processo.kill()
    gravadas = len(Registros(resultados))
    assert 20 <= gravadas < 84

    if sinal == signal.SIGINT:
        # Ctrl-C: the workers are stopped, and the standings of what was played printed.
        assert processo.returncode == 130
        assert f"Standings: {gravadas} of 84 matches played" in saida
        assert "interrupted" in erros
        assert not any(Vivo(linha["pid"]) for linha in Registros(primeira))
    else:
        # Killed outright, the tournament cannot stop them: they die with it.
        Espera(lambda: not any(Vivo(linha["pid"]) for linha in Registros(primeira)), 10, "the workers' end")

    segunda = tmp_path / "segunda.jsonl"
    resultado = Torneio(["--no-sandbox", *bibliotecas], tmp_path, segunda)
    assert resultado.returncode == 0, resultado.stderr
    assert len(Pedidos_De_Partidas(segunda)) == 84 - gravadas
    assert Essencias(resultados) == Essencias(inteiro / "tournament-results.jsonl")
    assert _classificacao(tmp_path / "tournament-results-standings.csv") == _classificacao(
        inteiro / "tournament-results-standings.csv")
    assert "Standings: 84 of 84 matches played" in resultado.stdout

    terceira = tmp_path / "terceira.jsonl"
    resultado = Torneio(["--no-sandbox", *bibliotecas], tmp_path, terceira)
    assert resultado.returncode == 0 and not os.path.exists(terceira)
    assert "84 already in" in resultado.stderr


def _gravacoes(resultados):
    """The records by key, each with its recording's path as the results file names it."""
    return {json.dumps([r["blue"]["sha256"], r["yellow"]["sha256"], r["opening"]]): r
            for r in Registros(resultados)}


def test_recordings_are_named_by_their_match_listed_in_the_results_and_kept_on_resume(tmp_path):
    a, b = Cria_Biblioteca(tmp_path, "a.so", strength=2), Cria_Biblioteca(tmp_path, "b.so")
    falha = Cria_Biblioteca(tmp_path, "falha.so", fault="crash")
    base = ["--no-sandbox", "--openings", "kickoff,FaltaE2", "--record", "partidas", a, b, falha]
    resultado = Torneio(base, tmp_path)
    assert resultado.returncode == 0, resultado.stderr

    registros = _gravacoes(tmp_path / "tournament-results.jsonl")
    assert len(registros) == 12
    gravadas = {}
    for registro in registros.values():
        if registro["fault"] is not None:
            # A match a strategy stopped with a crash leaves no recording.
            assert registro["recording"] is None
            continue
        caminho = registro["recording"]
        assert caminho.startswith("partidas/") and caminho.endswith(".zandova")
        # The double writes the libraries as the header names them: as given, not the copies played.
        assert json.loads((tmp_path / caminho).read_text()) == [
            registro["blue"]["path"], registro["yellow"]["path"], registro["opening"], registro["raw_score"]]
        gravadas[caminho] = os.stat(tmp_path / caminho)
    assert len(gravadas) == 4
    assert sorted("partidas/" + nome for nome in os.listdir(tmp_path / "partidas")) == sorted(gravadas)

    # The same matches elsewhere, on one worker and with the results in another folder: the same
    # names, and the paths absolute.
    outra = tmp_path / "outra"
    (outra / "fora").mkdir(parents=True)
    resultado = Torneio(base[:-3] + ["--workers", "1", "--results", "fora/r.jsonl", a, b, falha], outra)
    assert resultado.returncode == 0, resultado.stderr
    for chave, registro in _gravacoes(outra / "fora" / "r.jsonl").items():
        esperado = registros[chave]["recording"]
        assert registro["recording"] == (esperado and str(outra / esperado))

    # Resumed: the recorded matches are not played again and their files stay as they were.
    linhas = (tmp_path / "tournament-results.jsonl").read_text().splitlines(keepends=True)
    perdida = next(json.loads(linha) for linha in linhas if json.loads(linha)["recording"])
    (tmp_path / "tournament-results.jsonl").write_text(
        "".join(linha for linha in linhas if json.loads(linha) != perdida))
    resultado = Torneio(base, tmp_path)
    assert resultado.returncode == 0, resultado.stderr
    assert "1 to play" in resultado.stderr
    for caminho, estado in gravadas.items():
        if caminho != perdida["recording"]:
            novo = os.stat(tmp_path / caminho)
            assert (novo.st_ino, novo.st_mtime_ns) == (estado.st_ino, estado.st_mtime_ns), caminho
    retomados = _gravacoes(tmp_path / "tournament-results.jsonl")
    assert {chave: r["recording"] for chave, r in retomados.items()} == {
        chave: r["recording"] for chave, r in registros.items()}
    assert (tmp_path / perdida["recording"]).exists()


def test_the_ruleset_is_part_of_a_match_s_identity(tmp_path):
    a, b = Cria_Biblioteca(tmp_path, "a.so"), Cria_Biblioteca(tmp_path, "b.so")
    (tmp_path / "sete.toml").write_text("version = 7\n")
    (tmp_path / "oito.toml").write_text("version = 8\n")
    base = ["--no-sandbox", "--openings", "kickoff", a, b]
    for regras, a_jogar in (("sete.toml", 2), ("oito.toml", 2), ("sete.toml", 0)):
        resultado = Torneio(base + ["--rules", regras], tmp_path)
        assert resultado.returncode == 0, resultado.stderr
        assert f"{a_jogar} to play" in resultado.stderr
    versoes = sorted(r["ruleset_version"] for r in Registros(tmp_path / "tournament-results.jsonl"))
    assert versoes == [7, 7, 8, 8]


def test_unplayable_matches_are_reported_not_recorded_and_tried_again(tmp_path):
    a, b = Cria_Biblioteca(tmp_path, "a.so"), Cria_Biblioteca(tmp_path, "b.so")
    ruim = Cria_Biblioteca(tmp_path, "ruim.so", unloadable=1)
    # The first run asks for all six matches, the second for the four unplayed.
    for pedidos in (6, 4):
        registro = tmp_path / "pedidos.jsonl"
        registro.unlink(missing_ok=True)
        resultado = Torneio(["--no-sandbox", "--openings", "kickoff", a, b, ruim], tmp_path, registro)
        assert resultado.returncode == 1
        assert "4 matches could not be played" in resultado.stderr
        assert f"4 x {ruim}: no Acoes_Robos in this library" in resultado.stderr
        assert len(Pedidos_De_Partidas(registro)) == pedidos
    assert len(Registros(tmp_path / "tournament-results.jsonl")) == 2


def test_the_report_is_written_where_asked(tmp_path):
    a, b = Cria_Biblioteca(tmp_path, "a.so", strength=4), Cria_Biblioteca(tmp_path, "b.so")
    resultado = Torneio(["--no-sandbox", "--openings", "kickoff", "--results", "copa.jsonl",
                         "--report-dir", "relatorio", a, b], tmp_path)
    assert resultado.returncode == 0, resultado.stderr
    relatorio = tmp_path / "relatorio"
    assert sorted(os.listdir(relatorio)) == ["copa-crosstable.csv", "copa-faults.csv", "copa-standings.csv", "copa.html"]
    pagina = (relatorio / "copa.html").read_text()
    assert "<h2>Standings</h2>" in pagina and "a.so" in pagina and "<script" not in pagina
    cruzada = list(csv.reader(open(relatorio / "copa-crosstable.csv", encoding="utf-8")))
    assert cruzada == [["points of row against column", "a.so", "b.so"], ["a.so", "", "6"], ["b.so", "0", ""]]


@pytest.mark.parametrize(
    "argumentos,esperado",
    [
        (["--steps", "0", "a.so", "b.so"], "argument --steps: '0' is below 1"),
        (["--openings", "kickoff,Escanteio", "a.so", "b.so"], "unknown opening 'Escanteio'"),
        (["--forfeit", "3-0", "a.so", "b.so"], "the faulting team must score fewer goals"),
        (["--forfeit", "zero", "a.so", "b.so"], "'zero' is not A-B"),
        (["--forfeit", "0-1000", "a.so", "b.so"], "'0-1000': more than 999 goals"),
        (["--match-time-limit", "-1", "a.so", "b.so"], "must be a positive number of seconds"),
        (["a.so"], "a round robin needs at least two different libraries"),
        (["a.so", "nada.so"], "nada.so: strategy library: no such file"),
        (["--gauntlet", "nada.so", "a.so"], "nada.so: --gauntlet: no such file"),
        (["--rules", "nada.toml", "a.so", "b.so"], "nada.toml: --rules: no such file"),
        ([], "no strategy library given"),
        (["--worker", "/nada/worker", "a.so", "b.so"], "/nada/worker: the worker program does not exist"),
        (["--record", "a.so", "a.so", "b.so"], "a.so: --record: cannot make the directory"),
    ],
)
def test_a_bad_command_line_is_refused_with_its_reason(tmp_path, argumentos, esperado):
    Cria_Biblioteca(tmp_path, "a.so")
    Cria_Biblioteca(tmp_path, "b.so")
    resultado = Torneio(["--no-sandbox", *argumentos], tmp_path)
    assert resultado.returncode == 2
    assert esperado in resultado.stderr


def test_without_bwrap_the_tournament_stops_unless_told_to_run_unconfined(tmp_path):
    a, b = Cria_Biblioteca(tmp_path, "a.so"), Cria_Biblioteca(tmp_path, "b.so")
    sem_bwrap = Ambiente(PATH=str(tmp_path / "vazio"))
    resultado = Torneio(["--openings", "kickoff", a, b], tmp_path, ambiente=sem_bwrap)
    assert resultado.returncode == 1
    assert "bwrap (bubblewrap) is not installed" in resultado.stderr and "--no-sandbox" in resultado.stderr
    assert not os.path.exists(tmp_path / "tournament-results.jsonl")
    resultado = Torneio(["--no-sandbox", "--openings", "kickoff", a, b], tmp_path, ambiente=sem_bwrap)
    assert resultado.returncode == 0, resultado.stderr


def test_two_runs_do_not_write_to_one_results_file_at_once(tmp_path):
    a, b = Cria_Biblioteca(tmp_path, "a.so"), Cria_Biblioteca(tmp_path, "b.so")
    with open(tmp_path / "tournament-results.jsonl", "ab") as outro:
        fcntl.flock(outro, fcntl.LOCK_EX)
        resultado = Torneio(["--no-sandbox", "--openings", "kickoff", a, b], tmp_path)
    assert resultado.returncode == 1
    assert "another zandova-tournament is writing to this results file" in resultado.stderr


def test_a_library_changed_after_the_schedule_was_drawn_is_not_played_under_its_old_identity(tmp_path):
    a, b = Cria_Biblioteca(tmp_path, "a.so"), Cria_Biblioteca(tmp_path, "b.so")
    bibliotecas, _ = Reune_Bibliotecas([a, b])
    with open(b, "a", encoding="utf-8") as arquivo:
        arquivo.write("strength=9\n")
    ajustes = Ajustes(bibliotecas, ("kickoff",), 100, str(tmp_path / "r.jsonl"), DUBLE, isolado=False)
    saida, erros = io.StringIO(), io.StringIO()
    assert Executa(ajustes, saida, erros) == 1
    assert f"{b}: its content is not the tournament's" in erros.getvalue()
    assert "Standings: 0 of 2 matches played" in saida.getvalue()
    assert Registros(tmp_path / "r.jsonl") == []
