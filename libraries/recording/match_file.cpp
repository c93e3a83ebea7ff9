/*
 * Builds a match file in memory and reads one back. EscritorGravacao compresses rows into blocks
 * of kLinhasPorBloco. Once a step has drawn something, it also keeps a matching run of drawing
 * blocks. Bytes lays the file out as preamble, JSON header, row blocks, drawing blocks, compressed
 * events, index, and a footer that points at the index. Escreve writes that buffer under the
 * partial name and renames it into place. LeitorGravacao checks every offset and count in Abre
 * before it keeps the block table and the events, then decodes one row block and one drawing block
 * at a time, caching the last of each.
 */
#include "recording/match_file.h"

#include "recording/block_codec.h"
#include "recording/header_json.h"
#include "recording/zstd_frame.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#ifndef ZANDOVA_VERSAO
// Fallback text for Versao_Motor when the build defines no version.
#define ZANDOVA_VERSAO "unknown"
#endif

namespace zandova {

namespace {

// Preamble: the magic, the format's version, the header's length.
constexpr char kMagica[8] = {'Z', 'N', 'D', 'V', 'M', 'T', 'C', 'H'};
// 8 bytes of magic, then the version as u32 and the header's length as u32.
constexpr std::size_t kTamanhoPreambulo = 16;
// Footer: where the index starts, then its magic.
constexpr char kMagicaIndice[8] = {'Z', 'N', 'D', 'V', 'I', 'N', 'D', 'X'};
// The index's offset as u64, then the 8 bytes of index magic.
constexpr std::size_t kTamanhoRodape = 16;
// From version 2 a block opens with its first step (u64) and its number of
// rows (u32), uncompressed, before its zstd frame.
constexpr std::size_t kTamanhoPrefixoBloco = 12;
// The index: rows per block (u32), rows (u64), blocks (u32), then per block
// and for the events an offset (u64) and a size (u32).
constexpr std::size_t kTamanhoInicioIndice = 16;
// kTamanhoInicioIndice is 4 + 8 + 4 bytes; each entry is 8 + 4 bytes.
constexpr std::size_t kTamanhoEntradaIndice = 12;
// A header beyond this is a damaged file (a ruleset is a few KB).
constexpr uint64_t kMaiorCabecalho = 16ULL << 20;
// The events' JSON: an event takes some 100 to 200 bytes (a referee's call
// with its text), and most steps have none. 1 MiB (thousands of events)
// plus 256 bytes a row, and 64 MiB whatever the rows: beyond this the file
// is damaged. The bound also keeps the parsed JSON, many times the text,
// within reason.
constexpr std::size_t kMaioresEventosBase = 1U << 20;
// Worked example: 10,000 rows allow 1,048,576 + 2,560,000 = 3,608,576 bytes of events JSON.
constexpr std::size_t kMaioresEventosPorLinha = 256;
// The 64 MiB cap takes over at 258,048 rows, where 1 MiB + rows × 256 reaches 64 MiB.
constexpr std::size_t kMaioresEventos = 64U << 20;
// Events are few (presses, calls): the fastest level does.
constexpr int kNivelEventos = 3;

// Appends lowest byte first (little-endian): 0x01020304 becomes 04 03 02 01. escreve_u64 does the
// same with eight bytes.
void escreve_u32(std::string &saida, uint32_t valor) {
    for (int i = 0; i < 4; ++i) {
        saida.push_back(static_cast<char>((valor >> (8 * i)) & 0xFF));
    }
}
void escreve_u64(std::string &saida, uint64_t valor) {
    for (int i = 0; i < 8; ++i) {
        saida.push_back(static_cast<char>((valor >> (8 * i)) & 0xFF));
    }
}

// Reads little-endian numbers from a section, naming it when it is short.
class Cursor {
  public:
    // Holds onde by reference, so the string must outlive the cursor; the callers pass nome_ or a
    // local that lives past the cursor.
    Cursor(std::string_view bytes, const std::string &onde) : bytes_(bytes), onde_(onde) {}
    // Checks the whole field fits before reading. posicao_ then advances byte by byte, so
    // consecutive calls read consecutive fields.
    uint64_t Numero(int bytes) {
        if (posicao_ + static_cast<std::size_t>(bytes) > bytes_.size()) {
            throw ErroGravacao(onde_ + ": the index is cut short");
        }
        uint64_t valor = 0;
        for (int i = 0; i < bytes; ++i) {
            valor |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[posicao_++])) << (8 * i);
        }
        return valor;
    }
    uint32_t U32() { return static_cast<uint32_t>(Numero(4)); }
    uint64_t U64() { return Numero(8); }

  private:
    std::string_view bytes_;
    const std::string &onde_;
    std::size_t posicao_ = 0;
};

// Where the robots and the ball stood after each row's step: what the
// drawings of the block are stored against.
std::vector<desenhos::Posicoes> posicoes_das_linhas(std::span<const NumerosLinha> linhas) {
    std::vector<desenhos::Posicoes> posicoes;
    posicoes.reserve(linhas.size());
    for (const NumerosLinha &numeros : linhas) {
        const EstadoPartida estado = Linha_Dos_Numeros(numeros).Estado;
        desenhos::Posicoes p{};
        // Slots 0–2 hold the blue robots, 3–5 the yellow ones, and 6 the ball.
        for (std::size_t r = 0; r < 3; ++r) {
            p[r] = {estado.Estado_Azul.Robos[r].X, estado.Estado_Azul.Robos[r].Y};
            p[3 + r] = {estado.Estado_Amarelo.Robos[r].X, estado.Estado_Amarelo.Robos[r].Y};
        }
        p[6] = {estado.Estado_Bola.X, estado.Estado_Bola.Y};
        posicoes.push_back(p);
    }
    return posicoes;
}

// At the writer's level, or above it for the default one.
std::string codifica_desenhos(std::span<const desenhos::DesenhosPasso> passos,
                              std::span<const NumerosLinha> linhas, int nivel) {
    // A level at or above kNivelCompressao (9) is raised to at least 15, so 9 → 15, 12 → 15 and 19
    // → 19; a lower level such as 3 is kept.
    return desenhos::Codifica(passos, posicoes_das_linhas(linhas),
                              nivel >= arquivo_partida::kNivelCompressao
                                  ? std::max(nivel, arquivo_partida::kNivelCompressaoDesenhos)
                                  : nivel);
}

} // namespace

std::string arquivo_partida::Versao_Motor() { return std::string("Zandova ") + ZANDOVA_VERSAO; }

// Appends to the whole name rather than replacing the extension, so "partida.bin" becomes
// "partida.bin.parcial" beside it.
std::filesystem::path arquivo_partida::Caminho_Parcial(const std::filesystem::path &arquivo) {
    std::filesystem::path parcial = arquivo;
    parcial += ".parcial";
    return parcial;
}

EscritorGravacao::EscritorGravacao(CabecalhoGravacao cabecalho, int nivel_compressao)
    : cabecalho_(std::move(cabecalho)), nivel_(nivel_compressao) {
    // Room for exactly one block, since pendentes_ is cleared each time it fills.
    pendentes_.reserve(arquivo_partida::kLinhasPorBloco);
}

void EscritorGravacao::Evento(EventoGravado evento) { eventos_.push_back(std::move(evento)); }

void EscritorGravacao::Linha(const LinhaGravada &linha) { Linha(Numeros_Da_Linha(linha)); }

// Until a step draws something, empty steps are dropped and nothing is stored. The first non-empty
// step switches tem_desenhos_ on and back-fills, so drawings stay aligned block for block with the
// rows.
void EscritorGravacao::Desenhos(const desenhos::DesenhosPasso &passo) {
    if (!tem_desenhos_) {
        if (passo[CorEquipe::Azul].Vazio() && passo[CorEquipe::Amarelo].Vazio()) {
            return;
        }
        // The steps before the first drawing drew nothing.
        tem_desenhos_ = true;
        // One all-empty block is encoded once, against default rows, and copied for every full row
        // block already written.
        const std::vector<desenhos::DesenhosPasso> vazios(arquivo_partida::kLinhasPorBloco);
        blocos_desenhos_.assign(
            blocos_.size(),
            codifica_desenhos(vazios, std::vector<NumerosLinha>(vazios.size()), nivel_));
        // Each pending row so far gets an empty step, so pendentes_desenhos_ stays index-aligned
        // with pendentes_.
        pendentes_desenhos_.assign(pendentes_.size(), {});
        pendentes_desenhos_.reserve(arquivo_partida::kLinhasPorBloco);
    }
    // Held until the next Linha pairs it with its row; a second call before that replaces it.
    desenhos_da_linha_ = passo;
    // Warnings are told live, not kept.
    for (DesenhoEquipe &desenho : *desenhos_da_linha_) {
        desenho.Avisos = 0;
    }
}

void EscritorGravacao::Desenhos(const Estrategias &estrategias) {
    const DesenhoEquipe *azul = estrategias.Azul.Desenho_Atual();
    const DesenhoEquipe *amarela = estrategias.Amarela.Desenho_Atual();
    // A strategy whose Desenho_Atual is null counts as having drawn nothing.
    const auto vazio = [](const DesenhoEquipe *d) { return d == nullptr || d->Vazio(); };
    if (!tem_desenhos_ && vazio(azul) && vazio(amarela)) {
        return;
    }
    // Once tem_desenhos_ is set, even an all-empty step is passed on, so the next row gets an
    // explicit empty entry; a null side stays default.
    desenhos::DesenhosPasso passo;
    if (azul != nullptr) {
        passo[CorEquipe::Azul] = *azul;
    }
    if (amarela != nullptr) {
        passo[CorEquipe::Amarelo] = *amarela;
    }
    Desenhos(passo);
}

// Each row is paired with the drawings given since the previous row, or with an empty step. At
// 1024 rows the row block and its drawing block are compressed together, so once drawings start
// blocos_desenhos_ keeps the same count as blocos_.
void EscritorGravacao::Linha(const NumerosLinha &numeros) {
    pendentes_.push_back(numeros);
    ++linhas_;
    if (tem_desenhos_) {
        pendentes_desenhos_.push_back(desenhos_da_linha_.value_or(desenhos::DesenhosPasso{}));
        desenhos_da_linha_.reset();
    }
    if (pendentes_.size() == arquivo_partida::kLinhasPorBloco) {
        blocos_.push_back(bloco::Codifica(pendentes_, nivel_));
        if (tem_desenhos_) {
            blocos_desenhos_.push_back(codifica_desenhos(pendentes_desenhos_, pendentes_, nivel_));
            pendentes_desenhos_.clear();
        }
        pendentes_.clear();
    }
}

// Safe to call at any time: it leaves the writer untouched. The version is 3 only once something
// was drawn, so a match without drawings reads as version 2.
std::string EscritorGravacao::Bytes() const {
    const uint32_t versao =
        tem_desenhos_ ? arquivo_partida::kVersaoFormato : arquivo_partida::kVersaoSemDesenhos;
    const std::string cabecalho =
        json_gravacao::Cabecalho(cabecalho_, versao, arquivo_partida::kLinhasPorBloco);
    std::string saida(kMagica, sizeof kMagica);
    escreve_u32(saida, versao);
    escreve_u32(saida, static_cast<uint32_t>(cabecalho.size()));
    saida += cabecalho;

    std::string indice;
    escreve_u32(indice, arquivo_partida::kLinhasPorBloco);
    escreve_u64(indice, static_cast<uint64_t>(linhas_));
    // A partly filled block counts too. For example, 2,500 rows give 2 full blocks plus one of 452
    // rows, so 3 blocks.
    const std::size_t blocos = blocos_.size() + (pendentes_.empty() ? 0 : 1);
    escreve_u32(indice, static_cast<uint32_t>(blocos));
    // With Primeiro_Passo 0 and 2,500 rows, the prefixes read steps 0, 1024 and 2048 with 1024,
    // 1024 and 452 rows.
    long primeiro_passo = cabecalho_.Primeiro_Passo;
    const auto acrescenta_bloco = [&](const std::string &bloco, std::size_t linhas) {
        // saida already holds the preamble and header, so its size is the absolute file offset of
        // the prefix about to be written. The recorded size includes the 12-byte prefix.
        escreve_u64(indice, saida.size());
        escreve_u32(indice, static_cast<uint32_t>(kTamanhoPrefixoBloco + bloco.size()));
        escreve_u64(saida, static_cast<uint64_t>(primeiro_passo));
        escreve_u32(saida, static_cast<uint32_t>(linhas));
        saida += bloco;
        primeiro_passo += static_cast<long>(linhas);
    };
    for (const std::string &bloco : blocos_) {
        acrescenta_bloco(bloco, arquivo_partida::kLinhasPorBloco);
    }
    // The block still filling is compressed for this copy only: it goes on
    // filling afterwards.
    if (!pendentes_.empty()) {
        // Compressed afresh on every call and then discarded, so each Bytes pays for the pending
        // block once.
        acrescenta_bloco(bloco::Codifica(pendentes_, nivel_), pendentes_.size());
    }
    if (tem_desenhos_) {
        // The drawings' blocks after the rows', prefixed alike.
        primeiro_passo = cabecalho_.Primeiro_Passo;
        for (const std::string &bloco : blocos_desenhos_) {
            acrescenta_bloco(bloco, arquivo_partida::kLinhasPorBloco);
        }
        if (!pendentes_desenhos_.empty()) {
            // pendentes_ and pendentes_desenhos_ have the same length here, since Linha pushes to
            // both once drawings are on.
            acrescenta_bloco(codifica_desenhos(pendentes_desenhos_, pendentes_, nivel_),
                             pendentes_desenhos_.size());
        }
    }
    // All events are serialized and compressed on every call. The index's last entry points at
    // them.
    const std::string eventos = zstd::Comprime(json_gravacao::Eventos(eventos_), kNivelEventos);
    escreve_u64(indice, saida.size());
    escreve_u32(indice, static_cast<uint32_t>(eventos.size()));
    saida += eventos;

    // The index goes right after the events, and the footer records where it starts.
    const uint64_t posicao_indice = saida.size();
    saida += indice;
    escreve_u64(saida, posicao_indice);
    saida.append(kMagicaIndice, sizeof kMagicaIndice);
    return saida;
}

// The bytes are built before the partial file is opened, so a throw from Bytes leaves no file
// behind.
void EscritorGravacao::Escreve(const std::filesystem::path &arquivo) const {
    const std::string bytes = Bytes();
    const std::filesystem::path temporario = arquivo_partida::Caminho_Parcial(arquivo);
    {
        std::ofstream saida(temporario, std::ios::binary | std::ios::trunc);
        if (!saida) {
            throw ErroGravacao(arquivo.string() +
                               ": cannot write the match file: " + std::strerror(errno));
        }
        saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Write errors can surface only at close, so the stream is checked again after it.
        saida.close();
        if (!saida) {
            std::error_code ignorado;
            std::filesystem::remove(temporario, ignorado);
            throw ErroGravacao(arquivo.string() + ": cannot write the match file (disk full?)");
        }
    }
    std::error_code erro;
    // The file appears under its real name only through the rename, never half written.
    std::filesystem::rename(temporario, arquivo, erro);
    if (erro) {
        std::filesystem::remove(temporario, erro);
        throw ErroGravacao(arquivo.string() + ": cannot write the match file: " + erro.message());
    }
}

// Messages name the file by its path.
LeitorGravacao::LeitorGravacao(const std::filesystem::path &arquivo)
    : LeitorGravacao(std::make_unique<ArquivoRegular>(arquivo, "match file"), std::string(),
                     arquivo.string()) {}

// A null file makes every Le serve substrings of bytes_.
LeitorGravacao LeitorGravacao::De_Bytes(std::string bytes, const std::string &nome) {
    return LeitorGravacao(nullptr, std::move(bytes), nome);
}

// The check is ordered so that nothing overflows. First posicao must not pass the end, then
// tamanho is compared with what remains. Example: a 100-byte file at offset 90 with length 20
// throws, since 20 > 10.
std::string LeitorGravacao::Le(uint64_t posicao, std::size_t tamanho, const char *parte) {
    if (posicao > tamanho_arquivo_ || tamanho > tamanho_arquivo_ - posicao) {
        throw ErroGravacao(nome_ + ": the " + parte + " lies beyond the end of the file");
    }
    if (!arquivo_) {
        return bytes_.substr(static_cast<std::size_t>(posicao), tamanho);
    }
    std::string bytes(tamanho, '\0');
    if (!arquivo_->Le(posicao, tamanho, bytes.data())) {
        throw ErroGravacao(nome_ + ": cannot read the " + parte);
    }
    return bytes;
}

LeitorGravacao::LeitorGravacao(std::unique_ptr<ArquivoRegular> arquivo, std::string bytes,
                               std::string nome)
    : arquivo_(std::move(arquivo)), bytes_(std::move(bytes)), nome_(std::move(nome)) {
    // Set before Abre because every Le checks against it.
    tamanho_arquivo_ = arquivo_ ? arquivo_->Tamanho() : bytes_.size();
    Abre();
}

// Every count, size and offset the file states is checked against the
// file's size and the layout the writer makes before anything is allocated
// for it: the blocks follow the header one after the other, the events the
// last block, the index the events, the footer the index. A crafted index
// can then neither point two entries at one block nor claim more rows than
// its blocks' bytes.
void LeitorGravacao::Abre() {
    // The smallest possible file is 32 bytes: a preamble and a footer with nothing between.
    if (tamanho_arquivo_ < kTamanhoPreambulo + kTamanhoRodape) {
        throw ErroGravacao(nome_ + ": too short to be a match file");
    }

    const std::string preambulo = Le(0, kTamanhoPreambulo, "preamble");
    if (std::memcmp(preambulo.data(), kMagica, sizeof kMagica) != 0) {
        throw ErroGravacao(nome_ + ": not a zandova match file");
    }
    // Reads the version and the header length from the 8 bytes after the magic.
    Cursor cursor_preambulo(std::string_view(preambulo).substr(sizeof kMagica), nome_);
    versao_ = cursor_preambulo.U32();
    if (versao_ < arquivo_partida::kPrimeiraVersaoLida ||
        versao_ > arquivo_partida::kVersaoFormato) {
        throw ErroGravacao(nome_ + ": match file format version " + std::to_string(versao_) +
                           " (this program reads " +
                           std::to_string(arquivo_partida::kPrimeiraVersaoLida) + " to " +
                           std::to_string(arquivo_partida::kVersaoFormato) + ")");
    }
    const uint32_t tamanho_cabecalho = cursor_preambulo.U32();
    // The subtraction cannot wrap, because the size is at least 32 here.
    if (tamanho_cabecalho > kMaiorCabecalho ||
        tamanho_cabecalho > tamanho_arquivo_ - kTamanhoPreambulo - kTamanhoRodape) {
        throw ErroGravacao(nome_ + ": the header is damaged (its length)");
    }
    // linhas_por_bloco_ goes to Le_Cabecalho, and the index's block size is compared against it
    // just below.
    cabecalho_ = json_gravacao::Le_Cabecalho(Le(kTamanhoPreambulo, tamanho_cabecalho, "header"),
                                             nome_, versao_, linhas_por_bloco_);
    const uint64_t inicio_blocos = kTamanhoPreambulo + tamanho_cabecalho;

    const std::string rodape = Le(tamanho_arquivo_ - kTamanhoRodape, kTamanhoRodape, "footer");
    // The footer's first 8 bytes are the index offset; its last 8 are the magic.
    if (std::memcmp(rodape.data() + 8, kMagicaIndice, sizeof kMagicaIndice) != 0) {
        throw ErroGravacao(nome_ + ": the match file has no index (was it cut short?)");
    }
    const uint64_t posicao_indice = Cursor(rodape, nome_).U64();
    const uint64_t fim_indice = tamanho_arquivo_ - kTamanhoRodape;
    // The index must start after the header and leave room for its 16-byte head plus at least the
    // events' entry, so 28 bytes.
    if (posicao_indice < inicio_blocos || posicao_indice > fim_indice ||
        fim_indice - posicao_indice < kTamanhoInicioIndice + kTamanhoEntradaIndice) {
        throw ErroGravacao(nome_ + ": the index is damaged (its position)");
    }
    // The index's head first: what it claims decides how much more to read.
    const std::string cabeca = Le(posicao_indice, kTamanhoInicioIndice, "index");
    Cursor cursor_cabeca(cabeca, nome_);
    if (cursor_cabeca.U32() != linhas_por_bloco_) {
        throw ErroGravacao(nome_ + ": the index and the header disagree on the block size");
    }
    const uint64_t linhas = cursor_cabeca.U64();
    const uint32_t quantos_blocos = cursor_cabeca.U32();
    if (linhas > static_cast<uint64_t>(arquivo_partida::kMaiorNumeroDeLinhas)) {
        throw ErroGravacao(nome_ + ": the index is damaged (it claims " + std::to_string(linhas) +
                           " rows; a match file holds at most " +
                           std::to_string(arquivo_partida::kMaiorNumeroDeLinhas) + ")");
    }
    // The block count must equal the rows rounded up to whole blocks. With 1024 per block and
    // 2,500 rows, 3 blocks pass; 2 fail (2,500 > 2,048) and 4 fail (2,500 ≤ 3,072). With 0 rows
    // only 0 blocks pass.
    if (linhas > static_cast<uint64_t>(quantos_blocos) * linhas_por_bloco_ ||
        (quantos_blocos > 0 &&
         linhas <= static_cast<uint64_t>(quantos_blocos - 1) * linhas_por_bloco_)) {
        throw ErroGravacao(nome_ + ": the index is damaged (" + std::to_string(quantos_blocos) +
                           " blocks for " + std::to_string(linhas) + " rows)");
    }
    // Every block holds a row at least, so quantos_blocos is bounded too;
    // the index is exactly its entries long. Version 3 has as many blocks
    // of drawings as of rows.
    const uint64_t entradas = static_cast<uint64_t>(quantos_blocos) * (versao_ >= 3 ? 2 : 1) + 1;
    // For that example the index is 16 + 7 × 12 = 100 bytes, and it must fill exactly the gap up
    // to the footer.
    const uint64_t tamanho_indice = kTamanhoInicioIndice + entradas * kTamanhoEntradaIndice;
    if (tamanho_indice != fim_indice - posicao_indice) {
        throw ErroGravacao(nome_ + ": the index is damaged (" + std::to_string(quantos_blocos) +
                           " blocks in an index of " + std::to_string(fim_indice - posicao_indice) +
                           " bytes)");
    }
    const std::string indice =
        Le(posicao_indice + kTamanhoInicioIndice,
           static_cast<std::size_t>(tamanho_indice - kTamanhoInicioIndice), "index");
    Cursor cursor(indice, nome_);
    linhas_ = static_cast<long>(linhas);
    // A block holds at least one byte of frame, after the 12-byte prefix from version 2 on.
    const uint64_t menor_bloco = versao_ >= 2 ? kTamanhoPrefixoBloco + 1 : 1;
    // Each entry must start exactly where the previous one ended, beginning at the header's end.
    // Since each must also end by posicao_indice, the subtraction below never wraps.
    uint64_t seguinte = inicio_blocos;
    blocos_.reserve(quantos_blocos);
    for (uint32_t i = 0; i < quantos_blocos; ++i) {
        const uint64_t posicao = cursor.U64();
        const uint32_t tamanho = cursor.U32();
        if (posicao != seguinte || tamanho < menor_bloco || tamanho > posicao_indice - posicao) {
            throw ErroGravacao(nome_ + ": the index is damaged (block " + std::to_string(i) +
                               " is not where the block before it ends)");
        }
        blocos_.push_back({posicao, tamanho});
        seguinte = posicao + tamanho;
    }
    // Drawing blocks continue from the end of the last row block; they exist only in version 3.
    for (uint32_t i = 0; versao_ >= 3 && i < quantos_blocos; ++i) {
        const uint64_t posicao = cursor.U64();
        const uint32_t tamanho = cursor.U32();
        if (posicao != seguinte || tamanho < menor_bloco || tamanho > posicao_indice - posicao) {
            throw ErroGravacao(nome_ + ": the index is damaged (the drawings of block " +
                               std::to_string(i) + " are not where the block before ends)");
        }
        desenhos_.push_back({posicao, tamanho});
        seguinte = posicao + tamanho;
    }
    const uint64_t posicao_eventos = cursor.U64();
    const uint32_t tamanho_eventos = cursor.U32();
    // The events must fill exactly the gap between the last block and the index.
    if (posicao_eventos != seguinte || tamanho_eventos != posicao_indice - posicao_eventos) {
        throw ErroGravacao(nome_ + ": the index is damaged (the events are not between the "
                                   "last block and the index)");
    }
    // The cap grows with the verified row count; the compressed size alone does not bound it.
    const std::size_t maiores_eventos =
        std::min(kMaioresEventos,
                 kMaioresEventosBase + static_cast<std::size_t>(linhas_) * kMaioresEventosPorLinha);
    eventos_ =
        json_gravacao::Le_Eventos(zstd::Descomprime(Le(posicao_eventos, tamanho_eventos, "events"),
                                                    nome_ + ": events", 0, maiores_eventos),
                                  nome_);
}

// bloco_lido_ starts at SIZE_MAX, so the first call always reads. The row count must be known here
// because the last block can be short: 2,500 rows make block 2 hold min(1024, 452) = 452 rows.
void LeitorGravacao::Le_Bloco(std::size_t bloco) {
    if (bloco == bloco_lido_) {
        return;
    }
    const Bloco &b = blocos_[bloco];
    const long primeira = static_cast<long>(bloco) * linhas_por_bloco_;
    const std::size_t quantas =
        static_cast<std::size_t>(std::min<long>(linhas_por_bloco_, linhas_ - primeira));
    const std::string onde = nome_ + ": block " + std::to_string(bloco);
    const std::string bytes = Le(b.Posicao, b.Tamanho, "block");
    linhas_lidas_ = bloco::Decodifica(prefixo_do_bloco(bytes, bloco, onde), quantas, onde);
    // Set only after decoding succeeds, so a throw leaves the previous cache as it was.
    bloco_lido_ = bloco;
}

std::string_view LeitorGravacao::prefixo_do_bloco(std::string_view bytes, std::size_t bloco,
                                                  const std::string &onde) const {
    // Recomputes the row count the index implies for this block, as Le_Bloco does, for comparison
    // with the prefix.
    const long primeira = static_cast<long>(bloco) * linhas_por_bloco_;
    const std::size_t quantas =
        static_cast<std::size_t>(std::min<long>(linhas_por_bloco_, linhas_ - primeira));
    std::string_view frame = bytes;
    if (versao_ >= 2) {
        // The block says which steps it holds: an index that sends a step
        // to another block (or a block moved within the file) is caught
        // here rather than shown as the wrong rows.
        Cursor prefixo(frame.substr(0, kTamanhoPrefixoBloco), onde);
        const uint64_t primeiro_passo = prefixo.U64();
        const uint32_t linhas = prefixo.U32();
        // Example: Primeiro_Passo 100, block 2, 1024 per block: the prefix must say step 2148.
        const long esperado = Primeiro_Passo() + primeira;
        if (primeiro_passo != static_cast<uint64_t>(esperado) || linhas != quantas) {
            throw ErroGravacao(onde + ": the block holds " + std::to_string(linhas) +
                               " rows from step " + std::to_string(primeiro_passo) +
                               " where the index puts " + std::to_string(quantas) +
                               " rows from step " + std::to_string(esperado) +
                               " (a damaged index or block)");
        }
        frame.remove_prefix(kTamanhoPrefixoBloco);
    }
    return frame;
}

// verifica_passo runs before the empty check, so an out-of-range step throws even in a file
// without drawings. kNenhum lives for the program's lifetime.
const desenhos::DesenhosPasso &LeitorGravacao::Desenhos(long passo) {
    static const desenhos::DesenhosPasso kNenhum{};
    verifica_passo(passo);
    if (desenhos_.empty()) {
        return kNenhum;
    }
    const long linha = passo - Primeiro_Passo();
    const auto bloco = static_cast<std::size_t>(linha / linhas_por_bloco_);
    if (bloco != bloco_desenhos_lido_) {
        const long primeira = static_cast<long>(bloco) * linhas_por_bloco_;
        const auto quantas =
            static_cast<std::size_t>(std::min<long>(linhas_por_bloco_, linhas_ - primeira));
        const std::string onde = nome_ + ": drawings of block " + std::to_string(bloco);
        // Stored against the block's own rows.
        Le_Bloco(bloco);
        const std::vector<desenhos::Posicoes> posicoes =
            posicoes_das_linhas(std::span(linhas_lidas_).first(quantas));
        const std::string bytes =
            Le(desenhos_[bloco].Posicao, desenhos_[bloco].Tamanho, "block of drawings");
        desenhos_lidos_ =
            desenhos::Decodifica(prefixo_do_bloco(bytes, bloco, onde), posicoes, onde);
        bloco_desenhos_lido_ = bloco;
    }
    // The row's offset within its block selects its drawings.
    return desenhos_lidos_[static_cast<std::size_t>(linha % linhas_por_bloco_)];
}

// The returned reference points into the block cache. It stays valid only until a step in another
// block is read.
const NumerosLinha &LeitorGravacao::Numeros(long passo) {
    verifica_passo(passo);
    const long linha = passo - Primeiro_Passo();
    Le_Bloco(static_cast<std::size_t>(linha / linhas_por_bloco_));
    return linhas_lidas_[static_cast<std::size_t>(linha % linhas_por_bloco_)];
}

void LeitorGravacao::verifica_passo(long passo) const {
    if (!Tem_Passo(passo)) {
        // A file with no rows has no step range to print, so it says "no step" instead.
        throw ErroGravacao(nome_ + ": no step " + std::to_string(passo) + " (the file holds " +
                           (linhas_ == 0 ? std::string("no step")
                                         : "steps " + std::to_string(Primeiro_Passo()) + ".." +
                                               std::to_string(Ultimo_Passo())) +
                           ")");
    }
}

// Consecutive steps share a block, so each block is decoded once. Every row is copied out of the
// cache.
std::vector<LinhaGravada> LeitorGravacao::Todas_As_Linhas() {
    std::vector<LinhaGravada> linhas;
    linhas.reserve(static_cast<std::size_t>(linhas_));
    for (long passo = Primeiro_Passo(); passo <= Ultimo_Passo(); ++passo) {
        linhas.push_back(Linha(passo));
    }
    return linhas;
}

} // namespace zandova
