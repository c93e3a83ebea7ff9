"""Progress on standard error: a bar redrawn in place on a terminal, plain lines now and then elsewhere."""
import sys
import time

from zandova.tournament.terminal import Escapa

_LARGURA_BARRA = 30
_REDESENHO_S = 0.1
_LINHA_SIMPLES_S = 30.0


def _duracao(segundos):
    segundos = int(round(segundos))
    horas, resto = divmod(segundos, 3600)
    minutos, segundos = divmod(resto, 60)
    return f"{horas}:{minutos:02d}:{segundos:02d}" if horas else f"{minutos}:{segundos:02d}"


class Progresso:
    """Matches done out of the total; the rate and the time left count this run's matches only."""

    def __init__(self, total, feitas_antes, fluxo=None, relogio=time.monotonic):
        self.total = total
        self.feitas = feitas_antes
        self.desta_vez = 0
        self.fluxo = fluxo or sys.stderr
        self.relogio = relogio
        self.inicio = relogio()
        self.terminal = self.fluxo.isatty()
        self.ultimo = None
        self.decimo = self._decimo()
        self.barra_na_tela = False

    def _decimo(self):
        return 10 * self.feitas // self.total if self.total else 10

    def _estado(self):
        decorrido = self.relogio() - self.inicio
        taxa = self.desta_vez / decorrido if decorrido > 0 else 0.0
        restantes = self.total - self.feitas
        resto = f"{_duracao(restantes / taxa)} left" if taxa > 0 else "time left unknown"
        return f"{self.feitas}/{self.total} matches, {taxa:.1f}/s, {resto}"

    def Avanca(self):
        self.feitas += 1
        self.desta_vez += 1
        agora = self.relogio()
        if self.terminal:
            if self.ultimo is None or agora - self.ultimo >= _REDESENHO_S or self.feitas == self.total:
                self._desenha()
                self.ultimo = agora
            return
        decimo = self._decimo()
        if decimo > self.decimo or self.ultimo is None or agora - self.ultimo >= _LINHA_SIMPLES_S:
            self.decimo = decimo
            self.ultimo = agora
            self.fluxo.write(f"progress: {self._estado()}\n")
            self.fluxo.flush()

    def _desenha(self):
        cheia = _LARGURA_BARRA * self.feitas // self.total if self.total else _LARGURA_BARRA
        barra = "#" * cheia + "." * (_LARGURA_BARRA - cheia)
        self.fluxo.write(f"\r\x1b[K[{barra}] {self._estado()}")
        self.fluxo.flush()
        self.barra_na_tela = True

    def Nota(self, texto):
        """A message for the user, on its own line: the bar is drawn again below it."""
        if self.barra_na_tela:
            self.fluxo.write("\r\x1b[K")
        # Notes carry workers' last words and libraries' messages.
        self.fluxo.write(Escapa(texto.rstrip("\n")) + "\n")
        if self.barra_na_tela:
            self._desenha()
        self.fluxo.flush()

    def Fecha(self):
        if self.barra_na_tela:
            self.fluxo.write("\n")
            self.barra_na_tela = False
        self.fluxo.flush()
