"""The `zandova-tournament` command line."""
import argparse
import os
import signal
import sys

from zandova import NIVEIS_ESCADA, Biblioteca_Nivel
from zandova.tournament.recordings import Confere_Separacao, ErroGravacoes, Prepara_Pasta
from zandova.tournament.report import Arquivos_Relatorio
from zandova.tournament.results import Le_Placar_Wo
from zandova.tournament.runner import Ajustes, Executa, SAIDA_FALHA
from zandova.tournament.sandbox import ErroSandbox, Limites, Localiza_Bwrap, Testa_Bwrap
from zandova.tournament.schedule import ABERTURAS, ErroCalendario, Le_Aberturas, Le_Arquivo, Reune_Bibliotecas
from zandova.tournament.terminal import Escapa

NOME_PROGRAMA = "zandova-tournament-worker"
SAIDA_USO = 2

_DESCRICAO = """\
Plays a tournament of Zandova strategy libraries and reports the standings,
the ratings and the cross-table. Every pairing plays each opening with both
colour assignments (7 openings x 2 = 14 matches by default). Each result is
appended to the results file as soon as its match ends; the same command
run again resumes, playing only what is not there yet.
"""

_EPILOGO = f"""\
openings: {', '.join(ABERTURAS)}

The sandbox (bubblewrap) gives each worker no network, a read-only view of
/usr, the libraries, the rules file and the worker's own directory, a
private /tmp of --tmp-size, the --record directory writable and nothing else
of the home directories. The strategies can write into the --record
directory: it may not hold the results file nor the reports. A strategy
that crashes, calls exit or abort, does not answer in time or asks for a
placement the rules refuse loses that match by the forfeit score.

exit status: 0 every match played, 1 matches left unplayed or the workers or
the sandbox failed, 2 bad command line, 130 interrupted (Ctrl-C).
See docs/tournament.md for the results file, the ratings and the cluster.
"""


def _inteiro(minimo):
    def ler(texto):
        try:
            valor = int(texto)
        except ValueError:
            raise argparse.ArgumentTypeError(f"'{texto}' is not a whole number") from None
        if valor < minimo:
            raise argparse.ArgumentTypeError(f"'{texto}' is below {minimo}")
        return valor

    return ler


def _segundos(texto):
    try:
        valor = float(texto)
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{texto}' is not a number of seconds") from None
    if not valor > 0 or valor == float("inf"):
        raise argparse.ArgumentTypeError(f"'{texto}' must be a positive number of seconds")
    return valor


def _aberturas(texto):
    try:
        return Le_Aberturas(texto)
    except ErroCalendario as erro:
        raise argparse.ArgumentTypeError(str(erro).removeprefix("--openings: ")) from None


def _placar_wo(texto):
    try:
        return Le_Placar_Wo(texto)
    except ValueError as erro:
        raise argparse.ArgumentTypeError(str(erro)) from None


def _analisador():
    analisador = argparse.ArgumentParser(
        prog="zandova-tournament",
        description=_DESCRICAO,
        epilog=_EPILOGO,
        formatter_class=argparse.RawDescriptionHelpFormatter,
    )
    jogo = analisador.add_argument_group("what is played")
    jogo.add_argument("bibliotecas", nargs="*", metavar="LIBRARY",
                      help="a strategy library, or a directory whose *.so files are taken (sorted)")
    jogo.add_argument("--gauntlet", metavar="LIB", help="play LIB against every other library, instead of a round robin")
    jogo.add_argument("--ladder", action="store_true",
                      help="add the built-in opponents nivel:1... to the libraries (with --gauntlet LIB: "
                           "see where LIB stands on the ladder)")
    jogo.add_argument("--openings", type=_aberturas, default=ABERTURAS, metavar="LIST",
                      help="comma-separated openings to play (default: all seven)")
    jogo.add_argument("--steps", type=_inteiro(1), default=15000, metavar="N",
                      help="steps of 20 ms per match (default 15000: five minutes)")
    jogo.add_argument("--rules", metavar="FILE", help="referee ruleset TOML file (default: the built-in rules)")
    jogo.add_argument("--forfeit", type=_placar_wo, default=(0, 3), metavar="A-B",
                      help="score of a match lost by a fault: the faulting team's goals, then the other's (default 0-3)")

    como = analisador.add_argument_group("how it is played")
    como.add_argument("--workers", type=_inteiro(1), default=len(os.sched_getaffinity(0)), metavar="N",
                      help="worker processes (default: one per core, here %(default)s)")
    como.add_argument("--worker", metavar="PATH",
                      help=f"the worker program (default: {NOME_PROGRAMA} beside this program)")
    como.add_argument("--call-limit", type=_inteiro(1), default=1000, metavar="MS",
                      help="longest a strategy may take to answer one call (default 1000 ms)")
    como.add_argument("--match-time-limit", type=_segundos, default=60.0, metavar="S",
                      help="longest a whole match may take, in wall time (default 60 s)")
    como.add_argument("--isolate", action="store_true",
                      help="play every match with each strategy in a process of its own, so that no strategy can "
                           "write into the match or its opponent (several times slower)")

    caixa = analisador.add_argument_group("sandbox")
    caixa.add_argument("--no-sandbox", action="store_true",
                       help="run the workers without bubblewrap and without limits: the strategies run with your rights")
    caixa.add_argument("--memory-limit", type=_inteiro(0), default=Limites().memoria_mib, metavar="MIB",
                       help="address space of each worker process, in MiB (default %(default)s; 0: none)")
    caixa.add_argument("--process-limit", type=_inteiro(0), default=Limites().processos, metavar="N",
                       help="processes and threads in a worker's sandbox (default %(default)s; 0: none; "
                            "the kernel does not apply it to root)")
    caixa.add_argument("--cpu-limit", type=_inteiro(0), default=Limites().cpu_s, metavar="S",
                       help="CPU seconds of each worker process (default %(default)s; 0: none)")
    caixa.add_argument("--tmp-size", type=_inteiro(0), default=Limites().tmp_mib, metavar="MIB",
                       help="size of the private /tmp of each worker's sandbox, which is memory, in MiB "
                            "(default %(default)s; 0: unbounded)")
    caixa.add_argument("--file-size-limit", type=_inteiro(0), default=Limites().arquivo_mib, metavar="MIB",
                       help="largest file, in MiB, that a worker process may write or grow, memfds included "
                            "(default %(default)s; 0: none)")
    caixa.add_argument("--open-files-limit", type=_inteiro(0), default=Limites().arquivos, metavar="N",
                       help="open files of each worker process (default %(default)s; 0: none)")

    saida = analisador.add_argument_group("results")
    saida.add_argument("--results", default="tournament-results.jsonl", metavar="FILE",
                       help="results file, one JSON line per match (default %(default)s)")
    saida.add_argument("--report-dir", metavar="DIR",
                       help="where the CSV files and the HTML page go (default: beside the results file)")
    saida.add_argument("--record", metavar="DIR",
                       help="write each match's file (zandova-replay shows, checks and analyses it) into DIR, "
                            "made if missing; each result line names its file in 'recording'")

    cluster = analisador.add_argument_group("on a Dask cluster")
    cluster.add_argument("--scheduler", metavar="ADDRESS",
                         help="play on the Dask cluster of this scheduler (e.g. tcp://10.0.0.5:8786)")
    cluster.add_argument("--remote-worker", metavar="PATH",
                         help=f"the worker program on the cluster's machines (default: ${{ZANDOVA_TOURNAMENT_WORKER}} "
                              f"there, else {NOME_PROGRAMA} on their PATH)")
    cluster.add_argument("--batch-size", type=_inteiro(1), default=14, metavar="N",
                         help="matches per cluster task, all of one pairing (default %(default)s)")
    return analisador


def _programa_local(argumentos, pasta_programa):
    programa = argumentos.worker or os.path.join(pasta_programa, NOME_PROGRAMA)
    if not os.path.isfile(programa):
        como = "" if argumentos.worker else " (give its path with --worker)"
        raise ErroCalendario(f"{programa}: the worker program does not exist{como}")
    if not os.access(programa, os.X_OK):
        raise ErroCalendario(f"{programa}: the worker program is not executable")
    return os.path.abspath(programa)


def _ajustes(argumentos, pasta_programa):
    if argumentos.ladder:
        try:
            argumentos.bibliotecas = list(argumentos.bibliotecas) + [
                Biblioteca_Nivel(nivel) for nivel in sorted(NIVEIS_ESCADA)]
        except (ValueError, FileNotFoundError) as erro:
            raise ErroCalendario(f"--ladder: {erro}") from None
    if argumentos.gauntlet is None and not argumentos.bibliotecas:
        raise ErroCalendario("no strategy library given")
    if argumentos.gauntlet is not None and not argumentos.bibliotecas:
        raise ErroCalendario("--gauntlet: no other library given to play against")
    if argumentos.gauntlet is not None and not os.path.isfile(argumentos.gauntlet):
        raise ErroCalendario(f"{argumentos.gauntlet}: --gauntlet: no such file")
    bibliotecas, notas = Reune_Bibliotecas(argumentos.bibliotecas, argumentos.gauntlet)
    for nota in notas:
        print(f"zandova-tournament: {Escapa(nota)}", file=sys.stderr)
    regras = Le_Arquivo(argumentos.rules, "--rules") if argumentos.rules else None
    programa = None if argumentos.scheduler else _programa_local(argumentos, pasta_programa)
    gravacoes = None
    if argumentos.record is not None:
        relatorios = Arquivos_Relatorio(argumentos.results, argumentos.report_dir).values()
        try:
            Confere_Separacao(argumentos.record, [("--results", argumentos.results)]
                              + [("report", caminho) for caminho in relatorios])
            gravacoes = Prepara_Pasta(argumentos.record)
        except ErroGravacoes as erro:
            raise ErroCalendario(str(erro)) from None
    return Ajustes(
        bibliotecas=bibliotecas,
        aberturas=argumentos.openings,
        passos=argumentos.steps,
        resultados=argumentos.results,
        programa=programa,
        regras=regras,
        gauntlet=argumentos.gauntlet is not None,
        trabalhadores=argumentos.workers,
        isolado=not argumentos.no_sandbox,
        limites=Limites(argumentos.memory_limit, argumentos.process_limit, argumentos.cpu_limit,
                        argumentos.tmp_size, argumentos.file_size_limit, argumentos.open_files_limit),
        placar_wo=argumentos.forfeit,
        limite_chamada_ms=argumentos.call_limit,
        limite_partida_s=argumentos.match_time_limit,
        separadas=argumentos.isolate,
        pasta_relatorio=argumentos.report_dir,
        agendador=argumentos.scheduler,
        programa_remoto=argumentos.remote_worker,
        lote=argumentos.batch_size,
        gravacoes=gravacoes,
    )


def _verifica_sandbox(limites):
    bwrap = Localiza_Bwrap()
    if bwrap is None:
        raise ErroSandbox(
            "bwrap (bubblewrap) is not installed, and the strategies would run unconfined: "
            "install it (apt-get install bubblewrap) or run with --no-sandbox"
        )
    Testa_Bwrap(bwrap, limites.tmp_mib)


def _interrompe(numero, quadro):
    raise KeyboardInterrupt


def main(argv=None, pasta_programa=None):
    """Runs the program; returns its exit status. `pasta_programa` is where the worker program lies by default."""
    # Ctrl-C and a termination both stop the workers and report what was
    # played, even when the shell started us with SIGINT ignored.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    signal.signal(signal.SIGTERM, _interrompe)
    if pasta_programa is None:
        pasta_programa = os.path.dirname(os.path.abspath(sys.argv[0]))
    argumentos = _analisador().parse_args(argv)
    try:
        ajustes = _ajustes(argumentos, pasta_programa)
    except ErroCalendario as erro:
        print(f"zandova-tournament: {Escapa(str(erro))}", file=sys.stderr)
        return SAIDA_USO
    if ajustes.isolado and not ajustes.agendador:
        try:
            _verifica_sandbox(ajustes.limites)
        except ErroSandbox as erro:
            print(f"zandova-tournament: {Escapa(str(erro))}", file=sys.stderr)
            return SAIDA_FALHA
    try:
        return Executa(ajustes)
    except ErroCalendario as erro:
        print(f"zandova-tournament: {Escapa(str(erro))}", file=sys.stderr)
        return SAIDA_USO
