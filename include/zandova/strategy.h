// A team's strategy as the match calls it, and the binding of strategy
// libraries.
//
// A strategy is a function and a context pointer, so that a library's
// Acoes_Robos, an in-process C function, a strategy run in another process
// or a Python callable all fit the same slot.
//
// Libraries are opened only from explicit paths: by default Tatica1.so and
// Tatica2.so beside the executable, never from the current directory or
// the library search path.
#pragma once

#include "zandova_strategy.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zandova {

struct Estrategia {
    // One call of the strategy with the records of Acoes_Robos. Answers
    // false when the strategy failed to answer (it crashed or hung in
    // another process, a Python callable raised): the match then stops the
    // step, and whoever made the strategy knows why.
    using Funcao = bool (*)(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                            const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                            uint8_t Situacao);

    Funcao Chama = nullptr;
    void *Contexto = nullptr;

    // A plain Acoes_Robos, called in this process.
    static Estrategia De_Funcao(TAcoes_Robos acoes);

    bool Valida() const { return Chama != nullptr; }
};

// The two strategies of a match.
struct Estrategias {
    Estrategia Azul;
    Estrategia Amarela;
};

// Both from plain functions, blue first.
inline Estrategias Estrategias_De_Funcoes(TAcoes_Robos azul, TAcoes_Robos amarela) {
    return {Estrategia::De_Funcao(azul), Estrategia::De_Funcao(amarela)};
}

// A library that cannot be bound, or a match given no strategy; what()
// names the file (or the team) and the reason.
class ErroEstrategia : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An open strategy library. It stays loaded for the life of the object.
class BibliotecaEstrategia {
  public:
    // Opens the library at caminho (made absolute from the current
    // directory when relative) and binds Acoes_Robos; throws ErroEstrategia.
    explicit BibliotecaEstrategia(const std::filesystem::path &caminho);
    ~BibliotecaEstrategia();
    BibliotecaEstrategia(const BibliotecaEstrategia &) = delete;
    BibliotecaEstrategia &operator=(const BibliotecaEstrategia &) = delete;

    TAcoes_Robos Acoes_Robos() const { return acoes_; }
    Estrategia Como_Estrategia() const { return Estrategia::De_Funcao(acoes_); }
    const std::filesystem::path &Caminho() const { return caminho_; }

  private:
    std::filesystem::path caminho_;
    void *handle_ = nullptr;
    TAcoes_Robos acoes_ = nullptr;
};

// The directory of the running executable (from /proc/self/exe).
std::filesystem::path Diretorio_Executavel();

// Default library files: Tatica1.so (blue) and Tatica2.so (yellow).
inline constexpr const char *kBibliotecaAzulPadrao = "Tatica1.so";
inline constexpr const char *kBibliotecaAmarelaPadrao = "Tatica2.so";

// Both libraries of a match, bound blue first.
struct BibliotecasPartida {
    BibliotecasPartida(const std::filesystem::path &azul, const std::filesystem::path &amarela)
        : Azul(azul), Amarela(amarela) {}
    BibliotecaEstrategia Azul;
    BibliotecaEstrategia Amarela;
    Estrategias Funcoes() const { return {Azul.Como_Estrategia(), Amarela.Como_Estrategia()}; }
};

// The path a program binds for one team: the one the user gave, or the
// default file beside the executable when none was given (empty).
inline std::filesystem::path Caminho_Biblioteca(const std::string &escolhido, const char *padrao) {
    return escolhido.empty() ? Diretorio_Executavel() / padrao : std::filesystem::path(escolhido);
}

} // namespace zandova
