"""The schedule: which pairings, openings and colours a tournament plays, in a fixed order."""
import os
from collections import Counter

import pytest

from conftest import Cria_Biblioteca
from zandova.tournament.schedule import ABERTURAS, ErroCalendario, Le_Aberturas, Monta_Calendario, Reune_Bibliotecas

TODAS = ",".join(ABERTURAS)

# name, libraries to create (path: content tag), command-line entries, gauntlet,
# openings, the entrants expected (in order), the pairings expected, notes expected.
CASOS = [
    ("round robin of three", ["a.so", "b.so", "c.so"], ["a.so", "b.so", "c.so"], None, TODAS,
     ["a.so", "b.so", "c.so"], {("a.so", "b.so"), ("a.so", "c.so"), ("b.so", "c.so")}, 0),
    ("gauntlet against a directory", ["x.so", "d/p.so", "d/q.so", "d/r.so"], ["d"], "x.so", TODAS,
     ["x.so", "p.so", "q.so", "r.so"], {("x.so", "p.so"), ("x.so", "q.so"), ("x.so", "r.so")}, 0),
    ("gauntlet library also among the others", ["x.so", "d/p.so"], ["d", "x.so"], "x.so", "kickoff",
     ["x.so", "p.so"], {("x.so", "p.so")}, 1),
    ("subset of openings, written in any order", ["a.so", "b.so"], ["a.so", "b.so"], None,
     "Tiro_de_Meta_E2, kickoff,PenaltiE1,kickoff", ["a.so", "b.so"], {("a.so", "b.so")}, 0),
    ("library given twice", ["a.so", "b.so"], ["a.so", "b.so", "a.so"], None, "FaltaE1",
     ["a.so", "b.so"], {("a.so", "b.so")}, 1),
    ("a copy of a library under another name", ["a.so", "b.so", "copia/a.so"], ["a.so", "b.so", "copia/a.so"],
     None, "FaltaE2", ["a.so", "b.so"], {("a.so", "b.so")}, 1),
    ("directory: only its *.so files, sorted", ["d/zeta.so", "d/alfa.so", "d/notas.txt", "d/sub/beta.so"], ["d"],
     None, TODAS, ["alfa.so", "zeta.so"], {("alfa.so", "zeta.so")}, 0),
    ("same file name in two directories", ["um/t.so", "dois/t.so"], ["um", "dois"], None, "kickoff",
     ["{pasta}/um/t.so", "{pasta}/dois/t.so"], {("{pasta}/um/t.so", "{pasta}/dois/t.so")}, 0),
]


def _cria(pasta, arquivos):
    for relativo in arquivos:
        destino = os.path.join(pasta, os.path.dirname(relativo))
        os.makedirs(destino, exist_ok=True)
        # A copy has the content of the file of the same name at the top.
        nome = os.path.basename(relativo) if relativo.startswith("copia/") else relativo
        with open(os.path.join(pasta, relativo), "w", encoding="utf-8") as arquivo:
            arquivo.write(f"name={nome}\n")


@pytest.mark.parametrize("nome,arquivos,entradas,desafiante,aberturas,entrantes,pares,notas", CASOS,
                         ids=[caso[0] for caso in CASOS])
def test_every_pairing_plays_each_opening_with_both_colours(
    tmp_path, monkeypatch, nome, arquivos, entradas, desafiante, aberturas, entrantes, pares, notas
):
    _cria(tmp_path, arquivos)
    monkeypatch.chdir(tmp_path)
    pasta = str(tmp_path)
    bibliotecas, avisos = Reune_Bibliotecas(entradas, desafiante)
    escolhidas = Le_Aberturas(aberturas)
    partidas = Monta_Calendario(bibliotecas, escolhidas, 15000, None, gauntlet=desafiante is not None)

    assert [b.nome for b in bibliotecas] == [e.format(pasta=pasta) for e in entrantes]
    assert len(avisos) == notas
    assert list(escolhidas) == [a for a in ABERTURAS if a in aberturas]
    assert [p.indice for p in partidas] == list(range(len(partidas)))
    assert len(partidas) == len(pares) * len(escolhidas) * 2
    vistos = Counter((p.azul.nome, p.amarela.nome, p.abertura) for p in partidas)
    esperados = Counter()
    for primeira, segunda in pares:
        primeira, segunda = primeira.format(pasta=pasta), segunda.format(pasta=pasta)
        for abertura in escolhidas:
            esperados[(primeira, segunda, abertura)] += 1
            esperados[(segunda, primeira, abertura)] += 1
    assert vistos == esperados
    assert len({p.Chave() for p in partidas}) == len(partidas)
    assert all(os.path.isabs(b.caminho) for b in bibliotecas)


def test_the_schedule_is_the_same_every_time_and_interleaves_pairings(tmp_path):
    caminhos = [Cria_Biblioteca(tmp_path, f"{n}.so") for n in "abcd"]
    primeira = Monta_Calendario(Reune_Bibliotecas(caminhos)[0], ABERTURAS, 100)
    segunda = Monta_Calendario(Reune_Bibliotecas(caminhos)[0], ABERTURAS, 100)
    assert primeira == segunda
    # The first matches already cover every pairing: a tournament stopped
    # early has played something of each.
    pares = {frozenset((p.azul.nome, p.amarela.nome)) for p in primeira[:6]}
    assert len(pares) == 6


@pytest.mark.parametrize(
    "arquivos,entradas,desafiante,esperado",
    [
        (["a.so"], ["a.so"], None, "at least two different libraries"),
        (["a.so", "b.so"], ["a.so", "a.so"], None, "at least two different libraries"),
        (["a.so"], ["a.so"], "a.so", "no other library"),
        (["a.so"], ["a.so", "falta.so"], None, "falta.so: strategy library: no such file"),
        (["a.so", "d/leia.txt"], ["a.so", "d"], None, "d: no *.so file in this directory"),
    ],
)
def test_what_cannot_be_scheduled_is_named(tmp_path, monkeypatch, arquivos, entradas, desafiante, esperado):
    _cria(tmp_path, arquivos)
    monkeypatch.chdir(tmp_path)
    with pytest.raises(ErroCalendario, match=esperado.replace("*", r"\*")):
        bibliotecas, _ = Reune_Bibliotecas(entradas, desafiante)
        Monta_Calendario(bibliotecas, ABERTURAS, 100, gauntlet=desafiante is not None)


@pytest.mark.parametrize("texto,esperado", [("", "no opening named"), ("kickoff,Escanteio", "unknown opening 'Escanteio'")])
def test_unknown_openings_are_refused(texto, esperado):
    with pytest.raises(ErroCalendario, match=esperado):
        Le_Aberturas(texto)
