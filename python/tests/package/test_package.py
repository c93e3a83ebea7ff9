"""The package as users get it: installed with one command, and importable for its pure-Python
parts where the compiled module is missing."""
import os
import subprocess
import sys

from conftest import DIRETORIO_BUILD, RAIZ

JOGA = """
import zandova, zandova.env
partida = zandova.Partida(zandova.Biblioteca_Exemplo("azul"), zandova.Biblioteca_Exemplo("amarela"))
partida.Carrega(); partida.Inicia(); partida.Joga(1000)
env = zandova.env.AmbienteVetorial(4)
env.reset(seed=0)
print(zandova.__file__, partida.Texto_Tempo())
"""


def test_instalado_com_um_comando(tmp_path):
    subprocess.run(
        ["cmake", "--install", DIRETORIO_BUILD, "--component", "python", "--prefix", str(tmp_path)],
        check=True, capture_output=True,
    )
    sitio = os.path.join(tmp_path, "lib", f"python{sys.version_info.major}.{sys.version_info.minor}",
                         "dist-packages")
    saida = subprocess.run(
        [sys.executable, "-c", JOGA], check=True, capture_output=True, text=True, cwd=tmp_path,
        env=dict(os.environ, PYTHONPATH=sitio),
    ).stdout.split()
    assert saida == [os.path.join(sitio, "zandova", "__init__.py"), "Time", "0:20"]


def test_sem_o_modulo_compilado(tmp_path):
    codigo = """
import zandova, zandova.tournament
from zandova import tournament
try:
    zandova.Partida
except ImportError as erro:
    print("ImportError:", erro)
try:
    zandova.Coisa
except AttributeError:
    print("AttributeError")
"""
    saida = subprocess.run(
        [sys.executable, "-c", codigo], check=True, capture_output=True, text=True, cwd=tmp_path,
        env=dict(os.environ, PYTHONPATH=os.path.join(RAIZ, "python")),
    ).stdout
    assert "ImportError: zandova.Partida needs the compiled module zandova._core" in saida
    assert "ninja -C <build> zandova_python" in saida
    assert saida.rstrip().endswith("AttributeError")


def test_fontes_antes_do_build_no_caminho(tmp_path):
    # As the tournament's tests put the sources first: the compiled module is still found.
    caminho = os.pathsep.join([os.path.join(RAIZ, "python"), os.path.join(DIRETORIO_BUILD, "python")])
    saida = subprocess.run(
        [sys.executable, "-c", "import zandova; print(zandova.__file__, zandova._core.__file__)"],
        check=True, capture_output=True, text=True, cwd=tmp_path,
        env=dict(os.environ, PYTHONPATH=caminho),
    ).stdout.split()
    assert saida[0] == os.path.join(RAIZ, "python", "zandova", "__init__.py")
    assert saida[1].startswith(os.path.join(DIRETORIO_BUILD, "python", "zandova", "_core"))
