"""The match API: a match played from Python is the runner's match, byte for byte; the state as
arrays; snapshots; commands; errors that name what failed."""
import pickle
import subprocess

import numpy as np
import pytest

import zandova
from conftest import Binario

PRESSOES = [(400, "FaltaE1"), (900, "Bola_Presa"), (1500, "PenaltiE2"), (2100, "Tiro_de_Meta_E1"),
            (2101, "FaltaE2")]
PARTIDAS = [
    # (blue, yellow, steps, presses, referee)
    ("Tatica1.so", "Tatica2.so", 3000, [], False),
    ("Tatica1.so", "Tatica2.so", 4000, PRESSOES, False),
    # The samples stall: the referee calls, and a press takes a call's place.
    ("Tatica1.so", "Tatica2.so", 6000, PRESSOES + [(663, "PenaltiE1")], True),
    ("AleatoriaAzul.so", "AleatoriaAmarela.so", 6000, [(k, c) for k, c in zip(
        range(500, 6000, 500),
        ["FaltaE1", "FaltaE2", "PenaltiE1", "PenaltiE2", "Tiro_de_Meta_E1", "Tiro_de_Meta_E2",
         "Bola_Presa"] * 2)], True),
]


def Runner(tmp_path, azul, amarela, passos, pressoes, arbitro):
    """The trace and the referee's events of zandova-match."""
    rastro = tmp_path / "runner.csv"
    eventos = tmp_path / "eventos.jsonl"
    argumentos = [Binario("zandova-match"), "--blue", Binario(azul), "--yellow", Binario(amarela),
                  "--steps", str(passos), "--trace", str(rastro),
                  "--referee", "auto" if arbitro else "none"]
    if arbitro:
        argumentos += ["--events", str(eventos)]
    for passo, comando in pressoes:
        argumentos += ["--at", f"{passo}:{comando}"]
    subprocess.run(argumentos, check=True, capture_output=True)
    return rastro.read_bytes(), eventos.read_text().splitlines() if arbitro else []


@pytest.mark.parametrize("azul, amarela, passos, pressoes, arbitro", PARTIDAS)
def test_partida_igual_ao_rastro_do_runner(tmp_path, azul, amarela, passos, pressoes, arbitro):
    esperado, eventos = Runner(tmp_path, azul, amarela, passos, pressoes, arbitro)

    # Step by step, one row at a time, to a file; the referee's calls from the reports.
    partida = zandova.Partida(Binario(azul), Binario(amarela), arbitro=arbitro)
    chamadas = []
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
            if relatorio.Chamada is not None:
                assert relatorio.Chamada.Passo == partida.Passo_Atual
                chamadas.append(relatorio.Chamada.Json)
    assert caminho.read_bytes() == esperado
    assert chamadas == eventos
    assert bool(eventos) == (azul == "Tatica1.so" and arbitro)

    # The whole match in one call, the trace in memory.
    partida = zandova.Partida(Binario(azul), Binario(amarela))
    partida.Arbitro = arbitro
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


@pytest.mark.parametrize("azul, amarela", [("Tatica2.so", "Tatica1.so"),
                                           ("Tatica1.so", "Tatica1.so"),
                                           ("Tatica2.so", "Tatica2.so")])
def test_biblioteca_joga_a_cor_que_lhe_dizem(azul, amarela):
    # The sample exports Define_Lado: told its colour, a file built for the other one, or one
    # file for both teams (the second an instance of its own), plays the samples' match, set
    # pieces of the referee included.
    esperada = zandova.Partida(Binario("Tatica1.so"), Binario("Tatica2.so"))
    partida = zandova.Partida(Binario(azul), Binario(amarela))
    for p in (esperada, partida):
        assert not p.Carrega().Erro_Mostrado
        p.Inicia()
    assert partida.Estado == esperada.Estado
    assert Hashes(partida, 2000) == Hashes(esperada, 2000)
    assert partida.Resumo_Chamadas() == esperada.Resumo_Chamadas() != "referee calls: 0"


def test_instantaneo_restaura_o_futuro_e_as_pressoes(amostras):
    # The samples stall from step 162: at 600 the referee has counted for a while, and calls at
    # 663 (a free ball) and again after the presses.
    pressoes = [(650, "FaltaE2"), (700, "Bola_Presa")]
    partida = zandova.Partida(*amostras)
    partida.Agenda(pressoes)
    partida.Carrega()
    partida.Inicia()
    partida.Joga(600)
    instantaneo = partida.Instantaneo()
    assert instantaneo.Passo == 600
    depois = Hashes(partida, 800)
    assert "referee calls: 0" not in partida.Resumo_Chamadas()
    # The presses after the snapshot are made again, and the referee counts on from where it was.
    partida.Restaura(instantaneo)
    assert partida.Passo_Atual == 600
    assert Hashes(partida, 800) == depois

    # Restored into a fresh match, it continues exactly as the original.
    outra = zandova.Partida(*amostras)
    outra.Agenda(pressoes)
    outra.Restaura(instantaneo)
    assert outra.Estado == instantaneo.Estado
    assert Hashes(outra, 800) == depois

    # The snapshot holds the referee's counts: switched off and on again, it counts from zero and
    # the future differs.
    recontada = zandova.Partida(*amostras, arbitro=False)
    recontada.Agenda(pressoes)
    recontada.Restaura(instantaneo)
    assert recontada.Arbitro
    recontada.Arbitro = False
    recontada.Arbitro = True
    assert Hashes(recontada, 800) != depois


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


def test_regras_do_arbitro(tmp_path, amostras):
    regras = tmp_path / "regras.toml"
    regras.write_text("version = 1\n[stuck_ball]\nrows = 50\n")
    partida = zandova.Partida(*amostras, regras=regras)
    partida.Carrega()
    partida.Inicia()
    chamadas = [r.Chamada for r in (partida.Passo() for _ in range(400)) if r.Chamada]
    # The samples stall from step 162: 50 rows of a still ball later the free ball is called.
    assert chamadas and chamadas[0].Regra == "R1" and chamadas[0].Nome_Regra == "stuck_ball"
    assert chamadas[0].Botao == zandova.Comando.Bola_Presa
    assert chamadas[0].Passo < 300 and chamadas[0].Texto.startswith("Árbitro: ")
    assert zandova.RegrasArbitro.Le(regras) != zandova.RegrasArbitro.Padrao()

    regras.write_text("version = 1\n[stuck_ball]\nrows = 0\n")
    with pytest.raises(zandova.ErroRegras, match=f"{regras}:3: stuck_ball.rows"):
        zandova.Partida(*amostras, regras=regras)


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
    assert relatorio.Culpa == "yellow"
    assert relatorio.Mensagem == "Erro interno: robô posicionado fora da área permitida"
    assert not partida.Estado.Estrategias_Carregadas
