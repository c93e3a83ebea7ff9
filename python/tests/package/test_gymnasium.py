"""With Gymnasium installed, the environments register with it and take its base classes and
spaces; the distribution does not ship Gymnasium, so a stand-in of its interface plays its part
here (two versions: with and without vector entry points)."""
import os
import subprocess
import sys
import textwrap

import pytest

GYMNASIUM = '''
registry = {}
chamadas_reset = []

def register(id, entry_point, **outros):
    if "vector_entry_point" in outros and not VETORIAL:
        raise TypeError("register() got an unexpected keyword argument 'vector_entry_point'")
    registry[id] = dict(entry_point=entry_point, **outros)

def make(id, **argumentos):
    import importlib
    modulo, nome = registry[id]["entry_point"].split(":")
    return getattr(importlib.import_module(modulo), nome)(**argumentos)

class Env:
    def reset(self, *, seed=None, options=None):
        chamadas_reset.append(seed)

from . import spaces, vector
'''

SPACES = '''
import numpy as np

class Box:
    def __init__(self, low, high, shape=None, dtype=np.float32):
        self.low, self.high, self.shape, self.dtype = low, high, tuple(shape), np.dtype(dtype)

    def contains(self, x):
        return np.shape(x) == self.shape

    def __contains__(self, x):
        return self.contains(x)
'''

VECTOR = '''
class VectorEnv:
    pass
'''

VERIFICA = '''
import numpy as np
import gymnasium
import zandova

esperado = {"entry_point": "zandova.env:Ambiente"}
if gymnasium.VETORIAL:
    esperado["vector_entry_point"] = "zandova.env:AmbienteVetorial"
assert gymnasium.registry == {"Zandova-v0": esperado}, gymnasium.registry

env = gymnasium.make("Zandova-v0", abertura="saida")
from zandova.env import Ambiente, AmbienteVetorial
assert isinstance(env, Ambiente) and isinstance(env, gymnasium.Env)
assert type(env.observation_space) is gymnasium.spaces.Box
assert env.observation_space.shape == (7, 5) and env.action_space.shape == (3, 2)
obs, info = env.reset(seed=3)
assert gymnasium.chamadas_reset == [3] and info == {"abertura": "Inicio"}
obs, r, terminado, truncado, info = env.step(np.zeros((3, 2), np.float32))
assert obs in env.observation_space

vetorial = AmbienteVetorial(2)
assert isinstance(vetorial, gymnasium.vector.VectorEnv)
assert type(vetorial.single_action_space) is gymnasium.spaces.Box
assert vetorial.action_space.shape == (2, 3, 2)
vetorial.reset(seed=1)
vetorial.step(np.zeros((2, 3, 2), np.float32))

# Imported again, the package registers nothing twice.
import importlib
importlib.reload(zandova)
assert list(gymnasium.registry) == ["Zandova-v0"]
print("verified")
'''


@pytest.mark.parametrize("vetorial", [True, False])
def test_registro_e_bases_do_gymnasium(tmp_path, vetorial):
    pacote = tmp_path / "gymnasium"
    pacote.mkdir()
    (pacote / "__init__.py").write_text(f"VETORIAL = {vetorial}\n" + GYMNASIUM)
    (pacote / "spaces.py").write_text(SPACES)
    (pacote / "vector.py").write_text(VECTOR)
    caminho = os.pathsep.join([str(tmp_path), os.environ.get("PYTHONPATH", "")])
    resultado = subprocess.run(
        [sys.executable, "-c", textwrap.dedent(VERIFICA)],
        capture_output=True, text=True, env=dict(os.environ, PYTHONPATH=caminho),
    )
    assert resultado.returncode == 0, resultado.stderr
    assert resultado.stdout.strip() == "verified"


def test_sem_gymnasium_espacos_proprios():
    import zandova.env
    from zandova.spaces import Box

    assert zandova.env.gymnasium is None
    env = zandova.env.Ambiente(acao="bruta")
    assert type(env.action_space) is Box
    env.action_space.seed(0)
    amostra = env.action_space.sample()
    assert amostra.dtype.name == "int16" and amostra in env.action_space
    assert not env.action_space.contains(amostra.astype("float64"))
