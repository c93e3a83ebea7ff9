#!/usr/bin/python3
"""Environment steps per second from Python: one zandova.env.Ambiente stepped in a Python loop,
and zandova.env.AmbienteVetorial batches stepped in one call each, against the sample strategy
(a library, each match its own instance). Run by ./benchmark, never by ./test:

    PYTHONPATH=<build>/python /usr/bin/python3 bench/python_env_bench.py [--seconds S]

Each figure is the best of five runs of about S seconds (wall time: the thread pool's work is
what a learner waits for), and the CPU time per environment step beside it.
"""
import argparse
import os
import time

import numpy as np

from zandova.env import Ambiente, AmbienteVetorial

RODADAS = 5


def Mede(passo, passos_por_chamada, segundos):
    """The best rate of RODADAS runs, in environment steps per second, and the CPU time of a
    step in that run."""
    melhor = (0.0, 0.0)
    for _ in range(RODADAS):
        chamadas = 0
        inicio, cpu = time.perf_counter(), time.process_time()
        while time.perf_counter() - inicio < segundos:
            for _ in range(100):
                passo()
            chamadas += 100
        decorrido = time.perf_counter() - inicio
        passos = chamadas * passos_por_chamada
        taxa = passos / decorrido
        if taxa > melhor[0]:
            melhor = (taxa, (time.process_time() - cpu) / passos)
    return melhor


def Um_Ambiente(segundos):
    env = Ambiente()
    env.reset(seed=1)
    acao = np.zeros((3, 2), np.float32)
    acao[:, 1] = 0.5

    def passo():
        _, _, terminado, truncado, _ = env.step(acao)
        if terminado or truncado:
            env.reset()

    return Mede(passo, 1, segundos)


def Vetorial(n, linhas, segundos):
    env = AmbienteVetorial(n, linhas=linhas)
    env.reset(seed=1)
    acoes = np.zeros((n, 3, 2), np.float32)
    acoes[:, :, 0] = np.linspace(-1.0, 1.0, n)[:, None]
    acoes[:, :, 1] = 0.5
    return Mede(lambda: env.step(acoes), n, segundos), env.linhas


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    argumentos.add_argument("--seconds", type=float, default=1.0)
    segundos = argumentos.parse_args().seconds
    print(f"{os.cpu_count()} cores; best of {RODADAS} runs of {segundos:g} s")
    taxa, cpu = Um_Ambiente(segundos)
    print(f"one environment, a Python loop of step():   {taxa:>12,.0f} steps/s  "
          f"({cpu * 1e6:.2f} us CPU a step)")
    for n, linhas in ((64, None), (64, 1), (256, None)):
        (taxa, cpu), usadas = Vetorial(n, linhas, segundos)
        print(f"vector environment of {n:3d}, {usadas} thread{'s' if usadas > 1 else ' '}:     "
              f"{taxa:>12,.0f} steps/s  ({cpu * 1e6:.2f} us CPU a step)")


if __name__ == "__main__":
    main()
