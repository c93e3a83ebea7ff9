"""The ladder of built-in opponents in the tournament: --ladder adds every level, so that
`--gauntlet minha.so --ladder` says where a team stands, every match of it is the one
zandova-match plays alone, and its match files keep what the strategies drew."""
import json
import os
import subprocess

from conftest import PRAZO_S, PYTHON, LANCADOR, Ambiente, Partida_Sozinha


def test_ladder_plays_every_level_against_the_gauntlet(programas, tmp_path):
    python = os.path.join(os.path.dirname(programas), "python")
    resultado = subprocess.run(
        [PYTHON, LANCADOR, "--worker", os.path.join(programas, "zandova-tournament-worker"),
         "--no-sandbox", "--workers", "2", "--steps", "300", "--openings", "kickoff,PenaltiE2",
         "--gauntlet", os.path.join(programas, "Explicada.so"), "--ladder", "--record", "partidas"],
        cwd=tmp_path, env=Ambiente(PYTHONPATH=python), capture_output=True, text=True, timeout=PRAZO_S)
    assert resultado.returncode == 0, resultado.stderr
    for nivel in ("Tatica1.so", "Nivel2.so", "Nivel3.so", "Nivel4.so"):
        assert nivel in resultado.stdout
    registros = [json.loads(linha) for linha in (tmp_path / "tournament-results.jsonl").read_text().splitlines()]
    # Four levels, two openings, both colours.
    assert len(registros) == 16
    niveis = {os.path.basename(r[cor]["path"]) for r in registros for cor in ("blue", "yellow")}
    assert niveis == {"Explicada.so", "Tatica1.so", "Nivel2.so", "Nivel3.so", "Nivel4.so"}
    for registro in registros:
        assert registro["fault"] is None, registro
        sozinha = Partida_Sozinha(programas, registro["blue"]["path"], registro["yellow"]["path"],
                                  registro["opening"], 300)
        assert sozinha["score"] == registro["raw_score"], registro
    # The explained strategy draws; the tournament's match files keep its drawings.
    arquivo = next((tmp_path / "partidas").glob("*.zandova"))
    estado = subprocess.run([os.path.join(programas, "zandova-replay"), "state", str(arquivo), "200"],
                            capture_output=True, text=True, timeout=PRAZO_S)
    assert estado.returncode == 0, estado.stderr
    assert "_forma1 " in estado.stdout and "_nota1 " in estado.stdout


def test_ladder_names_its_own_errors(programas, tmp_path):
    resultado = subprocess.run(
        [PYTHON, LANCADOR, "--worker", os.path.join(programas, "zandova-tournament-worker"),
         "--no-sandbox", "--ladder"],
        cwd=tmp_path, env=Ambiente(PYTHONPATH=str(tmp_path)), capture_output=True, text=True,
        timeout=PRAZO_S)
    # Only the sources' copy of the package (no built libraries): the ladder is named missing.
    assert resultado.returncode != 0
    assert "--ladder:" in resultado.stderr and "is not in the package" in resultado.stderr
