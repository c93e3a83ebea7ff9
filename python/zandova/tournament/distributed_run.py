"""Matches played on a Dask distributed cluster.

The matches go out in batches, each the matches of one pairing (or part of
them); a task receives the bytes of its two libraries (and of the rules
file), checks their SHA-256, writes them to a private temporary directory
and plays its batch with one `zandova-tournament-worker` in the sandbox of
the machine it runs on. The task's code travels with it (pickled by value),
so the worker machines need Python with `distributed` and the worker
program, not this package.

The worker program on those machines is the one `--remote-worker` names,
else the one the environment variable ZANDOVA_TOURNAMENT_WORKER names there,
else `zandova-tournament-worker` on their PATH.
"""
import hashlib
import os
import shutil
import socket
import sys
import tempfile
import uuid

from zandova.tournament.local_run import Pedido_Da_Partida
from zandova.tournament.sandbox import Comando_Trabalhador, ErroSandbox, Limites
from zandova.tournament.worker_pool import Desfecho, ErroTrabalhador, PoolLocal

VARIAVEL_PROGRAMA = "ZANDOVA_TOURNAMENT_WORKER"
NOME_PROGRAMA = "zandova-tournament-worker"
_PRAZO_CONEXAO_S = 20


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


def _grava(pasta, nome, dados, sha):
    maquina = socket.gethostname()
    chegou = hashlib.sha256(dados).hexdigest()
    if chegou != sha:
        raise RuntimeError(f"{maquina}: {nome} arrived damaged: its SHA-256 is {chegou}, not {sha}")
    caminho = os.path.join(pasta, nome)
    with open(caminho, "wb") as arquivo:
        arquivo.write(dados)
    os.chmod(caminho, 0o444)
    return caminho


def Joga_Lote(pedidos, bibliotecas, regras, ajustes):
    """Runs on a Dask worker: plays `pedidos` and returns (id, kind, value) for each.

    `pedidos` name the libraries by SHA-256; `bibliotecas` maps each to its
    bytes; `regras` is (SHA-256, bytes) or None. Kind is "resposta",
    "erro" or "morte", as the fields of a `Desfecho`.
    """
    maquina = socket.gethostname()
    pasta = tempfile.mkdtemp(prefix="zandova-tournament-")
    try:
        caminhos = {sha: _grava(pasta, f"{sha}.so", dados, sha) for sha, dados in bibliotecas.items()}
        caminho_regras = _grava(pasta, "rules.toml", regras[1], regras[0]) if regras else None
        programa = Programa_Remoto(ajustes["programa"])
        leituras = list(caminhos.values()) + ([caminho_regras] if caminho_regras else [])
        comando, preparo, ambiente = Comando_Trabalhador(
            programa, leituras, ajustes["isolado"], Limites(*ajustes["limites"])
        )
        locais = [dict(pedido, blue=caminhos[pedido["blue"]], yellow=caminhos[pedido["yellow"]], rules=caminho_regras)
                  for pedido in pedidos]
        resultado = []
        with PoolLocal(comando, 1, preparo, ambiente) as pool:
            for desfecho in pool.Joga(locais):
                for tipo in ("resposta", "erro", "morte"):
                    valor = getattr(desfecho, tipo)
                    if valor is not None:
                        resultado.append((desfecho.identificador, tipo, valor))
        return resultado
    except (ErroTrabalhador, ErroSandbox) as erro:
        raise RuntimeError(f"{maquina}: {erro}") from None
    finally:
        shutil.rmtree(pasta, ignore_errors=True)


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


def _bytes_conferidos(arquivo, o_que):
    try:
        with open(arquivo.caminho, "rb") as leitura:
            dados = leitura.read()
    except OSError as erro:
        raise ErroCluster(f"{arquivo.caminho}: {o_que}: cannot read it: {erro.strerror}") from None
    if hashlib.sha256(dados).hexdigest() != arquivo.sha256:
        raise ErroCluster(f"{arquivo.caminho}: {o_que}: the file changed since the tournament started")
    return dados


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
            bibliotecas = {}
            for partida in partidas:
                for biblioteca in (partida.azul, partida.amarela):
                    if biblioteca.sha256 not in bibliotecas:
                        dados = _bytes_conferidos(biblioteca, "strategy library")
                        bibliotecas[biblioteca.sha256] = cliente.scatter(dados, hash=False)
            regras = None
            if ajustes.regras:
                regras = (ajustes.regras.sha256, cliente.scatter(_bytes_conferidos(ajustes.regras, "rules file"), hash=False))
            remotos = {
                "programa": ajustes.programa_remoto,
                "isolado": ajustes.isolado,
                "limites": ajustes.limites.Valores(),
            }
            sessao = uuid.uuid4().hex[:12]
            por_indice = {partida.indice: partida for partida in partidas}
            identidade = {sha: sha for sha in bibliotecas}
            for numero, lote in enumerate(Lotes(partidas, ajustes.lote)):
                pedidos = [Pedido_Da_Partida(partida, identidade, None, ajustes) for partida in lote]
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
                    yield por_indice[identificador], Desfecho(identificador, **{tipo: valor})
        finally:
            pendentes = [futuro for futuro in futuros if not futuro.done()]
            if pendentes:
                cliente.cancel(pendentes)
            cliente.close()
