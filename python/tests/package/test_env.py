"""The environment's contract: spaces, dtypes and shapes, reset and step, goals, the referee's
calls, self-play, rewards, errors."""
import numpy as np
import pytest

import zandova
from conftest import Binario
from policies import Parada, Persegue
from zandova.env import Ambiente, AutoJogo, PesosRecompensa

FORMAS = [
    # observation, action, observation shape and dtype, action dtype
    ("normalizada", "normalizada", (7, 5), np.float32, np.float32),
    ("bruta", "bruta", (7, 4), np.int16, np.int16),
    ("normalizada", "bruta", (7, 5), np.float32, np.int16),
    ("bruta", "normalizada", (7, 4), np.int16, np.float32),
]


@pytest.mark.parametrize("observacao, acao, forma, tipo, tipo_acao", FORMAS)
@pytest.mark.parametrize("lado", ["azul", "amarelo"])
def test_espacos_reset_e_passo(observacao, acao, forma, tipo, tipo_acao, lado):
    env = Ambiente(observacao=observacao, acao=acao, lado=lado, limite_passos=150,
                   abertura="inicio_aleatorio")
    assert env.observation_space.shape == forma and env.observation_space.dtype == tipo
    assert env.action_space.shape == (3, 2) and env.action_space.dtype == tipo_acao
    env.action_space.seed(5)
    obs, info = env.reset(seed=11)
    assert obs.shape == forma and obs.dtype == tipo and obs in env.observation_space
    assert info == {"abertura": "Em_Jogo"}
    for passo in range(1, 151):
        obs, recompensa, terminado, truncado, info = env.step(env.action_space.sample())
        assert obs.shape == forma and obs.dtype == tipo and obs in env.observation_space
        assert type(recompensa) is float
        assert type(terminado) is bool and type(truncado) is bool
        assert isinstance(info, dict)
        assert env.Passos_Do_Episodio == passo
        if terminado:
            break
    assert terminado or (truncado and passo == 150)


def test_acao_de_forma_errada_e_passo_sem_reset():
    env = Ambiente()
    with pytest.raises(RuntimeError, match="reset the environment before its first step"):
        env.step(np.zeros((3, 2), np.float32))
    env.reset(seed=0)
    with pytest.raises(ValueError, match=r"the action must have shape \(3, 2\), not \(6,\)"):
        env.step(np.zeros(6, np.float32))
    with pytest.raises(TypeError, match="the action must be an array of numbers"):
        env.step("para frente")
    with pytest.raises(ValueError, match="abertura must be"):
        Ambiente(abertura="Em_Jogo")
    with pytest.raises(ValueError, match="observacao must be one of 'normalizada', 'bruta'"):
        Ambiente(observacao="imagem")


def test_gol_termina_o_episodio_com_um_ponto():
    env = Ambiente(abertura="inicio_aleatorio", limite_passos=400)
    gols = set()
    for semente in range(60):
        obs, _ = env.reset(seed=semente)
        while True:
            obs, recompensa, terminado, truncado, info = env.step(Persegue(obs))
            if terminado:
                assert info["gol"] in (1, -1)
                # The shaped term is a fraction of a field length times 0.1.
                assert abs(recompensa - info["gol"]) < 0.1
                gols.add(info["gol"])
            else:
                assert "gol" not in info
            if terminado or truncado:
                break
    assert gols == {1, -1}


def test_chamada_do_arbitro_e_bola_parada_no_mesmo_passo():
    # The samples' yellow goalkeeper drives into blue's half and stops against a blue robot that
    # does not move: play stalls and the referee calls.
    env = Ambiente(abertura="saida")
    obs, _ = env.reset(seed=1)
    for passo in range(1, 3001):
        obs, _, terminado, truncado, info = env.step(Parada(obs))
        if "chamada" in info:
            break
    chamada = info["chamada"]
    assert isinstance(chamada, zandova.ChamadaArbitro)
    assert chamada.Regra in ("R1", "R2", "R3")
    codigo = zandova.NOMES_SITUACOES.index(info["bola_parada"])
    assert 4 <= codigo <= 13
    # The observation already shows the set piece: the ball at rest on its spot.
    assert obs[0, 4] == 0.0
    assert env.Estado.Situacao == codigo

    sem_arbitro = Ambiente(abertura="saida", arbitro=False)
    obs, _ = sem_arbitro.reset(seed=1)
    for _ in range(passo + 600):
        obs, _, _, _, info = sem_arbitro.step(Parada(obs))
        assert "chamada" not in info and "bola_parada" not in info


def test_autojogo_cada_lado_no_seu_referencial():
    vistas = []

    def politica(obs):
        vistas.append(obs)
        return Persegue(obs)

    env = Ambiente(AutoJogo(politica), abertura="inicio_aleatorio")
    obs, _ = env.reset(seed=4)
    for _ in range(30):
        anterior = obs
        obs, *_ = env.step(Persegue(obs))
        # The opponent saw the same moment turned half a turn: its robots are the learner's
        # opponents, positions negated, headings turned by 180 degrees.
        visto = vistas[-1]
        assert np.allclose(visto[0, :2], -anterior[0, :2], atol=1e-6)
        assert np.allclose(visto[1:4, :2], -anterior[4:7, :2], atol=1e-6)
        assert np.allclose(visto[4:7, 2:4], -anterior[1:4, 2:4], atol=1e-6)
    assert len(vistas) == 30


def test_recompensa_plugavel():
    chamadas = []

    def recompensa(anterior, obs, gol):
        chamadas.append((anterior.copy(), obs.copy(), gol))
        return 2.5

    env = Ambiente(recompensa=recompensa, abertura="saida")
    obs0, _ = env.reset(seed=2)
    obs1, r, *_ = env.step(Parada(obs0))
    obs2, r2, *_ = env.step(Parada(obs1))
    assert r == r2 == 2.5
    assert np.array_equal(chamadas[0][0], obs0) and np.array_equal(chamadas[0][1], obs1)
    assert np.array_equal(chamadas[1][0], obs1) and chamadas[1][2] == 0

    pesos = Ambiente(recompensa=PesosRecompensa(gol=0.0, progresso=1.0), abertura="Penalti_E1")
    obs, _ = pesos.reset(seed=0)
    x0 = pesos.Estado.Bola[0]
    soma = 0.0
    for _ in range(40):
        obs, r, terminado, _, _ = pesos.step(Persegue(obs, 1.0))
        soma += r
    assert soma == pytest.approx((pesos.Estado.Bola[0] - x0) / 1300.0)


class Explode:
    def __init__(self):
        self.chamadas = 0

    def __call__(self, comandos, azul, amarelo, bola, situacao):
        self.chamadas += 1
        if situacao == zandova.Em_Jogo:
            raise ArithmeticError("the opponent's own fault")
        comandos[:] = [(180, 0, 1242, 450), (180, 0, 1100, 250), (180, 0, 1100, 650)]


def test_adversario_chamavel_que_falha():
    env = Ambiente(Explode(), abertura="saida")
    obs, _ = env.reset(seed=0)
    with pytest.raises(zandova.ErroTreino, match="the yellow strategy failed to answer") as erro:
        env.step(Parada(obs))
    assert isinstance(erro.value.__cause__, ArithmeticError)


def test_colocacao_recusada_e_biblioteca_ausente(tmp_path):
    with pytest.raises(zandova.ErroTreino, match="yellow strategy's placement of robot 1 was refused"):
        Ambiente(Binario("FalhaNoInicio.so")).reset(seed=0)
    with pytest.raises(zandova.ErroEstrategia, match="file not found"):
        Ambiente(tmp_path / "nada.so")


def test_render_ansi():
    env = Ambiente(render_mode="ansi", abertura="saida")
    env.reset(seed=0)
    texto = env.render()
    assert texto.startswith("Em_Jogo  Azul 0 x 0 Amarelo  0.00 s")
    assert "amarelo3" in texto and texto.count("\n") == 8
    assert Ambiente().render() is None
