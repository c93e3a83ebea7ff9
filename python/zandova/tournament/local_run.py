"""Matches played by a pool of workers on this machine."""
import os

from zandova.tournament.protocol import Pedido
from zandova.tournament.sandbox import Comando_Trabalhador
from zandova.tournament.worker_pool import PoolLocal


def Pedido_Da_Partida(partida, caminhos, caminho_regras, ajustes):
    """The request of a match, with the libraries at `caminhos` (by SHA-256) on the machine that plays it."""
    return Pedido(
        partida.indice,
        caminhos[partida.azul.sha256],
        caminhos[partida.amarela.sha256],
        partida.abertura,
        partida.passos,
        caminho_regras,
        ajustes.limite_chamada_ms,
        ajustes.limite_partida_s,
    )


class ExecucaoLocal:
    def __init__(self, ajustes, avisa):
        self.ajustes = ajustes
        self.avisa = avisa

    def Joga(self, partidas):
        """Yields (match, `Desfecho`) as each match ends."""
        ajustes = self.ajustes
        # The real paths: the sandbox binds files where they really are, so
        # a path through a link would not be found inside it.
        caminhos = {}
        for partida in partidas:
            for biblioteca in (partida.azul, partida.amarela):
                caminhos[biblioteca.sha256] = os.path.realpath(biblioteca.caminho)
        regras = os.path.realpath(ajustes.regras.caminho) if ajustes.regras else None
        leituras = list(caminhos.values()) + ([regras] if regras else [])
        comando, preparo, ambiente = Comando_Trabalhador(ajustes.programa, leituras, ajustes.isolado, ajustes.limites)
        por_indice = {partida.indice: partida for partida in partidas}
        pedidos = [Pedido_Da_Partida(partida, caminhos, regras, ajustes) for partida in partidas]
        with PoolLocal(comando, ajustes.trabalhadores, preparo, ambiente, avisa=self.avisa) as pool:
            for desfecho in pool.Joga(pedidos):
                yield por_indice[desfecho.identificador], desfecho
