"""A library that crashes, exits or hangs, played from Python in a process of its own: the
match ends at the step it failed, with the fault named and numbered as zandova-match names and
numbers it (the same table of hostile libraries as the runner's own tests)."""
import os
import subprocess

import pytest

import zandova
from conftest import TABELA_FALHAS, Binario

# Each fails at its 50th call: step 49 (the load step is the first call).
FALHAS = [
    ("Hostil_Nulo", "amarela", 6, "crashed with SIGSEGV (Segmentation fault)"),
    ("Hostil_Nulo", "azul", 6, "crashed with SIGSEGV (Segmentation fault)"),
    ("Hostil_Aborta", "amarela", 6, "crashed with SIGABRT (Aborted)"),
    ("Hostil_Sai", "azul", 7, "called exit(0)"),
    ("Hostil_Laco", "amarela", 8, "no answer within 200 ms"),
]


@pytest.mark.parametrize("biblioteca, equipe, saida, motivo", FALHAS)
def test_falha_isolada_como_o_runner_a_nomeia(biblioteca, equipe, saida, motivo):
    # Named by their absolute paths, as both name them.
    hostil = os.path.abspath(Binario(biblioteca + ".so"))
    base = os.path.abspath(Binario("Hostil_Base.so"))
    azul, amarela = (hostil, base) if equipe == "azul" else (base, hostil)
    partida = zandova.Partida(azul, amarela, isolar=True, limite_chamada_ms=200)
    assert not partida.Carrega().Interrompido
    partida.Inicia()
    relatorio = partida.Joga(100)
    assert relatorio.Falha_Estrategia
    assert relatorio.Equipe_Com_Falha == (0 if equipe == "azul" else 1)
    assert partida.Passo_Atual == 49
    cor = "blue" if equipe == "azul" else "yellow"
    assert relatorio.Falha == f"{cor} strategy {hostil} failed at step 49: {motivo}"
    assert relatorio.Saida_Falha == saida

    # zandova-match, given the same match, says the same in its one line and exits so.
    opcao = "--blue" if equipe == "azul" else "--yellow"
    outra = "--yellow" if equipe == "azul" else "--blue"
    runner = subprocess.run(
        [Binario("zandova-match"), "--isolate", "--call-limit", "200", opcao, hostil, outra, base,
         "--steps", "100"], capture_output=True, text=True, timeout=60)
    assert runner.returncode == relatorio.Saida_Falha
    assert runner.stderr == f"zandova-match: {relatorio.Falha}\n"


@pytest.mark.parametrize("falha", TABELA_FALHAS["faults"], ids=lambda falha: falha["name"])
def test_falha_da_tabela_comum_como_cada_programa_a_nomeia(falha, monkeypatch):
    """The faults every front end's tests play: a library that fails at a given timer step when the
    environment asks it to (its host inherits Python's environment)."""
    monkeypatch.setenv("ZANDOVA_TESTE_FALHA", falha["ZANDOVA_TESTE_FALHA"])
    monkeypatch.setenv("ZANDOVA_TESTE_PASSO", str(TABELA_FALHAS["step"]))
    biblioteca = os.path.abspath(Binario(TABELA_FALHAS["library"] + ".so"))
    partida = zandova.Partida(biblioteca, Binario("Tatica2.so"), isolar=True,
                              limite_chamada_ms=TABELA_FALHAS["call_limit_ms"])
    assert not partida.Carrega().Interrompido
    partida.Inicia()
    relatorio = partida.Joga(300)
    assert relatorio.Falha_Estrategia and relatorio.Equipe_Com_Falha == 0
    assert partida.Passo_Atual == TABELA_FALHAS["step"]
    assert relatorio.Falha == (f"blue strategy {biblioteca} failed at step {TABELA_FALHAS['step']}: "
                               f"{falha['cause']}")
    assert relatorio.Saida_Falha == falha["status"]


def test_sem_isolar_uma_biblioteca_roda_neste_processo():
    for fora in (0, 3_600_001):
        with pytest.raises(ValueError, match="limite_chamada_ms must be 1..3600000"):
            zandova.Partida(Binario("Hostil_Base.so"), Binario("Hostil_Base.so"), isolar=True,
                            limite_chamada_ms=fora)
    partida = zandova.Partida(Binario("Hostil_Base.so"), Binario("Hostil_Base.so"))
    assert not partida.Carrega().Interrompido
    partida.Inicia()
    relatorio = partida.Joga(60)
    assert not relatorio.Interrompido
    assert relatorio.Falha is None and relatorio.Saida_Falha is None
