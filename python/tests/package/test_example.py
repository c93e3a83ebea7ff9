"""The example of docs/cross_entropy_striker.py in a short form: the method runs on the vector
environment, its team's actions fit the action space, the strategies it draws score, and the same
seed gives the same search, bit for bit (the full run, a minute long, shows the goal difference
rising; its output is in docs/python.md)."""
import importlib.util
import os

import numpy as np

from conftest import RAIZ
from zandova.env import AmbienteVetorial

caminho = os.path.join(RAIZ, "docs", "cross_entropy_striker.py")
especificacao = importlib.util.spec_from_file_location("cross_entropy_striker", caminho)
exemplo = importlib.util.module_from_spec(especificacao)
especificacao.loader.exec_module(exemplo)


def test_acoes_da_equipe_no_espaco_de_acoes():
    env = AmbienteVetorial(6, abertura="inicio_aleatorio")
    obs, _ = env.reset(seed=2)
    equipe = exemplo.Equipe(np.random.default_rng(0).normal(0.0, 3.0, (6, exemplo.PARAMETROS)))
    for _ in range(200):
        acoes = equipe(obs)
        assert acoes in env.action_space
        obs, _, terminado, truncado, _ = env.step(acoes)


def test_forma_curta_reproduzivel():
    linhas = []
    argumentos = dict(geracoes=2, populacao=12, elite=4, partidas=3, passos=500, avaliacao=6,
                      semente=3)
    historico = exemplo.Treina(saida=linhas.append, **argumentos)
    assert len(historico) == len(linhas) == 2
    assert linhas[0].startswith("generation  1: goal difference per 10 s: candidates ")
    # Among twelve strategies drawn at random, the best four score.
    assert all(melhores > 0 for _, melhores, _ in historico)
    assert exemplo.Treina(saida=lambda _: None, **argumentos) == historico


def test_curriculo_treina_contra_cada_nivel_e_mede_contra_cada_um():
    linhas = []
    argumentos = dict(geracoes=1, populacao=8, elite=3, partidas=2, passos=300, avaliacao=4,
                      semente=5)
    diferencas = exemplo.Curriculo(["nivel:1", "nivel:2"], saida=linhas.append, **argumentos)
    assert list(diferencas) == ["nivel:1", "nivel:2"]
    assert linhas[0] == "against nivel:1:"
    assert sum(linha.startswith("against nivel:2") for linha in linhas) == 1
    assert linhas[-1].startswith("the final team against nivel:2: goal difference per 6 s ")
    assert exemplo.Curriculo(["nivel:1", "nivel:2"], saida=lambda _: None, **argumentos) == diferencas
