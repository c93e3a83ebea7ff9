// Binding the two strategy libraries: Acoes_Robos by name, with dlopen.
//
// Libraries are opened only from explicit paths: by default Tatica1.so and
// Tatica2.so beside the executable, never from the current directory or
// the library search path.
#pragma once

#include "match/campo.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zandova {

// A library that cannot be bound; what() names the file and the reason.
class ErroEstrategia : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An open strategy library. It stays loaded for the life of the object
// (the program keeps both for its whole life).
class BibliotecaEstrategia {
  public:
    // Opens the library at caminho (made absolute from the current
    // directory when relative) and binds Acoes_Robos; throws ErroEstrategia.
    explicit BibliotecaEstrategia(const std::filesystem::path &caminho);
    ~BibliotecaEstrategia();
    BibliotecaEstrategia(const BibliotecaEstrategia &) = delete;
    BibliotecaEstrategia &operator=(const BibliotecaEstrategia &) = delete;

    TAcoes_Robos Acoes_Robos() const { return acoes_; }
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
    Estrategias Funcoes() const { return {Azul.Acoes_Robos(), Amarela.Acoes_Robos()}; }
};

// The path a program binds for one team: the one the user gave, or the
// default file beside the executable when none was given (empty).
inline std::filesystem::path Caminho_Biblioteca(const std::string &escolhido, const char *padrao) {
    return escolhido.empty() ? Diretorio_Executavel() / padrao : std::filesystem::path(escolhido);
}

} // namespace zandova
