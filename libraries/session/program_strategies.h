// The two strategies of a program without a window: loaded into the
// program under the fault guard, or each in a host process of its own
// (--isolate). Either way a strategy that crashes, exits or hangs ends the
// match with one line that names it, and each kind of fault has its exit
// status.
#pragma once

#include "session/fault_guard.h"
#include "session/strategy_loading.h"
#include "zandova/isolated_strategy.h"
#include "zandova/match.h"
#include "zandova/strategy.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zandova {

// The exit statuses of the faults of a strategy.
struct SaidasFalha {
    int Sinal;
    int Exit;
    int Sem_Resposta;
};

class EstrategiasPrograma {
  public:
    struct Configuracao {
        std::string Programa; // starts every line ("zandova-match")
        bool Isolar = false;
        std::chrono::milliseconds Limite_Chamada{1000};
        SaidasFalha Saidas{1, 1, 1};
    };

    // Loads both libraries (blue first); throws ErroEstrategia naming every
    // library that cannot be used, one line each.
    EstrategiasPrograma(const std::filesystem::path &azul, const std::filesystem::path &amarela,
                        Configuracao configuracao);
    ~EstrategiasPrograma();

    Estrategias Funcoes() const { return funcoes_; }

    // The step about to be played (the fault line names it).
    void Define_Passo(long passo);
    // Written out before an in-process fault ends the program (see
    // GuardaFalhas::Ao_Falhar); isolated strategies end nothing but their
    // host, and the program writes out as it ends.
    void Ao_Falhar(GuardaFalhas::Descarga descarga, void *contexto);

    // After a step that reported a strategy failure (isolated strategies
    // only: in-process faults never return): the line and the status.
    std::string Linha_Falha(CorEquipe lado, long passo) const;
    int Saida_Falha(CorEquipe lado) const;

    // The warning for a write outside the command record, the first time
    // each team's strategy makes one in this match; nothing otherwise.
    std::optional<std::string> Aviso_Escrita(const RelatorioPasso &relatorio, CorEquipe lado,
                                             long passo);

    const std::filesystem::path &Biblioteca(CorEquipe lado) const { return caminhos_[lado]; }

  private:
    Configuracao configuracao_;
    PorEquipe<std::filesystem::path> caminhos_;
    EstrategiasCarregadas carregadas_;
    std::unique_ptr<GuardaFalhas> guarda_;
    Estrategias funcoes_;
    PorEquipe<bool> avisou_{};
};

} // namespace zandova
