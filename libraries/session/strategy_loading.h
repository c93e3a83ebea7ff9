// The one way a strategy library is loaded for a match: into this process,
// or into a host process of its own. Every front end loads its libraries
// here and chooses only where they run:
// - in this process when the process is the match's own (a tournament's
//   child, Python's caller, a picture of the samples) or runs under the
//   fault guard (zandova-match without --isolate);
// - isolated when a fault must end only the match (the window, the checker,
//   a recording played again, a tournament's match judged again).
#pragma once

#include "zandova/isolated_strategy.h"
#include "zandova/strategy.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace zandova {

struct CargaEstrategia {
    enum class Onde : uint8_t { Neste_Processo, Isolada };
    Onde Execucao = Onde::Isolada;
    // The host, its call and load limits (isolated libraries only).
    EstrategiaIsolada::Configuracao Isolamento;
};

// One team's library, loaded and told its colour (Define_Lado).
class EstrategiaCarregada {
  public:
    // Throws ErroEstrategia naming the library when it cannot be used
    // (FalhaNaCarga: an isolated library that crashed, exited or hung
    // while it loaded).
    EstrategiaCarregada(const std::filesystem::path &caminho, CorEquipe lado,
                        const CargaEstrategia &carga);
    ~EstrategiaCarregada();
    EstrategiaCarregada(const EstrategiaCarregada &) = delete;
    EstrategiaCarregada &operator=(const EstrategiaCarregada &) = delete;

    Estrategia Como_Estrategia();
    const std::filesystem::path &Caminho() const;
    // What stopped an isolated strategy; none in this process, where a
    // fault is the process's own.
    const std::optional<FalhaEstrategia> &Falha() const;

    // The library as loaded, for what only one kind offers: nullptr for
    // the other kind.
    EstrategiaIsolada *Isolada() { return isolada_.get(); }
    const EstrategiaIsolada *Isolada() const { return isolada_.get(); }
    const BibliotecaEstrategia *Biblioteca() const { return biblioteca_.get(); }

  private:
    std::unique_ptr<BibliotecaEstrategia> biblioteca_;
    std::unique_ptr<EstrategiaIsolada> isolada_;
};

// Both teams' libraries, blue first. Both are tried, so that every library
// that cannot be used is named at once: ErroEstrategia, one line each.
using EstrategiasCarregadas = PorEquipe<std::unique_ptr<EstrategiaCarregada>>;
EstrategiasCarregadas Carrega_Estrategias(const std::filesystem::path &azul,
                                          const std::filesystem::path &amarela,
                                          const CargaEstrategia &carga);
// Both teams' strategies, as a match calls them.
Estrategias Funcoes(const EstrategiasCarregadas &carregadas);

} // namespace zandova
