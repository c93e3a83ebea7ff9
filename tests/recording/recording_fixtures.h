// What the recording tests share: matches played and recorded in process,
// temporary files, and rows made by hand.
#pragma once

#include "recording/match_file.h"
#include "zandova/unattended_match.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zandova::teste {

// A file name in the temporary directory, unique to this process; removed
// when the object goes.
class ArquivoTemporario {
  public:
    explicit ArquivoTemporario(const std::string &nome);
    ~ArquivoTemporario();
    ArquivoTemporario(const ArquivoTemporario &) = delete;
    ArquivoTemporario &operator=(const ArquivoTemporario &) = delete;
    const std::filesystem::path &Caminho() const { return caminho_; }
    std::string Texto() const;

  private:
    std::filesystem::path caminho_;
};

// An unattended match played as the runner plays it, every row recorded.
struct PartidaGravada {
    std::vector<NumerosLinha> Linhas;
    std::string Bytes;
};
PartidaGravada Grava_Partida(Estrategias estrategias, long passos,
                             const std::vector<Pressao> &pressoes = {});

// The file with one number of one row changed.
std::string Com_Numero_Trocado(const std::string &bytes, long passo, std::size_t coluna,
                               int32_t valor);

// A match file taken apart, to be put back together with what a crafted
// file would claim: the header's JSON, each block's bytes as the file holds
// them (from version 2 with the block's first step and rows before its
// frame), the events' frame.
struct Partes {
    uint32_t Versao = 0;
    std::string Cabecalho;
    std::vector<std::string> Blocos;
    std::string Eventos;
    uint32_t Linhas_Por_Bloco = 0;
    uint64_t Linhas = 0;

    static Partes De(const std::string &bytes);
    // The same file one version back: no prefix before a block's frame.
    Partes Versao_1() const;
    // The file, laid out as the writer lays it out; entradas, when given,
    // replace the index's (offset, size) of the blocks, linhas its rows.
    std::string Monta(std::optional<std::vector<std::pair<uint64_t, uint32_t>>> entradas = {},
                      std::optional<uint64_t> linhas = {}) const;
};

// A file of a few steps whose index claims 20 million rows, every entry
// pointing at its one block.
std::string Arquivo_De_Vinte_Milhoes_De_Linhas();

} // namespace zandova::teste
