"""Matches played on a Dask distributed cluster.

The matches go out in batches, each the matches of one pairing (or part of
them); a task receives the bytes of its two libraries (and of the rules
file), checks their SHA-256, writes them to a private temporary directory
and plays its batch with one `zandova-tournament-worker` in the sandbox of
the machine it runs on. The task's code travels with it (pickled by value),
so the worker machines need Python with `distributed` and the worker
program, not this package. With --record the match files are written on the
machine that plays, in a private directory of the task, and travel back
with the batch's results: the machine that runs the tournament writes them
where a local run would have.

The worker program on those machines is the one `--remote-worker` names,
else the one the environment variable ZANDOVA_TOURNAMENT_WORKER names there,
else `zandova-tournament-worker` on their PATH.
"""
import os
import shutil
import socket
import sys
import tempfile
import uuid

from zandova.tournament.local_run import (
    Bibliotecas_Das_Partidas,
    Confere,
    Devolve_Caminhos,
    ErroCopia,
    Grava_Copia,
    Le_Inteiro,
    Pedido_Da_Partida,
)
from zandova.tournament.recordings import Escreve as Escreve_Gravacao
from zandova.tournament.safe_files import Le as Le_Arquivo
from zandova.tournament.sandbox import MIB, Comando_Trabalhador, ErroSandbox, Limites
from zandova.tournament.worker_pool import Desfecho, ErroTrabalhador, PoolLocal

VARIAVEL_PROGRAMA = "ZANDOVA_TOURNAMENT_WORKER"
NOME_PROGRAMA = "zandova-tournament-worker"
_PRAZO_CONEXAO_S = 20
# The largest match file taken back when the sandbox sets no limit on the size of files.
GRAVACAO_MAXIMA = 1 << 30


class ErroCluster(Exception):
    """The cluster cannot be reached, or a batch failed there; the text names the machine."""


def Programa_Remoto(explicito):
    maquina = socket.gethostname()
    programa = explicito or os.environ.get(VARIAVEL_PROGRAMA) or shutil.which(NOME_PROGRAMA)
    if not programa:
        raise RuntimeError(
            f"{maquina}: no {NOME_PROGRAMA} here: install it on this machine's PATH, "
            f"or set {VARIAVEL_PROGRAMA} when starting dask-worker"
        )
    if not os.access(programa, os.X_OK):
        raise RuntimeError(f"{maquina}: {programa}: the worker program is missing or not executable")
    return programa


def _toma_arquivo(caminho, maquina, limite=GRAVACAO_MAXIMA):
    """The bytes of the match file at `caminho`, which is removed; at most `limite` of them.

    The directory is writable from the sandbox, and this runs outside it,
    with the rights of the Dask worker: a strategy could have put a link
    there in place of its match's file (to /proc/self/environ, to a key) for
    this task to read and ship to the organiser. The file is opened without
    following links, must be a regular file and have a bounded size; when it
    is not, OSError says why, and nothing of it is read.
    """
    try:
        return Le_Arquivo(caminho, limite)
    finally:
        try:
            os.unlink(caminho)
        except OSError:
            pass


def Joga_Lote(pedidos, bibliotecas, regras, ajustes):
    """Runs on a Dask worker: plays `pedidos` and returns (id, kind, value) for each.

    `pedidos` name the libraries by SHA-256; `bibliotecas` maps each to its
    original path and its bytes; `regras` is (SHA-256, original path, bytes)
    or None. Kind is "resposta", "erro" or "morte", as the fields of a
    `Desfecho`; an answer's `record`, when the match left its file, is the
    file's bytes.
    """
    maquina = socket.gethostname()
    pasta = os.path.realpath(tempfile.mkdtemp(prefix="zandova-tournament-"))
    gravacoes = None
    if any("record" in pedido for pedido in pedidos):
        gravacoes = os.path.realpath(tempfile.mkdtemp(prefix="zandova-tournament-recordings-"))
    try:
        caminhos, originais = {}, {}
        for sha, (original, dados) in bibliotecas.items():
            caminhos[sha] = Grava_Copia(pasta, original, dados, sha)
            originais[caminhos[sha]] = original
        caminho_regras = None
        if regras:
            caminho_regras = Grava_Copia(pasta, regras[1], regras[2], regras[0])
            originais[caminho_regras] = regras[1]
        programa = Programa_Remoto(ajustes["programa"])
        limites = Limites(*ajustes["limites"])
        # No match file the sandbox let be written is larger than its limit on a file.
        limite_gravacao = limites.arquivo_mib * MIB if ajustes["isolado"] and limites.arquivo_mib else GRAVACAO_MAXIMA
        comando, preparo, ambiente = Comando_Trabalhador(
            programa, [pasta], ajustes["isolado"], limites, [gravacoes] if gravacoes else []
        )
        locais = []
        gravacoes_pedidas = {}
        for pedido in pedidos:
            local = dict(pedido, blue=caminhos[pedido["blue"]], yellow=caminhos[pedido["yellow"]], rules=caminho_regras)
            if "record" in pedido:
                arquivo = os.path.join(gravacoes, os.path.basename(pedido["record"]["path"]))
                local["record"] = dict(pedido["record"], path=arquivo)
                gravacoes_pedidas[pedido["id"]] = arquivo
            locais.append(local)
        resultado = []
        with PoolLocal(comando, 1, preparo, ambiente) as pool:
            for desfecho in pool.Joga(locais):
                if desfecho.erro is not None:
                    resultado.append((desfecho.identificador, "erro", Devolve_Caminhos(desfecho.erro, originais)))
                elif desfecho.morte is not None:
                    resultado.append((desfecho.identificador, "morte", desfecho.morte))
                else:
                    resposta = desfecho.resposta
                    if resposta["record"] is not None:
                        # The file the request named, whatever path the answer gives. One that
                        # is no longer the match's file (a strategy of the match replaced it)
                        # is no recording; the result stands, as the worker gave it.
                        try:
                            dados = _toma_arquivo(gravacoes_pedidas[desfecho.identificador], maquina,
                                                  limite_gravacao)
                        except OSError:
                            dados = None
                        resposta = dict(resposta, record=dados)
                    resultado.append((desfecho.identificador, "resposta", resposta))
        return resultado
    except (ErroTrabalhador, ErroSandbox, ErroCopia) as erro:
        raise RuntimeError(f"{maquina}: {erro}") from None
    finally:
        shutil.rmtree(pasta, ignore_errors=True)
        if gravacoes:
            shutil.rmtree(gravacoes, ignore_errors=True)


def Lotes(partidas, tamanho):
    """The matches grouped by pairing, in the schedule's order, cut into batches of at most `tamanho`."""
    por_par = {}
    for partida in partidas:
        par = frozenset((partida.azul.sha256, partida.amarela.sha256))
        por_par.setdefault(par, []).append(partida)
    lotes = []
    for grupo in por_par.values():
        lotes += [grupo[n : n + tamanho] for n in range(0, len(grupo), tamanho)]
    return sorted(lotes, key=lambda lote: lote[0].indice)


class ExecucaoCluster:
    def __init__(self, endereco, ajustes, avisa):
        self.endereco = endereco
        self.ajustes = ajustes
        self.avisa = avisa

    def Joga(self, partidas):
        """Yields (match, `Desfecho`) as each batch ends."""
        import cloudpickle
        from distributed import Client, as_completed

        # The package travels by value; distributed also asks whether the
        # task's own module is registered, by its exact name.
        for modulo in ("zandova.tournament", __name__):
            if modulo not in cloudpickle.list_registry_pickle_by_value():
                cloudpickle.register_pickle_by_value(sys.modules[modulo])
        ajustes = self.ajustes
        try:
            cliente = Client(self.endereco, timeout=f"{_PRAZO_CONEXAO_S}s")
        except (OSError, TimeoutError, ValueError) as erro:
            raise ErroCluster(f"{self.endereco}: cannot reach the Dask scheduler: {erro}") from None
        futuros = []
        try:
            # Each file's bytes go to the cluster once; the tasks get references to them.
            bibliotecas = {}
            for biblioteca in Bibliotecas_Das_Partidas(partidas):
                dados = Confere(biblioteca.caminho, Le_Inteiro(biblioteca.caminho), biblioteca.sha256)
                bibliotecas[biblioteca.sha256] = (biblioteca.caminho, cliente.scatter(dados, hash=False))
            regras = None
            if ajustes.regras:
                dados = Confere(ajustes.regras.caminho, Le_Inteiro(ajustes.regras.caminho), ajustes.regras.sha256)
                regras = (ajustes.regras.sha256, ajustes.regras.caminho, cliente.scatter(dados, hash=False))
            remotos = {
                "programa": ajustes.programa_remoto,
                "isolado": ajustes.isolado,
                "limites": ajustes.limites.Valores(),
            }
            sessao = uuid.uuid4().hex[:12]
            por_indice = {partida.indice: partida for partida in partidas}
            pedidos_por_indice = {}
            identidade = {sha: sha for sha in bibliotecas}
            for numero, lote in enumerate(Lotes(partidas, ajustes.lote)):
                pedidos = [Pedido_Da_Partida(partida, identidade, None, ajustes) for partida in lote]
                pedidos_por_indice.update((pedido["id"], pedido) for pedido in pedidos)
                usadas = {sha: bibliotecas[sha] for pedido in pedidos for sha in (pedido["blue"], pedido["yellow"])}
                futuros.append(
                    cliente.submit(
                        Joga_Lote, pedidos, usadas, regras, remotos, key=f"zandova-tournament-{sessao}-{numero}", pure=False
                    )
                )
            for futuro in as_completed(futuros):
                try:
                    itens = futuro.result()
                except Exception as erro:
                    raise ErroCluster(f"a batch of matches failed on the cluster: {erro}") from None
                for identificador, tipo, valor in itens:
                    if tipo == "resposta" and valor["record"] is not None:
                        arquivo = pedidos_por_indice[identificador]["record"]["path"]
                        Escreve_Gravacao(arquivo, valor["record"])
                        valor = dict(valor, record=arquivo)
                    yield por_indice[identificador], Desfecho(identificador, **{tipo: valor})
        finally:
            pendentes = [futuro for futuro in futuros if not futuro.done()]
            if pendentes:
                cliente.cancel(pendentes)
            cliente.close()
