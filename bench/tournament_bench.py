#!/usr/bin/python3
"""The tournament's throughput: five-minute matches of the sample strategies (referee on,
the seven openings in turn) played by the tournament's own pool of zandova-tournament-worker
processes, with one worker and with one per core, unconfined and in the sandbox; beside them
the same matches played in one process with the libraries loaded once
(zandova-bench-match-alone). The overhead of a match is what the pool's time per match adds to
that reference: the child process, loading the libraries, the pipes and the orchestration.

Wall time is what a tournament waits for; CPU time (this process, the workers and their
children) is what a shared machine disturbs least.

usage: tournament_bench.py BIN_DIR [MATCHES] [STEPS]
"""
import json
import os
import resource
import subprocess
import sys
import time

PASTA_PYTHON = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "python")
sys.path.insert(0, PASTA_PYTHON)

from zandova.tournament.protocol import Pedido  # noqa: E402
from zandova.tournament.sandbox import Comando_Trabalhador, Limites  # noqa: E402
from zandova.tournament.schedule import ABERTURAS  # noqa: E402
from zandova.tournament.worker_pool import PoolLocal  # noqa: E402

_PARTIDAS_REFERENCIA = 200


def _uso():
    """CPU seconds and page faults of this process and of its reaped children (the workers and,
    through them, the matches' children; not what runs in a sandbox, whose processes are reaped
    inside it)."""
    proprio = resource.getrusage(resource.RUSAGE_SELF)
    filhos = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (sum(u.ru_utime + u.ru_stime for u in (proprio, filhos)),
            sum(u.ru_minflt + u.ru_majflt for u in (proprio, filhos)))


def _pedidos(pasta, partidas, passos):
    azul, amarela = os.path.join(pasta, "Tatica1.so"), os.path.join(pasta, "Tatica2.so")
    return [Pedido(n, azul, amarela, ABERTURAS[n % len(ABERTURAS)], passos, None, 1000, 60.0)
            for n in range(partidas)]


def _joga(pasta, pedidos, trabalhadores, isolado):
    comando, preparo, ambiente = Comando_Trabalhador(
        os.path.join(pasta, "zandova-tournament-worker"), [pasta], isolado, Limites())
    (cpu, faltas), inicio = _uso(), time.monotonic()
    with PoolLocal(comando, trabalhadores, preparo, ambiente) as pool:
        desfechos = list(pool.Joga(pedidos))
    parede = time.monotonic() - inicio
    cpu, faltas = (depois - antes for depois, antes in zip(_uso(), (cpu, faltas)))
    falhas = [d for d in desfechos if d.resposta is None or d.resposta["fault"] is not None]
    if len(desfechos) != len(pedidos) or falhas:
        raise SystemExit(f"the benchmark's matches did not all play: {falhas[:3]}")
    na_crianca = sum(d.resposta["duration_s"] for d in desfechos) / len(desfechos)
    medida = {"wall_ms": parede * 1e3 / len(pedidos), "rate": len(pedidos) / parede, "child_ms": na_crianca * 1e3,
              "cpu_ms": None, "faults": None}
    if not isolado:
        medida.update(cpu_ms=cpu * 1e3 / len(pedidos), faults=faltas / len(pedidos))
    return medida


def main():
    pasta = os.path.abspath(sys.argv[1])
    partidas = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    passos = int(sys.argv[3]) if len(sys.argv) > 3 else 15000
    nucleos = len(os.sched_getaffinity(0))

    saida = subprocess.run([os.path.join(pasta, "zandova-bench-match-alone"), os.path.join(pasta, "Tatica1.so"),
                            os.path.join(pasta, "Tatica2.so"), str(_PARTIDAS_REFERENCIA), str(passos)],
                           check=True, capture_output=True, text=True).stdout
    referencia = json.loads(saida)
    print(f"{partidas} matches of {passos} steps, Tatica1.so against Tatica2.so, referee on, "
          f"{len(ABERTURAS)} openings in turn; {nucleos} cores")
    print(f"in one process, libraries loaded once ({_PARTIDAS_REFERENCIA} matches): "
          f"{referencia['wall_ms']:.2f} ms wall, {referencia['cpu_ms']:.2f} ms CPU a match")
    print()
    print(f"{'workers':<14} {'matches/s':>9} {'wall ms/match':>13} {'in child ms':>11} {'overhead wall':>13} "
          f"{'CPU ms/match':>12} {'overhead CPU':>12} {'page faults':>11}")
    pedidos = _pedidos(pasta, partidas, passos)
    medidas = {}
    for trabalhadores, isolado in ((1, False), (nucleos, False), (1, True), (nucleos, True)):
        medida = _joga(pasta, pedidos, trabalhadores, isolado)
        medidas[(trabalhadores, isolado)] = medida
        # n workers take n times their wall time per match, side by side.
        extra_parede = medida["wall_ms"] * trabalhadores - referencia["wall_ms"]
        nome = f"{trabalhadores}{' (sandbox)' if isolado else ''}"
        linha = (f"{nome:<14} {medida['rate']:>9.1f} {medida['wall_ms']:>13.2f} {medida['child_ms']:>11.2f} "
                 f"{extra_parede:>13.2f}")
        if medida["cpu_ms"] is not None:
            linha += (f" {medida['cpu_ms']:>12.2f} {medida['cpu_ms'] - referencia['cpu_ms']:>12.2f}"
                      f" {medida['faults']:>11.0f}")
        print(linha, flush=True)
    print()
    for isolado in (False, True):
        um, todos = medidas[(1, isolado)], medidas[(nucleos, isolado)]
        print(f"{nucleos} workers against 1{' in the sandbox' if isolado else ''}: "
              f"{todos['rate'] / um['rate']:.2f} times the rate (target: at least 1.8 on 2 cores)")
    print("overhead: a match's time beyond the same match in one process (target: under 1 ms);")
    print("page faults: per match, of the workers and the matches' children (in one process: "
          f"{referencia['faults']:.1f})")


if __name__ == "__main__":
    main()
