// A strategy library loaded as an instance of its own.
//
// dlopen hands back the instance already loaded for a path (or for the same
// file under another name), and many strategies keep static variables: two
// matches, or the two teams of one match, that share an instance share
// them, and a batch of matches would no longer play as the same matches
// played one by one. A private instance is a copy of the file under a
// temporary name, opened and removed at once: the mapping keeps the copy
// alive, and nothing stays behind on disk, even after a crash.
#pragma once

#include "zandova/strategy.h"

#include <filesystem>
#include <memory>

namespace zandova::treino {

class BibliotecaPrivada {
  public:
    // Throws ErroEstrategia naming caminho and the reason.
    explicit BibliotecaPrivada(const std::filesystem::path &caminho);

    Estrategia Como_Estrategia() const { return biblioteca_->Como_Estrategia(); }
    // The file the copy was made from.
    const std::filesystem::path &Caminho() const { return caminho_; }

  private:
    std::filesystem::path caminho_;
    std::unique_ptr<BibliotecaEstrategia> biblioteca_;
};

} // namespace zandova::treino
