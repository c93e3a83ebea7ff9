"""Gymnasium-style environments: one team of three robots learns against a strategy.

`Ambiente` is one match; `AmbienteVetorial` steps `num_envs` matches in one call on a pool of
threads in C++. Both follow the Gymnasium API (`reset(seed=, options=)` gives the observation and
`info`; `step(action)` gives observation, reward, terminated, truncated, info) and are registered
with Gymnasium as "Zandova-v0" when it is installed; without it they work the same, with spaces of
their own (`zandova.spaces.Box`).

The learner plays in its own frame: for yellow the field is turned half a turn about the centre
spot, so that the learner always defends x = 0 and attacks towards +x, and one policy plays
either colour (or both, in self-play).

Observation ("normalizada", the default): float32 (7, 5), rows the ball, the learner's robots 1..3
and the opponent's robots 1..3; columns x and y scaled to -1..1 over the field ((x - 650) / 650,
(y - 450) / 450; goals reach past 1), cos and sin of the heading (of the ball's direction of
motion), speed / 1600 units/s. "bruta": int16 (7, 4), columns Angulo (0..359), Velocidade, X, Y,
the records a strategy reads, in the learner's frame.

Action ("normalizada"): float32 (3, 2), per robot a heading in half turns (-1..1; 0 towards the
opponent's goal, 0.5 a quarter turn to the left) and a speed in units of 1600 units/s
(-0.5..1); values beyond are cut to these bounds. "bruta": int16 (3, 2), a heading in degrees
(taken modulo 360) and a speed in units/s (clamped by the rules to -5000..1600).

Reward (default, `PesosRecompensa(gol=1.0, progresso=0.1)`): +gol when the learner scores, -gol
when the opponent does, plus progresso times the ball's advance towards the opponent's goal line
during the step, in field lengths (1300 units); the ball's jumps to a set piece's spot give
nothing. Any callable `recompensa(observacao_anterior, observacao, gol)` replaces it (gol +1, 0 or
-1; in the vector environment arrays of all matches, returning an array).

An episode ends at a goal (terminated) or after `limite_passos` steps (truncated; 3000 steps are
a minute of match time). Each step is one 20 ms step of play. The seed chooses the opening:
`abertura` "sorteada" draws the kick-off or one of the ten set pieces, "saida" is the kick-off,
"bola_parada" draws a set piece, "inicio_aleatorio" draws the ball and the six robots anywhere the
placement rules accept them, and a situation's name ("Falta_E1"...) or code fixes it. The same
seed and the same actions give the same trajectory, bit for bit.

The automatic referee is on by default (`arbitro=False` plays the bare rules; `regras` names a
ruleset file): when play stalls, its call is pressed and the set piece placed within the step that
stalled, so that the next observation already shows it and every step is a step of play.

`info` after reset: {"abertura": the opening's situation name}; after a step, only what happened:
{"gol": +1 or -1} on a goal, {"chamada": the referee's call (a zandova.ChamadaArbitro: Regra,
Botao, Json, Texto...), "bola_parada": the set piece's situation name} on a call.
"""
import numbers

import numpy as np

from . import Biblioteca_Exemplo, _core
from ._core import ErroTreino, PesosRecompensa

__all__ = ["Ambiente", "AmbienteVetorial", "AutoJogo", "ErroTreino", "PesosRecompensa"]

try:
    import gymnasium
except ImportError:
    gymnasium = None

if gymnasium is not None:
    from gymnasium.spaces import Box

    _Base = gymnasium.Env
    _BaseVetorial = gymnasium.vector.VectorEnv
else:
    from .spaces import Box

    _Base = object
    _BaseVetorial = object

_LADOS = {"azul": 0, "amarelo": 1, "amarela": 1, 0: 0, 1: 1}
_CORES = ("azul", "amarela")
_FORMAS_OBSERVACAO = {"normalizada": _core.FormaObservacao.Normalizada, "bruta": _core.FormaObservacao.Bruta}
_FORMAS_ACAO = {"normalizada": _core.FormaAcao.Normalizada, "bruta": _core.FormaAcao.Bruta}
_ABERTURAS = {
    "sorteada": _core.TipoAbertura.Sorteada,
    "saida": _core.TipoAbertura.Saida,
    "bola_parada": _core.TipoAbertura.Bola_Parada,
    "inicio_aleatorio": _core.TipoAbertura.Inicio_Aleatorio,
}

# Bounds of the observation's columns: positions as far as the goals and the walls' margins
# reach, speeds from the lowest command (-5000) to the largest 16-bit ball speed.
_LIMITES_NORMALIZADA = (
    np.array([-1.25, -1.25, -1.0, -1.0, -5000 / 1600], dtype=np.float32),
    np.array([1.25, 1.25, 1.0, 1.0, 32767 / 1600], dtype=np.float32),
)
_LIMITES_BRUTA = (
    np.array([0, -32768, -150, -50], dtype=np.int16),
    np.array([359, 32767, 1450, 950], dtype=np.int16),
)
_LIMITES_ACAO = {
    "normalizada": (np.array([-1.0, -0.5], dtype=np.float32), np.array([1.0, 1.0], dtype=np.float32)),
    "bruta": (np.array([0, -800], dtype=np.int16), np.array([359, 1600], dtype=np.int16)),
}


class AutoJogo:
    """Self-play: the opponent is driven by `politica`, called with the opponent's observation
    (in its own frame, as the learner's) and answering its action; in the vector environment it
    gets all matches at once, (N, 7, F) -> (N, 3, 2). `colocacao` places the opponent's robots
    for the kick-off and set pieces (default: the sample strategy of its colour)."""

    def __init__(self, politica, colocacao=None):
        if not callable(politica):
            raise TypeError("self-play needs a callable policy: observation -> action")
        self.politica = politica
        self.colocacao = colocacao


def _escolhe(valor, opcoes, nome):
    chave = valor.lower() if isinstance(valor, str) else valor
    try:
        return opcoes[chave]
    except (KeyError, TypeError):
        aceitos = ", ".join(repr(o) for o in opcoes if isinstance(o, str))
        raise ValueError(f"{nome} must be one of {aceitos}, not {valor!r}") from None


def _abertura(valor):
    """An opening as the engine takes it, from a name of _ABERTURAS, a situation name or code."""
    if isinstance(valor, str) and valor.lower() in _ABERTURAS:
        return _core.Abertura(_ABERTURAS[valor.lower()])
    if isinstance(valor, str) and valor in _core.NOMES_SITUACOES:
        valor = _core.NOMES_SITUACOES.index(valor)
    if isinstance(valor, numbers.Integral) and (valor == 0 or 2 <= valor <= 13):
        return _core.Abertura(_core.TipoAbertura.Fixa, int(valor))
    raise ValueError(
        "abertura must be 'sorteada', 'saida', 'bola_parada', 'inicio_aleatorio', or the name or "
        f"code of a kick-off or set piece (Inicio, Gol_Azul ... Bola_Presa_Q4), not {valor!r}"
    )


def _semente_nova():
    return int(np.random.SeedSequence().generate_state(1, dtype=np.uint64)[0])


def _configuracao(lado, observacao, acao, limite_passos, abertura, recompensa, arbitro, regras):
    c = _core.ConfiguracaoTreino()
    c.Arbitro = bool(arbitro)
    c.Regras = _core.RegrasArbitro.Padrao() if regras is None else _core.RegrasArbitro.Le(regras)
    c.Lado_Aprendiz = _escolhe(lado, _LADOS, "lado")
    c.Observacao = _escolhe(observacao, _FORMAS_OBSERVACAO, "observacao")
    c.Acao = _escolhe(acao, _FORMAS_ACAO, "acao")
    if not isinstance(limite_passos, numbers.Integral) or limite_passos < 1:
        raise ValueError(f"limite_passos must be a whole number of steps >= 1, not {limite_passos!r}")
    c.Limite_Passos = int(limite_passos)
    c.Abertura_Padrao = _abertura(abertura)
    if isinstance(recompensa, _core.PesosRecompensa):
        c.Recompensa = recompensa
    elif recompensa is not None and not callable(recompensa):
        raise TypeError("recompensa is a PesosRecompensa or a callable (anterior, observacao, gol)")
    return c


def _espacos(observacao, acao):
    observacao = observacao.lower()
    acao = acao.lower()
    if observacao == "normalizada":
        baixo, alto = _LIMITES_NORMALIZADA
        espaco_observacao = Box(np.tile(baixo, (7, 1)), np.tile(alto, (7, 1)), (7, 5), np.float32)
    else:
        baixo, alto = _LIMITES_BRUTA
        espaco_observacao = Box(np.tile(baixo, (7, 1)), np.tile(alto, (7, 1)), (7, 4), np.int16)
    baixo, alto = _LIMITES_ACAO[acao]
    espaco_acao = Box(np.tile(baixo, (3, 1)), np.tile(alto, (3, 1)), (3, 2), baixo.dtype)
    return espaco_observacao, espaco_acao


def _lotes(espaco, n):
    return Box(
        np.broadcast_to(espaco.low, (n,) + espaco.shape),
        np.broadcast_to(espaco.high, (n,) + espaco.shape),
        (n,) + espaco.shape,
        espaco.dtype,
    )


class _Opcoes:
    """What both environments make of their arguments."""

    def __init__(self, adversario, lado, colocacao, recompensa):
        self.lado = _escolhe(lado, _LADOS, "lado")
        cor, cor_adversaria = _CORES[self.lado], _CORES[1 - self.lado]
        self.colocacao = colocacao if colocacao is not None else Biblioteca_Exemplo(cor)
        self.politica = None
        if isinstance(adversario, AutoJogo):
            self.politica = adversario.politica
            adversario = adversario.colocacao
        self.adversario = adversario if adversario is not None else Biblioteca_Exemplo(cor_adversaria)
        self.recompensa = None if isinstance(recompensa, _core.PesosRecompensa) else recompensa


class Ambiente(_Base):
    """One match: the learner's team driven by actions against `adversario`.

    adversario: None (the sample strategy), a library path, a callable strategy (the contract of
    a library, see zandova.Partida), or AutoJogo(politica) for self-play. colocacao: the
    strategy that places the learner's robots for the kick-off and set pieces (default: the
    sample strategy of its colour). A library file is loaded as an instance of its own and told
    the colour it plays (when it exports Define_Lado).
    """

    metadata = {"render_modes": ["ansi"], "render_fps": 50}

    def __init__(
        self,
        adversario=None,
        *,
        lado="azul",
        colocacao=None,
        observacao="normalizada",
        acao="normalizada",
        limite_passos=3000,
        abertura="sorteada",
        recompensa=None,
        arbitro=True,
        regras=None,
        render_mode=None,
    ):
        configuracao = _configuracao(
            lado, observacao, acao, limite_passos, abertura, recompensa, arbitro, regras
        )
        if render_mode not in (None, "ansi"):
            raise ValueError(f"render_mode must be None or 'ansi', not {render_mode!r}")
        self.render_mode = render_mode
        opcoes = _Opcoes(adversario, lado, colocacao, recompensa)
        self._lado = opcoes.lado
        self._politica = opcoes.politica
        self._recompensa = opcoes.recompensa
        self._treino = _core.Treino(
            configuracao, opcoes.colocacao, opcoes.adversario, opcoes.politica is not None
        )
        self.observation_space, self.action_space = _espacos(observacao, acao)
        self._observacao = None
        self._observacao_adversario = None
        self._semeado = False

    def reset(self, *, seed=None, options=None):
        if gymnasium is not None:
            super().reset(seed=seed)
        if seed is None and not self._semeado:
            seed = _semente_nova()
        if seed is not None:
            seed = int(seed) % 2**64
            self._semeado = True
        abertura = None
        if options and "abertura" in options:
            abertura = _abertura(options["abertura"])
        observacao, info = self._treino.reset(seed, abertura)
        self._guarda(observacao)
        return observacao, info

    def step(self, action):
        if self._politica is None:
            resultado = self._treino.step(action)
        else:
            resultado = self._treino.step(action, self._politica(self._observacao_adversario))
        if self._politica is None and self._recompensa is None:
            return resultado
        observacao, recompensa, terminado, truncado, info = resultado
        if self._recompensa is not None:
            recompensa = float(self._recompensa(self._observacao, observacao, info.get("gol", 0)))
        self._guarda(observacao)
        return observacao, recompensa, terminado, truncado, info

    def _guarda(self, observacao):
        if self._recompensa is not None:
            self._observacao = observacao
        if self._politica is not None:
            self._observacao_adversario = self._treino.Observa(1 - self._lado)

    @property
    def Estado(self):
        """The match state (a zandova.EstadoPartida copy)."""
        return self._treino.Estado

    @property
    def Passos_Do_Episodio(self):
        return self._treino.Passos_Do_Episodio

    def render(self):
        if self.render_mode != "ansi":
            return None
        e = self._treino.Estado
        linhas = [
            f"{_core.NOMES_SITUACOES[e.Situacao]}  Azul {e.Gols_Azul} x {e.Gols_Amarelo} Amarelo  "
            f"{e.Tempo_Decorrido / 1000:.2f} s",
            "bola     x {0:5d} y {1:5d} velocidade {2:5d} direcao {3:4d}".format(*e.Bola[:4]),
        ]
        for lado, cor in enumerate(("azul", "amarelo")):
            for n in range(3):
                angulo, velocidade, x, y = e.Robos[lado, n, 2:6]
                linhas.append(
                    f"{cor}{n + 1:<8d}x {x:5d} y {y:5d} velocidade {velocidade:5d} angulo {angulo:4d}"
                )
        return "\n".join(linhas) + "\n"

    def close(self):
        pass


class AmbienteVetorial(_BaseVetorial):
    """`num_envs` matches stepped together in C++ on `linhas` threads (default: every core),
    with NumPy arrays in and out and automatic reset: a match whose episode ended starts its next
    episode in the same step (its own generator drawing the opening, as a lone Ambiente reset
    without a seed), and the observation returned for it is the new episode's first; the last one
    is in info["final_observation"] (info["_final_observation"] says which). No Python runs per
    match unless a strategy is a Python callable (then all matches step on the calling thread).

    adversario and colocacao take what Ambiente takes, or a list with one per match (a callable
    that keeps state between calls should be one object per match). Match i of a batch plays
    exactly as a lone Ambiente with the same arguments, seeded with seed + i.

    step returns observations (N, 7, F), rewards float64 (N,), terminated and truncated bool (N,),
    and info {"gol": int8 (N,) (+1, 0, -1), "chamada": int16 (N,) (the zandova.Comando that a
    referee's call pressed in the step, or -1), "bola_parada": int16 (N,) (the situation code of
    the set piece it placed, or -1), "final_observation", "_final_observation"}.
    """

    metadata = {"render_modes": [], "autoreset_mode": "same-step"}

    def __init__(
        self,
        num_envs,
        adversario=None,
        *,
        lado="azul",
        colocacao=None,
        observacao="normalizada",
        acao="normalizada",
        limite_passos=3000,
        abertura="sorteada",
        recompensa=None,
        arbitro=True,
        regras=None,
        linhas=None,
    ):
        if not isinstance(num_envs, numbers.Integral) or num_envs < 1:
            raise ValueError(f"num_envs must be a whole number >= 1, not {num_envs!r}")
        configuracao = _configuracao(
            lado, observacao, acao, limite_passos, abertura, recompensa, arbitro, regras
        )
        self.num_envs = int(num_envs)
        adversarios = self._por_partida(adversario, "adversario")
        colocacoes = self._por_partida(colocacao, "colocacao")
        autojogos = [a for a in adversarios if isinstance(a, AutoJogo)]
        if autojogos and (len(autojogos) != len(adversarios)
                          or len({id(a.politica) for a in autojogos}) != 1):
            raise ValueError("in self-play every match takes the same AutoJogo policy")
        opcoes = [_Opcoes(a, lado, c, recompensa) for a, c in zip(adversarios, colocacoes)]
        self._lado = opcoes[0].lado
        self._politica = opcoes[0].politica
        self._recompensa = opcoes[0].recompensa
        self._lote = _core.LoteTreino(
            configuracao,
            [o.colocacao for o in opcoes],
            [o.adversario for o in opcoes],
            self._politica is not None,
            0 if linhas is None else int(linhas),
        )
        self.single_observation_space, self.single_action_space = _espacos(observacao, acao)
        self.observation_space = _lotes(self.single_observation_space, self.num_envs)
        self.action_space = _lotes(self.single_action_space, self.num_envs)
        self._observacao = None
        self._observacao_adversario = None
        self._semeado = False

    def _por_partida(self, valor, nome):
        if isinstance(valor, (list, tuple)):
            if len(valor) != self.num_envs:
                raise ValueError(f"{nome} lists {len(valor)} entries for {self.num_envs} matches")
            return list(valor)
        return [valor] * self.num_envs

    @property
    def linhas(self):
        """The threads that step the batch."""
        return self._lote.Linhas

    def reset(self, *, seed=None, options=None):
        if options:
            raise ValueError("the vector environment takes its opening from its arguments, not options")
        if seed is None and not self._semeado:
            seed = _semente_nova()
        if seed is None:
            sementes = []
        elif isinstance(seed, numbers.Integral):
            sementes = [(int(seed) + i) % 2**64 for i in range(self.num_envs)]
        else:
            sementes = [None if s is None else int(s) % 2**64 for s in seed]
        self._semeado = True
        observacao, adversario = self._lote.reset(sementes)
        self._observacao, self._observacao_adversario = observacao, adversario
        return observacao, {}

    def step(self, actions):
        acoes_adversario = None
        if self._politica is not None:
            acoes_adversario = self._politica(self._observacao_adversario)
        (observacao, recompensa, terminado, truncado, gol, chamada, bola_parada, final, adversario,
         final_adversario) = self._lote.step(actions, acoes_adversario)
        fim = terminado | truncado
        if self._recompensa is not None:
            depois = np.where(fim[:, None, None], final, observacao)
            recompensa = np.asarray(
                self._recompensa(self._observacao, depois, gol), dtype=np.float64
            ).reshape(self.num_envs)
        self._observacao, self._observacao_adversario = observacao, adversario
        info = {
            "gol": gol,
            "chamada": chamada,
            "bola_parada": bola_parada,
            "final_observation": final,
            "_final_observation": fim,
        }
        return observacao, recompensa, terminado, truncado, info

    def Estado(self, i):
        """The state of match i (a zandova.EstadoPartida copy)."""
        return self._lote.Estado(i)

    def close(self, **kwargs):
        pass
