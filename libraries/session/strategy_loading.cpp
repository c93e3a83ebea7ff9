/*
 * Wraps one team's library either as an isolated host or as an in-process BibliotecaEstrategia,
 * owning exactly one of the two and forwarding each query to whichever exists. Carrega_Estrategias
 * builds both teams' wrappers and collects every load error before it throws.
 */
#include "session/strategy_loading.h"

#include "zandova/rules.h"

#include <string>

namespace zandova {

namespace fs = std::filesystem;

EstrategiaCarregada::EstrategiaCarregada(const fs::path &caminho, CorEquipe lado,
                                         const CargaEstrategia &carga) {
    if (carga.Execucao == CargaEstrategia::Onde::Isolada) {
        isolada_ = std::make_unique<EstrategiaIsolada>(caminho, lado, carga.Isolamento);
    } else {
        biblioteca_ = std::make_unique<BibliotecaEstrategia>(caminho, lado);
    }
}

EstrategiaCarregada::~EstrategiaCarregada() = default;

Estrategia EstrategiaCarregada::Como_Estrategia() {
    // Exactly one pointer is set by the constructor, so testing isolada_ is enough to choose.
    return isolada_ ? isolada_->Como_Estrategia() : biblioteca_->Como_Estrategia();
}

const fs::path &EstrategiaCarregada::Caminho() const {
    return isolada_ ? isolada_->Caminho() : biblioteca_->Caminho();
}

const std::optional<FalhaEstrategia> &EstrategiaCarregada::Falha() const {
    // A function-local static empty optional lets the in-process case return a reference that
    // stays valid after the call.
    static const std::optional<FalhaEstrategia> kNenhuma;
    return isolada_ ? isolada_->Falha() : kNenhuma;
}

EstrategiasCarregadas Carrega_Estrategias(const fs::path &azul, const fs::path &amarela,
                                          const CargaEstrategia &carga) {
    EstrategiasCarregadas carregadas;
    std::string erros;
    const PorEquipe<fs::path> caminhos{{azul, amarela}};
    // A failure for blue does not stop yellow from being tried; each message becomes one line, and
    // two failures give "A\nB".
    for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        try {
            carregadas[lado] = std::make_unique<EstrategiaCarregada>(caminhos[lado], lado, carga);
        } catch (const ErroEstrategia &erro) {
            erros += (erros.empty() ? "" : "\n") + std::string(erro.what());
        }
    }
    if (!erros.empty()) {
        // On error nothing is returned, and any library that did load is released along with
        // carregadas.
        throw ErroEstrategia(erros);
    }
    return carregadas;
}

Estrategias Funcoes(const EstrategiasCarregadas &carregadas) {
    return {carregadas[CorEquipe::Azul]->Como_Estrategia(),
            carregadas[CorEquipe::Amarelo]->Como_Estrategia()};
}

} // namespace zandova
