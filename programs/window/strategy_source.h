// Where the window's strategies come from: both libraries, each run in a
// host process of its own, so that a strategy that crashes, exits or hangs
// ends only its host and the window lives on. The load command starts
// again a host that stopped and reloads a library rebuilt on disk.
#pragma once

#include "session/strategy_loading.h"
#include "zandova/isolated_strategy.h"
#include "zandova/strategy.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace zandova::janela {

class FonteEstrategias {
  public:
    // Starts both hosts (blue first); throws ErroEstrategia naming every
    // library that cannot be used, one line each.
    FonteEstrategias(const std::filesystem::path &azul, const std::filesystem::path &amarela,
                     std::chrono::milliseconds limite_chamada);

    // The strategies of the match: they stay the same objects across
    // reloads.
    Estrategias Funcoes() const;

    // Before a load: every library whose file changed on disk since it was
    // loaded is loaded again, and every host that stopped is started again.
    // Returns the files loaded again because they changed; throws
    // ErroEstrategia when a library cannot be loaded now (the others are
    // still tried).
    std::vector<std::filesystem::path> Recarrega();

    const EstrategiaIsolada &Isolada(CorEquipe lado) const { return *carregadas_[lado]->Isolada(); }

  private:
    EstrategiasCarregadas carregadas_;
};

} // namespace zandova::janela
