"""Many at once: a vector environment of N matches equals N lone environments, on threads or
not, with library, callable and self-play opponents and automatic reset."""
import subprocess
import sys

import numpy as np
import pytest

import zandova
from conftest import Binario
from policies import Persegue
from zandova.env import Ambiente, AmbienteVetorial, AutoJogo

N = 5
PASSOS = 900
LIMITE = 150


class Circulante:
    """A yellow callable strategy that keeps a count on its instance and steers by it."""

    def __init__(self):
        self.chamadas = 0

    def __call__(self, comandos, azul, amarelo, bola, situacao):
        self.chamadas += 1
        if situacao == zandova.Em_Jogo:
            comandos[:, 0] = (self.chamadas * 7 + np.arange(3) * 100) % 360
            comandos[:, 1] = 300 + (self.chamadas % 5) * 200
        elif situacao <= zandova.Bola_Presa_Q4 and situacao != zandova.Saida:
            comandos[:] = [(180, 0, 1242, 450), (180, 0, 1100, 250), (180, 0, 1100, 650)]


def Acoes(passo, n):
    gerador = np.random.default_rng(passo)
    acoes = gerador.uniform(-1.0, 1.0, size=(n, 3, 2)).astype(np.float32)
    return acoes


def Sozinhos(adversarios, semente, **argumentos):
    """Each match alone: its observations, rewards, ends, final observations and events."""
    registros = []
    for i, adversario in enumerate(adversarios):
        env = Ambiente(adversario, limite_passos=LIMITE, **argumentos)
        obs, _ = env.reset(seed=semente + i)
        linhas = [obs]
        for passo in range(PASSOS):
            obs, r, terminado, truncado, info = env.step(Acoes(passo, len(adversarios))[i])
            final = None
            if terminado or truncado:
                final = obs
                obs, _ = env.reset()
            chamada = int(info["chamada"].Botao) if "chamada" in info else -1
            bola_parada = zandova.NOMES_SITUACOES.index(info["bola_parada"]) \
                if "bola_parada" in info else -1
            linhas.append((obs, r, terminado, truncado, final, info.get("gol", 0), chamada,
                           bola_parada))
        registros.append(linhas)
    return registros


def Em_Lote(adversario, semente, **argumentos):
    env = AmbienteVetorial(N, adversario, limite_passos=LIMITE, **argumentos)
    obs, _ = env.reset(seed=semente)
    registros = [[obs[i]] for i in range(N)]
    for passo in range(PASSOS):
        obs, r, terminado, truncado, info = env.step(Acoes(passo, N))
        for i in range(N):
            final = info["final_observation"][i] if info["_final_observation"][i] else None
            registros[i].append((obs[i], r[i], terminado[i], truncado[i], final, info["gol"][i],
                                 info["chamada"][i], info["bola_parada"][i]))
    return registros, env


def Compara(lote, sozinhos):
    fins = 0
    for i, (a, b) in enumerate(zip(lote, sozinhos)):
        assert np.array_equal(a[0], b[0]), f"match {i} after reset"
        for passo, (x, y) in enumerate(zip(a[1:], b[1:]), start=1):
            onde = f"match {i} step {passo}"
            assert np.array_equal(x[0], y[0]), onde
            assert x[1] == y[1] and x[2] == y[2] and x[3] == y[3], onde
            assert (x[4] is None) == (y[4] is None), onde
            assert x[4] is None or np.array_equal(x[4], y[4]), onde
            assert tuple(x[5:]) == tuple(y[5:]), onde
            fins += x[4] is not None
    assert fins >= N * (PASSOS // LIMITE - 1)


@pytest.mark.parametrize("linhas", [1, 2, 3])
def test_lote_de_biblioteca_igual_aos_sozinhos(linhas):
    contador = Binario("ContadorAmarelo.so")
    lote, env = Em_Lote(contador, 40, linhas=linhas)
    assert env.linhas == linhas
    Compara(lote, Sozinhos([contador] * N, 40))


@pytest.mark.parametrize("lado, cor, outra", [("azul", "azul", "amarela"),
                                             ("amarelo", "amarela", "azul")])
def test_bibliotecas_jogam_a_cor_que_lhes_dizem(lado, cor, outra):
    # The sample exports Define_Lado: the opponent from the file built for the learner's colour
    # and the learner's placements from the other colour's file, each told the side it plays,
    # are the default environment, in a batch and alone.
    trocadas = dict(lado=lado, colocacao=zandova.Biblioteca_Exemplo(outra))
    lote, _ = Em_Lote(zandova.Biblioteca_Exemplo(cor), 60, linhas=2, **trocadas)
    Compara(lote, Sozinhos([None] * N, 60, lado=lado))
    sozinhos = Sozinhos([zandova.Biblioteca_Exemplo(cor)] * N, 60, **trocadas)
    Compara(sozinhos, Sozinhos([None] * N, 60, lado=lado))


@pytest.mark.parametrize("duro, erro", [(2048, None), (256, "raise the limit of open files (ulimit -n)")])
def test_lote_grande_abre_os_descritores_que_precisa(duro, erro):
    # Every further instance of a library keeps a descriptor open: a batch of 300 loads 600
    # libraries, past a soft limit of 256, which it raises as far as the hard limit lets it.
    codigo = (f"import resource; resource.setrlimit(resource.RLIMIT_NOFILE, (256, {duro}))\n"
              "from zandova.env import AmbienteVetorial\n"
              "AmbienteVetorial(300).reset(seed=0)\n"
              "print(resource.getrlimit(resource.RLIMIT_NOFILE)[0])\n")
    resultado = subprocess.run([sys.executable, "-c", codigo], capture_output=True, text=True, timeout=120)
    if erro is None:
        assert resultado.returncode == 0, resultado.stderr
        assert 600 < int(resultado.stdout) <= duro
    else:
        assert resultado.returncode != 0 and erro in resultado.stderr, resultado.stderr


def test_lote_de_chamaveis_igual_aos_sozinhos():
    lote, env = Em_Lote([Circulante() for _ in range(N)], 7)
    # Python runs on the caller's thread only.
    assert env.linhas == 1
    Compara(lote, Sozinhos([Circulante() for _ in range(N)], 7))


def test_lote_em_autojogo_igual_aos_sozinhos():
    lote, _ = Em_Lote(AutoJogo(Persegue), 3, abertura="inicio_aleatorio")
    Compara(lote, Sozinhos([AutoJogo(Persegue)] * N, 3, abertura="inicio_aleatorio"))


def test_lote_com_arbitro_chama_e_coloca():
    # Standing still against the sample, every match stalls: each gets its calls.
    env = AmbienteVetorial(4, abertura="saida", limite_passos=3000)
    env.reset(seed=0)
    chamadas = np.zeros(4, dtype=int)
    for _ in range(1500):
        _, _, _, _, info = env.step(np.zeros((4, 3, 2), np.float32))
        houve = info["chamada"] >= 0
        assert np.array_equal(houve, info["bola_parada"] >= 4)
        chamadas += houve
    assert np.all(chamadas >= 1)


def test_recompensa_vetorial_e_formas():
    vistas = []

    def recompensa(anterior, obs, gol):
        vistas.append((anterior.shape, obs.shape, gol.shape))
        return -gol.astype(np.float64) + 0.25

    env = AmbienteVetorial(3, recompensa=recompensa, observacao="bruta", acao="bruta")
    assert env.single_observation_space.shape == (7, 4)
    assert env.observation_space.shape == (3, 7, 4) and env.action_space.shape == (3, 3, 2)
    obs, info = env.reset(seed=1)
    assert obs.shape == (3, 7, 4) and obs.dtype == np.int16 and info == {}
    obs, r, terminado, truncado, info = env.step(np.zeros((3, 3, 2), np.int16))
    assert r.dtype == np.float64 and r.shape == (3,) and np.all(r == 0.25)
    assert terminado.dtype == truncado.dtype == np.bool_
    assert info["gol"].dtype == np.int8 and info["chamada"].dtype == np.int16
    assert info["final_observation"].shape == (3, 7, 4)
    assert vistas == [((3, 7, 4), (3, 7, 4), (3,))]
    with pytest.raises(ValueError, match=r"the actions must have shape \(3, 3, 2\), not \(3, 2\)"):
        env.step(np.zeros((3, 2), np.int16))
    with pytest.raises(ValueError, match="adversario lists 2 entries for 3 matches"):
        AmbienteVetorial(3, [None, None])


def test_um_passo_por_vez_entre_threads():
    import threading

    env = AmbienteVetorial(128, linhas=2)
    env.reset(seed=0)
    acoes = np.zeros((128, 3, 2), np.float32)
    parar = threading.Event()

    def passos():
        while not parar.is_set():
            env.step(acoes)

    outra = threading.Thread(target=passos)
    outra.start()
    try:
        recusas = 0
        for _ in range(2000):
            try:
                env.step(acoes)
            except ValueError as erro:
                assert "in use by another thread" in str(erro)
                recusas += 1
                break
    finally:
        parar.set()
        outra.join()
    assert recusas == 1
