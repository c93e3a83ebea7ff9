"""The match API: a match played from Python is the runner's match, byte for byte; the state as
arrays; snapshots; commands; errors that name what failed."""
import os
import pickle
import subprocess

import numpy as np
import pytest

import zandova
from conftest import Binario

PARTIDAS = [
    # (blue, yellow, steps, presses)
    ("Tatica1.so", "Tatica2.so", 3000, []),
    ("Tatica1.so", "Tatica2.so", 4000, [(400, "FaltaE1"), (900, "Bola_Presa"), (1500, "PenaltiE2"),
                                        (2100, "Tiro_de_Meta_E1"), (2101, "FaltaE2")]),
    ("AleatoriaAzul.so", "AleatoriaAmarela.so", 6000, [(k, c) for k, c in zip(
        range(500, 6000, 500),
        ["FaltaE1", "FaltaE2", "PenaltiE1", "PenaltiE2", "Tiro_de_Meta_E1", "Tiro_de_Meta_E2",
         "Bola_Presa"] * 2)]),
]


def Rastro_Do_Runner(tmp_path, azul, amarela, passos, pressoes):
    rastro = tmp_path / "runner.csv"
    argumentos = [Binario("zandova-match"), "--blue", Binario(azul), "--yellow", Binario(amarela),
                  "--steps", str(passos), "--trace", str(rastro)]
    for passo, comando in pressoes:
        argumentos += ["--at", f"{passo}:{comando}"]
    subprocess.run(argumentos, check=True, capture_output=True)
    return rastro.read_bytes()


@pytest.mark.parametrize("azul, amarela, passos, pressoes", PARTIDAS)
def test_partida_igual_ao_rastro_do_runner(tmp_path, azul, amarela, passos, pressoes):
    esperado = Rastro_Do_Runner(tmp_path, azul, amarela, passos, pressoes)

    # Step by step, one row at a time, to a file.
    partida = zandova.Partida(Binario(azul), Binario(amarela))
    partida.Agenda(pressoes)
    caminho = tmp_path / "python.csv"
    with zandova.RastroCsv(caminho) as rastro:
        rastro.Escreve_Cabecalho()
        assert not partida.Carrega().Erro_Mostrado
        rastro.Escreve_Linha(0, partida)
        partida.Inicia()
        for _ in range(passos):
            relatorio = partida.Passo()
            rastro.Escreve_Linha(partida.Passo_Atual, partida.Estado)
            assert not relatorio.Interrompido
    assert caminho.read_bytes() == esperado

    # The whole match in one call, the trace in memory.
    partida = zandova.Partida(Binario(azul), Binario(amarela), privadas=False)
    partida.Agenda([(k, zandova.Comando_Por_Nome(c)) for k, c in pressoes])
    rastro = zandova.RastroCsv()
    rastro.Escreve_Cabecalho()
    partida.Carrega()
    rastro.Escreve_Linha(0, partida)
    partida.Inicia()
    partida.Joga(passos, rastro)
    assert partida.Passo_Atual == passos
    assert rastro.Texto().encode() == esperado


def Hashes(partida, passos):
    hashes = []
    for _ in range(passos):
        partida.Passo()
        hashes.append(partida.Hash())
    return hashes


def test_instantaneo_restaura_o_futuro_e_as_pressoes(amostras):
    pressoes = [(650, "FaltaE2"), (700, "Bola_Presa")]
    partida = zandova.Partida(*amostras)
    partida.Agenda(pressoes)
    partida.Carrega()
    partida.Inicia()
    partida.Joga(600)
    instantaneo = partida.Instantaneo()
    assert instantaneo.Passo == 600
    depois = Hashes(partida, 400)
    # The presses after the snapshot are made again after the restore.
    partida.Restaura(instantaneo)
    assert partida.Passo_Atual == 600
    assert Hashes(partida, 400) == depois

    # Restored into a fresh match, it continues exactly as the original.
    outra = zandova.Partida(*amostras)
    outra.Agenda(pressoes)
    outra.Restaura(instantaneo)
    assert outra.Estado == instantaneo.Estado
    assert Hashes(outra, 400) == depois


def test_estado_em_arrays_com_os_nomes_dos_numeros():
    assert len(zandova.NOMES_NUMEROS) == 122 == len(set(zandova.NOMES_NUMEROS))
    # Where each named number shows in the structured arrays.
    lugares = {}
    for i, nome in enumerate(zandova.COLUNAS_BOLA):
        lugares["Bola." + nome] = ("Bola", (i,))
    for lado, equipe in enumerate(("Azul", "Amarelo")):
        for n in range(3):
            for c, nome in enumerate(zandova.COLUNAS_ROBO):
                lugares[f"{equipe}{n + 1}.{nome}"] = ("Robos", (lado, n, c))
            for c, nome in enumerate(zandova.COLUNAS_REGISTRO):
                lugares[f"Estado_{equipe}{n + 1}.{nome}"] = ("Registros", (lado, n, c))
                lugares[f"Comandos_{equipe}{n + 1}.{nome}"] = ("Comandos", (lado, n, c))
    for c, nome in enumerate(zandova.COLUNAS_REGISTRO):
        lugares["Estado_Bola." + nome] = ("Registro_Bola", (c,))
    escalares = ["Situacao", "Tempo_Decorrido", "Gols_Azul", "Gols_Amarelo"]
    assert set(lugares) | set(escalares) | {
        "Partida_Iniciada", "Partida_Paralisada", "Estrategias_Carregadas", "Cronometro_Ligado"
    } == set(zandova.NOMES_NUMEROS)

    for i, nome in enumerate(zandova.NOMES_NUMEROS):
        numeros = np.zeros(122, dtype=np.int64)
        numeros[i] = 1 if nome.endswith(("Anterior_Salvo", "Iniciada", "Paralisada", "Carregadas",
                                         "Ligado")) else 7 + i
        estado = zandova.EstadoPartida.De_Numeros(numeros)
        assert estado.Numeros().dtype == np.int32
        assert np.array_equal(estado.Numeros(), numeros)
        if nome in lugares:
            arranjo, indice = lugares[nome]
            valores = getattr(estado, arranjo)
            assert valores.dtype == np.int16
            assert valores[indice] == numeros[i], nome
            assert np.count_nonzero(valores) == 1, nome
        elif nome in escalares:
            assert getattr(estado, nome) == numeros[i]
        else:
            assert getattr(estado, nome) is True

    formas = {"Robos": (2, 3, 9), "Bola": (8,), "Registros": (2, 3, 4), "Comandos": (2, 3, 4),
              "Registro_Bola": (4,)}
    for nome, forma in formas.items():
        assert getattr(zandova.EstadoPartida(), nome).shape == forma


def test_estado_e_um_valor(amostras):
    partida = zandova.Partida(*amostras)
    partida.Carrega()
    partida.Inicia()
    partida.Joga(300)
    estado = partida.Estado
    copia = pickle.loads(pickle.dumps(estado))
    assert copia == estado and copia.Hash() == estado.Hash() == partida.Hash()
    partida.Passo()
    assert partida.Estado != estado
    assert np.array_equal(estado.Numeros(), copia.Numeros())
    with pytest.raises(ValueError, match="122 numbers, not 3"):
        zandova.EstadoPartida.De_Numeros([1, 2, 3])


def test_comandos_por_nome_e_respostas(amostras):
    assert zandova.Comando_Por_Nome("FaltaE1") == zandova.Comando.FaltaE1
    assert zandova.Comando_Por_Nome("Falta") is None
    assert zandova.Nome_Comando(zandova.Comando.Tiro_de_Meta_E2) == "Tiro_de_Meta_E2"
    partida = zandova.Partida(*amostras)
    partida.Pressiona("Carregar")
    partida.Pressiona(zandova.Comando.Iniciar)
    partida.Pressiona("PenaltiE1")
    assert partida.Estado.Situacao == zandova.Penalti_E1
    with pytest.raises(ValueError, match="unknown command 'Penalty'"):
        partida.Pressiona("Penalty")

    perguntas = []
    partida.Pressiona("Encerrar", lambda: perguntas.append("Encerrar partida?") or False)
    assert perguntas and partida.Estado.Partida_Iniciada
    partida.Pressiona("Encerrar", lambda: True)
    assert not partida.Estado.Partida_Iniciada
    assert partida.Texto_Tempo() == "Time 0:00"


def test_erros_nomeiam_o_que_falhou(tmp_path, amostras):
    ausente = tmp_path / "ausente.so"
    with pytest.raises(zandova.ErroEstrategia, match=f"{ausente}: file not found"):
        zandova.Partida(ausente, amostras[1])
    with pytest.raises(zandova.ErroEstrategia, match="does not export Acoes_Robos"):
        zandova.Partida(amostras[0], Binario("SemAcoesRobos.so"))
    with pytest.raises(TypeError, match="library path or a callable, not int"):
        zandova.Partida(amostras[0], 42)
    with pytest.raises(OSError) as erro:
        zandova.RastroCsv(tmp_path / "sem" / "pasta.csv")
    assert erro.value.filename == str(tmp_path / "sem" / "pasta.csv")
    with pytest.raises(ValueError, match="from step 1, not 0"):
        zandova.Partida(*amostras).Agenda([(0, "FaltaE1")])


def test_colocacao_recusada_no_relatorio(amostras):
    partida = zandova.Partida(amostras[0], Binario("FalhaNoInicio.so"))
    relatorio = partida.Carrega()
    assert relatorio.Erro_Mostrado and relatorio.Interrompido
    assert relatorio.Equipe_Recusada == 1 and relatorio.Robo_Recusado == 1
    assert relatorio.Mensagem == "Erro interno: robô posicionado fora da área permitida"
    assert not partida.Estado.Estrategias_Carregadas
