// The match file: every row comes back as written, any step opens from a
// cold start, and a damaged file is an error that names it.
#include "busy_strategies.h"
#include "recording/block_codec.h"
#include "recording/header_json.h"
#include "recording/zstd_frame.h"
#include "recording_fixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <sys/stat.h>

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
        {"versão futura", [](std::string b) { return Troca_Byte(std::move(b), kPosicaoVersao, 4); },
         "match file format version 4 (this program reads 1 to 3)", false},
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

// What ArquivoForjadoERecusado checks of each crafted file: it opens (or
// its first step reads) only with an ErroGravacao that starts with the
// file's name and says what is wrong.
void Espera_Recusa(const std::filesystem::path &arquivo, const std::string &mensagem,
                   long passo = -1) {
    try {
        LeitorGravacao leitor(arquivo);
        if (passo >= 0) {
            (void)leitor.Numeros(passo);
        }
        ADD_FAILURE() << "read without an error";
    } catch (const ErroGravacao &erro) {
        const std::string texto = erro.what();
        EXPECT_EQ(texto.rfind(arquivo.string() + ": ", 0), 0u) << texto;
        EXPECT_NE(texto.find(mensagem), std::string::npos) << texto;
    }
}

// Files crafted to make a reader allocate without bound, spin on a
// decompression bomb or show another block's rows: each is refused, before
// anything large is allocated, with a message naming the file.
TEST(ArquivoPartida, ArquivoForjadoERecusado) {
    const teste::PartidaGravada partida = teste::Grava_Partida(Estrategias_Agitadas(), 2500);
    const teste::Partes boa = teste::Partes::De(partida.Bytes);
    ASSERT_EQ(boa.Blocos.size(), 3u);
    const auto entrada = [&](std::size_t bloco) {
        std::size_t posicao = 16 + boa.Cabecalho.size();
        for (std::size_t i = 0; i < bloco; ++i) {
            posicao += boa.Blocos[i].size();
        }
        return std::pair<uint64_t, uint32_t>(posicao,
                                             static_cast<uint32_t>(boa.Blocos[bloco].size()));
    };
    const auto com_cabecalho = [&](const std::string &de, const std::string &para) {
        teste::Partes p = boa;
        const std::size_t onde = p.Cabecalho.find(de);
        EXPECT_NE(onde, std::string::npos) << de;
        p.Cabecalho.replace(onde, de.size(), para);
        return p.Monta();
    };
    // The first number of the initial state written as texto.
    const auto com_primeiro_numero = [&](const std::string &texto) {
        teste::Partes p = boa;
        const std::size_t inicio = p.Cabecalho.find("\"initial_state\":[") + 17;
        p.Cabecalho.replace(inicio, p.Cabecalho.find_first_of(",]", inicio) - inicio, texto);
        return p.Monta();
    };
    struct Caso {
        const char *nome;
        std::function<std::string()> arquivo;
        const char *mensagem;
        long passo; // the damage shows when this step is read (-1: on opening)
    };
    const Caso casos[] = {
        // 20 M rows in a file of some 240 KB: every entry of the index
        // points at the one block.
        {"vinte milhões de linhas", teste::Arquivo_De_Vinte_Milhoes_De_Linhas,
         "the index is damaged (it claims 20000000 rows; a match file holds at most", -1},
        {"duas entradas do índice no mesmo bloco",
         [&] {
             return boa.Monta(std::vector{entrada(0), entrada(0), entrada(2)});
         },
         "the index is damaged (block 1 is not where the block before it ends)", -1},
        {"linhas demais para os blocos", [&] { return boa.Monta({}, 5000); },
         "the index is damaged (3 blocks for 5000 rows)", -1},
        {"eventos que se descomprimem em 20 MiB",
         [&] {
             teste::Partes p = boa;
             p.Eventos = zstd::Comprime(std::string(20U << 20, ' '), 1);
             return p.Monta();
         },
         "events: a compressed section is damaged (it claims 20971520 bytes where 0..", -1},
        // A frame can hold neither fewer numbers than its rows nor more
        // than five bytes each: the short last block where the first should
        // be is refused before it is decompressed, a full one in the last
        // block's place when its numbers are counted.
        {"bloco com linhas de menos",
         [&] {
             teste::Partes p = boa;
             p.Blocos[0] = p.Blocos[0].substr(0, 12) + p.Blocos[2].substr(12);
             return p.Monta();
         },
         "block 0: a compressed section is damaged (it claims", 0},
        {"bloco com linhas demais",
         [&] {
             teste::Partes p = boa;
             p.Blocos[2] = p.Blocos[2].substr(0, 12) + p.Blocos[0].substr(12);
             return p.Monta();
         },
         "block 2: a block holds more numbers than its rows", 2048},
        // The blocks' bytes swapped and the index made to fit: every offset
        // is sound, but block 0 now holds the steps from 1024.
        {"blocos trocados",
         [&] {
             teste::Partes p = boa;
             std::swap(p.Blocos[0], p.Blocos[1]);
             return p.Monta();
         },
         "block 0: the block holds 1024 rows from step 1024 where the index puts 1024 rows from "
         "step 0",
         0},
        // Today's files, version 1, have no first step in their blocks: a
        // short block where a full one should be still shows.
        {"versão 1, blocos trocados",
         [&] {
             teste::Partes p = boa.Versao_1();
             std::swap(p.Blocos[1], p.Blocos[2]);
             return p.Monta();
         },
         "block 1: a compressed section is damaged (it claims", 1024},
        {"versão do cabeçalho diferente da do preâmbulo",
         [&] { return com_cabecalho("\"version\":2", "\"version\":1"); },
         "header: format version 1 where the file's preamble says 2", -1},
        {"primeiro passo negativo",
         [&] { return com_cabecalho("\"first_step\":0", "\"first_step\":-5"); },
         "header: 'first_step' is not a whole number in 0..", -1},
        {"primeiro passo enorme",
         [&] { return com_cabecalho("\"first_step\":0", "\"first_step\":9223372036854775807"); },
         "header: 'first_step' is not a whole number in 0..", -1},
        {"linhas por bloco demais",
         [&] { return com_cabecalho("\"rows_per_block\":1024", "\"rows_per_block\":4000000000"); },
         "header: 'rows_per_block' is not a whole number in 1..65536", -1},
        {"estado inicial de 123 números",
         [&] { return com_cabecalho("\"initial_state\":[", "\"initial_state\":[0,"); },
         "header: 'initial_state' is not an array of 122 numbers", -1},
        {"estado inicial com um número fracionário", [&] { return com_primeiro_numero("1e300"); },
         "header: 'initial_state' 0 is not a whole number in -2147483648..2147483647", -1},
        {"estado inicial fora de 32 bits", [&] { return com_primeiro_numero("4294967296"); },
         "header: 'initial_state' 0 is not a whole number in -2147483648..2147483647", -1},
        {"evento de passo negativo",
         [&] {
             teste::Partes p = boa;
             p.Eventos = zstd::Comprime(R"([{"step":-1,"kind":"close","answer":true,)"
                                        R"("source":"operator","inside":"none","text":""}])",
                                        3);
             return p.Monta();
         },
         "events: 'step' is not a whole number in 0..", -1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ArquivoTemporario arquivo(std::string("forjado-") + std::to_string(&caso - casos));
        Escreve_Bytes(arquivo.Caminho(), caso.arquivo());
        Espera_Recusa(arquivo.Caminho(), caso.mensagem, caso.passo);
    }
}

// What the writer leaves and what today's files hold read back the same,
// and every row of each comes back.
TEST(ArquivoPartida, VersaoAnteriorAindaSeLe) {
    const teste::PartidaGravada partida = teste::Grava_Partida(Estrategias_Agitadas(), 2500);
    const teste::Partes partes = teste::Partes::De(partida.Bytes);
    // Strategies that draw nothing make the version of before.
    EXPECT_EQ(partes.Versao, arquivo_partida::kVersaoSemDesenhos);
    EXPECT_EQ(partes.Monta(), partida.Bytes);
    for (const std::string &bytes : {partida.Bytes, partes.Versao_1().Monta()}) {
        LeitorGravacao leitor = LeitorGravacao::De_Bytes(bytes, "memoria");
        const std::vector<LinhaGravada> linhas = leitor.Todas_As_Linhas();
        ASSERT_EQ(linhas.size(), partida.Linhas.size());
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            ASSERT_EQ(Numeros_Da_Linha(linhas[i]), partida.Linhas[i]) << "step " << i;
        }
    }
}

// A directory gives a clear refusal, and a FIFO is refused at once instead
// of waiting for a writer that never comes.
TEST(ArquivoPartida, ArquivoQueNaoERegularERecusado) {
    const ArquivoTemporario fifo("fila.zandova");
    ASSERT_EQ(::mkfifo(fifo.Caminho().c_str(), 0600), 0);
    const ArquivoTemporario pasta("pasta.zandova");
    std::filesystem::create_directory(pasta.Caminho());
    const std::pair<const ArquivoTemporario *, const char *> casos[] = {
        {&fifo, "cannot read the match file: it is a FIFO, not a regular file"},
        {&pasta, "cannot read the match file: it is a directory, not a regular file"},
    };
    for (const auto &[arquivo, mensagem] : casos) {
        Espera_Recusa(arquivo->Caminho(), mensagem);
    }
}

// What a frame claims and what it holds are both bounded by the caller.
TEST(ArquivoPartida, QuadroZstdLimitado) {
    const std::string dados(1000, 'z');
    const std::string frame = zstd::Comprime(dados, 3);
    // The frame's content size lies in the header's last bytes before the
    // first block: 1000 in two bytes (minus 256) for a single segment.
    std::string mentiroso = frame;
    const std::size_t tamanho = mentiroso.find(static_cast<char>((1000 - 256) & 0xFF), 4);
    ASSERT_NE(tamanho, std::string::npos);
    mentiroso[tamanho] = static_cast<char>((600 - 256) & 0xFF);
    struct Caso {
        const char *nome;
        std::string frame;
        std::size_t menor;
        std::size_t maior;
        const char *mensagem; // empty: the data come back
    };
    const Caso casos[] = {
        {"dentro dos limites", frame, 1000, 1000, ""},
        {"maior do que o permitido", frame, 0, 999, "it claims 1000 bytes where 0..999 fit"},
        {"menor do que o esperado", frame, 1001, 5000, "it claims 1000 bytes where 1001..5000 fit"},
        {"diz menos do que tem", mentiroso, 0, 5000, "a compressed section is damaged"},
        {"bytes depois do quadro", frame + "x", 0, 5000, "bytes after the frame"},
        {"cortado", frame.substr(0, frame.size() - 5), 0, 5000, "a compressed section is damaged"},
        {"vazio", "", 0, 5000, "no zstd frame"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        try {
            EXPECT_EQ(zstd::Descomprime(caso.frame, "q", caso.menor, caso.maior), dados);
            EXPECT_STREQ(caso.mensagem, "");
        } catch (const ErroGravacao &erro) {
            EXPECT_NE(std::string(caso.mensagem), "");
            EXPECT_NE(std::string(erro.what()).find(caso.mensagem), std::string::npos)
                << erro.what();
        }
    }
}

} // namespace
} // namespace zandova
