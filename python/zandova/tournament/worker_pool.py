"""A pool of `zandova-tournament-worker` processes on this machine.

Each new worker is first sent a probe: a request whose libraries do not
exist, which a working worker answers with an error at once. A worker that
dies or stays silent on its probe shows that the program cannot run here
(a missing library, a sandbox that cannot start, limits too tight): the
second such worker stops the pool with its last words, and no match is
blamed for it.

A worker that has answered its probe gets one match at a time, so that when
it dies the match it died on is known. The dead worker is replaced and its
match played again, first in the queue; a match that takes down a worker a
second time is not played a third time: it is handed back as a death, and
the tournament decides what it counts as. A worker that gives no answer
within the match's own time limit and a margin is stopped and counts as
dead.
"""
import os
import selectors
import signal
import subprocess
import time
from collections import deque

from zandova.tournament.protocol import Codifica, Identificador, Le_Resposta, Pedido_Sonda, RespostaInvalida

FOLGA_VIGIA_S = 30.0
# A worker starts in milliseconds; the margin is for a machine under load.
PRAZO_SONDA_S = 30.0
_FALHAS_DE_SONDA = 2
_MORTES_POR_PARTIDA = 2
_LINHAS_GUARDADAS = 20
_ESPERA_MAXIMA_S = 1.0
_PRAZO_SAIDA_S = 5.0
_PRAZO_TERMINO_S = 1.0
_BLOCO = 1 << 16
# No answer is near this long: a longer line is output gone astray.
_LINHA_MAXIMA = 1 << 20
_PEDACO_MOSTRADO = 200


class ErroTrabalhador(Exception):
    """The worker program cannot run here: it does not start, or does not answer its probe."""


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
    if codigo > 128:
        # bwrap, like a shell, reports a child killed by signal N as 128 + N.
        try:
            return f"exit status {codigo} (128 + {signal.Signals(codigo - 128).name})"
        except ValueError:
            pass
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
        self.limite_s = None
        self.em_sonda = False

    def Envia(self, pedido, limite_s):
        self.pedido = pedido
        self.limite_s = limite_s
        self.prazo = time.monotonic() + limite_s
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
        linhas, self.saida = self._separa(self.saida)
        return [bytes(linha) for linha in linhas if linha.strip()], fim

    def Le_Erros(self):
        fim = self._le(self.processo.stderr, self.erros)
        linhas, self.erros = self._separa(self.erros)
        for linha in linhas:
            self.Guarda(linha.decode(errors="replace"))
        return fim

    def _separa(self, acumulado):
        """The whole lines of `acumulado` and what follows them; an endless line is dropped."""
        *linhas, resto = acumulado.split(b"\n")
        if len(resto) > _LINHA_MAXIMA:
            self.Guarda(f"(a line of more than {_LINHA_MAXIMA} bytes, dropped)")
            resto = b""
        return linhas, bytearray(resto)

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

    def __init__(self, comando, maximo, preparo=None, ambiente=None, folga_vigia_s=FOLGA_VIGIA_S, avisa=None,
                 prazo_sonda_s=PRAZO_SONDA_S):
        self.comando = list(comando)
        self.maximo = maximo
        self.preparo = preparo
        self.ambiente = ambiente
        self.folga_vigia_s = folga_vigia_s
        self.prazo_sonda_s = prazo_sonda_s
        self.avisa = avisa or (lambda texto: None)
        self.seletor = selectors.DefaultSelector()
        self.trabalhadores = []
        self.iniciados = 0
        self.falhas_de_sonda = 0

    def __enter__(self):
        return self

    def __exit__(self, *excecao):
        self.Encerra(rapido=excecao[0] is not None)

    def Joga(self, pedidos):
        """Yields a `Desfecho` for each request, in the order they end."""
        pendentes = deque(pedidos)
        mortes = {}
        try:
            while pendentes or self._em_partida():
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

    def _em_partida(self):
        return [t for t in self.trabalhadores if t.pedido is not None and not t.em_sonda]

    def _inicia(self):
        self.iniciados += 1
        trabalhador = _Trabalhador(self.iniciados, self.comando, self.preparo, self.ambiente)
        self.seletor.register(trabalhador.processo.stdout, selectors.EVENT_READ, (trabalhador, "saida"))
        self.seletor.register(trabalhador.processo.stderr, selectors.EVENT_READ, (trabalhador, "erros"))
        self.trabalhadores.append(trabalhador)
        trabalhador.em_sonda = True
        trabalhador.Envia(Pedido_Sonda(), self.prazo_sonda_s)

    def _distribui(self, pendentes):
        for trabalhador in self.trabalhadores:
            if not pendentes:
                return
            if trabalhador.pedido is None:
                pedido = pendentes.popleft()
                trabalhador.Envia(pedido, pedido["wall_limit_s"] + self.folga_vigia_s)
        em_sonda = sum(1 for t in self.trabalhadores if t.em_sonda)
        while len(pendentes) > em_sonda and len(self.trabalhadores) < self.maximo:
            self._inicia()
            em_sonda += 1

    def _espera(self, pendentes, mortes):
        agora = time.monotonic()
        prazos = [t.prazo for t in self.trabalhadores if t.pedido is not None]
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
        for trabalhador in [t for t in self.trabalhadores if t.pedido is not None and agora > t.prazo]:
            trabalhador.Sinaliza(signal.SIGKILL)
            yield from self._morte(
                trabalhador, f"no answer within {trabalhador.limite_s:g} s, so it was stopped", pendentes, mortes
            )

    def _resposta(self, trabalhador, linha):
        pedido = trabalhador.pedido
        identificador = Identificador(linha)
        if pedido is None or identificador != pedido["id"]:
            # Not an answer to the request in flight: kept for the worker's
            # last words, and otherwise left aside.
            trabalhador.Guarda("(ignored output) " + linha.decode(errors="replace"))
            return None
        trabalhador.pedido = None
        if trabalhador.em_sonda:
            # Whatever it says to the probe, it runs and answers.
            trabalhador.em_sonda = False
            return None
        try:
            resposta = Le_Resposta(linha, "record" in pedido)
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
        texto = f"{causa} ({Descreve_Termino(trabalhador.processo.returncode)})"
        if trabalhador.em_sonda:
            self.falhas_de_sonda += 1
            if self.falhas_de_sonda >= _FALHAS_DE_SONDA:
                raise ErroTrabalhador(
                    f"{self.comando[-1]}: the worker program cannot run here: {texto} before answering "
                    f"its start-up probe{trabalhador.Ultimas_Palavras()}"
                )
            self.avisa(f"worker {trabalhador.numero}: {texto} before answering its start-up probe; "
                       f"another is started{trabalhador.Ultimas_Palavras()}")
            return
        pedido = trabalhador.pedido
        if pedido is None:
            self.avisa(f"worker {trabalhador.numero}: {texto} between matches{trabalhador.Ultimas_Palavras()}")
            return
        anteriores = mortes.setdefault(pedido["id"], [])
        anteriores.append(texto)
        if len(anteriores) >= _MORTES_POR_PARTIDA:
            yield Desfecho(pedido["id"], morte="the worker died twice playing it: " + "; then ".join(anteriores))
            return
        self.avisa(
            f"worker {trabalhador.numero}: {texto} during match {pedido['id']}; "
            f"it is played again on a new worker{trabalhador.Ultimas_Palavras()}"
        )
        pendentes.appendleft(pedido)
