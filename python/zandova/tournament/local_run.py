"""Matches played by a pool of workers on this machine.

The workers play private copies of the libraries and of the rules file,
made when play starts and checked against the SHA-256 by which the schedule
knows them: a library rebuilt while the tournament runs cannot slip the
results of its new code under the old one's identity. The copies keep the
file names, and the worker's messages name the original paths again. With
--record the workers write the match files straight into their directory,
the only place of the machine the sandbox lets them write to.
"""
import hashlib
import os
import tempfile

from zandova.tournament.protocol import Pedido
from zandova.tournament.recordings import Nome_Gravacao
from zandova.tournament.safe_files import Cria
from zandova.tournament.sandbox import Comando_Trabalhador
from zandova.tournament.worker_pool import PoolLocal

_PREFIXO_SHA = 16


class ErroCopia(Exception):
    """A file of the tournament cannot be read, or is no longer what the schedule says."""


def Le_Inteiro(caminho):
    try:
        with open(caminho, "rb") as arquivo:
            return arquivo.read()
    except OSError as erro:
        raise ErroCopia(f"{caminho}: cannot read it: {erro.strerror}") from None


def Confere(original, dados, sha):
    """`dados`, the content of the file `original`, if its SHA-256 is `sha`."""
    chegou = hashlib.sha256(dados).hexdigest()
    if chegou != sha:
        raise ErroCopia(
            f"{original}: its content is not the tournament's (SHA-256 {chegou}, not {sha}); "
            "was it changed after the tournament started?"
        )
    return dados


def Grava_Copia(pasta, original, dados, sha):
    """Writes `dados`, the content of the file `original`, read-only into `pasta`, after checking its SHA-256."""
    Confere(original, dados, sha)
    # One directory per content: two libraries of the same name do not collide.
    destino = os.path.join(pasta, sha[:_PREFIXO_SHA])
    caminho = os.path.join(destino, os.path.basename(original))
    try:
        os.makedirs(destino, exist_ok=True)
        Cria(caminho, dados, 0o444)
    except OSError as erro:
        raise ErroCopia(f"{caminho}: cannot write the copy of {original}: {erro.strerror}") from None
    return caminho


def Devolve_Caminhos(texto, originais):
    """`texto` with the copies' paths replaced by the paths of the files they copy."""
    for copia, original in originais.items():
        texto = texto.replace(copia, original)
    return texto


def Pedido_Da_Partida(partida, caminhos, caminho_regras, ajustes):
    """The request of a match, with the libraries at `caminhos` (by SHA-256) on the machine that plays it;
    with --record, its match file in the directory of the recordings, its header naming the libraries
    as the schedule does."""
    gravacao = None
    if ajustes.gravacoes:
        gravacao = {
            "path": os.path.join(ajustes.gravacoes, Nome_Gravacao(partida)),
            "blue": partida.azul.caminho,
            "yellow": partida.amarela.caminho,
        }
    return Pedido(
        partida.indice,
        caminhos[partida.azul.sha256],
        caminhos[partida.amarela.sha256],
        partida.abertura,
        partida.passos,
        caminho_regras,
        ajustes.limite_chamada_ms,
        ajustes.limite_partida_s,
        gravacao,
        getattr(ajustes, "separadas", False),
    )


def Bibliotecas_Das_Partidas(partidas):
    """Each library of `partidas` once, in the order they first play."""
    return list({b.sha256: b for partida in partidas for b in (partida.azul, partida.amarela)}.values())


class ExecucaoLocal:
    def __init__(self, ajustes, avisa):
        self.ajustes = ajustes
        self.avisa = avisa

    def Joga(self, partidas):
        """Yields (match, `Desfecho`) as each match ends."""
        ajustes = self.ajustes
        try:
            copias = tempfile.TemporaryDirectory(prefix="zandova-tournament-")
        except OSError as erro:
            raise ErroCopia(f"{tempfile.gettempdir()}: cannot make the directory of the libraries' copies: "
                            f"{erro.strerror}") from None
        with copias as temporaria:
            # The real path: the sandbox binds files where they really are.
            pasta = os.path.realpath(temporaria)
            caminhos, originais = {}, {}
            for biblioteca in Bibliotecas_Das_Partidas(partidas):
                copia = Grava_Copia(pasta, biblioteca.caminho, Le_Inteiro(biblioteca.caminho), biblioteca.sha256)
                caminhos[biblioteca.sha256] = copia
                originais[copia] = biblioteca.caminho
            regras = None
            if ajustes.regras:
                regras = Grava_Copia(pasta, ajustes.regras.caminho, Le_Inteiro(ajustes.regras.caminho), ajustes.regras.sha256)
                originais[regras] = ajustes.regras.caminho
            escritas = [ajustes.gravacoes] if ajustes.gravacoes else []
            comando, preparo, ambiente = Comando_Trabalhador(
                ajustes.programa, [pasta], ajustes.isolado, ajustes.limites, escritas
            )
            por_indice = {partida.indice: partida for partida in partidas}
            pedidos = [Pedido_Da_Partida(partida, caminhos, regras, ajustes) for partida in partidas]
            with PoolLocal(comando, ajustes.trabalhadores, preparo, ambiente, avisa=self.avisa) as pool:
                for desfecho in pool.Joga(pedidos):
                    if desfecho.erro is not None:
                        desfecho.erro = Devolve_Caminhos(desfecho.erro, originais)
                    yield por_indice[desfecho.identificador], desfecho
