// What the training engine's tests share: where the build put the strategy
// libraries, and training matches against the sample strategy.
#pragma once

#include "sample_strategies_in_process.h"
#include "training/training_match.h"

#include <filesystem>
#include <memory>

namespace zandova::treino::teste {

inline std::filesystem::path Diretorio_Binarios() { return ZANDOVA_BIN_DIR; }

// Blue driven by actions, placed by the sample's blue table; yellow the
// given strategy (the sample's yellow table by default).
inline std::unique_ptr<PartidaTreino>
Partida_Contra(const ConfiguracaoTreino &configuracao,
               Estrategia amarela = Estrategia::De_Funcao(Acoes_Robos_Tatica2)) {
    return std::make_unique<PartidaTreino>(
        configuracao, EquipeTreino{Estrategia::De_Funcao(Acoes_Robos_Tatica1), true},
        EquipeTreino{amarela, false});
}

} // namespace zandova::treino::teste
