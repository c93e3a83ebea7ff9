// What the recording tests share: matches played and recorded in process,
// temporary files, and rows made by hand.
#pragma once

#include "recording/match_file.h"
#include "zandova/unattended_match.h"

#include <filesystem>
#include <string>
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

} // namespace zandova::teste
