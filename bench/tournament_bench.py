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
import statistics
import subprocess
import sys
import time

PASTA_PYTHON = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "python")
sys.path.insert(0, PASTA_PYTHON)

from zandova.tournament.protocol import Pedido  # noqa: E402
from zandova.tournament.sandbox import Comando_Trabalhador, Limites  # noqa: E402
from zandova.tournament.schedule import ABERTURAS  # noqa: E402
from zandova.tournament.worker_pool import PoolLocal  # noqa: E402

_RODADAS = 5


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


def _referencia(pasta, partidas, passos):
    saida = subprocess.run([os.path.join(pasta, "zandova-bench-match-alone"), os.path.join(pasta, "Tatica1.so"),
                            os.path.join(pasta, "Tatica2.so"), str(partidas), str(passos)],
                           check=True, capture_output=True, text=True).stdout
    return json.loads(saida)


def main():
    pasta = os.path.abspath(sys.argv[1])
    partidas = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    passos = int(sys.argv[3]) if len(sys.argv) > 3 else 15000
    nucleos = len(os.sched_getaffinity(0))
    configuracoes = ((1, False), (nucleos, False), (1, True), (nucleos, True))
    # The matches go in rounds, each configuration in turn beside the reference, and the
    # figures are the medians of the rounds: other work on a shared machine comes and goes
    # within a run, and a configuration measured apart from the reference would take its
    # share of that for its own.
    por_rodada = max(1, partidas // _RODADAS)
    pedidos = _pedidos(pasta, por_rodada, passos)
    referencias, medidas = [], {configuracao: [] for configuracao in configuracoes}
    for _ in range(_RODADAS):
        referencias.append(_referencia(pasta, max(1, por_rodada // 2), passos))
        for trabalhadores, isolado in configuracoes:
            medidas[(trabalhadores, isolado)].append(_joga(pasta, pedidos, trabalhadores, isolado))

    print(f"{por_rodada * _RODADAS} matches a configuration of {passos} steps, Tatica1.so against Tatica2.so, "
          f"referee on, {len(ABERTURAS)} openings in turn, in {_RODADAS} rounds; {nucleos} cores; "
          "medians of the rounds")
    referencia = {chave: statistics.median(r[chave] for r in referencias) for chave in ("wall_ms", "cpu_ms", "faults")}
    print(f"in one process, libraries loaded once: {referencia['wall_ms']:.2f} ms wall, "
          f"{referencia['cpu_ms']:.2f} ms CPU, {referencia['faults']:.1f} page faults a match")
    print()
    print(f"{'workers':<14} {'matches/s':>9} {'wall ms/match':>13} {'in child ms':>11} {'overhead wall':>13} "
          f"{'CPU ms/match':>12} {'overhead CPU':>12} {'page faults':>11}")
    for trabalhadores, isolado in configuracoes:
        rodadas = medidas[(trabalhadores, isolado)]

        def mediana(calcula):
            return statistics.median(calcula(m, r) for m, r in zip(rodadas, referencias))

        nome = f"{trabalhadores}{' (sandbox)' if isolado else ''}"
        # n workers take n times their wall time per match, side by side.
        linha = (f"{nome:<14} {mediana(lambda m, r: m['rate']):>9.1f} {mediana(lambda m, r: m['wall_ms']):>13.2f} "
                 f"{mediana(lambda m, r: m['child_ms']):>11.2f} "
                 f"{mediana(lambda m, r: m['wall_ms'] * trabalhadores - r['wall_ms']):>13.2f}")
        if not isolado:
            linha += (f" {mediana(lambda m, r: m['cpu_ms']):>12.2f} {mediana(lambda m, r: m['cpu_ms'] - r['cpu_ms']):>12.2f}"
                      f" {mediana(lambda m, r: m['faults']):>11.0f}")
        print(linha, flush=True)
    print()
    for isolado in (False, True):
        razoes = [todos["rate"] / um["rate"] for um, todos in zip(medidas[(1, isolado)], medidas[(nucleos, isolado)])]
        print(f"{nucleos} workers against 1{' in the sandbox' if isolado else ''}: "
              f"{statistics.median(razoes):.2f} times the rate, median of the rounds "
              f"({min(razoes):.2f} to {max(razoes):.2f}; target: at least 1.8 on 2 cores)")
    print("overhead: a match's time beyond the same match in one process (target: under 1 ms); CPU and page")
    print("faults: of this process, the workers and the matches' children (not measured in the sandbox)")


if __name__ == "__main__":
    main()
