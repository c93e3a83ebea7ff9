/*
 * Keeps the window's two strategy libraries, each run in an isolated host with a limit on how long
 * a call may take, and hands their functions to the match. On a reload, only hosts whose file
 * changed or that stopped responding are started again; the errors from all libraries are gathered
 * into one exception.
 */
#include "window/strategy_source.h"

#include "zandova/rules.h"

namespace zandova::janela {

namespace fs = std::filesystem;

FonteEstrategias::FonteEstrategias(const fs::path &azul, const fs::path &amarela,
                                   std::chrono::milliseconds limite_chamada) {
    // Only the way of running and the call limit are set; every other loading option keeps its
    // default.
    CargaEstrategia carga;
    carga.Execucao = CargaEstrategia::Onde::Isolada;
    carga.Isolamento.Limite_Chamada = limite_chamada;
    carregadas_ = Carrega_Estrategias(azul, amarela, carga);
}

Estrategias FonteEstrategias::Funcoes() const { return zandova::Funcoes(carregadas_); }

std::vector<fs::path> FonteEstrategias::Recarrega() {
    std::vector<fs::path> recarregadas;
    std::string erros;
    for (const auto &carregada : carregadas_) {
        EstrategiaIsolada *isolada = carregada->Isolada();
        const bool alterada = isolada->Alterada_No_Disco();
        // A library whose file is unchanged and whose host still responds is left as it is.
        if (!alterada && isolada->Respondendo()) {
            continue;
        }
        try {
            isolada->Reinicia();
            // A host restarted only because it stopped is not listed; only files that changed are
            // returned.
            if (alterada) {
                recarregadas.push_back(isolada->Caminho());
            }
        } catch (const ErroEstrategia &erro) {
            // An error does not stop the loop, so the other library is still tried. Messages are
            // joined one per line and thrown together afterwards.
            erros += (erros.empty() ? "" : "\n") + std::string(erro.what());
        }
    }
    if (!erros.empty()) {
        throw ErroEstrategia(erros);
    }
    return recarregadas;
}

} // namespace zandova::janela
