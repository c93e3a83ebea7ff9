"""A pool of `zandova-tournament-worker` processes on this machine.

Each worker has one match in flight at a time, so that when a worker dies
the match it died on is known. A dead worker is replaced and its match
played again, first in the queue; a match that takes down a worker a second
time is not played a third time: it is handed back as a death, and the
tournament decides what it counts as. A worker that keeps no answer within
the match's own time limit and a margin is stopped and counts as dead.

A worker program that cannot run at all (no worker has answered anything
yet, and workers died on three different matches, or twice on each match
left) stops the pool with its last words instead: those deaths say nothing
about the matches. Once any worker has answered, the program is known to
work, and a death is laid at the door of the match it happened on.
"""
import os
import selectors
import signal
import subprocess
import time
from collections import deque

from zandova.tournament.protocol import Codifica, Identificador, Le_Resposta, RespostaInvalida

FOLGA_VIGIA_S = 30.0
_MORTES_SEM_RESPOSTA = 3
_MORTES_POR_PARTIDA = 2
_LINHAS_GUARDADAS = 20
_ESPERA_MAXIMA_S = 1.0
_PRAZO_SAIDA_S = 5.0
_PRAZO_TERMINO_S = 1.0
_BLOCO = 1 << 16
_PEDACO_MOSTRADO = 200


class ErroTrabalhador(Exception):
    """The worker program cannot play: it does not start, or dies before any answer."""


class Desfecho:
    """What became of a request: answered (`resposta`, a played match, or `erro`, a
    match the worker cannot play) or it took down the worker twice (`morte`).

    A plain class: it travels by value to a cluster's machines (see `Limites`)."""

    __slots__ = ("identificador", "resposta", "erro", "morte")

    def __init__(self, identificador, resposta=None, erro=None, morte=None):
        self.identificador = identificador
        self.resposta = resposta
        self.erro = erro
        self.morte = morte

    def __repr__(self):
        return (f"Desfecho({self.identificador}, resposta={self.resposta!r}, "
                f"erro={self.erro!r}, morte={self.morte!r})")


def Descreve_Termino(codigo):
    if codigo is None:
        return "still running"
    if codigo < 0:
        try:
            return f"killed by signal {signal.Signals(-codigo).name}"
        except ValueError:
            return f"killed by signal {-codigo}"
    return f"exit status {codigo}"


class _Trabalhador:
    def __init__(self, numero, comando, preparo, ambiente):
        self.numero = numero
        try:
            self.processo = subprocess.Popen(
                comando,
                stdin=subprocess.PIPE,
                stdout=subprocess.PIPE,
                stderr=subprocess.PIPE,
                preexec_fn=preparo,
                env=ambiente,
                start_new_session=True,
            )
        except OSError as erro:
            raise ErroTrabalhador(f"{comando[0]}: cannot start it: {erro.strerror}") from None
        except subprocess.SubprocessError as erro:
            raise ErroTrabalhador(f"{comando[0]}: cannot start it: {erro}") from None
        os.set_blocking(self.processo.stdout.fileno(), False)
        os.set_blocking(self.processo.stderr.fileno(), False)
        self.saida = bytearray()
        self.erros = bytearray()
        self.ultimas = deque(maxlen=_LINHAS_GUARDADAS)
        self.pedido = None
        self.prazo = None

    def Envia(self, pedido, prazo):
        self.pedido = pedido
        self.prazo = prazo
        try:
            self.processo.stdin.write(Codifica(pedido))
            self.processo.stdin.flush()
        except OSError:
            # A worker that is gone closes its output too: the pool learns of
            # the death there, with the match still marked as in flight.
            pass

    def Le_Saida(self):
        """The whole lines read from the worker's output, and whether it has ended."""
        fim = self._le(self.processo.stdout, self.saida)
        *linhas, resto = self.saida.split(b"\n")
        self.saida = bytearray(resto)
        return [bytes(linha) for linha in linhas if linha.strip()], fim

    def Le_Erros(self):
        fim = self._le(self.processo.stderr, self.erros)
        *linhas, resto = self.erros.split(b"\n")
        self.erros = bytearray(resto)
        for linha in linhas:
            self.Guarda(linha.decode(errors="replace"))
        return fim

    def Guarda(self, texto):
        self.ultimas.append(texto.rstrip()[:_PEDACO_MOSTRADO])

    def Ultimas_Palavras(self):
        if self.erros.strip():
            self.Guarda(self.erros.decode(errors="replace"))
            self.erros.clear()
        if not self.ultimas:
            return ""
        return "; its last words:\n  " + "\n  ".join(self.ultimas)

    @staticmethod
    def _le(fluxo, acumulado):
        try:
            bloco = os.read(fluxo.fileno(), _BLOCO)
        except BlockingIOError:
            return False
        acumulado += bloco
        return not bloco

    def Terminou(self):
        """Whether the worker has ended, without reaping it: its process group stays addressable."""
        try:
            return os.waitid(os.P_PID, self.processo.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None
        except ChildProcessError:
            return True

    def Sinaliza(self, sinal):
        try:
            os.killpg(self.processo.pid, sinal)
        except (ProcessLookupError, PermissionError):
            pass

    def Fecha_Entrada(self):
        try:
            self.processo.stdin.close()
        except OSError:
            pass

    def Recolhe(self):
        """Kills what is left of the worker's process group, then reaps the worker."""
        self.Sinaliza(signal.SIGKILL)
        self.processo.wait()
        self.Fecha_Entrada()
        self.processo.stdout.close()
        self.processo.stderr.close()


class PoolLocal:
    """Worker processes started from `comando`, at most `maximo` at a time.

    `preparo` runs in each worker's child before exec (resource limits);
    `ambiente` is its environment (None: ours); `avisa` receives notes for
    the user (a worker replaced, a match played again).
    """

    def __init__(self, comando, maximo, preparo=None, ambiente=None, folga_vigia_s=FOLGA_VIGIA_S, avisa=None):
        self.comando = list(comando)
        self.maximo = maximo
        self.preparo = preparo
        self.ambiente = ambiente
        self.folga_vigia_s = folga_vigia_s
        self.avisa = avisa or (lambda texto: None)
        self.seletor = selectors.DefaultSelector()
        self.trabalhadores = []
        self.iniciados = 0
        self.alguma_resposta = False
        self.mortes_iniciais = set()

    def __enter__(self):
        return self

    def __exit__(self, *excecao):
        self.Encerra(rapido=excecao[0] is not None)

    def Joga(self, pedidos):
        """Yields a `Desfecho` for each request, in the order they end."""
        pendentes = deque(pedidos)
        mortes = {}
        try:
            while pendentes or self._ocupados():
                self._distribui(pendentes)
                yield from self._espera(pendentes, mortes)
        except BaseException:
            self.Encerra(rapido=True)
            raise
        self.Encerra()

    def Encerra(self, rapido=False):
        """Stops every worker: end of input first (a worker ends on it), then signals."""
        trabalhadores, self.trabalhadores = self.trabalhadores, []
        for trabalhador in trabalhadores:
            self._esquece(trabalhador)
            trabalhador.Fecha_Entrada()
        if not rapido:
            self._aguarda(trabalhadores, _PRAZO_SAIDA_S)
        for trabalhador in trabalhadores:
            if not trabalhador.Terminou():
                trabalhador.Sinaliza(signal.SIGTERM)
        self._aguarda(trabalhadores, _PRAZO_TERMINO_S)
        for trabalhador in trabalhadores:
            trabalhador.Recolhe()

    @staticmethod
    def _aguarda(trabalhadores, prazo_s):
        limite = time.monotonic() + prazo_s
        while time.monotonic() < limite and not all(t.Terminou() for t in trabalhadores):
            time.sleep(0.02)

    def _ocupados(self):
        return [t for t in self.trabalhadores if t.pedido is not None]

    def _inicia(self):
        self.iniciados += 1
        trabalhador = _Trabalhador(self.iniciados, self.comando, self.preparo, self.ambiente)
        self.seletor.register(trabalhador.processo.stdout, selectors.EVENT_READ, (trabalhador, "saida"))
        self.seletor.register(trabalhador.processo.stderr, selectors.EVENT_READ, (trabalhador, "erros"))
        self.trabalhadores.append(trabalhador)
        return trabalhador

    def _envia(self, trabalhador, pedido):
        trabalhador.Envia(pedido, time.monotonic() + pedido["wall_limit_s"] + self.folga_vigia_s)

    def _distribui(self, pendentes):
        for trabalhador in self.trabalhadores:
            if not pendentes:
                return
            if trabalhador.pedido is None:
                self._envia(trabalhador, pendentes.popleft())
        while pendentes and len(self.trabalhadores) < self.maximo:
            self._envia(self._inicia(), pendentes.popleft())

    def _espera(self, pendentes, mortes):
        agora = time.monotonic()
        prazos = [t.prazo for t in self._ocupados()]
        espera = min([_ESPERA_MAXIMA_S] + [max(0.0, prazo - agora) for prazo in prazos])
        for chave, _ in self.seletor.select(espera):
            trabalhador, canal = chave.data
            if trabalhador not in self.trabalhadores:
                continue
            if canal == "erros":
                if trabalhador.Le_Erros():
                    self.seletor.unregister(trabalhador.processo.stderr)
                continue
            linhas, fim = trabalhador.Le_Saida()
            for linha in linhas:
                desfecho = self._resposta(trabalhador, linha)
                if desfecho is not None:
                    yield desfecho
            if fim:
                yield from self._morte(trabalhador, "it stopped", pendentes, mortes)
        agora = time.monotonic()
        for trabalhador in self._ocupados():
            if agora > trabalhador.prazo:
                limite = trabalhador.pedido["wall_limit_s"] + self.folga_vigia_s
                trabalhador.Sinaliza(signal.SIGKILL)
                yield from self._morte(
                    trabalhador, f"no answer within {limite:g} s, so it was stopped", pendentes, mortes
                )

    def _resposta(self, trabalhador, linha):
        pedido = trabalhador.pedido
        if pedido is None or Identificador(linha) != pedido["id"]:
            # Not an answer to the match in flight: kept for the worker's
            # last words, and otherwise left aside.
            trabalhador.Guarda("(ignored output) " + linha.decode(errors="replace"))
            return None
        trabalhador.pedido = None
        self.alguma_resposta = True
        try:
            resposta = Le_Resposta(linha)
        except RespostaInvalida as erro:
            trecho = linha[:_PEDACO_MOSTRADO].decode(errors="replace")
            return Desfecho(pedido["id"], erro=f"the worker's answer is not understood ({erro}): {trecho}")
        if "error" in resposta:
            return Desfecho(pedido["id"], erro=resposta["error"])
        return Desfecho(pedido["id"], resposta=resposta)

    def _esquece(self, trabalhador):
        for fluxo in (trabalhador.processo.stdout, trabalhador.processo.stderr):
            try:
                self.seletor.unregister(fluxo)
            except (KeyError, ValueError):
                pass

    def _morte(self, trabalhador, causa, pendentes, mortes):
        self.trabalhadores.remove(trabalhador)
        self._esquece(trabalhador)
        trabalhador.Le_Erros()
        trabalhador.Recolhe()
        pedido = trabalhador.pedido
        texto = f"{causa} ({Descreve_Termino(trabalhador.processo.returncode)})"
        anteriores = mortes.setdefault(pedido["id"], []) if pedido is not None else []
        anteriores.append(texto)
        if not self.alguma_resposta:
            self._desiste_se_nada_responde(pedido, pendentes, mortes, texto, trabalhador)
        if pedido is None:
            self.avisa(f"worker {trabalhador.numero}: {texto} between matches")
            return
        # Blame needs a worker program seen to work: before any answer, the
        # deaths may be the program's own.
        if len(anteriores) >= _MORTES_POR_PARTIDA and self.alguma_resposta:
            yield Desfecho(pedido["id"], morte="the worker died twice playing it: " + "; then ".join(anteriores))
            return
        self.avisa(
            f"worker {trabalhador.numero}: {texto} during match {pedido['id']}; "
            f"it is played again on a new worker{trabalhador.Ultimas_Palavras()}"
        )
        if len(anteriores) == 1:
            pendentes.appendleft(pedido)
        else:
            pendentes.append(pedido)

    def _desiste_se_nada_responde(self, pedido, pendentes, mortes, texto, trabalhador):
        """Stops the pool when workers die and none has answered yet: on three different
        matches, or on every match left, each twice (a tournament of two matches)."""
        self.mortes_iniciais.add(pedido["id"] if pedido is not None else object())
        restantes = [p["id"] for p in pendentes] + [t.pedido["id"] for t in self._ocupados()]
        if pedido is not None:
            restantes.append(pedido["id"])
        todas_duas_vezes = all(len(mortes.get(ident, ())) >= _MORTES_POR_PARTIDA for ident in restantes)
        if len(self.mortes_iniciais) >= _MORTES_SEM_RESPOSTA or todas_duas_vezes:
            raise ErroTrabalhador(
                f"{self.comando[-1]}: no worker has answered anything, and workers died on "
                f"{len(self.mortes_iniciais)} different matches: the worker program cannot run here "
                f"(or the first matches' libraries take it down): {texto}{trabalhador.Ultimas_Palavras()}"
            )
