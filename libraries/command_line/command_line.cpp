/*
 * Implements the option parser. The Com_Valor, Com_Caminho and Sem_Valor methods add options to a
 * list in the order they are registered. Le then walks the arguments once: it splits
 * "--name=value", finds each name by a linear search, and calls that option's handler with a value
 * taken either after '=' or from the next argument. Numero and Biblioteca turn option values into
 * checked numbers and library paths, and throw ErroUso when a value cannot be used.
 */
#include "command_line/command_line.h"

#include "zandova/strategy.h"

#include <charconv>
#include <optional>

namespace zandova::linha {

void LeitorOpcoes::Com_Valor(std::string nome, std::function<void(const std::string &)> trata,
                             std::string valor) {
    opcoes_.push_back({std::move(nome), true, std::move(trata), std::move(valor)});
}

void LeitorOpcoes::Com_Caminho(std::string nome, std::function<void(const std::string &)> guarda,
                               std::string valor) {
    // The lambda copies nome and valor before the next statement moves them into Com_Valor, so its
    // error message keeps the option's name and what it needs.
    auto trata = [nome, valor, guarda = std::move(guarda)](const std::string &caminho) {
        if (caminho.empty()) {
            throw ErroUso(nome + " needs " + valor);
        }
        guarda(caminho);
    };
    Com_Valor(std::move(nome), std::move(trata), std::move(valor));
}

void LeitorOpcoes::Sem_Valor(std::string nome, std::function<void()> trata) {
    // The wrapped handler ignores its string; Le calls it with an empty one.
    opcoes_.push_back(
        {std::move(nome), false, [trata = std::move(trata)](const std::string &) { trata(); }, ""});
}

// The search is linear in registration order, so if two options share a name, the first one
// registered wins.
const LeitorOpcoes::Opcao *LeitorOpcoes::Procura(std::string_view nome) const {
    for (const Opcao &opcao : opcoes_) {
        if (opcao.Nome == nome) {
            return &opcao;
        }
    }
    return nullptr;
}

std::vector<std::string> LeitorOpcoes::Le(const std::vector<std::string> &argumentos,
                                          bool deixa_outras) const {
    std::vector<std::string> outras;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        std::string nome = argumentos[i];
        std::optional<std::string> valor;
        // Only an argument that starts with "--" is split, and only at its first '=': "--out=a=b"
        // gives the name "--out" and the value "a=b". Any other argument is looked up whole.
        if (const std::size_t igual = nome.find('=');
            nome.rfind("--", 0) == 0 && igual != std::string::npos) {
            valor = nome.substr(igual + 1);
            nome = nome.substr(0, igual);
        }
        const Opcao *opcao = Procura(nome);
        if (opcao == nullptr) {
            if (!deixa_outras) {
                throw ErroUso("unknown option '" + argumentos[i] + "'");
            }
            outras.push_back(argumentos[i]);
            continue;
        }
        if (!opcao->Com_Valor) {
            // "--flag=" counts as being given a value, even an empty one, so it is refused.
            if (valor) {
                throw ErroUso(nome + " takes no value");
            }
            opcao->Trata({});
            continue;
        }
        // Without '=', the next argument is taken as the value even when it starts with "--":
        // "--out --help" gives out the value "--help".
        if (!valor) {
            if (i + 1 >= argumentos.size()) {
                throw ErroUso(nome + " needs " + opcao->Valor);
            }
            valor = argumentos[++i];
        }
        // An empty value from "--name=" still reaches the handler; for a path, Com_Caminho's
        // wrapper is what refuses it.
        opcao->Trata(*valor);
    }
    return outras;
}

std::vector<std::string> Argumentos(int argc, char **argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

long Numero(std::string_view texto, const std::string &onde, long minimo, long maximo) {
    long valor = 0;
    // from_chars takes a leading '-' but no '+' or spaces. The check that fim reached the end
    // refuses trailing text such as "12x", and a value too large for long comes back as an error
    // rather than a wrapped number.
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size() ||
        valor < minimo || valor > maximo) {
        throw ErroUso(onde + ": '" + std::string(texto) + "' is not a whole number in " +
                      std::to_string(minimo) + ".." + std::to_string(maximo));
    }
    return valor;
}

std::string Biblioteca(const std::string &opcao, const std::string &valor) {
    if (valor.empty()) {
        throw ErroUso(opcao + " needs a library path or nivel:N");
    }
    try {
        // A value that Biblioteca_Do_Nivel gives no path for is returned unchanged as a path. An
        // ErroEstrategia from it becomes a usage error prefixed with the option's name.
        if (const std::optional<std::filesystem::path> nivel = Biblioteca_Do_Nivel(valor)) {
            return nivel->string();
        }
    } catch (const ErroEstrategia &erro) {
        throw ErroUso(opcao + ": " + erro.what());
    }
    return valor;
}

} // namespace zandova::linha
