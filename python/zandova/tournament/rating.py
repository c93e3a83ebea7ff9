"""Ratings by the Bradley-Terry model, on an Elo-like scale, with 95 % confidence intervals.

Each library has a strength t; the chance that i beats j is
1 / (1 + exp(t_j - t_i)). A draw counts as half a win for each side, as in
Elo: the model has no draw probability of its own, and a draw pulls the two
strengths together exactly as one win each way would, at half the weight.

The strengths maximise the log-likelihood of the results plus a weak
Gaussian prior (mean 0, standard deviation of 400 Elo points) on each
strength. Without it a library that won every match would have an infinite
strength, and a tournament in which some libraries never met would not fix
the distance between them. With a few dozen matches a pairing the prior
shrinks a difference by a few points, far less than its interval (3 wins
to 1 over 40 matches: 188 points instead of 191, +-62). Newton's method finds the
maximum (the log-posterior is strictly concave, so there is one).

The uncertainty comes from the Fisher information at the maximum (plus the
prior's precision): its inverse is the covariance of the strengths. Ratings
are shown as 1500 + 400 * log10(odds) around the mean strength, so a
difference of 400 points means odds of 10 to 1; the interval is
+-1.96 standard deviations of a library's distance from that mean.
"""
import math
from typing import NamedTuple

import numpy

ESCALA_ELO = 400.0 / math.log(10.0)
BASE_ELO = 1500.0
DESVIO_PRIOR_ELO = 400.0
Z_95 = 1.959963984540054
_ITERACOES = 100
_TOLERANCIA = 1e-10


class Avaliacao(NamedTuple):
    elo: float
    baixo: float
    alto: float
    jogos: float


def _log_posterior(forca, vitorias, precisao):
    diferenca = forca[:, None] - forca[None, :]
    # log(sigmoid(d)) written so that it stays finite for large |d|.
    log_vence = -numpy.logaddexp(0.0, -diferenca)
    return float((vitorias * log_vence).sum() - 0.5 * precisao * (forca @ forca))


def Bradley_Terry(quantidade, confrontos):
    """Ratings of `quantidade` libraries from (i, j, share of the win to i: 1, 0.5 or 0) triples."""
    vitorias = numpy.zeros((quantidade, quantidade))
    for i, j, fracao in confrontos:
        vitorias[i, j] += fracao
        vitorias[j, i] += 1.0 - fracao
    jogos = vitorias + vitorias.T
    precisao = (ESCALA_ELO / DESVIO_PRIOR_ELO) ** 2
    forca = numpy.zeros(quantidade)
    atual = _log_posterior(forca, vitorias, precisao)
    for _ in range(_ITERACOES):
        chance = 1.0 / (1.0 + numpy.exp(forca[None, :] - forca[:, None]))
        gradiente = (vitorias - jogos * chance).sum(axis=1) - precisao * forca
        peso = jogos * chance * (1.0 - chance)
        informacao = numpy.diag(peso.sum(axis=1)) - peso + precisao * numpy.eye(quantidade)
        passo = numpy.linalg.solve(informacao, gradiente)
        # Newton's full step may overshoot far from the maximum: halve it
        # until the posterior rises.
        fator = 1.0
        while fator > 1e-6:
            candidata = forca + fator * passo
            valor = _log_posterior(candidata, vitorias, precisao)
            if valor >= atual - 1e-12:
                break
            fator /= 2.0
        forca, atual = candidata, valor
        if numpy.max(numpy.abs(fator * passo), initial=0.0) < _TOLERANCIA:
            break
    chance = 1.0 / (1.0 + numpy.exp(forca[None, :] - forca[:, None]))
    peso = jogos * chance * (1.0 - chance)
    informacao = numpy.diag(peso.sum(axis=1)) - peso + precisao * numpy.eye(quantidade)
    covariancia = numpy.linalg.inv(informacao)
    centro = numpy.eye(quantidade) - 1.0 / quantidade
    variancia = numpy.diag(centro @ covariancia @ centro)
    relativa = forca - forca.mean()
    avaliacoes = []
    for n in range(quantidade):
        elo = BASE_ELO + ESCALA_ELO * relativa[n]
        meia = Z_95 * ESCALA_ELO * math.sqrt(max(variancia[n], 0.0))
        avaliacoes.append(Avaliacao(float(elo), float(elo - meia), float(elo + meia), float(jogos[n].sum())))
    return avaliacoes
