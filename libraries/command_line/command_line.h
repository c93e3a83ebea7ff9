// The command line of the programs: long options, each with or without a
// value, written "--name value" or "--name=value". Both programs read their
// options through this one parser; a program may leave the arguments it
// does not know to another (the window leaves them to Qt).
#pragma once

#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zandova::linha {

// The exit statuses that every program shares; each adds its own from 3.
constexpr int kSaidaOk = 0;
constexpr int kSaidaBiblioteca = 1;
constexpr int kSaidaUso = 2;

// A command line that cannot be used; what() says which option and why.
class ErroUso : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class LeitorOpcoes {
  public:
    // An option that takes a value; trata throws ErroUso for a bad one.
    // valor names what the option needs ("a library path") when it is
    // given none.
    void Com_Valor(std::string nome, std::function<void(const std::string &)> trata,
                   std::string valor = "a value");
    // An option whose value names a file: an empty one is refused with
    // "NAME needs VALOR".
    void Com_Caminho(std::string nome, std::function<void(const std::string &)> guarda,
                     std::string valor = "a file name");
    // An option that takes none.
    void Sem_Valor(std::string nome, std::function<void()> trata);

    // Reads the arguments that follow the program's name, in order. With
    // deixa_outras, the arguments that are no option of ours are handed
    // back in their order; without it, each is an error.
    std::vector<std::string> Le(const std::vector<std::string> &argumentos,
                                bool deixa_outras = false) const;

  private:
    struct Opcao {
        std::string Nome;
        bool Com_Valor;
        std::function<void(const std::string &)> Trata;
        std::string Valor;
    };
    const Opcao *Procura(std::string_view nome) const;

    std::vector<Opcao> opcoes_;
};

// The arguments of main after the program's name.
std::vector<std::string> Argumentos(int argc, char **argv);

// A whole number within [minimo, maximo] for option onde; throws ErroUso.
long Numero(std::string_view texto, const std::string &onde, long minimo, long maximo);

// A strategy library named by option opcao: a path as it is, or a ladder
// name ("nivel:3") made the installed library's path; throws ErroUso for
// an empty value or a level the ladder does not have.
std::string Biblioteca(const std::string &opcao, const std::string &valor);

// Reads a program's options with le, which throws ErroUso. A usage error
// is printed to standard error after the program's name, with the usage
// text; --help (Opcoes::ajuda) prints the usage text. Returns the status
// to exit with in those cases, nothing when the program goes on.
template <class Opcoes, class Leitor>
std::optional<int> Le_Opcoes_Do_Programa(int argc, char **argv, const char *programa,
                                         const char *uso, Leitor le, Opcoes &opcoes) {
    try {
        opcoes = le(Argumentos(argc, argv));
    } catch (const ErroUso &erro) {
        std::cerr << programa << ": " << erro.what() << '\n' << uso;
        return kSaidaUso;
    }
    if (opcoes.ajuda) {
        std::cout << uso;
        return kSaidaOk;
    }
    return std::nullopt;
}

} // namespace zandova::linha
