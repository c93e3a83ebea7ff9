"""A tournament from start to report: the schedule, what is left to play, the play, the standings."""
import os
import sys
from collections import Counter
from dataclasses import dataclass, field

from zandova.tournament.distributed_run import ErroCluster, ExecucaoCluster
from zandova.tournament.local_run import ErroCopia, ExecucaoLocal
from zandova.tournament.progress import Progresso
from zandova.tournament.recordings import Caminho_No_Registro, ErroGravacoes, Nome_Gravacao, Remove
from zandova.tournament.report import Arquivos_Relatorio, Escreve_Csv, Escreve_Html, Texto
from zandova.tournament.safe_files import Regular
from zandova.tournament.results import (
    ArquivoResultados,
    ErroResultados,
    Le_Resultados,
    Registro_Jogada,
    Registro_Morte,
)
from zandova.tournament.sandbox import ErroSandbox, Limites
from zandova.tournament.schedule import Arquivo, Monta_Calendario
from zandova.tournament.standings import Classificacao
from zandova.tournament.terminal import Escapa
from zandova.tournament.worker_pool import ErroTrabalhador

SAIDA_OK = 0
SAIDA_FALHA = 1
SAIDA_INTERROMPIDA = 130


@dataclass
class Ajustes:
    """What the command line asks for; the first library is the challenger of a gauntlet."""

    bibliotecas: list
    aberturas: tuple
    passos: int
    resultados: str
    programa: str | None
    regras: Arquivo | None = None
    gauntlet: bool = False
    trabalhadores: int = 1
    isolado: bool = True
    limites: Limites = field(default_factory=Limites)
    placar_wo: tuple = (0, 3)
    limite_chamada_ms: int = 1000
    limite_partida_s: float = 60.0
    # Every match with each strategy in a host process of its own (--isolate).
    separadas: bool = False
    pasta_relatorio: str | None = None
    agendador: str | None = None
    programa_remoto: str | None = None
    lote: int = 14
    # The directory of the match files (its real path), or None: no recordings.
    gravacoes: str | None = None


def _executor(ajustes, avisa):
    if ajustes.agendador:
        return ExecucaoCluster(ajustes.agendador, ajustes, avisa)
    return ExecucaoLocal(ajustes, avisa)


def _ajustes_do_relatorio(ajustes):
    formato = "gauntlet of " + ajustes.bibliotecas[0].nome if ajustes.gauntlet else "round robin"
    return [
        ("Format", formato),
        ("Libraries", len(ajustes.bibliotecas)),
        ("Openings", ", ".join(ajustes.aberturas)),
        ("Steps", ajustes.passos),
        ("Rules", ajustes.regras.caminho if ajustes.regras else "built-in"),
        ("Forfeit", f"{ajustes.placar_wo[0]}-{ajustes.placar_wo[1]}"),
        ("Results file", os.path.abspath(ajustes.resultados)),
        ("Recordings", ajustes.gravacoes or "none"),
    ]


def _registro(partida, desfecho, ajustes):
    """The record of a match played or lost twice with its worker; with --record, its match file."""
    if desfecho.morte is not None:
        registro = Registro_Morte(partida, desfecho.morte)
    else:
        registro = Registro_Jogada(partida, desfecho.resposta, ajustes.placar_wo)
    if ajustes.gravacoes:
        # The file is the one the request named: the answer only says whether the match left it.
        arquivo = os.path.join(ajustes.gravacoes, Nome_Gravacao(partida))
        if not (desfecho.resposta and desfecho.resposta["record"] and Regular(arquivo)):
            # What a worker that died may have left there is no recording of this record, nor
            # is a link or another thing a strategy of the match put in place of its file.
            Remove(arquivo)
            arquivo = None
        registro["recording"] = Caminho_No_Registro(arquivo, ajustes.resultados) if arquivo else None
    return registro


def Executa(ajustes, saida=None, erros=None):
    """Plays what is left of the tournament and reports; returns the exit status."""
    saida = saida or sys.stdout
    erros = erros or sys.stderr
    partidas = Monta_Calendario(
        ajustes.bibliotecas, ajustes.aberturas, ajustes.passos, ajustes.regras, ajustes.gauntlet
    )
    try:
        registros, avisos = Le_Resultados(ajustes.resultados)
    except ErroResultados as erro:
        print(f"zandova-tournament: {Escapa(str(erro))}", file=erros)
        return SAIDA_FALHA
    for aviso in avisos:
        print(f"zandova-tournament: {Escapa(aviso)}", file=erros)
    a_jogar = [partida for partida in partidas if partida.Chave() not in registros]
    onde = f"on the cluster at {ajustes.agendador}" if ajustes.agendador else f"with {ajustes.trabalhadores} worker(s)"
    print(
        f"{len(partidas)} matches in the schedule, {len(partidas) - len(a_jogar)} already in "
        f"{ajustes.resultados}, {len(a_jogar)} to play {onde}",
        file=erros,
    )

    nao_jogadas = Counter()
    interrompido = False
    falha = None
    if a_jogar:
        progresso = Progresso(len(partidas), len(partidas) - len(a_jogar), erros)
        try:
            with ArquivoResultados(ajustes.resultados) as arquivo:
                for partida, desfecho in _executor(ajustes, progresso.Nota).Joga(a_jogar):
                    if desfecho.erro is not None:
                        if desfecho.erro not in nao_jogadas:
                            progresso.Nota(
                                f"match {partida.indice} ({partida.azul.nome} against {partida.amarela.nome}, "
                                f"{partida.abertura}) cannot be played: {desfecho.erro}"
                            )
                        nao_jogadas[desfecho.erro] += 1
                    else:
                        registro = _registro(partida, desfecho, ajustes)
                        arquivo.Acrescenta(registro)
                        registros[partida.Chave()] = registro
                    progresso.Avanca()
        except KeyboardInterrupt:
            interrompido = True
        except (ErroTrabalhador, ErroSandbox, ErroResultados, ErroCluster, ErroCopia, ErroGravacoes) as erro:
            falha = str(erro)
        finally:
            progresso.Fecha()

    resumo = Classificacao(ajustes.bibliotecas, partidas, registros, ajustes.placar_wo)
    print(Texto(resumo), file=saida, end="")
    saida.flush()
    status = SAIDA_OK
    arquivos = Arquivos_Relatorio(ajustes.resultados, ajustes.pasta_relatorio)
    try:
        os.makedirs(os.path.dirname(arquivos["html"]), exist_ok=True)
        Escreve_Csv(resumo, arquivos)
        Escreve_Html(resumo, arquivos["html"], _ajustes_do_relatorio(ajustes), nao_jogadas)
        print(f"\nReport: {arquivos['html']} (and CSV files beside it)", file=saida)
    except OSError as erro:
        onde = erro.filename or os.path.dirname(arquivos["html"])
        print(f"zandova-tournament: {Escapa(str(onde))}: cannot write the report: {erro.strerror}", file=erros)
        status = SAIDA_FALHA
    if nao_jogadas:
        print(f"zandova-tournament: {sum(nao_jogadas.values())} matches could not be played "
              "(they are not recorded; a rerun tries them again):", file=erros)
        for texto, vezes in sorted(nao_jogadas.items()):
            print(f"  {vezes} x {Escapa(texto)}", file=erros)
        status = SAIDA_FALHA
    if falha is not None:
        print(f"zandova-tournament: {Escapa(falha)}", file=erros)
        return SAIDA_FALHA
    if interrompido:
        print(
            f"zandova-tournament: interrupted; {resumo.jogadas} of {resumo.total} matches are recorded "
            "in the results file, and the same command plays the rest",
            file=erros,
        )
        return SAIDA_INTERROMPIDA
    return status
