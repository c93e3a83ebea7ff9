/*
 * Holds one EstrategiaIsolada per side, indexed by the side value, and hands out their strategy
 * functions. Construction and Recarrega both try both sides before failing. The error message of
 * each side that fails is joined with newlines into a single ErroEstrategia.
 */
#include "app/strategy_source.h"

#include "zandova/rules.h"

namespace zandova::janela {

namespace fs = std::filesystem;

FonteEstrategias::FonteEstrategias(const fs::path &azul, const fs::path &amarela,
                                   std::chrono::milliseconds limite_chamada) {
    std::string erros;
    const fs::path caminhos[2] = {azul, amarela};
    for (const uint8_t lado : {kLadoAzul, kLadoAmarelo}) {
        try {
            EstrategiaIsolada::Configuracao configuracao;
            configuracao.Limite_Chamada = limite_chamada;
            isoladas_[lado] =
                std::make_unique<EstrategiaIsolada>(caminhos[lado], lado, configuracao);
        } catch (const ErroEstrategia &erro) {
            // Errors are collected rather than rethrown at once, so a problem with each library
            // shows in one message.
            erros += (erros.empty() ? "" : "\n") + std::string(erro.what());
        }
    }
    if (!erros.empty()) {
        throw ErroEstrategia(erros);
    }
}

Estrategias FonteEstrategias::Funcoes() const {
    // Both sides are present here because the constructor throws if either fails to load.
    return {isoladas_[kLadoAzul]->Como_Estrategia(), isoladas_[kLadoAmarelo]->Como_Estrategia()};
}

std::vector<fs::path> FonteEstrategias::Recarrega() {
    std::vector<fs::path> recarregadas;
    std::string erros;
    for (const auto &isolada : isoladas_) {
        // A side is restarted when its file changed on disk or it is not responding. Only changed
        // files are returned, so a restart after a hang alone is not reported as a reload.
        const bool alterada = isolada->Alterada_No_Disco();
        if (!alterada && isolada->Respondendo()) {
            continue;
        }
        try {
            isolada->Reinicia();
            if (alterada) {
                recarregadas.push_back(isolada->Caminho());
            }
        } catch (const ErroEstrategia &erro) {
            erros += (erros.empty() ? "" : "\n") + std::string(erro.what());
        }
    }
    if (!erros.empty()) {
        throw ErroEstrategia(erros);
    }
    return recarregadas;
}

} // namespace zandova::janela
