"""Seeds that mean something: the seed chooses the opening, and the same seed gives the same
trajectory, bit for bit, in this process and in another."""
import hashlib
import os
import subprocess
import sys

import pytest

from policies import Persegue
from zandova.env import Ambiente

ABERTURAS = ["sorteada", "saida", "bola_parada", "inicio_aleatorio", "Tiro_Meta_E2"]
# A fixed opening is the same for every seed, and so is everything after it.
SORTEADAS = {"sorteada", "bola_parada", "inicio_aleatorio"}


def Hash_Da_Trajetoria(semente, abertura, passos=2500):
    """A policy that reads the observation (so that any difference grows), episodes of 400 steps,
    the next episodes reset without a seed."""
    env = Ambiente(abertura=abertura, limite_passos=400)
    hash_ = hashlib.sha256()
    obs, info = env.reset(seed=semente)
    hash_.update(info["abertura"].encode())
    for _ in range(passos):
        obs, recompensa, terminado, truncado, info = env.step(Persegue(obs))
        hash_.update(obs.tobytes())
        hash_.update(repr((recompensa, terminado, truncado, sorted(info))).encode())
        if terminado or truncado:
            obs, info = env.reset()
            hash_.update(info["abertura"].encode())
    return hash_.hexdigest()


@pytest.mark.parametrize("abertura", ABERTURAS)
def test_mesma_semente_mesma_trajetoria(abertura):
    a = Hash_Da_Trajetoria(12345, abertura)
    assert Hash_Da_Trajetoria(12345, abertura) == a
    assert (Hash_Da_Trajetoria(12346, abertura) != a) == (abertura in SORTEADAS)


def test_mesma_trajetoria_em_outro_processo():
    codigo = (
        "import sys; sys.path.insert(0, sys.argv[1]); import test_seed; "
        "print(test_seed.Hash_Da_Trajetoria(777, 'sorteada'))"
    )
    outro = subprocess.run(
        [sys.executable, "-c", codigo, os.path.dirname(__file__)],
        check=True, capture_output=True, text=True, env=dict(os.environ, PYTHONHASHSEED="99"),
    )
    assert outro.stdout.strip() == Hash_Da_Trajetoria(777, "sorteada")


def test_semente_escolhe_a_abertura():
    env = Ambiente()
    vistas = {env.reset(seed=semente)[1]["abertura"] for semente in range(150)}
    assert vistas == {"Inicio", "Falta_E1", "Falta_E2", "Penalti_E1", "Penalti_E2", "Tiro_Meta_E1",
                      "Tiro_Meta_E2", "Bola_Presa_Q1", "Bola_Presa_Q2", "Bola_Presa_Q3",
                      "Bola_Presa_Q4"}
    # An opening asked for in the options wins over the drawn one.
    _, info = env.reset(seed=3, options={"abertura": "Penalti_E2"})
    assert info["abertura"] == "Penalti_E2"
    assert env.Estado.Bola[0] == 400
