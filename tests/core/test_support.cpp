#include "tests/core/test_support.h"

namespace zandova::teste {

void Estrategia_Parada(TEstadoEquipe *, const TEstadoEquipe *, const TEstadoEquipe *,
                       const TEstadoObjeto *, uint8_t) {}

std::filesystem::path Diretorio_Binarios() { return ZANDOVA_BIN_DIR; }

} // namespace zandova::teste
