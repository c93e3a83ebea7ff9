// Playing a recording again: an untouched one matches at every step, an
// edited one is caught at the step edited; a match rebuilt at a step goes
// on as the recorded one did; a match in the window, with its boxes and
// repaints, plays again exactly.
#include "busy_strategies.h"
#include "core/test_support.h"
#include "recording/header_json.h"
#include "recording/library_identity.h"
#include "recording/match_replay.h"
#include "recording/operator_recorder.h"
#include "recording_fixtures.h"
#include "sample_strategies_in_process.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zandova {
namespace {

// Two presses share step 1500, so the recording holds more than one event at a step.
const std::vector<Pressao> kPressoes = {{300, Comando::FaltaE2},
                                        {900, Comando::Bola_Presa},
                                        {1500, Comando::PenaltiE1},
                                        {1500, Comando::Tiro_de_Meta_E2}};

// Linear search by column name. An unknown name records a failure and returns column 0, so the
// test goes on without indexing out of range.
std::size_t Coluna(const std::string &nome) {
    for (std::size_t i = 0; i < kColunasDaLinha; ++i) {
        if (Nome_Coluna(i) == nome) {
            return i;
        }
    }
    ADD_FAILURE() << "no column " << nome;
    return 0;
}

// 3000 steps plus the load's row 0 make 3001 compared rows.
TEST(Verificacao, GravacaoIntactaConfereEmTodosOsPassos) {
    const teste::PartidaGravada partida =
        teste::Grava_Partida(Estrategias_Agitadas(), 3000, kPressoes);
    LeitorGravacao leitor = LeitorGravacao::De_Bytes(partida.Bytes, "intacta");
    const ResultadoVerificacao resultado = Verifica(leitor, Estrategias_Agitadas());
    EXPECT_TRUE(resultado.Confere) << resultado.Detalhe;
    EXPECT_EQ(resultado.Passos_Comparados, 3001);
    EXPECT_FALSE(resultado.Passo_Diferente);
}

// Each case adds 1 to one number. Verifica must stop at that step and word the detail as the
// replayed value, then the recorded one. Step 901 is the first step after the press at 900, and
// 2999 and 3000 are the last rows.
TEST(Verificacao, GravacaoEditadaNumPassoEAchadaNessePasso) {
    const teste::PartidaGravada partida =
        teste::Grava_Partida(Estrategias_Agitadas(), 3000, kPressoes);
    struct Caso {
        long passo;
        const char *coluna;
    };
    const Caso casos[] = {{0, "bola_x"},
                          {1, "tempo"},
                          {901, "situacao"},
                          {1777, "amarelo2_angulo_comandado"},
                          {2999, "gols_azul"},
                          {3000, "ocorrencia_codigo"},
                          {1024, "comandos_azul3_velocidade"}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.coluna);
        const std::size_t coluna = Coluna(caso.coluna);
        // Row k of the in-process rows is step k, so the step indexes them directly.
        const int32_t original = partida.Linhas[static_cast<std::size_t>(caso.passo)][coluna];
        LeitorGravacao leitor = LeitorGravacao::De_Bytes(
            teste::Com_Numero_Trocado(partida.Bytes, caso.passo, coluna, original + 1), "editada");
        const ResultadoVerificacao resultado = Verifica(leitor, Estrategias_Agitadas());
        EXPECT_FALSE(resultado.Confere);
        ASSERT_TRUE(resultado.Passo_Diferente);
        EXPECT_EQ(*resultado.Passo_Diferente, caso.passo);
        EXPECT_EQ(resultado.Detalhe, std::string(caso.coluna) + " is " + std::to_string(original) +
                                         ", recorded " + std::to_string(original + 1));
    }
}

// Against a recording of the busy strategies, other strategies differ already at step 0, the
// load's row.
TEST(Verificacao, OutrasEstrategiasDiferemLogo) {
    const teste::PartidaGravada partida = teste::Grava_Partida(Estrategias_Agitadas(), 200);
    LeitorGravacao leitor = LeitorGravacao::De_Bytes(partida.Bytes, "outra");
    const ResultadoVerificacao resultado =
        Verifica(leitor, Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2));
    ASSERT_TRUE(resultado.Passo_Diferente);
    EXPECT_EQ(*resultado.Passo_Diferente, 0);
}

// Rebuilt at step N, the match goes on as the recording did.
TEST(Reconstrucao, ContinuaComoAPartidaGravada) {
    // For each n, the rebuilt match's state must equal row n. Its next 400 rows must then equal
    // the in-process rows. n = 299 and 1499 sit just before scheduled presses, and n + 400 stays
    // within the 2500 steps.
    const teste::PartidaGravada partida =
        teste::Grava_Partida(Estrategias_Agitadas(), 2500, kPressoes);
    LeitorGravacao leitor = LeitorGravacao::De_Bytes(partida.Bytes, "gravada");
    for (const long n : {0L, 299L, 1499L, 2000L}) {
        SCOPED_TRACE(n);
        const std::unique_ptr<PartidaReproduzida> reconstruida =
            Reconstroi(leitor, Estrategias_Agitadas(), n);
        EXPECT_EQ(Numeros_Do_Estado(reconstruida->Estado()),
                  Numeros_Do_Estado(leitor.Linha(n).Estado));
        for (long k = n + 1; k <= n + 400; ++k) {
            const std::optional<LinhaGravada> linha = reconstruida->Proxima();
            ASSERT_TRUE(linha);
            ASSERT_EQ(Numeros_Da_Linha(*linha), partida.Linhas[static_cast<std::size_t>(k)])
                << "step " << k;
        }
    }
}

// Only step 200 is edited. Rebuilding to 199 never reaches it, while rebuilding to 300 must replay
// through it and throw ErroGravacao naming the step and column.
TEST(Reconstrucao, PassoDiferenteImpedeAReconstrucao) {
    const teste::PartidaGravada partida = teste::Grava_Partida(Estrategias_Agitadas(), 500);
    LeitorGravacao leitor = LeitorGravacao::De_Bytes(
        teste::Com_Numero_Trocado(partida.Bytes, 200, Coluna("bola_y"), 1), "editada");
    EXPECT_NO_THROW(Reconstroi(leitor, Estrategias_Agitadas(), 199));
    try {
        Reconstroi(leitor, Estrategias_Agitadas(), 300);
        ADD_FAILURE() << "rebuilt past the edited step";
    } catch (const ErroGravacao &erro) {
        EXPECT_NE(std::string(erro.what()).find("differs at step 200: bola_y"), std::string::npos)
            << erro.what();
    }
}

// The names of the columns follow the order of the state's numbers.
TEST(Colunas, NomesSeguemOsNumerosDoEstado) {
    // Each case changes one field of a default row. Exactly the named column must differ from the
    // default row's numbers, which ties the column names to the order of the numbers.
    struct Caso {
        const char *nome;
        std::function<void(LinhaGravada &)> muda;
    };
    const Caso casos[] = {
        {"situacao", [](LinhaGravada &l) { l.Estado.Situacao = 9; }},
        {"cronometro", [](LinhaGravada &l) { l.Estado.Cronometro_Ligado = true; }},
        {"bola_x", [](LinhaGravada &l) { l.Estado.Bola.X = 9; }},
        {"bola_anterior_salvo", [](LinhaGravada &l) { l.Estado.Bola.Anterior_Salvo = true; }},
        {"azul1_angulo_comandado",
         [](LinhaGravada &l) { l.Estado.Equipe_Azul.Robo(1).Movimento.Angulo_Comandado = 9; }},
        {"amarelo3_y_anterior",
         [](LinhaGravada &l) { l.Estado.Equipe_Amarelo.Robo(3).Movimento.Y_Anterior = 9; }},
        {"estado_amarelo2_velocidade",
         [](LinhaGravada &l) { l.Estado.Estado_Amarelo[2].Velocidade = 9; }},
        {"comandos_azul1_angulo", [](LinhaGravada &l) { l.Estado.Comandos_Azul[1].Angulo = 9; }},
        {"estado_bola_y", [](LinhaGravada &l) { l.Estado.Estado_Bola.Y = 9; }},
        {"situacao_inicial", [](LinhaGravada &l) { l.Situacao_Inicial = 9; }},
        {"ocorrencia_equipe", [](LinhaGravada &l) { l.Ocorrencia.Equipe = CorEquipe::Amarelo; }},
    };
    const NumerosLinha zero = Numeros_Da_Linha(LinhaGravada{});
    for (const Caso &caso : casos) {
        LinhaGravada linha;
        caso.muda(linha);
        const NumerosLinha numeros = Numeros_Da_Linha(linha);
        std::vector<std::string> mudaram;
        for (std::size_t i = 0; i < kColunasDaLinha; ++i) {
            if (numeros[i] != zero[i]) {
                mudaram.push_back(Nome_Coluna(i));
            }
        }
        EXPECT_EQ(mudaram, std::vector<std::string>{caso.nome});
        // Numbers to row and back must give the same numbers, so Linha_Dos_Numeros reads every
        // column it is given.
        EXPECT_EQ(Numeros_Da_Linha(Linha_Dos_Numeros(numeros)), numeros) << caso.nome;
    }
}

// Blue robot 2 asks for blue robot 1's place in the next so many
// free-ball placements: a placement error.
int g_erros_restantes = 0;

// Plays Tactic 1, then at a free ball (Bola_Presa_Q1..Q4), while the global counter is above zero,
// sends robot 2 to robot 1's target. The counter is global, so it must be reset before the
// recording and again before the replay for both to err at the same free ball.
void Azul_Que_Erra(TEstadoEquipe *comandos, const TEstadoEquipe *azul, const TEstadoEquipe *amarelo,
                   const TEstadoObjeto *bola, uint8_t situacao) {
    Acoes_Robos_Tatica1(comandos, azul, amarelo, bola, situacao);
    if (situacao >= Bola_Presa_Q1 && situacao <= Bola_Presa_Q4 && g_erros_restantes > 0) {
        --g_erros_restantes;
        (*comandos)[2].X = (*comandos)[1].X;
        (*comandos)[2].Y = (*comandos)[1].Y;
    }
}

Estrategias Amostra_Que_Erra() {
    return Estrategias_De_Funcoes(Azul_Que_Erra, Acoes_Robos_Tatica2);
}

// A window as the recorder sees it: the close request a placement error
// makes arrives while the step runs, and is answered "no".
class JanelaDeTeste : public teste::ObservadorGravador {
  public:
    // Set after the recorder exists. The recorder is built from the session, which takes this
    // window, so it cannot be passed at construction.
    GravadorOperador *gravador = nullptr;
    void Pede_Fechamento() override {
        // Counts the requests, then answers "no" through the recorder as the window would.
        ++Pedidos_Fechamento;
        (void)gravador->Finaliza_Jogo(false);
    }
};

// An operator's session: load, start, play, a pause with repaints, a set
// piece, an end answered "no" with a repaint while its box is open, the
// about box, a placement error that asks to close, resumes and more play.
TEST(GravacaoOperador, PartidaNaJanelaJogaDeNovoExatamente) {
    g_erros_restantes = 1;
    JanelaDeTeste janela;
    SessaoPartida sessao(Amostra_Que_Erra(), DescricaoPartida{}, &janela);
    GravadorOperador gravador(sessao);
    janela.gravador = &gravador;
    std::vector<EscritorGravacao> concluidas;
    // Only completed recordings are kept; the test expects exactly one.
    gravador.Ao_Gravar = [&](const EscritorGravacao &g, bool concluida) {
        if (concluida) {
            concluidas.push_back(g);
        }
    };
    // Each clock tick adds one row. Passo_Extra repaints add events but no rows, as the row count
    // below shows.
    const auto relogio = [&](int n) {
        for (int i = 0; i < n; ++i) {
            (void)gravador.Passo_Do_Relogio();
        }
    };
    // Before Carregar nothing is loaded, so Iniciar is refused and no recording starts.
    gravador.Pressiona(Comando::Iniciar, true); // refused: nothing loaded, nothing recorded
    EXPECT_FALSE(gravador.Gravando());
    gravador.Pressiona(Comando::Carregar, true);
    ASSERT_TRUE(gravador.Gravando());
    // The window's about box, with a repaint while it is open.
    gravador.Sobre([&] { (void)gravador.Passo_Extra(); });
    gravador.Pressiona(Comando::Iniciar, true);
    relogio(40);
    // The window's quit, answered no.
    gravador.Sair([&] { EXPECT_FALSE(gravador.Finaliza_Jogo(false)); });
    gravador.Pressiona(Comando::Paralisar, true);
    (void)gravador.Passo_Extra();
    (void)gravador.Passo_Extra();
    gravador.Pressiona(Comando::Recomecar, true);
    relogio(30);
    gravador.Pressiona(Comando::FaltaE1, true);
    relogio(3);
    gravador.Pressiona(Comando::Recomecar, true);
    relogio(25);
    // Encerrar answered false leaves the match and the recording running, with one repaint nested
    // in the press.
    gravador.Pressiona(Comando::Encerrar, Resposta([&] {
                           (void)gravador.Passo_Extra(); // a resize while the box is open
                           return false;
                       }));
    relogio(10);
    gravador.Pressiona(Comando::Iniciar, true); // a warning on hold
    relogio(10);
    gravador.Pressiona(Comando::Bola_Presa, true);
    relogio(2); // a placement error: the window asks to close, answered no; then placed
    EXPECT_EQ(janela.Pedidos_Fechamento, 1);
    gravador.Pressiona(Comando::Recomecar, true);
    relogio(20);
    gravador.Pressiona(Comando::Encerrar, true);
    // Encerrar answered true ends the match and completes the recording.
    ASSERT_FALSE(gravador.Gravando());
    ASSERT_EQ(concluidas.size(), 1u);

    LeitorGravacao leitor = LeitorGravacao::De_Bytes(concluidas[0].Bytes(), "janela");
    EXPECT_EQ(leitor.Cabecalho().Modo, ModoGravacao::Operador);
    // One load row plus each clock run: 1 + 40 + 30 + 3 + 25 + 10 + 10 + 2 + 20 = 141 rows.
    EXPECT_EQ(leitor.Linhas(), 1 + 40 + 30 + 3 + 25 + 10 + 10 + 2 + 20);
    const auto &eventos = leitor.Eventos();
    const auto conta = [&](TipoEvento tipo, Aninhamento dentro) {
        return std::count_if(eventos.begin(), eventos.end(), [&](const EventoGravado &e) {
            return e.Tipo == tipo && e.Dentro == dentro;
        });
    };
    // The two free repaints follow Paralisar. The two nested in a press are inside Sobre and
    // Encerrar. The close request in a step comes from the placement error. The close inside a
    // press is Sair's Finaliza_Jogo(false).
    EXPECT_EQ(conta(TipoEvento::Passo_Extra, Aninhamento::Nenhum), 2);
    EXPECT_EQ(conta(TipoEvento::Passo_Extra, Aninhamento::Na_Pressao), 2);
    EXPECT_EQ(conta(TipoEvento::Fechamento, Aninhamento::No_Passo), 1);
    EXPECT_EQ(conta(TipoEvento::Sobre, Aninhamento::Nenhum), 1);
    EXPECT_EQ(conta(TipoEvento::Sair, Aninhamento::Nenhum), 1);
    EXPECT_EQ(conta(TipoEvento::Fechamento, Aninhamento::Na_Pressao), 1);
    // The file names the window's buttons as presses, as it always has.
    const std::string json = json_gravacao::Eventos(eventos);
    EXPECT_NE(json.find(R"({"answer":true,"command":"Sobre","inside":"none","kind":"press")"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"({"answer":true,"command":"Sair","inside":"none","kind":"press")"),
              std::string::npos)
        << json;

    // Played again, the strategy errs at the same free ball.
    g_erros_restantes = 1;
    // The counter was reset just before this call, so the replayed strategy makes its one
    // placement error at the same free ball.
    const ResultadoVerificacao resultado = Verifica(leitor, Amostra_Que_Erra());
    EXPECT_EQ(resultado.Passos_Comparados, leitor.Linhas());
    EXPECT_TRUE(resultado.Confere)
        << "step " << resultado.Passo_Diferente.value_or(-1) << ": " << resultado.Detalhe;
}

TEST(Bibliotecas, Sha256DeUmArquivo) {
    struct Caso {
        std::string conteudo;
        const char *sha;
    };
    // An empty file, a short one, and 1 << 17 = 131072 bytes of 'a'.
    const Caso casos[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string(1 << 17, 'a'),
         "b44ffb72fcc259676bd80495fef1b44b808ca8f1ffe1b1706a4d7911b0e31f11"},
    };
    for (const Caso &caso : casos) {
        // Every case uses the same name "sha". The object is destroyed at the end of each
        // iteration, which removes the file before the next case writes it.
        const teste::ArquivoTemporario arquivo("sha");
        // The temporary stream is flushed and closed at the end of this statement, before the hash
        // is taken.
        std::ofstream(arquivo.Caminho(), std::ios::binary) << caso.conteudo;
        EXPECT_EQ(Sha256_Do_Arquivo(arquivo.Caminho()), caso.sha) << caso.conteudo.size();
    }
}

// Two loads of the same recorded library must give distinct contexts, so replays do not share a
// strategy's static data.
TEST(Bibliotecas, CadaReproducaoTemSuaPropriaInstancia) {
    const BibliotecaGravada gravada =
        Identifica_Biblioteca(teste::Diretorio_Binarios() / "Tatica1.so");
    EXPECT_EQ(gravada.Nome, "Tatica1.so");
    const BibliotecaReproduzida a(gravada, {}, "blue");
    const BibliotecaReproduzida b(gravada, {}, "blue");
    // Two loads of the same file: two copies of its code and static data.
    EXPECT_NE(reinterpret_cast<void *>(a.Como_Estrategia().Contexto),
              reinterpret_cast<void *>(b.Como_Estrategia().Contexto));
}

// With the recorded hash replaced, binding must throw ErroEstrategia naming the side, the path,
// the file's hash and the recording's hash.
TEST(Bibliotecas, OutraBibliotecaNoMesmoCaminhoERecusada) {
    BibliotecaGravada gravada = Identifica_Biblioteca(teste::Diretorio_Binarios() / "Tatica1.so");
    const std::string original = gravada.Sha256;
    gravada.Sha256 = std::string(64, '0');
    try {
        const BibliotecaReproduzida b(gravada, {}, "blue");
        ADD_FAILURE() << "a library of another SHA-256 was bound";
    } catch (const ErroEstrategia &erro) {
        const std::string texto = erro.what();
        EXPECT_NE(texto.find("the blue library " + gravada.Caminho), std::string::npos) << texto;
        EXPECT_NE(
            texto.find("its SHA-256 is " + original + ", the recording's " + std::string(64, '0')),
            std::string::npos)
            << texto;
    }
}

} // namespace
} // namespace zandova
