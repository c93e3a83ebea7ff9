"""Standings, cross-table and the list of faults, from the records of the schedule's matches.

A win is worth 3 points, a draw 1, a loss 0. A fault loses the match by the
forfeit score, applied here to the raw score with the forfeit of the command
line, so that every recorded fault counts the same way. A double forfeit (a
match that took down the worker twice) is a loss by the forfeit score for
both teams, and is left out of the ratings: it says nothing of which is the
stronger. Matches are taken in the order of the schedule, whatever the order
of the records, so that every figure is the same however the matches ran.
"""
from dataclasses import dataclass
from typing import NamedTuple

from zandova.tournament.rating import Bradley_Terry
from zandova.tournament.results import AMBAS, Placar_Apos_Wo

PONTOS_VITORIA = 3
PONTOS_EMPATE = 1


class Jogo(NamedTuple):
    """A recorded match as the standings count it: the score after the forfeit (None for a double forfeit)."""

    partida: object
    registro: dict
    gols_azul: int | None
    gols_amarela: int | None
    wo: str | None  # the team that forfeits: "blue", "yellow", "both" or None


class Lado(NamedTuple):
    biblioteca: object
    oponente: object
    gols_pro: int
    gols_contra: int
    pontos: int
    perdeu_por_wo: bool


@dataclass
class Linha:
    biblioteca: object
    jogos: int = 0
    pontos: int = 0
    vitorias: int = 0
    empates: int = 0
    derrotas: int = 0
    gols_pro: int = 0
    gols_contra: int = 0
    wos: int = 0
    avaliacao: object = None

    @property
    def saldo(self):
        return self.gols_pro - self.gols_contra


@dataclass
class Confronto:
    """What the row's library got against the column's."""

    jogos: int = 0
    pontos: int = 0
    gols_pro: int = 0
    gols_contra: int = 0


@dataclass
class Resumo:
    linhas: list  # in the order of the standings
    cruzada: dict  # (sha of the row, sha of the column) -> Confronto
    faltas: list  # Jogo of every match with a fault, in the order of the schedule
    jogadas: int
    total: int


def _pontos(pro, contra):
    if pro > contra:
        return PONTOS_VITORIA
    return PONTOS_EMPATE if pro == contra else 0


def Jogos_Registrados(partidas, registros, placar_wo):
    jogos = []
    for partida in partidas:
        registro = registros.get(partida.Chave())
        if registro is None:
            continue
        wo = registro["forfeit"]
        gols = (None, None) if wo == AMBAS else Placar_Apos_Wo(registro["raw_score"], wo, placar_wo)
        jogos.append(Jogo(partida, registro, gols[0], gols[1], wo))
    return jogos


def Lados(jogo, placar_wo):
    azul, amarela = jogo.partida.azul, jogo.partida.amarela
    if jogo.wo == AMBAS:
        perdedor, vencedor = placar_wo
        return (Lado(azul, amarela, perdedor, vencedor, 0, True), Lado(amarela, azul, perdedor, vencedor, 0, True))
    return (
        Lado(azul, amarela, jogo.gols_azul, jogo.gols_amarela, _pontos(jogo.gols_azul, jogo.gols_amarela), jogo.wo == "blue"),
        Lado(amarela, azul, jogo.gols_amarela, jogo.gols_azul, _pontos(jogo.gols_amarela, jogo.gols_azul), jogo.wo == "yellow"),
    )


def Classificacao(bibliotecas, partidas, registros, placar_wo):
    """The `Resumo` of the recorded matches of `partidas` between `bibliotecas`."""
    jogos = Jogos_Registrados(partidas, registros, placar_wo)
    linhas = {biblioteca.sha256: Linha(biblioteca) for biblioteca in bibliotecas}
    cruzada = {}
    posicao = {biblioteca.sha256: n for n, biblioteca in enumerate(bibliotecas)}
    confrontos_rating = []
    for jogo in jogos:
        for lado in Lados(jogo, placar_wo):
            linha = linhas[lado.biblioteca.sha256]
            linha.jogos += 1
            linha.pontos += lado.pontos
            linha.vitorias += lado.pontos == PONTOS_VITORIA
            linha.empates += lado.pontos == PONTOS_EMPATE
            linha.derrotas += lado.pontos == 0
            linha.gols_pro += lado.gols_pro
            linha.gols_contra += lado.gols_contra
            linha.wos += lado.perdeu_por_wo
            confronto = cruzada.setdefault((lado.biblioteca.sha256, lado.oponente.sha256), Confronto())
            confronto.jogos += 1
            confronto.pontos += lado.pontos
            confronto.gols_pro += lado.gols_pro
            confronto.gols_contra += lado.gols_contra
        if jogo.wo != AMBAS:
            resultado_azul = _pontos(jogo.gols_azul, jogo.gols_amarela)
            fracao = {PONTOS_VITORIA: 1.0, PONTOS_EMPATE: 0.5, 0: 0.0}[resultado_azul]
            confrontos_rating.append(
                (posicao[jogo.partida.azul.sha256], posicao[jogo.partida.amarela.sha256], fracao)
            )
    avaliacoes = Bradley_Terry(len(bibliotecas), confrontos_rating)
    for biblioteca, avaliacao in zip(bibliotecas, avaliacoes):
        linhas[biblioteca.sha256].avaliacao = avaliacao
    ordem = sorted(
        linhas.values(),
        key=lambda l: (-l.pontos, -l.saldo, -l.gols_pro, -l.vitorias, l.biblioteca.nome, l.biblioteca.sha256),
    )
    faltas = [jogo for jogo in jogos if jogo.wo is not None]
    return Resumo(ordem, cruzada, faltas, len(jogos), len(partidas))
