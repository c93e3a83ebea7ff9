"""Strategies that draw: a callable that takes `desenho` draws as a library does, with the same
limits and warnings, and `Partida.Desenhos()` gives each team's drawings of its last call."""
import threading

import zandova
from conftest import Binario


def test_callable_desenha_e_a_partida_devolve_os_desenhos(amostras):
    def azul(comandos, azul, amarelo, bola, situacao, desenho):
        if situacao <= zandova.Bola_Presa_Q4:
            comandos[:] = [(0, 0, 60, 450), (0, 0, 180, 250), (0, 0, 180, 650)]
        desenho.cruz(int(bola[2]), int(bola[3]), cor=zandova.Cor_Vermelha, robo=2, camada="alvos")
        desenho.linha(1, 2, 3, 4, cor=zandova.Cor_Ciano)
        desenho.circulo(650, 450, 30, camada="bola")
        desenho.texto(600, 880, f"situação {situacao}", cor=zandova.Cor_Branca)
        desenho.nota(1, "goleiro")

    partida = zandova.Partida(azul, amostras[1])
    partida.Carrega()
    partida.Inicia()
    partida.Passo()
    desenhos = partida.Desenhos()
    assert desenhos["amarelo"] is None  # the sample library cannot draw
    formas = desenhos["azul"]["formas"]
    assert [f["tipo"] for f in formas] == ["cruz", "linha", "circulo", "texto"]
    cruz = formas[0]
    assert (cruz["camada"], cruz["cor"], cruz["robo"]) == ("alvos", zandova.Cor_Vermelha, 2)
    assert (cruz["x"], cruz["y"]) > (0, 0)
    assert formas[1] == {"tipo": "linha", "camada": "", "cor": zandova.Cor_Ciano, "robo": 0,
                         "x1": 1, "y1": 2, "x2": 3, "y2": 4}
    assert formas[2]["raio"] == 30
    assert formas[3]["texto"] == f"situação {zandova.Em_Jogo}"
    assert desenhos["azul"]["notas"] == ["goleiro", "", ""]
    assert zandova.NOMES_CORES[zandova.Cor_Vermelha] == "Cor_Vermelha"


def test_callable_sem_desenho_e_biblioteca_que_desenha(amostras):
    def parada(comandos, azul, amarelo, bola, situacao):
        if situacao <= zandova.Bola_Presa_Q4:
            comandos[:] = [(0, 0, 60, 450), (0, 0, 180, 250), (0, 0, 180, 650)]

    partida = zandova.Partida(parada, Binario("Desenhista.so"))
    partida.Carrega()
    partida.Inicia()
    partida.Joga(10)
    desenhos = partida.Desenhos()
    assert desenhos["azul"] is None
    assert desenhos["amarelo"]["notas"] == ["goleiro", "atacar", "atacar"]
    assert len(desenhos["amarelo"]["formas"]) == 4


def test_abusos_sao_limitados_e_o_desenho_guardado_fora_da_chamada_e_ignorado(amostras):
    guardado = []

    def abusiva(comandos, azul, amarelo, bola, situacao, **resto):
        desenho = resto["desenho"]
        guardado.append(desenho)
        if situacao <= zandova.Bola_Presa_Q4:
            comandos[:] = [(0, 0, 60, 450), (0, 0, 180, 250), (0, 0, 180, 650)]
        for i in range(50):
            desenho.cruz(i, i, cor=zandova.Cor_Cinza)
        desenho.texto(0, 0, "x" * 100)
        desenho.cruz(0, 0, cor=99)
        desenho.nota(7, "robô 7")

    partida = zandova.Partida(abusiva, amostras[1])
    partida.Carrega()
    partida.Inicia()
    partida.Passo()
    formas = partida.Desenhos()["azul"]["formas"]
    assert len(formas) == 32
    # Kept beyond its call, from this thread or another, the object draws nothing.
    guardado[-1].cruz(5, 5)
    fora = threading.Thread(target=lambda: guardado[-1].nota(1, "fora"))
    fora.start()
    fora.join()
    assert len(partida.Desenhos()["azul"]["formas"]) == 32
    assert partida.Desenhos()["azul"]["notas"] == ["", "", ""]
    partida.Passo()
    assert len(partida.Desenhos()["azul"]["formas"]) == 32
