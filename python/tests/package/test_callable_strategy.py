"""Strategies written in Python keep the contract of a library: the same logic as a C library
plays the same match, byte for byte; arrays of documented dtypes and shapes; an exception is a
strategy that failed to answer."""
import numpy as np
import pytest

import zandova
from chaser_strategy import Perseguidora
from conftest import Binario

PRESSOES = [(700, "FaltaE2"), (1400, "Bola_Presa"), (2500, "PenaltiE1"), (3600, "Tiro_de_Meta_E2"),
            (5000, "FaltaE1"), (6200, "PenaltiE2")]


def Rastro(azul, amarela, passos=8000):
    partida = zandova.Partida(azul, amarela)
    partida.Agenda(PRESSOES)
    rastro = zandova.RastroCsv()
    rastro.Escreve_Cabecalho()
    partida.Carrega()
    rastro.Escreve_Linha(0, partida)
    partida.Inicia()
    relatorio = partida.Joga(passos, rastro)
    assert not relatorio.Interrompido
    return rastro.Texto()


@pytest.mark.parametrize("amarela", ["Tatica2.so", "AleatoriaAmarela.so"])
def test_estrategia_python_igual_a_gemea_em_c(amarela):
    em_c = Rastro(Binario("Perseguidora.so"), Binario(amarela))
    em_python = Rastro(Perseguidora(), Binario(amarela))
    assert em_python == em_c
    # The chaser moves: the match is not a still picture.
    assert len(set(em_c.splitlines()[1:])) > 7000


# The sample's blue kick-off places.
LUGARES_AZUIS = [(325, 0, -45, 383), (325, 0, 500, 600), (10, 0, 275, 250)]


class Gravadora:
    """Places the robots, then writes only the speed of robot 2 in play; records what it was
    given."""

    def __init__(self):
        self.chamadas = []

    def __call__(self, comandos, azul, amarelo, bola, situacao):
        self.chamadas.append((comandos.copy(), azul.copy(), amarelo.copy(), bola.copy(), situacao))
        for arranjo, forma in ((comandos, (3, 4)), (azul, (3, 4)), (amarelo, (3, 4)), (bola, (4,))):
            assert arranjo.dtype == np.int16 and arranjo.shape == forma
        assert comandos.flags.writeable
        assert not (azul.flags.writeable or amarelo.flags.writeable or bola.flags.writeable)
        if situacao == zandova.Em_Jogo:
            comandos[1, 1] = 321
        else:
            comandos[:] = LUGARES_AZUIS


def test_contrato_de_biblioteca(amostras):
    gravadora = Gravadora()
    partida = zandova.Partida(gravadora, amostras[1])
    partida.Carrega()
    partida.Inicia()
    partida.Joga(2)
    antes = partida.Estado
    partida.Passo()
    assert len(gravadora.chamadas) == 4
    comandos, azul, amarelo, bola, situacao = gravadora.chamadas[-1]
    assert situacao == zandova.Em_Jogo
    # The robots and the ball as the step found them (Angulo, Velocidade, X, Y).
    assert np.array_equal(azul, antes.Robos[0, :, 2:6])
    assert np.array_equal(amarelo, antes.Robos[1, :, 2:6])
    assert np.array_equal(bola, antes.Bola[[3, 2, 0, 1]])
    # The command record as the team last left it; what it leaves unwritten keeps its value.
    assert np.array_equal(comandos[0], [325, 0, -45, 383])
    assert np.array_equal(partida.Estado.Comandos[0, 1], [325, 321, 500, 600])


class Falha:
    def __init__(self, quando):
        self.quando = quando
        self.chamadas = 0

    def __call__(self, comandos, azul, amarelo, bola, situacao):
        self.chamadas += 1
        if self.chamadas == self.quando:
            raise ZeroDivisionError("the strategy's own fault")
        comandos[:] = [(180, 0, 1242, 450), (180, 0, 1100, 250), (180, 0, 1100, 650)]


def test_excecao_e_estrategia_que_nao_respondeu(amostras):
    falha = Falha(quando=3)
    partida = zandova.Partida(amostras[0], falha)
    assert not partida.Carrega().Falha_Estrategia
    partida.Inicia()
    assert not partida.Passo().Falha_Estrategia
    antes = partida.Estado
    relatorio = partida.Passo()
    assert relatorio.Falha_Estrategia and relatorio.Interrompido
    assert relatorio.Equipe_Com_Falha == 1
    assert isinstance(relatorio.Excecao, ZeroDivisionError)
    assert relatorio.Excecao.__traceback__ is not None
    # The step stopped after the call: nothing moved.
    depois = partida.Estado
    assert np.array_equal(depois.Robos, antes.Robos) and np.array_equal(depois.Bola, antes.Bola)
    # The exception is handed over once; the match goes on when the strategy answers again.
    assert not partida.Passo().Falha_Estrategia


def test_interrupcao_do_usuario_nao_vira_falha(amostras):
    def interrompe(comandos, azul, amarelo, bola, situacao):
        raise KeyboardInterrupt

    partida = zandova.Partida(interrompe, amostras[1])
    with pytest.raises(KeyboardInterrupt):
        partida.Carrega()
