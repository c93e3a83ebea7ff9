/*
 * Helpers shared by the recording tests. They provide a temporary path that is removed on
 * destruction, an in-process unattended match that writes every row to a recording and keeps the
 * row numbers, and a rewrite of a recording with one number changed. They also take a match file
 * apart byte by byte and reassemble it, so tests can forge headers, block bytes, index entries and
 * row counts. Monta writes the layout that Partes::De reads: magic, version, header length and
 * JSON, blocks, events frame, then the index, the index offset and a closing tag.
 */
#include "recording_fixtures.h"

#include "busy_strategies.h"
#include "recording/unattended_recording.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

namespace zandova::teste {

// The process id in the name keeps concurrent test processes from sharing a path; nothing is
// created here.
ArquivoTemporario::ArquivoTemporario(const std::string &nome)
    : caminho_(std::filesystem::temp_directory_path() /
               ("zandova-teste-" + std::to_string(::getpid()) + "-" + nome)) {}

ArquivoTemporario::~ArquivoTemporario() {
    // The error_code overload keeps the destructor from throwing when the test never created the
    // file or already removed it.
    std::error_code ignorado;
    std::filesystem::remove(caminho_, ignorado);
}

std::string ArquivoTemporario::Texto() const {
    std::ifstream entrada(caminho_, std::ios::binary);
    std::ostringstream texto;
    texto << entrada.rdbuf();
    return texto.str();
}

// The scheduled presses are written as events before any row and also scheduled in the match. The
// load gives row 0 and each step one more row, so Linhas holds passos + 1 entries indexed by step:
// 3000 steps give 3001 rows.
PartidaGravada Grava_Partida(Estrategias estrategias, long passos,
                             const std::vector<Pressao> &pressoes) {
    CabecalhoGravacao cabecalho;
    cabecalho.Versao_Motor = arquivo_partida::Versao_Motor();
    EscritorGravacao escritor(cabecalho);
    for (const Pressao &pressao : pressoes) {
        escritor.Evento(Evento_Agendado(pressao));
    }
    PartidaGravada gravada;
    PartidaAutomatica partida(estrategias);
    partida.Agenda(pressoes);
    // Each row goes both to the writer and, as numbers, to the returned rows, so tests can compare
    // the file against what was played.
    const auto anota = [&](const RelatorioPasso &relatorio) {
        const LinhaGravada linha = Linha_Do_Passo(partida.Estado(), relatorio);
        escritor.Linha(linha);
        gravada.Linhas.push_back(Numeros_Da_Linha(linha));
    };
    // Step 0's row comes from the load, before Inicia starts the match.
    anota(partida.Carrega());
    partida.Inicia();
    for (long k = 1; k <= passos; ++k) {
        anota(partida.Passo(k));
    }
    gravada.Bytes = escritor.Bytes();
    return gravada;
}

// The file is rebuilt through the writer rather than patched byte by byte, so compression and
// index stay consistent and only the one number differs. Header and events are copied unchanged. A
// passo outside the file's steps changes nothing.
std::string Com_Numero_Trocado(const std::string &bytes, long passo, std::size_t coluna,
                               int32_t valor) {
    LeitorGravacao leitor = LeitorGravacao::De_Bytes(bytes, "original");
    EscritorGravacao escritor(leitor.Cabecalho());
    for (const EventoGravado &evento : leitor.Eventos()) {
        escritor.Evento(evento);
    }
    for (long k = leitor.Primeiro_Passo(); k <= leitor.Ultimo_Passo(); ++k) {
        NumerosLinha numeros = leitor.Numeros(k);
        if (k == passo) {
            numeros[coluna] = valor;
        }
        escritor.Linha(numeros);
    }
    return escritor.Bytes();
}

namespace {

// Little-endian: bytes 0x10 0x00 0x00 0x00 read with tamanho 4 give 16. bytes.at throws
// std::out_of_range past the end.
uint64_t Le_Numero(const std::string &bytes, std::size_t posicao, int tamanho) {
    uint64_t valor = 0;
    for (int i = 0; i < tamanho; ++i) {
        valor |= static_cast<uint64_t>(static_cast<uint8_t>(bytes.at(posicao + i))) << (8 * i);
    }
    return valor;
}
// Inverse of Le_Numero: appends the low byte first.
void Poe_Numero(std::string &saida, uint64_t valor, int tamanho) {
    for (int i = 0; i < tamanho; ++i) {
        saida.push_back(static_cast<char>((valor >> (8 * i)) & 0xFF));
    }
}

} // namespace

// Fixed offsets: version at 8 after the 8-byte magic, header length at 12, header JSON from 16.
// The index offset sits 16 bytes before the end, ahead of the 8-byte closing tag. The index holds
// rows per block (4), rows (8), block count (4), then 12-byte entries of offset (8) and size (4).
Partes Partes::De(const std::string &bytes) {
    Partes p;
    p.Versao = static_cast<uint32_t>(Le_Numero(bytes, 8, 4));
    const std::size_t cabecalho = Le_Numero(bytes, 12, 4);
    p.Cabecalho = bytes.substr(16, cabecalho);
    const std::size_t indice = Le_Numero(bytes, bytes.size() - 16, 8);
    p.Linhas_Por_Bloco = static_cast<uint32_t>(Le_Numero(bytes, indice, 4));
    p.Linhas = Le_Numero(bytes, indice + 4, 8);
    const std::size_t blocos = Le_Numero(bytes, indice + 12, 4);
    // The loop runs blocos + 1 times because the events entry follows the block entries. With 2
    // blocks, entries sit at indice+16 and indice+28, and the events entry at indice+40.
    for (std::size_t i = 0; i <= blocos; ++i) {
        const std::size_t entrada = indice + 16 + 12 * i;
        const std::string parte =
            bytes.substr(Le_Numero(bytes, entrada, 8), Le_Numero(bytes, entrada + 8, 4));
        (i < blocos ? p.Blocos.push_back(parte) : void(p.Eventos = parte));
    }
    return p;
}

Partes Partes::Versao_1() const {
    Partes p = *this;
    p.Versao = 1;
    const std::size_t versao = p.Cabecalho.find("\"version\":2");
    // 11 is the length of "\"version\":2", so exactly that text is replaced.
    p.Cabecalho.replace(versao, 11, "\"version\":1");
    for (std::string &bloco : p.Blocos) {
        // Drops the 12-byte prefix that version 2 puts before each block's frame.
        bloco.erase(0, 12);
    }
    return p;
}

// The blocks' bytes are always written. entradas only replaces what the index says about them. The
// events entry and the index offset are always the real ones.
std::string Partes::Monta(std::optional<std::vector<std::pair<uint64_t, uint32_t>>> entradas,
                          std::optional<uint64_t> linhas) const {
    std::string saida("ZNDVMTCH");
    Poe_Numero(saida, Versao, 4);
    Poe_Numero(saida, Cabecalho.size(), 4);
    saida += Cabecalho;
    std::vector<std::pair<uint64_t, uint32_t>> feitas;
    for (const std::string &bloco : Blocos) {
        feitas.emplace_back(saida.size(), static_cast<uint32_t>(bloco.size()));
        saida += bloco;
    }
    const uint64_t eventos = saida.size();
    saida += Eventos;
    const uint64_t indice = saida.size();
    const auto &usadas = entradas ? *entradas : feitas;
    Poe_Numero(saida, Linhas_Por_Bloco, 4);
    Poe_Numero(saida, linhas.value_or(Linhas), 8);
    Poe_Numero(saida, usadas.size(), 4);
    for (const auto &[posicao, tamanho] : usadas) {
        Poe_Numero(saida, posicao, 8);
        Poe_Numero(saida, tamanho, 4);
    }
    Poe_Numero(saida, eventos, 8);
    Poe_Numero(saida, Eventos.size(), 4);
    // The index offset followed by the tag makes the last 16 bytes that Partes::De reads from the
    // end.
    Poe_Numero(saida, indice, 8);
    saida += "ZNDVINDX";
    return saida;
}

// A ten-step match fits in one block, which starts at 16 + header size. The index repeats that
// entry (20,000,000 + 1023) / 1024 = 19532 times and claims 20,000,000 rows.
std::string Arquivo_De_Vinte_Milhoes_De_Linhas() {
    const Partes p = Partes::De(Grava_Partida(Estrategias_Agitadas(), 10).Bytes);
    const uint64_t linhas = 20'000'000;
    const std::pair<uint64_t, uint32_t> bloco(16 + p.Cabecalho.size(),
                                              static_cast<uint32_t>(p.Blocos.at(0).size()));
    return p.Monta(std::vector((linhas + 1023) / 1024, bloco), linhas);
}

} // namespace zandova::teste
