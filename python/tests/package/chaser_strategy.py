"""The blue ball chaser in Python, twin of tests/strategies/chaser_strategy.c (the library
Perseguidora.so): the goalkeeper follows the ball's y on its line; robots 2 and 3 drive at the
ball, and every 250 calls of play robot 3 backs off for 25, a count kept on the instance as the C
strategy keeps it in a static variable."""
import math

import zandova

LUGARES = ((90, 58, 450), (0, 200, 250), (0, 200, 650))
GRAUS_POR_RADIANO = 180.0 / 3.141592653589793
CICLO = 250
RECUO = 25
VELOCIDADE_GOLEIRO_MAXIMA = 800


def Rumo_Para(de, para):
    graus = math.atan2(float(int(para[3]) - int(de[3])), float(int(para[2]) - int(de[2])))
    graus *= GRAUS_POR_RADIANO
    if graus < 0.0:
        graus += 360.0
    return int(graus)


class Perseguidora:
    def __init__(self):
        self.jogadas = 0

    def __call__(self, comandos, azul, amarelo, bola, situacao):
        if situacao <= zandova.Bola_Presa_Q4:
            if situacao == zandova.Saida:
                return
            for n, (angulo, x, y) in enumerate(LUGARES):
                comandos[n] = (angulo, 0, x, y)
            return
        if situacao != zandova.Em_Jogo:
            return
        self.jogadas += 1
        dy = int(bola[3]) - int(azul[0][3])
        comandos[0, 0] = 90 if dy >= 0 else 270
        comandos[0, 1] = min(abs(dy) * 4, VELOCIDADE_GOLEIRO_MAXIMA)
        comandos[1, 0] = Rumo_Para(azul[1], bola)
        comandos[1, 1] = 900
        comandos[2, 0] = Rumo_Para(azul[2], bola)
        comandos[2, 1] = -400 if self.jogadas % CICLO < RECUO else 600
