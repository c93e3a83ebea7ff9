// Which strategy library played: its name, where it was loaded from and the
// SHA-256 of its bytes; and a fresh instance of a recorded library, checked
// against the recording.
#pragma once

#include "recording/match_recording.h"
#include "session/strategy_loading.h"
#include "zandova/isolated_strategy.h"
#include "zandova/strategy.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zandova {

// The SHA-256 of a file's bytes, 64 lower-case hex digits; throws
// ErroGravacao naming the file when it cannot be read.
std::string Sha256_Do_Arquivo(const std::filesystem::path &arquivo);

// The library at caminho as a recording names it (absolute path, SHA-256).
BibliotecaGravada Identifica_Biblioteca(const std::filesystem::path &caminho);

// Where a replayed library runs: in this process, or in a host process of
// its own, where a crash, an exit or a call that never returns ends only
// the host, and the strategy then answers false and says why.
struct ExecucaoReproduzida {
    bool Isolada = false;
    std::chrono::milliseconds Limite_Chamada{1000};
};

// A library loaded anew for a replay: a copy of the file is bound (in this
// process or in its host) and removed once loaded, so that the instance
// has static state of its own even when the same file is already loaded
// (by the live match of the window, say); the SHA-256 of the bytes bound
// must be the recording's. Throws ErroEstrategia naming the team, the file
// and, for a changed file, both hashes.
class BibliotecaReproduzida {
  public:
    BibliotecaReproduzida(const BibliotecaGravada &gravada, const std::filesystem::path &caminho,
                          const char *equipe, ExecucaoReproduzida execucao = {});
    Estrategia Como_Estrategia() const { return carregada_->Como_Estrategia(); }
    const std::filesystem::path &Caminho() const { return caminho_; }
    // Why an isolated library stopped answering; nothing while it answers,
    // and always nothing in this process (a fault there is the program's).
    std::optional<FalhaEstrategia> Falha() const { return carregada_->Falha(); }

  private:
    std::filesystem::path caminho_;
    std::unique_ptr<EstrategiaCarregada> carregada_;
};

// Both libraries of a recording; a path left empty is the recorded one.
struct BibliotecasReproduzidas {
    BibliotecasReproduzidas(const CabecalhoGravacao &cabecalho,
                            const std::filesystem::path &azul = {},
                            const std::filesystem::path &amarela = {},
                            ExecucaoReproduzida execucao = {});
    // The library of a team (CorEquipe::Azul, CorEquipe::Amarelo).
    const BibliotecaReproduzida &Da_Equipe(CorEquipe lado) const {
        return lado == CorEquipe::Amarelo ? Amarela : Azul;
    }
    BibliotecaReproduzida Azul;
    BibliotecaReproduzida Amarela;
    Estrategias Funcoes() const { return {Azul.Como_Estrategia(), Amarela.Como_Estrategia()}; }
};

} // namespace zandova
