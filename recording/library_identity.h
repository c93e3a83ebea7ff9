// Which strategy library played: its name, where it was loaded from and the
// SHA-256 of its bytes; and a fresh instance of a recorded library, checked
// against the recording.
#pragma once

#include "recording/match_recording.h"
#include "zandova/strategy.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zandova {

// The SHA-256 of a file's bytes, 64 lower-case hex digits; throws
// ErroGravacao naming the file when it cannot be read.
std::string Sha256_Do_Arquivo(const std::filesystem::path &arquivo);

// The library at caminho as a recording names it (absolute path, SHA-256).
BibliotecaGravada Identifica_Biblioteca(const std::filesystem::path &caminho);

// A library loaded anew for a replay: a copy of the file is bound and
// removed at once, so that the instance has static state of its own even
// when the same file is already loaded in this process (by the live match
// of the window, say); the SHA-256 of the bytes bound must be the
// recording's. Throws ErroEstrategia naming the team, the file and, for a
// changed file, both hashes.
class BibliotecaReproduzida {
  public:
    BibliotecaReproduzida(const BibliotecaGravada &gravada, const std::filesystem::path &caminho,
                          const char *equipe);
    Estrategia Como_Estrategia() const { return biblioteca_->Como_Estrategia(); }
    const std::filesystem::path &Caminho() const { return caminho_; }

  private:
    std::filesystem::path caminho_;
    std::unique_ptr<BibliotecaEstrategia> biblioteca_;
};

// Both libraries of a recording; a path left empty is the recorded one.
struct BibliotecasReproduzidas {
    BibliotecasReproduzidas(const CabecalhoGravacao &cabecalho,
                            const std::filesystem::path &azul = {},
                            const std::filesystem::path &amarela = {});
    BibliotecaReproduzida Azul;
    BibliotecaReproduzida Amarela;
    Estrategias Funcoes() const { return {Azul.Como_Estrategia(), Amarela.Como_Estrategia()}; }
};

} // namespace zandova
