"""Standings, cross-table and ratings from a fixed set of results, checked by hand."""
import json
import math
import random

import pytest

from zandova.tournament.rating import ESCALA_ELO, Bradley_Terry
from zandova.tournament.results import ArquivoResultados, Le_Resultados, Registro_Jogada, Registro_Morte
from zandova.tournament.schedule import Biblioteca, Monta_Calendario
from zandova.tournament.standings import Classificacao

A = Biblioteca("/libs/a.so", "a" * 64, "a.so")
B = Biblioteca("/libs/b.so", "b" * 64, "b.so")
C = Biblioteca("/libs/c.so", "c" * 64, "c.so")


def _resposta(placar, falta=None, passos=15000):
    return {"score": placar, "steps": passos, "ruleset_version": 1, "calls": {"Bola_Presa": 0},
            "fault": falta, "duration_s": 0.01}


def _falta(equipe, passo=700):
    return {"team": equipe, "library": "/elsewhere/x.so", "step": passo, "cause": "crashed with SIGSEGV (Segmentation fault)"}


def _torneio():
    """Three libraries, kickoff only: six matches, with a fault and a double forfeit.

    0: a 2-1 b          3: b 1-1 a
    1: a 0-0 c          4: c 0-2 a
    2: b 1-3 c, c faults at step 700 (b wins by forfeit although behind)
    5: c - b, the worker died twice: both forfeit
    """
    partidas = Monta_Calendario([A, B, C], ("kickoff",), 15000)
    assert [(p.azul.nome, p.amarela.nome) for p in partidas] == [
        ("a.so", "b.so"), ("a.so", "c.so"), ("b.so", "c.so"), ("b.so", "a.so"), ("c.so", "a.so"), ("c.so", "b.so")]
    respostas = [_resposta([2, 1]), _resposta([0, 0]), _resposta([1, 3], _falta("yellow"), 700),
                 _resposta([1, 1]), _resposta([0, 2])]
    return partidas, respostas


def _registros(placar_wo):
    partidas, respostas = _torneio()
    registros = [Registro_Jogada(p, r, placar_wo) for p, r in zip(partidas, respostas)]
    registros.append(Registro_Morte(partidas[5], "the worker died twice playing it"))
    return partidas, registros


# forfeit, then per library: matches, points, W, D, L, GF, GA, forfeits
ESPERADO = [
    ((0, 3), {"a.so": (4, 8, 2, 2, 0, 5, 2, 0), "b.so": (4, 4, 1, 1, 2, 5, 6, 1), "c.so": (4, 1, 0, 1, 3, 0, 8, 2)}),
    ((1, 4), {"a.so": (4, 8, 2, 2, 0, 5, 2, 0), "b.so": (4, 4, 1, 1, 2, 7, 8, 1), "c.so": (4, 1, 0, 1, 3, 2, 10, 2)}),
]


@pytest.mark.parametrize("placar_wo,esperado", ESPERADO)
def test_standings_count_points_goals_and_forfeits(tmp_path, placar_wo, esperado):
    partidas, registros = _registros(placar_wo)
    # Written in a shuffled order, with a line left unfinished by a killed
    # run and a record of another tournament after it: only this schedule's
    # records count, whatever their order.
    random.Random(7).shuffle(registros)
    caminho = tmp_path / "r.jsonl"
    with ArquivoResultados(str(caminho)) as arquivo:
        for registro in registros:
            arquivo.Acrescenta(registro)
    with open(caminho, "a", encoding="utf-8") as arquivo:
        arquivo.write('{"blue": "unfinish')
    with ArquivoResultados(str(caminho)) as arquivo:
        arquivo.Acrescenta(dict(registros[0], opening="PenaltiE2"))
    lidos, avisos = Le_Resultados(str(caminho))
    assert len(avisos) == 1 and ":7: not a match record" in avisos[0]
    assert len(lidos) == 7

    resumo = Classificacao([A, B, C], partidas, lidos, placar_wo)

    assert [l.biblioteca.nome for l in resumo.linhas] == ["a.so", "b.so", "c.so"]
    for linha in resumo.linhas:
        assert (linha.jogos, linha.pontos, linha.vitorias, linha.empates, linha.derrotas,
                linha.gols_pro, linha.gols_contra, linha.wos) == esperado[linha.biblioteca.nome]
    pontos = {(i[0], j[0]): c.pontos for (i, j), c in resumo.cruzada.items()}
    assert pontos == {("a", "b"): 4, ("b", "a"): 1, ("a", "c"): 4, ("c", "a"): 1, ("b", "c"): 3, ("c", "b"): 0}
    assert [j.partida.indice for j in resumo.faltas] == [2, 5]
    assert (resumo.jogadas, resumo.total) == (6, 6)
    a, b, c = (l.avaliacao for l in resumo.linhas)
    assert a.elo > b.elo > c.elo


def test_a_fault_loses_by_the_forfeit_even_when_ahead_and_keeps_the_raw_score():
    partidas, respostas = _torneio()
    registro = Registro_Jogada(partidas[2], respostas[2], (0, 3))
    assert registro["raw_score"] == [1, 3]
    assert registro["score"] == [3, 0]
    assert registro["forfeit"] == "yellow"
    assert registro["fault"]["library"] == C.caminho
    assert registro["steps_played"] == 700


def test_a_refused_placement_with_both_or_neither_team_at_fault(tmp_path):
    # Both teams' own placements wrong: a double forfeit that keeps its raw score and step. Two
    # sound placements on one spot: the match stops, the score stands, no one forfeits.
    partidas, respostas = _torneio()
    ambas = dict(_resposta([1, 0], passos=40), fault={"team": "both", "library": None, "step": 40,
                                                      "cause": "Erro interno: robô posicionado fora da área permitida"})
    nenhuma = dict(_resposta([2, 0], passos=90), stopped={"step": 90, "cause": "Erro interno: robô sobre outro"})
    registros = [Registro_Jogada(partidas[0], ambas, (0, 3)), Registro_Jogada(partidas[1], nenhuma, (0, 3))]
    assert (registros[0]["forfeit"], registros[0]["score"], registros[0]["raw_score"]) == ("both", None, [1, 0])
    assert registros[0]["fault"]["library"] is None and registros[0]["fault"]["step"] == 40
    assert (registros[1]["forfeit"], registros[1]["fault"], registros[1]["score"]) == (None, None, [2, 0])
    assert registros[1]["stopped"]["step"] == 90

    caminho = tmp_path / "r.jsonl"
    caminho.write_text("".join(json.dumps(r) + "\n" for r in registros))
    lidos, avisos = Le_Resultados(str(caminho))
    assert avisos == [] and len(lidos) == 2
    resumo = Classificacao([A, B, C], partidas, lidos, (0, 3))
    linhas = {l.biblioteca.nome: (l.pontos, l.gols_pro, l.gols_contra, l.wos) for l in resumo.linhas}
    # a: lost 0-3 by the double forfeit, won 2-0 against c; b: lost 0-3; c: lost 0-2.
    assert linhas == {"a.so": (3, 2, 3, 1), "b.so": (0, 0, 3, 1), "c.so": (0, 0, 2, 0)}


def test_standings_are_the_same_whatever_the_order_of_the_lines(tmp_path):
    partidas, registros = _registros((0, 3))
    figuras = set()
    for semente in range(4):
        random.Random(semente).shuffle(registros)
        caminho = tmp_path / f"r{semente}.jsonl"
        caminho.write_text("".join(json.dumps(r) + "\n" for r in registros))
        resumo = Classificacao([A, B, C], partidas, Le_Resultados(str(caminho))[0], (0, 3))
        figuras.add(tuple((l.biblioteca.nome, l.pontos, l.saldo, round(l.avaliacao.elo, 9)) for l in resumo.linhas))
    assert len(figuras) == 1


def _meia_largura(avaliacao):
    return (avaliacao.alto - avaliacao.baixo) / 2


def test_rating_difference_tends_to_the_odds_and_its_interval_narrows_with_more_matches():
    # 3 wins for 1 loss: odds of 3 to 1, 400 * log10(3) = 190.8 points.
    intervalos = []
    for vezes in (1, 10, 100):
        forte, fraca = Bradley_Terry(2, [(0, 1, 1.0)] * (3 * vezes) + [(0, 1, 0.0)] * vezes)
        assert forte.elo > 1500 > fraca.elo
        assert forte.elo + fraca.elo == pytest.approx(3000)
        intervalos.append(_meia_largura(forte))
    assert intervalos[0] > intervalos[1] > intervalos[2]
    assert forte.elo - fraca.elo == pytest.approx(ESCALA_ELO * math.log(3), abs=1.0)
    # The spread of a win ratio p over n games is sqrt(p (1 - p) / n): the
    # interval shrinks as 1 / sqrt(n) once the prior has no say.
    assert intervalos[1] / intervalos[2] == pytest.approx(math.sqrt(10), rel=0.05)


@pytest.mark.parametrize(
    "confrontos,esperado",
    [
        # Draws only: all equal.
        ([(0, 1, 0.5), (1, 2, 0.5), (2, 0, 0.5)] * 4, [1500, 1500, 1500]),
        # A draw and a win each way is level too.
        ([(0, 1, 0.5), (0, 1, 1.0), (1, 0, 1.0)], [1500, 1500, None]),
    ],
)
def test_ties_give_equal_ratings(confrontos, esperado):
    avaliacoes = Bradley_Terry(len(esperado), confrontos)
    for avaliacao, elo in zip(avaliacoes, esperado):
        if elo is not None:
            assert avaliacao.elo == pytest.approx(elo, abs=1e-6)


def test_a_draw_counts_as_half_a_win():
    empate = Bradley_Terry(2, [(0, 1, 1.0), (0, 1, 0.5)])
    vitoria = Bradley_Terry(2, [(0, 1, 1.0), (0, 1, 1.0)])
    meia = Bradley_Terry(2, [(0, 1, 1.0)] * 3 + [(0, 1, 0.0)])
    assert 1500 < empate[0].elo < vitoria[0].elo
    # One win and one draw is 1.5 of 2; three wins and a loss is 3 of 4: the
    # same share, with twice the matches behind it.
    assert _meia_largura(empate[0]) > _meia_largura(meia[0])


def test_an_unbeaten_library_has_a_finite_rating_and_one_without_matches_stays_at_the_mean():
    avaliacoes = Bradley_Terry(3, [(0, 1, 1.0)] * 20)
    assert all(math.isfinite(a.elo) and math.isfinite(a.alto) for a in avaliacoes)
    assert avaliacoes[0].elo > avaliacoes[2].elo > avaliacoes[1].elo
    assert avaliacoes[2].jogos == 0
    assert _meia_largura(avaliacoes[2]) > _meia_largura(avaliacoes[0])
