#!/usr/bin/python3
"""Improving a parametrised strategy with NumPy only: the cross-entropy method tunes a blue team
(a goalkeeper, a striker and a defender: twelve numbers) against the sample strategy.

Every candidate of a generation plays the same few stretches of match (the same seeds: common
random numbers, so that candidates differ by their play and not by their luck) in one vector
environment, all candidates' matches stepped together in C++; its score is its goal difference.
The next generation is drawn around the best candidates. Run it from the repository's root:

    PYTHONPATH=build/release/python /usr/bin/python3 docs/cross_entropy_striker.py

It prints, for each generation, the mean goal difference of the candidates and of the best ones,
and that of the mean parameters (the strategy the method settles on) on matches none of them
trained on.

With --curriculum the team trains against the built-in opponents of the ladder in turn, each
stage starting from where the one before settled, and the goal difference of the final team
against each opponent is printed:

    PYTHONPATH=build/release/python /usr/bin/python3 docs/cross_entropy_striker.py \
        --curriculum nivel:1,nivel:2
"""
import argparse
import time

import numpy as np

from zandova.env import AmbienteVetorial

# The field in the learner's frame (it attacks towards +x), field units.
CENTRO_X, CENTRO_Y = 650.0, 450.0
GOL_ADVERSARIO = np.array([1300.0, 450.0])
MARGEM = 45.0
# Half the goal mouth a ball can pass, less a margin.
POSTE = 130.0
PARAMETROS = 12


def sigmoide(x):
    return 1.0 / (1.0 + np.exp(-x))


class Equipe:
    """The blue team of N matches, theta (N, 12) its parameters.

    Robot 1 keeps goal on a line in front of its goal and robot 3 guards a line further out, both
    following the ball's y. Robot 2, the striker, comes round behind the ball (on the line from a
    point of the opponent's goal through the ball; the far post when an opponent stands on that
    line) and, once lined up, drives through it. Every robot slows down while it turns (a robot
    turns faster the slower it goes), and one that has not moved for a while (pinned against a
    robot or a wall) backs off for a few steps: the only memory the team keeps.
    """

    def __init__(self, theta):
        p = sigmoide(np.asarray(theta, dtype=np.float64))
        self.linha_goleiro = 40.0 + 200.0 * p[:, 0]
        self.alcance_goleiro = 100.0 + 200.0 * p[:, 1]
        self.recuo = 40.0 + 200.0 * p[:, 2]
        self.alinhamento = 0.5 + 0.49 * p[:, 3]
        self.velocidade_chute = 0.3 + 0.7 * p[:, 4]
        self.velocidade_aproximacao = 0.2 + 0.8 * p[:, 5]
        self.linha_defensor = 250.0 + 500.0 * p[:, 6]
        self.velocidade_defesa = 0.2 + 0.8 * p[:, 7]
        self.mira = 300.0 * (p[:, 8] - 0.5)
        self.paciencia = 5.0 + 60.0 * p[:, 9]
        self.curva = -0.5 + 1.4 * p[:, 10]
        self.folga = 200.0 * p[:, 11]
        self.parado = np.zeros((len(p), 3))

    def __call__(self, obs, fim=None):
        """The actions (N, 3, 2) for the observations (N, 7, 5); fim marks the matches whose
        episode has just ended (their memory is cleared)."""
        if fim is not None:
            self.parado[fim] = 0.0
        x = obs[:, :, 0] * CENTRO_X + CENTRO_X
        y = obs[:, :, 1] * CENTRO_Y + CENTRO_Y
        bola = np.stack([x[:, 0], y[:, 0]], axis=-1)
        robos = np.stack([x[:, 1:4], y[:, 1:4]], axis=-1)

        alvos = np.empty_like(robos)
        velocidades = np.empty(robos.shape[:2])
        for robo, linha, alcance in ((0, self.linha_goleiro, self.alcance_goleiro),
                                     (2, self.linha_defensor, 350.0)):
            alvos[:, robo, 0] = linha
            alvos[:, robo, 1] = np.clip(bola[:, 1], CENTRO_Y - alcance, CENTRO_Y + alcance)
            velocidades[:, robo] = self.velocidade_defesa

        mira = np.stack([np.full(len(bola), GOL_ADVERSARIO[0]), GOL_ADVERSARIO[1] + self.mira], -1)
        ao_gol = mira - bola
        comprimento = np.linalg.norm(ao_gol, axis=-1, keepdims=True) + 1e-9
        ao_gol /= comprimento
        # An opponent near the line of the shot: aim at the post on its other side.
        adversarios = np.stack([x[:, 4:7], y[:, 4:7]], axis=-1) - bola[:, None]
        adiante = np.sum(adversarios * ao_gol[:, None], axis=-1)
        lado = adversarios[..., 1] * ao_gol[:, None, 0] - adversarios[..., 0] * ao_gol[:, None, 1]
        no_caminho = (adiante > 0.0) & (adiante < comprimento) & (np.abs(lado) < self.folga[:, None])
        mais_perto = np.argmin(np.where(no_caminho, adiante, np.inf), axis=-1)
        desvia = np.any(no_caminho, axis=-1)
        lado_do_mais_perto = np.take_along_axis(lado, mais_perto[:, None], axis=-1)[:, 0]
        poste = GOL_ADVERSARIO[1] + np.where(lado_do_mais_perto > 0.0, -POSTE, POSTE)
        mira[:, 1] = np.where(desvia, poste, mira[:, 1])
        ao_gol = mira - bola
        ao_gol /= np.linalg.norm(ao_gol, axis=-1, keepdims=True) + 1e-9
        a_bola = bola - robos[:, 1]
        distancia = np.linalg.norm(a_bola, axis=-1)
        alinhado = np.sum(a_bola * ao_gol, axis=-1) > self.alinhamento * distancia
        atras_da_bola = bola - self.recuo[:, None] * ao_gol
        alvos[:, 1] = np.where(alinhado[:, None], bola + 100.0 * ao_gol, atras_da_bola)
        velocidades[:, 1] = np.where(alinhado, self.velocidade_chute, self.velocidade_aproximacao)
        alvos[..., 0] = np.clip(alvos[..., 0], MARGEM, 1300.0 - MARGEM)
        alvos[..., 1] = np.clip(alvos[..., 1], MARGEM, 900.0 - MARGEM)

        rumo = alvos - robos
        angulo = np.arctan2(rumo[..., 1], rumo[..., 0])
        # A robot turns faster the slower it goes: it slows down while it faces away from its
        # target, and stands on it.
        erro = angulo - np.arctan2(obs[:, 1:4, 3], obs[:, 1:4, 2])
        alinhamento = (np.cos(erro) - self.curva[:, None]) / (1.0 - self.curva[:, None])
        velocidades = velocidades * np.clip(alinhamento, 0.0, 1.0)
        velocidades = np.where(np.linalg.norm(rumo, axis=-1) < 15.0, 0.0, velocidades)
        # One below 50 units/s (in units of 1600) while asked to go is not moving.
        lento = np.abs(obs[:, 1:4, 4]) < 50.0 / 1600.0
        self.parado = np.where(lento & (velocidades > 0.0), self.parado + 1.0, 0.0)
        preso = self.parado > self.paciencia[:, None]
        velocidades = np.where(preso, -0.5, velocidades)
        self.parado = np.where(self.parado > self.paciencia[:, None] + 15.0, 0.0, self.parado)
        return np.stack([angulo / np.pi, velocidades], axis=-1).astype(np.float32)


def Diferenca_De_Gols(theta, partidas, passos, semente, abertura="sorteada", linhas=None,
                      adversario=None):
    """Each row of theta plays `partidas` stretches of `passos` steps (seeds semente..) against
    `adversario` (None: the sample; "nivel:2"...); the mean goal difference per stretch of each
    row."""
    candidatos = theta.shape[0]
    env = AmbienteVetorial(candidatos * partidas, limite_passos=passos, abertura=abertura,
                           linhas=linhas, adversario=adversario)
    obs, _ = env.reset(seed=[semente + j for _ in range(candidatos) for j in range(partidas)])
    equipe = Equipe(np.repeat(theta, partidas, axis=0))
    gols = np.zeros(candidatos * partidas)
    fim = None
    for _ in range(passos):
        obs, _, terminado, truncado, info = env.step(equipe(obs, fim))
        fim = terminado | truncado
        gols += info["gol"]
    return gols.reshape(candidatos, partidas).mean(axis=1)


def Treina(geracoes=15, populacao=32, elite=6, partidas=8, passos=1000, avaliacao=32, semente=1,
           saida=print, adversario=None, inicio=None):
    """The cross-entropy method against `adversario`; returns, per generation, the mean goal
    difference per stretch of the candidates, of the elite, and of the mean parameters on
    `avaliacao` stretches that no candidate played. `inicio`, a dict, starts the search from its
    "media" and "desvio" and receives where it settled."""
    gerador = np.random.default_rng(semente)
    estado = inicio if inicio is not None else {}
    media = np.asarray(estado.get("media", np.zeros(PARAMETROS)), dtype=np.float64)
    desvio = np.asarray(estado.get("desvio", np.full(PARAMETROS, 2.0)), dtype=np.float64)
    historico = []
    for geracao in range(geracoes):
        comeco = time.perf_counter()
        theta = media + desvio * gerador.standard_normal((populacao, PARAMETROS))
        notas = Diferenca_De_Gols(theta, partidas, passos, semente=1000 * (geracao + 1),
                                  adversario=adversario)
        melhores = theta[np.argsort(notas, kind="stable")[-elite:]]
        media = melhores.mean(axis=0)
        # A floor on the spread keeps the search from freezing before it has settled.
        desvio = np.maximum(melhores.std(axis=0), 0.1)
        fora = Diferenca_De_Gols(media[None, :], avaliacao, passos, semente=999_999,
                                 adversario=adversario)[0]
        historico.append((notas.mean(), np.sort(notas)[-elite:].mean(), fora))
        saida(f"generation {geracao + 1:2d}: goal difference per {passos * 0.02:.0f} s: "
              f"candidates {notas.mean():+5.2f}, best {elite} {historico[-1][1]:+5.2f}, "
              f"their mean on unseen matches {fora:+5.2f}  ({time.perf_counter() - comeco:.1f} s)")
    estado["media"], estado["desvio"] = media, desvio
    return historico


def Curriculo(adversarios, geracoes=8, populacao=32, elite=6, partidas=8, passos=1000,
              avaliacao=32, semente=1, saida=print):
    """Trains against each opponent in turn, each stage from where the one before settled; the
    final team's goal difference per stretch against each opponent, on stretches it never
    played."""
    estado = {}
    for adversario in adversarios:
        saida(f"against {adversario}:")
        Treina(geracoes, populacao, elite, partidas, passos, avaliacao, semente, saida,
               adversario=adversario, inicio=estado)
    diferencas = {}
    for adversario in adversarios:
        diferencas[adversario] = Diferenca_De_Gols(estado["media"][None, :], avaliacao, passos,
                                                   semente=999_999, adversario=adversario)[0]
        saida(f"the final team against {adversario}: goal difference per {passos * 0.02:.0f} s "
              f"{diferencas[adversario]:+5.2f}")
    return diferencas


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    argumentos.add_argument("--generations", type=int, default=15)
    argumentos.add_argument("--population", type=int, default=32)
    argumentos.add_argument("--matches", type=int, default=8, help="stretches per candidate")
    argumentos.add_argument("--steps", type=int, default=1000, help="steps per stretch (20 ms)")
    argumentos.add_argument("--seed", type=int, default=1)
    argumentos.add_argument("--curriculum", metavar="LIST",
                            help="train against these opponents in turn (nivel:1,nivel:2); "
                                 "--generations is then per opponent")
    opcoes = argumentos.parse_args()
    inicio = time.perf_counter()
    if opcoes.curriculum:
        Curriculo(opcoes.curriculum.split(","), opcoes.generations, opcoes.population,
                  partidas=opcoes.matches, passos=opcoes.steps, semente=opcoes.seed)
        print(f"({time.perf_counter() - inicio:.0f} s)")
        return
    historico = Treina(opcoes.generations, opcoes.population, partidas=opcoes.matches,
                       passos=opcoes.steps, semente=opcoes.seed)
    primeira, ultimas = historico[0], np.mean(historico[-3:], axis=0)
    print(f"goal difference per {opcoes.steps * 0.02:.0f} s, first generation -> mean of the last "
          f"three: candidates {primeira[0]:+.2f} -> {ultimas[0]:+.2f}, their mean on unseen "
          f"matches {primeira[2]:+.2f} -> {ultimas[2]:+.2f} ({time.perf_counter() - inicio:.0f} s)")


if __name__ == "__main__":
    main()
