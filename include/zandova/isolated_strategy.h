// A strategy library run in a process of its own: a small host program
// loads it and answers each call over shared memory. A crash, an exit or a
// call that does not return in time ends only the host: the call answers
// false, and the strategy tells why. (Library zandova_isolation; the host
// program zandova-strategy-host is installed beside the programs.)
#pragma once

#include "zandova/strategy.h"
#include "zandova/strategy_drawing.h"
#include "zandova/strategy_fault.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace zandova {

namespace canal {
struct Bloco;
}

// The host program's file name; it lies beside the programs.
inline constexpr const char *kProgramaHost = "zandova-strategy-host";

// The host program beside the running executable, or the one the
// environment variable ZANDOVA_STRATEGY_HOST names.
std::filesystem::path Caminho_Host_Padrao();

// The host crashed, exited or did not answer while it loaded the library:
// the strategy's own fault (its constructors, its Define_Lado), not a file
// that cannot be used.
class FalhaNaCarga : public ErroEstrategia {
  public:
    FalhaNaCarga(const std::string &texto, FalhaEstrategia falha)
        : ErroEstrategia(texto), falha_(falha) {}
    const FalhaEstrategia &Falha() const { return falha_; }

  private:
    FalhaEstrategia falha_;
};

class EstrategiaIsolada {
  public:
    struct Configuracao {
        std::filesystem::path Host = Caminho_Host_Padrao();
        // How long one call may take.
        std::chrono::milliseconds Limite_Chamada{1000};
        // How long loading the library (and its Define_Lado) may take.
        std::chrono::milliseconds Limite_Carga{10000};
    };

    // Starts a host that loads the library for the team; throws
    // ErroEstrategia with the reason when the library cannot be used (the
    // same reasons as BibliotecaEstrategia, or a host that crashed or hung
    // while loading).
    EstrategiaIsolada(const std::filesystem::path &biblioteca, CorEquipe lado,
                      Configuracao configuracao);
    EstrategiaIsolada(const std::filesystem::path &biblioteca, CorEquipe lado)
        : EstrategiaIsolada(biblioteca, lado, Configuracao{}) {}
    // Ends the host.
    ~EstrategiaIsolada();
    EstrategiaIsolada(const EstrategiaIsolada &) = delete;
    EstrategiaIsolada &operator=(const EstrategiaIsolada &) = delete;

    // The strategy for a match; it stays the same object across Reinicia.
    Estrategia Como_Estrategia();

    // Why the host stopped answering: nothing while it answers.
    const std::optional<FalhaEstrategia> &Falha() const { return falha_; }
    bool Respondendo() const { return !falha_ && pid_ > 0; }

    // Ends the host and starts another with the file as it is now on disk
    // (after a failure, or to load a rebuilt library); throws
    // ErroEstrategia as the constructor does, and the strategy then
    // answers false until the next Reinicia succeeds.
    void Reinicia();

    const std::filesystem::path &Caminho() const { return caminho_; }
    CorEquipe Lado() const { return lado_; }
    // Whether the file on disk is no longer the one the host loaded.
    bool Alterada_No_Disco() const;
    // The last call's own time in the host, nanoseconds.
    int64_t Duracao_Ultima_Chamada_Ns() const { return duracao_ns_; }
    std::chrono::milliseconds Limite_Chamada() const { return configuracao_.Limite_Chamada; }
    // For the calls from now on (a match's wall time running out leaves its
    // last calls less than the call limit).
    void Define_Limite_Chamada(std::chrono::milliseconds limite) {
        configuracao_.Limite_Chamada = limite;
    }

  private:
    static bool Chama(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                      const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola, uint8_t Situacao);
    static const char *Escrita_Fora(void *contexto);
    static const DesenhoEquipe *Desenho(void *contexto);
    void Inicia();
    void Encerra_Host();
    // Whether the host has ended; its reason is then in falha_.
    bool Host_Terminou();

    std::filesystem::path caminho_;
    CorEquipe lado_;
    Configuracao configuracao_;
    std::optional<VersaoArquivo> versao_;
    int memoria_ = -1;
    canal::Bloco *bloco_ = nullptr;
    pid_t pid_ = -1;
    uint32_t pedido_ = 0;
    std::optional<FalhaEstrategia> falha_;
    const char *escrita_fora_ = nullptr;
    int64_t duracao_ns_ = 0;
    // Whether the host's library draws, and what its last call drew.
    bool desenha_ = false;
    DesenhoEquipe desenho_;
};

} // namespace zandova
