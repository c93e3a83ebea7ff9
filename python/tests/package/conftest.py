"""What the package's tests share: where the build put its programs and strategy libraries."""
import json
import os

import pytest

import zandova

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
# The build the tests run against (CTest names it; by hand, build/rel).
DIRETORIO_BUILD = os.environ.get("ZANDOVA_BUILD_DIR", os.path.join(RAIZ, "build", "rel"))
DIRETORIO_BINARIOS = os.environ.get("ZANDOVA_BIN_DIR", os.path.join(DIRETORIO_BUILD, "bin"))


# The faults that every front end's tests play, and how each names them.
with open(os.path.join(RAIZ, "tests", "strategies", "hostile_faults.json"), encoding="utf-8") as _arquivo:
    TABELA_FALHAS = json.load(_arquivo)


def Binario(nome):
    caminho = os.path.join(DIRETORIO_BINARIOS, nome)
    if not os.path.exists(caminho):
        pytest.fail(f"{caminho} is missing: build it first (ZANDOVA_BIN_DIR names the directory)")
    return caminho


@pytest.fixture
def amostras():
    """The sample strategy libraries, blue and yellow."""
    return zandova.Biblioteca_Exemplo("azul"), zandova.Biblioteca_Exemplo("amarela")
