"""What a tournament plays: its entrants and the matches between them, in a fixed order.

An entrant is a strategy library identified by its content (SHA-256), not by
its path: the same file given twice, or two copies of it, is one entrant. A
match is identified by the content of both libraries, their colours, the
opening, the number of steps and the content of the rules file; that key is
what a resumed tournament looks for in the results file.
"""
import hashlib
import os
from dataclasses import dataclass
from itertools import combinations

# The set pieces that can open a match, pressed before its first step; the
# order is the order of the schedule.
ABERTURAS = (
    "kickoff",
    "FaltaE1",
    "FaltaE2",
    "PenaltiE1",
    "PenaltiE2",
    "Tiro_de_Meta_E1",
    "Tiro_de_Meta_E2",
)

AZUL = "blue"
AMARELO = "yellow"

_BLOCO_LEITURA = 1 << 20


class ErroCalendario(Exception):
    """What was asked cannot be scheduled; the text names the file or the option."""


@dataclass(frozen=True)
class Arquivo:
    """A file given to the tournament, with the SHA-256 of its content."""

    caminho: str
    sha256: str


@dataclass(frozen=True)
class Biblioteca:
    """An entrant: a strategy library, and the name the reports show for it."""

    caminho: str
    sha256: str
    nome: str


@dataclass(frozen=True)
class Partida:
    """One match of the schedule; `indice` is its place in the schedule."""

    indice: int
    azul: Biblioteca
    amarela: Biblioteca
    abertura: str
    passos: int
    regras: Arquivo | None

    def Chave(self):
        return Chave_Partida(
            self.azul.sha256,
            self.amarela.sha256,
            self.abertura,
            self.passos,
            self.regras.sha256 if self.regras else None,
        )


def Chave_Partida(sha_azul, sha_amarela, abertura, passos, sha_regras):
    return (sha_azul, sha_amarela, abertura, passos, sha_regras)


def Sha256_Arquivo(caminho):
    resumo = hashlib.sha256()
    with open(caminho, "rb") as arquivo:
        while bloco := arquivo.read(_BLOCO_LEITURA):
            resumo.update(bloco)
    return resumo.hexdigest()


def Le_Arquivo(caminho, o_que):
    """The file at `caminho` with its SHA-256; `o_que` says what it is, for the error text."""
    if not os.path.isfile(caminho):
        raise ErroCalendario(f"{caminho}: {o_que}: no such file")
    try:
        sha = Sha256_Arquivo(caminho)
    except OSError as erro:
        raise ErroCalendario(f"{caminho}: {o_que}: cannot read it: {erro.strerror}") from None
    return Arquivo(os.path.abspath(caminho), sha)


def Le_Aberturas(texto):
    """The openings named in a comma-separated list, in the schedule's order."""
    nomes = [nome.strip() for nome in texto.split(",") if nome.strip()]
    if not nomes:
        raise ErroCalendario("--openings: no opening named")
    desconhecidas = [nome for nome in nomes if nome not in ABERTURAS]
    if desconhecidas:
        raise ErroCalendario(
            f"--openings: unknown opening '{desconhecidas[0]}' (known: {', '.join(ABERTURAS)})"
        )
    return tuple(abertura for abertura in ABERTURAS if abertura in nomes)


def _arquivos_da_entrada(entrada):
    if os.path.isdir(entrada):
        nomes = sorted(
            nome
            for nome in os.listdir(entrada)
            if nome.endswith(".so") and os.path.isfile(os.path.join(entrada, nome))
        )
        if not nomes:
            raise ErroCalendario(f"{entrada}: no *.so file in this directory")
        return [os.path.join(entrada, nome) for nome in nomes]
    return [entrada]


def _nomes_de_exibicao(caminhos):
    """File names, or whole paths where two entrants share a file name."""
    contagem = {}
    for caminho in caminhos:
        nome = os.path.basename(caminho)
        contagem[nome] = contagem.get(nome, 0) + 1
    return [
        os.path.basename(caminho) if contagem[os.path.basename(caminho)] == 1 else caminho
        for caminho in caminhos
    ]


def Reune_Bibliotecas(entradas, desafiante=None):
    """The entrants named on the command line: files, and the `*.so` files of directories.

    Returns the entrants (the challenger of a gauntlet first, when given) and
    the notes for the user about libraries taken once although given twice.
    """
    notas = []
    vistos = {}
    ordem = []
    todas = ([desafiante] if desafiante else []) + [
        caminho for entrada in entradas for caminho in _arquivos_da_entrada(entrada)
    ]
    for caminho in todas:
        arquivo = Le_Arquivo(caminho, "strategy library")
        if arquivo.sha256 in vistos:
            primeiro = vistos[arquivo.sha256]
            if primeiro == arquivo.caminho:
                notas.append(f"{arquivo.caminho} is given twice: it plays once")
            else:
                notas.append(
                    f"{arquivo.caminho} is the same library as {primeiro} "
                    "(same SHA-256): it plays once, as the latter"
                )
            continue
        vistos[arquivo.sha256] = arquivo.caminho
        ordem.append(arquivo)
    nomes = _nomes_de_exibicao([arquivo.caminho for arquivo in ordem])
    bibliotecas = [
        Biblioteca(arquivo.caminho, arquivo.sha256, nome) for arquivo, nome in zip(ordem, nomes)
    ]
    return bibliotecas, notas


def Monta_Calendario(bibliotecas, aberturas, passos, regras=None, gauntlet=False):
    """Every match of the tournament, in the order they are handed to the workers.

    Round robin pairs every two entrants; a gauntlet pairs the first entrant
    (the challenger) with each other one. Each pairing plays every opening
    with both colour assignments. The openings and colours make the outer
    loops so that a tournament stopped halfway has played some matches of
    every pairing, not all matches of the first pairings.
    """
    if gauntlet:
        if len(bibliotecas) < 2:
            raise ErroCalendario("--gauntlet: no other library to play against")
        pares = [(bibliotecas[0], outra) for outra in bibliotecas[1:]]
    else:
        if len(bibliotecas) < 2:
            raise ErroCalendario("a round robin needs at least two different libraries")
        pares = list(combinations(bibliotecas, 2))
    partidas = []
    for abertura in aberturas:
        for trocadas in (False, True):
            for primeira, segunda in pares:
                azul, amarela = (segunda, primeira) if trocadas else (primeira, segunda)
                partidas.append(Partida(len(partidas), azul, amarela, abertura, passos, regras))
    return partidas
