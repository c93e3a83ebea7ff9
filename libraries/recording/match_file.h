// The match file: written while a match is played, read back one step at a
// time. Its layout (docs/match-file.md): a preamble, the header as JSON,
// the blocks of rows, the events, an index of the blocks and a footer that
// points at the index. Any step opens by reading the preamble and header,
// the footer and index, and one block.
#pragma once

#include "recording/drawing_codec.h"
#include "recording/match_recording.h"
#include "recording/regular_file.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zandova {

namespace arquivo_partida {
inline constexpr const char *kNomeFormato = "zandova-match";
// Version 2 opens each block with its first step and its number of rows,
// so that an index that points a step at the wrong block is caught.
// Version 3 adds the strategies' drawings, a block of them beside each
// block of rows; a match whose strategies drew nothing is written as
// version 2, byte for byte as before. Files of version 1 are still read.
inline constexpr uint32_t kVersaoFormato = 3;
inline constexpr uint32_t kVersaoSemDesenhos = 2;
inline constexpr uint32_t kPrimeiraVersaoLida = 1;
// 1024 steps (20 s of match time) per block: a five-minute match is 15
// blocks, and opening a step decodes at most 1024 rows.
inline constexpr uint32_t kLinhasPorBloco = 1024;
// zstd's level for the blocks: small files at a cost the window does not
// notice (a block is compressed once every 20 s of play).
inline constexpr int kNivelCompressao = 9;
// The strategies' drawings change more from step to step than the rows and
// take more bytes: a higher level keeps them small (a block of them takes
// some 10 ms to compress, once every 20 s of play).
inline constexpr int kNivelCompressaoDesenhos = 15;
// What a reader accepts of a file's claims before it allocates for them.
// More rows than this (over 23 hours of play at 50 steps a second) is a
// damaged file: reading every row takes memory in proportion.
inline constexpr long kMaiorNumeroDeLinhas = 1L << 22;
inline constexpr uint32_t kMaiorLinhasPorBloco = 1U << 16;
// Steps are counted from 0; a first step beyond this is a damaged header.
inline constexpr long kMaiorPasso = 1L << 40;
// The engine that plays and records, as the header names it.
std::string Versao_Motor();
// Where EscritorGravacao::Escreve writes a file before it renames it into
// place: what a writer cut short leaves behind.
std::filesystem::path Caminho_Parcial(const std::filesystem::path &arquivo);
} // namespace arquivo_partida

class EscritorGravacao {
  public:
    explicit EscritorGravacao(CabecalhoGravacao cabecalho,
                              int nivel_compressao = arquivo_partida::kNivelCompressao);

    const CabecalhoGravacao &Cabecalho() const { return cabecalho_; }
    void Define_Regras_Arbitro(std::optional<std::string> regras) {
        cabecalho_.Regras_Arbitro = std::move(regras);
    }

    // An event of step Passo (at least the step of the last one).
    void Evento(EventoGravado evento);
    // The answer given to event i's question, known once it was answered.
    void Corrige_Resposta(std::size_t evento, bool resposta) {
        eventos_.at(evento).Resposta = resposta;
    }
    // Takes back the last event: its command turned out to do nothing.
    void Retira_Ultimo_Evento() { eventos_.pop_back(); }
    // The strategies' drawings after the next step, given before its row
    // (a row given without them drew nothing).
    void Desenhos(const desenhos::DesenhosPasso &passo);
    // The drawings of the strategies' last calls, for strategies that draw;
    // nothing is copied while none has drawn.
    void Desenhos(const Estrategias &estrategias);
    // The row of the next step.
    void Linha(const LinhaGravada &linha);
    void Linha(const NumerosLinha &numeros);

    long Linhas() const { return linhas_; }
    // The number of the step whose row comes next.
    long Proximo_Passo() const { return cabecalho_.Primeiro_Passo + linhas_; }
    const std::vector<EventoGravado> &Eventos() const { return eventos_; }
    // Whether the last row completed a block (a good moment to save).
    bool Bloco_Completo() const { return linhas_ > 0 && pendentes_.empty(); }

    // The whole file as it stands: every row so far, the events, the index.
    std::string Bytes() const;
    // Writes the file whole under a temporary name beside it, then renames
    // it: a reader never sees half a file. Throws ErroGravacao.
    void Escreve(const std::filesystem::path &arquivo) const;

  private:
    CabecalhoGravacao cabecalho_;
    int nivel_;
    std::vector<EventoGravado> eventos_;
    std::vector<std::string> blocos_; // compressed, full blocks
    std::vector<NumerosLinha> pendentes_;
    long linhas_ = 0;
    // From the first step that drew something on: the drawings' blocks,
    // and the rows' drawings of the block still filling.
    bool tem_desenhos_ = false;
    std::vector<std::string> blocos_desenhos_;
    std::vector<desenhos::DesenhosPasso> pendentes_desenhos_;
    std::optional<desenhos::DesenhosPasso> desenhos_da_linha_;
};

class LeitorGravacao {
  public:
    // Reads the header, the index and the events; throws ErroGravacao, also
    // for a path that is not a regular file (a directory, a FIFO).
    explicit LeitorGravacao(const std::filesystem::path &arquivo);
    // A file held in memory; nome stands for it in the messages.
    static LeitorGravacao De_Bytes(std::string bytes, const std::string &nome);

    const std::string &Nome() const { return nome_; }
    const CabecalhoGravacao &Cabecalho() const { return cabecalho_; }
    const std::vector<EventoGravado> &Eventos() const { return eventos_; }
    long Linhas() const { return linhas_; }
    long Primeiro_Passo() const { return cabecalho_.Primeiro_Passo; }
    long Ultimo_Passo() const { return cabecalho_.Primeiro_Passo + linhas_ - 1; }
    bool Tem_Passo(long passo) const {
        return passo >= Primeiro_Passo() && passo <= Ultimo_Passo();
    }

    // The row of a step; reads its block unless it is the one last read.
    // Throws ErroGravacao for a step the file does not hold or a damaged
    // block.
    const NumerosLinha &Numeros(long passo);
    LinhaGravada Linha(long passo) { return Linha_Dos_Numeros(Numeros(passo)); }
    // Every row, in order.
    std::vector<LinhaGravada> Todas_As_Linhas();
    // Whether the strategies drew, and their drawings after a step (empty
    // for a file without them); throws as Numeros.
    bool Tem_Desenhos() const { return !desenhos_.empty(); }
    const desenhos::DesenhosPasso &Desenhos(long passo);

  private:
    LeitorGravacao(std::unique_ptr<ArquivoRegular> arquivo, std::string bytes, std::string nome);
    void Abre();
    std::string Le(uint64_t posicao, std::size_t tamanho, const char *parte);
    void Le_Bloco(std::size_t bloco);

    struct Bloco {
        uint64_t Posicao;
        uint32_t Tamanho;
    };

    // The file, or its bytes when it is held in memory.
    std::unique_ptr<ArquivoRegular> arquivo_;
    std::string bytes_;
    std::string nome_;
    uint64_t tamanho_arquivo_ = 0;
    uint32_t versao_ = 0;
    CabecalhoGravacao cabecalho_;
    std::vector<EventoGravado> eventos_;
    std::vector<Bloco> blocos_;
    uint32_t linhas_por_bloco_ = 0;
    long linhas_ = 0;
    std::size_t bloco_lido_ = SIZE_MAX;
    std::vector<NumerosLinha> linhas_lidas_;
    // The drawings' blocks (version 3), one per block of rows.
    std::vector<Bloco> desenhos_;
    std::size_t bloco_desenhos_lido_ = SIZE_MAX;
    std::vector<desenhos::DesenhosPasso> desenhos_lidos_;
    // Checks a block's prefix against the steps the index puts in it and
    // returns its frame.
    void verifica_passo(long passo) const;
    std::string_view prefixo_do_bloco(std::string_view bytes, std::size_t bloco,
                                      const std::string &onde) const;
};

} // namespace zandova
