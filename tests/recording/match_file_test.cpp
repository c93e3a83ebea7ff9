// The match file: every row comes back as written, any step opens from a
// cold start, and a damaged file is an error that names it.
#include "recording/block_codec.h"
#include "recording/header_json.h"
#include "tests/recording/recording_fixtures.h"
#include "tools/busy_strategies.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>

namespace zandova {
namespace {

using teste::ArquivoTemporario;

void Escreve_Bytes(const std::filesystem::path &arquivo, const std::string &bytes) {
    std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
    saida << bytes;
}

// Each 1000th step of a busy five-minute match, and the steps on either
// side of a block's edge, each read by a reader that opens the file anew.
TEST(ArquivoPartida, CadaPassoAbreDoArquivoFechado) {
    const teste::PartidaGravada partida = teste::Grava_Partida(
        Estrategias_Agitadas(), 15000, {{2000, Comando::FaltaE1}, {7000, Comando::Bola_Presa}});
    const ArquivoTemporario arquivo("busca.zandova");
    Escreve_Bytes(arquivo.Caminho(), partida.Bytes);
    std::vector<long> passos = {1023, 1024, 1025, 2047, 2048, 15000};
    for (long k = 0; k <= 15000; k += 1000) {
        passos.push_back(k);
    }
    for (const long passo : passos) {
        LeitorGravacao leitor(arquivo.Caminho());
        ASSERT_EQ(leitor.Linhas(), 15001);
        EXPECT_EQ(leitor.Numeros(passo), partida.Linhas[static_cast<std::size_t>(passo)])
            << "step " << passo;
    }
    // And every row, read in order by one reader.
    LeitorGravacao leitor(arquivo.Caminho());
    const std::vector<LinhaGravada> linhas = leitor.Todas_As_Linhas();
    ASSERT_EQ(linhas.size(), partida.Linhas.size());
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        ASSERT_EQ(Numeros_Da_Linha(linhas[i]), partida.Linhas[i]) << "step " << i;
    }
}

// Differences wrap in 32 bits: the widest jumps come back exactly.
TEST(ArquivoPartida, BlocoGuardaNumerosExtremos) {
    const std::vector<int32_t> valores = {0,         INT32_MAX, INT32_MIN, -1,     1,
                                          INT32_MIN, INT32_MAX, 123456,    -654321};
    for (const std::size_t quantas : {std::size_t{1}, std::size_t{2}, valores.size()}) {
        std::vector<NumerosLinha> linhas(quantas);
        for (std::size_t i = 0; i < quantas; ++i) {
            for (std::size_t c = 0; c < kColunasDaLinha; ++c) {
                linhas[i][c] = valores[(i + c) % valores.size()];
            }
        }
        const std::string bloco = bloco::Codifica(linhas, 3);
        EXPECT_EQ(bloco::Decodifica(bloco, quantas, "teste"), linhas) << quantas << " rows";
    }
}

TEST(ArquivoPartida, CabecalhoEEventosVoltamComoForam) {
    CabecalhoGravacao c;
    c.Versao_Motor = "Zandova 0.8";
    c.Modo = ModoGravacao::Operador;
    c.Azul = {"a.so", "/x/a.so", std::string(64, 'a')};
    c.Amarela = {"b \"c\".so", "/y/b \"c\".so", std::string(64, 'b')};
    c.Regras_Arbitro = "version = 1\n[stuck_ball]\nrows = 500 # \"aspas\" e ç\n";
    c.Primeiro_Passo = 1234;
    for (std::size_t i = 0; i < c.Estado_Inicial.size(); ++i) {
        c.Estado_Inicial[i] = static_cast<int32_t>(i * 7919) - 400000;
    }
    std::vector<EventoGravado> eventos = {
        {0, TipoEvento::Pressao, Comando::Carregar, true, OrigemEvento::Operador,
         Aninhamento::Nenhum, ""},
        {12, TipoEvento::Pressao, Comando::Encerrar, false, OrigemEvento::Operador,
         Aninhamento::Nenhum, ""},
        {12, TipoEvento::Passo_Extra, Comando::Carregar, true, OrigemEvento::Operador,
         Aninhamento::Na_Pressao, ""},
        {13, TipoEvento::Fechamento, Comando::Carregar, false, OrigemEvento::Operador,
         Aninhamento::No_Passo, ""},
        {500, TipoEvento::Pressao, Comando::PenaltiE2, true, OrigemEvento::Arbitro,
         Aninhamento::Nenhum, "Árbitro: dois defensores na área"},
        {600, TipoEvento::Pressao, Comando::Bola_Presa, true, OrigemEvento::Agenda,
         Aninhamento::Nenhum, ""},
    };
    EscritorGravacao escritor(c);
    for (const EventoGravado &e : eventos) {
        escritor.Evento(e);
    }
    LeitorGravacao leitor = LeitorGravacao::De_Bytes(escritor.Bytes(), "memoria");
    EXPECT_EQ(leitor.Cabecalho(), c);
    EXPECT_EQ(leitor.Eventos(), eventos);
    EXPECT_EQ(leitor.Linhas(), 0);

    c.Regras_Arbitro.reset();
    EXPECT_EQ(LeitorGravacao::De_Bytes(EscritorGravacao(c).Bytes(), "m").Cabecalho(), c);
}

TEST(ArquivoPartida, PassoForaDoArquivoDizQuaisHa) {
    const teste::PartidaGravada partida = teste::Grava_Partida(Estrategias_Agitadas(), 10);
    LeitorGravacao leitor = LeitorGravacao::De_Bytes(partida.Bytes, "curta.zandova");
    for (const long passo : {-1L, 11L}) {
        try {
            (void)leitor.Numeros(passo);
            ADD_FAILURE() << "step " << passo << " was read";
        } catch (const ErroGravacao &erro) {
            EXPECT_EQ(std::string(erro.what()), "curta.zandova: no step " + std::to_string(passo) +
                                                    " (the file holds steps 0..10)");
        }
    }
}

// The bytes with one of them replaced (out of range: unchanged).
[[gnu::noinline]] std::string Troca_Byte(std::string bytes, std::size_t posicao, char novo) {
    if (posicao < bytes.size()) {
        bytes[posicao] = novo;
    }
    return bytes;
}

// Bytes of the preamble: the magic (8), the version (4), the header's
// length (4).
constexpr std::size_t kPosicaoVersao = 8;
constexpr std::size_t kInicioCabecalho = 16;

TEST(ArquivoPartida, ArquivoDanificadoEErroQueONomeia) {
    const teste::PartidaGravada partida = teste::Grava_Partida(Estrategias_Agitadas(), 3000);
    const std::string bom = partida.Bytes;
    LeitorGravacao referencia = LeitorGravacao::De_Bytes(bom, "bom");
    (void)referencia.Numeros(0);
    struct Caso {
        const char *nome;
        std::function<std::string(std::string)> estraga;
        const char *mensagem;
        bool ao_ler_passo; // the damage shows only when the block is read
    };
    const Caso casos[] = {
        {"vazio", [](std::string) { return std::string(); }, "too short to be a match file", false},
        {"outro formato", [](std::string b) { return Troca_Byte(std::move(b), 0, 'X'); },
         "not a zandova match file", false},
        {"versão futura", [](std::string b) { return Troca_Byte(std::move(b), kPosicaoVersao, 2); },
         "match file format version 2 (this program reads 1)", false},
        {"cortado", [](std::string b) { return b.substr(0, b.size() - 40); }, "has no index",
         false},
        {"cabeçalho que não é JSON",
         [](std::string b) { return Troca_Byte(std::move(b), kInicioCabecalho, '#'); },
         "header: not JSON", false},
        {"índice fora do arquivo",
         [](std::string b) {
             const std::size_t perto_do_fim = b.size() - 10;
             return Troca_Byte(std::move(b), perto_do_fim, '\x7f');
         },
         "the index is damaged", false},
        {"bloco com um byte trocado",
         [](std::string b) {
             std::size_t cabecalho = 0;
             for (int i = 0; i < 4; ++i) {
                 cabecalho |= static_cast<std::size_t>(static_cast<uint8_t>(b[12 + i])) << (8 * i);
             }
             const std::size_t dentro = kInicioCabecalho + cabecalho + 60;
             const char trocado = static_cast<char>(b.at(dentro) ^ 0x5a);
             return Troca_Byte(std::move(b), dentro, trocado);
         },
         "block 0: a compressed section is damaged", true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ArquivoTemporario arquivo(std::string("danificado-") + std::to_string(&caso - casos));
        Escreve_Bytes(arquivo.Caminho(), caso.estraga(bom));
        try {
            LeitorGravacao leitor(arquivo.Caminho());
            if (caso.ao_ler_passo) {
                (void)leitor.Numeros(0);
            }
            ADD_FAILURE() << "read without an error";
        } catch (const ErroGravacao &erro) {
            const std::string texto = erro.what();
            EXPECT_EQ(texto.rfind(arquivo.Caminho().string(), 0), 0u) << texto;
            EXPECT_NE(texto.find(caso.mensagem), std::string::npos) << texto;
        }
    }
}

TEST(ArquivoPartida, ArquivoQueNaoExiste) {
    try {
        LeitorGravacao leitor("/nao/existe.zandova");
        ADD_FAILURE() << "opened";
    } catch (const ErroGravacao &erro) {
        EXPECT_EQ(std::string(erro.what()).rfind("/nao/existe.zandova: cannot open", 0), 0u)
            << erro.what();
    }
}

} // namespace
} // namespace zandova
