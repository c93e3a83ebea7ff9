"""Zandova, the micro-robot soccer simulator, from Python.

`import zandova` gives the match API of the compiled module `zandova._core`:

- `Partida(azul, amarela, *, arbitro=True, regras=None)`: a match of two strategies, each a
  library file (a path; an instance of its own, told its colour) or a Python callable with the
  contract of a library; stepped, commanded, snapshotted and restored, its whole state read as
  NumPy arrays (`EstadoPartida`);
- `Comando`, `Comando_Por_Nome`, `Nome_Comando`: the operator's commands;
- `ChamadaArbitro`, `RegrasArbitro`: the automatic referee's calls and rulesets (on in a Partida
  by default, as in zandova-match);
- `RastroCsv`: the CSV trace that `zandova-match --trace` writes;
- the situation codes (`Inicio` ... `Em_Espera`, `NOMES_SITUACOES`) and `Biblioteca_Exemplo`,
  the path of the sample strategy library built for either colour (each plays the colour it is
  told).

`zandova.env` holds the Gymnasium-style environments (one match, or many stepped at once in C++).
`zandova.tournament` plays tournaments of strategy libraries through the
`zandova-tournament-worker` program, and imports without the compiled module.
"""
import importlib.util
import os
import pkgutil

# The compiled module is built into the build tree's copy of the package; when the sources' copy
# comes first on the path, every zandova/ directory on it is searched all the same.
__path__ = pkgutil.extend_path(__path__, __name__)

_API = (
    "ChamadaArbitro",
    "RegrasArbitro",
    "ErroRegras",
    "Comando",
    "Comando_Por_Nome",
    "Nome_Comando",
    "EstadoPartida",
    "Instantaneo",
    "Partida",
    "RastroCsv",
    "RelatorioPasso",
    "ErroEstrategia",
    "ErroTreino",
    "COLUNAS_ROBO",
    "COLUNAS_BOLA",
    "COLUNAS_REGISTRO",
    "NOMES_NUMEROS",
    "NOMES_SITUACOES",
    "Desenho",
    "NOMES_CORES",
)

_BIBLIOTECAS_EXEMPLO = {"azul": "Tatica1.so", "amarela": "Tatica2.so", "amarelo": "Tatica2.so"}

try:
    from . import _core  # noqa: F401
except ImportError as _erro:
    _ERRO_NUCLEO = _erro
    __all__ = ["Biblioteca_Exemplo", "Biblioteca_Nivel"]

    def __getattr__(nome):
        if nome in _API:
            raise ImportError(
                f"zandova.{nome} needs the compiled module zandova._core, which cannot be imported "
                f"({_ERRO_NUCLEO}): build it with `ninja -C <build> zandova_python` and put "
                "<build>/python on PYTHONPATH, or install it (see the README)"
            ) from _ERRO_NUCLEO
        raise AttributeError(f"module 'zandova' has no attribute '{nome}'")

else:
    from ._core import (  # noqa: F401
        COLUNAS_BOLA,
        COLUNAS_REGISTRO,
        COLUNAS_ROBO,
        NOMES_NUMEROS,
        NOMES_SITUACOES,
        NOMES_CORES,
        ChamadaArbitro,
        Comando,
        Desenho,
        Comando_Por_Nome,
        ErroEstrategia,
        ErroRegras,
        ErroTreino,
        EstadoPartida,
        Instantaneo,
        Nome_Comando,
        Partida,
        RastroCsv,
        RegrasArbitro,
        RelatorioPasso,
    )

    for _codigo, _nome in enumerate(NOMES_SITUACOES):
        globals()[_nome] = _codigo
    # The debug drawing's palette: Cor_Branca = 0 ... Cor_Cinza = 9.
    for _codigo, _nome in enumerate(NOMES_CORES):
        globals()[_nome] = _codigo
    __all__ = ["Biblioteca_Exemplo", "Biblioteca_Nivel", *_API, *NOMES_SITUACOES, *NOMES_CORES]


# The ladder of built-in opponents, weakest first: level 1 is the sample.
NIVEIS_ESCADA = {1: "Tatica1.so", 2: "Nivel2.so", 3: "Nivel3.so", 4: "Nivel4.so"}
PREFIXO_NIVEL = "nivel:"


def Biblioteca_Nivel(nivel):
    """The path of a built-in opponent of the ladder, by its level (2) or its name ('nivel:2'),
    as every program takes it."""
    nome = nivel
    if isinstance(nivel, str) and nivel.startswith(PREFIXO_NIVEL):
        nivel = nivel[len(PREFIXO_NIVEL):]
    try:
        arquivo = NIVEIS_ESCADA[int(nivel)]
    except (KeyError, ValueError, TypeError):
        raise ValueError(f"{nome!r}: no such level of the ladder "
                         f"(nivel:1 to nivel:{max(NIVEIS_ESCADA)})") from None
    return _Biblioteca_Do_Pacote(arquivo)


def _Biblioteca_Do_Pacote(arquivo):
    procurados = [os.path.join(pasta, "estrategias", arquivo) for pasta in __path__]
    for caminho in procurados:
        if os.path.isfile(caminho):
            return caminho
    raise FileNotFoundError(f"{arquivo} is not in the package (looked in {', '.join(procurados)}): "
                            "build it with `ninja -C <build> zandova_python`")


def Biblioteca_Exemplo(cor):
    """The path of the sample strategy library of a colour ('azul' or 'amarela')."""
    try:
        arquivo = _BIBLIOTECAS_EXEMPLO[cor]
    except KeyError:
        raise ValueError(f"the sample strategy is 'azul' or 'amarela', not {cor!r}") from None
    procurados = [os.path.join(pasta, "estrategias", arquivo) for pasta in __path__]
    for caminho in procurados:
        if os.path.isfile(caminho):
            return caminho
    raise FileNotFoundError(f"the sample strategy {arquivo} is in none of {procurados}")


def _registra_no_gymnasium():
    import gymnasium

    if "Zandova-v0" in gymnasium.registry:
        return
    try:
        gymnasium.register(
            id="Zandova-v0",
            entry_point="zandova.env:Ambiente",
            vector_entry_point="zandova.env:AmbienteVetorial",
        )
    except TypeError:
        # Releases before 1.0 register no vector entry point.
        gymnasium.register(id="Zandova-v0", entry_point="zandova.env:Ambiente")


if importlib.util.find_spec("gymnasium") is not None:
    _registra_no_gymnasium()
