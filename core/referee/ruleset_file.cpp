// The ruleset's TOML file: read with toml++, written by hand so that the
// text keeps the order and the comments of the parameter list.
#include "zandova/referee/ruleset.h"

#include "referee/ruleset_parameters.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <type_traits>
#include <vector>

namespace zandova {

namespace {

// A ruleset is a few dozen lines; a file past this is not one.
constexpr off_t kMaiorArquivoRegras = 1 << 20;

using parametros::Parametro;

// The type with its English article, for "expected ..., found ..." messages; none gives "nothing".
std::string Com_Artigo(toml::node_type tipo) {
    switch (tipo) {
    case toml::node_type::table:
        return "a table";
    case toml::node_type::array:
        return "an array";
    case toml::node_type::string:
        return "a string";
    case toml::node_type::integer:
        return "an integer";
    case toml::node_type::floating_point:
        return "a floating-point number";
    case toml::node_type::boolean:
        return "a boolean";
    case toml::node_type::date:
        return "a date";
    case toml::node_type::time:
        return "a time";
    case toml::node_type::date_time:
        return "a date-time";
    case toml::node_type::none:
        break;
    }
    return "nothing";
}

// Joins names with ", "; an empty list gives an empty string.
std::string Lista(std::span<const std::string_view> nomes) {
    std::string texto;
    for (const std::string_view nome : nomes) {
        texto += (texto.empty() ? "" : ", ") + std::string(nome);
    }
    return texto;
}

// Walks the default ruleset only to collect the keys of one table in visit order; the table ""
// gives the top-level keys.
std::string Chaves_Da_Tabela(std::string_view tabela) {
    std::vector<std::string_view> chaves;
    const RegrasArbitro padrao = Regras_Padrao();
    parametros::Visita(padrao, [&](const Parametro &parametro, const auto &) {
        if (parametro.Tabela == tabela) {
            chaves.push_back(parametro.Chave);
        }
    });
    return Lista(chaves);
}

bool E_Tabela_Conhecida(std::string_view nome) {
    return std::find(parametros::kTabelas.begin(), parametros::kTabelas.end(), nome) !=
           parametros::kTabelas.end();
}

// Spaces, tabs and carriage returns are trimmed, so CRLF files work; an all-blank line gives an
// empty view.
std::string_view Apara(std::string_view texto) {
    const auto inicio = texto.find_first_not_of(" \t\r");
    if (inicio == std::string_view::npos) {
        return {};
    }
    const auto fim = texto.find_last_not_of(" \t\r");
    return texto.substr(inicio, fim - inicio + 1);
}

// Accepts letters, digits, '_', '-' and '.', i.e. bare TOML keys including dotted ones; a quoted
// key is not taken.
bool E_Chave_Simples(std::string_view texto) {
    return !texto.empty() && std::all_of(texto.begin(), texto.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

// A syntax error carries only a position: the key is read off the text, the
// table from the last header above the line and the key from the left of
// its '='. Empty when the line does not look like a key or a header.
std::string Chave_Na_Linha(std::string_view texto, uint32_t linha) {
    // tabela holds the last well-formed header found up to and including the target line.
    std::string tabela;
    std::istringstream linhas{std::string(texto)};
    std::string atual;
    // The scan stops at the target line; if the text has fewer lines, the result is empty.
    for (uint32_t numero = 1; numero <= linha && std::getline(linhas, atual); ++numero) {
        const std::string_view aparada = Apara(atual);
        const bool cabecalho = aparada.starts_with('[');
        std::string_view nome;
        const auto abre = aparada.find_first_not_of('[');
        // For "[[t]]" the leading brackets are all skipped, and the name runs to the first ']'. An
        // unclosed header takes the rest of the line.
        if (cabecalho && abre != std::string_view::npos) {
            const auto fecha = aparada.find(']', abre);
            nome =
                Apara(aparada.substr(abre, fecha == std::string_view::npos ? fecha : fecha - abre));
            if (E_Chave_Simples(nome)) {
                tabela = nome;
            }
        }
        if (numero == linha) {
            if (cabecalho) {
                // On a header line the result is the table name alone.
                return E_Chave_Simples(nome) ? std::string(nome) : std::string();
            }
            const auto igual = aparada.find('=');
            // A line with no '=' gives an empty key and so an empty result. "k = 5x" under "[t]"
            // gives "t.k".
            const std::string_view chave =
                Apara(aparada.substr(0, igual == std::string_view::npos ? 0 : igual));
            if (!E_Chave_Simples(chave)) {
                return {};
            }
            return tabela.empty() ? std::string(chave) : tabela + "." + std::string(chave);
        }
    }
    return {};
}

// The key's 1-based line in the source, as recorded by toml++.
int Linha_De(const toml::key &chave) { return static_cast<int>(chave.source().begin.line); }

std::string Texto(const toml::key &chave) { return std::string(chave.str()); }

// Sets the parameter tabela.chave from no; false when there is no such
// parameter.
bool Atribui(RegrasArbitro &regras, std::string_view tabela, const toml::key &chave,
             const toml::node &no, const std::string &nome) {
    // Visita passes every parameter, but only the one matching both table and key is assigned;
    // achou tells the caller whether one matched.
    bool achou = false;
    parametros::Visita(regras, [&](const Parametro &parametro, auto &campo) {
        if (parametro.Tabela != tabela || parametro.Chave != chave.str()) {
            return;
        }
        achou = true;
        const auto erro = [&](const std::string &motivo) {
            return ErroRegras(nome, Linha_De(chave), parametro.Nome_Completo(), motivo);
        };
        // The field's type is fixed at compile time: booleans need a TOML boolean and integers
        // need a TOML integer, and there is no conversion between the two.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(campo)>, bool>) {
            if (!no.is_boolean()) {
                throw erro("expected a boolean, found " + Com_Artigo(no.type()));
            }
            campo = no.as_boolean()->get();
        } else {
            if (!no.is_integer()) {
                throw erro("expected an integer, found " + Com_Artigo(no.type()));
            }
            const int64_t valor = no.as_integer()->get();
            // The range is checked on the 64-bit value before narrowing, so a value like 2^40 is
            // reported as out of range instead of being cut to 32 bits.
            if (valor < parametro.Faixa.Minimo || valor > parametro.Faixa.Maximo) {
                throw erro(parametros::Texto_Fora_Da_Faixa(valor, parametro.Faixa));
            }
            campo = static_cast<int32_t>(valor);
        }
    });
    return achou;
}

void Le_Tabela(RegrasArbitro &regras, const toml::key &nome_tabela, const toml::node &no,
               const std::string &nome) {
    const toml::table *tabela = no.as_table();
    // A known table name bound to something else, e.g. "t = 3", is reported at that key's line.
    if (tabela == nullptr) {
        throw ErroRegras(nome, Linha_De(nome_tabela), Texto(nome_tabela),
                         "expected a table, found " + Com_Artigo(no.type()));
    }
    for (const auto &[chave, valor] : *tabela) {
        // The first unknown key throws; keys already assigned are discarded with regras, because
        // the exception leaves this function.
        if (!Atribui(regras, nome_tabela.str(), chave, valor, nome)) {
            throw ErroRegras(nome, Linha_De(chave), Texto(nome_tabela) + "." + Texto(chave),
                             "unknown key (known: " + Chaves_Da_Tabela(nome_tabela.str()) + ")");
        }
    }
}

} // namespace

RegrasArbitro Le_Regras_Texto(std::string_view texto, const std::string &nome) {
    toml::table raiz;
    try {
        // A parse failure carries only a position, so its line is passed to Chave_Na_Linha to name
        // the key in the error.
        raiz = toml::parse(texto, nome);
    } catch (const toml::parse_error &erro) {
        const uint32_t linha = erro.source().begin.line;
        throw ErroRegras(nome, static_cast<int>(linha), Chave_Na_Linha(texto, linha),
                         "syntax error: " + std::string(erro.description()));
    }
    // Reading starts from the defaults, so any parameter missing from the text keeps its default
    // value.
    RegrasArbitro regras = Regras_Padrao();
    for (const auto &[chave, no] : raiz) {
        // Known table names go to Le_Tabela and other root entries are tried as top-level
        // parameters. When none matches, the message lists the known tables if the value is a
        // table, and the top-level keys otherwise.
        if (E_Tabela_Conhecida(chave.str())) {
            Le_Tabela(regras, chave, no, nome);
        } else if (!Atribui(regras, "", chave, no, nome)) {
            const bool tabela = no.is_table();
            throw ErroRegras(nome, Linha_De(chave), Texto(chave),
                             std::string(tabela ? "unknown table" : "unknown key") + " (known: " +
                                 (tabela ? Lista(parametros::kTabelas) : Chaves_Da_Tabela("")) +
                                 ")");
        }
    }
    return regras;
}

RegrasArbitro Le_Regras(const std::filesystem::path &arquivo) {
    const std::string nome = arquivo.string();
    std::error_code erro;
    // The error_code overloads keep these checks from throwing; a failed check reads as false.
    if (!std::filesystem::exists(arquivo, erro)) {
        throw ErroRegras(nome, 0, "", "cannot read the ruleset: no such file");
    }
    if (std::filesystem::is_directory(arquivo, erro)) {
        throw ErroRegras(nome, 0, "", "cannot read the ruleset: it is a directory");
    }
    // Opened without waiting (a FIFO would block the open) and read only as
    // a regular file of a ruleset's size: /dev/zero or a pipe would never
    // end, and a huge file would be read whole before any line is checked.
    const int descritor = ::open(arquivo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descritor < 0) {
        throw ErroRegras(nome, 0, "",
                         std::string("cannot read the ruleset: ") + std::strerror(errno));
    }
    struct stat estado {};
    // fstat runs on the descriptor already opened, so the file checked is the one that will be
    // read, even if the path is replaced in between.
    const bool regular = ::fstat(descritor, &estado) == 0 && S_ISREG(estado.st_mode);
    // kMaiorArquivoRegras is 1 << 20, i.e. 1048576 bytes. The descriptor is closed before each
    // throw, since nothing else would close it.
    if (!regular || estado.st_size > kMaiorArquivoRegras) {
        ::close(descritor);
        throw ErroRegras(nome, 0, "",
                         regular ? "cannot read the ruleset: it is larger than " +
                                       std::to_string(kMaiorArquivoRegras) + " bytes"
                                 : std::string("cannot read the ruleset: not a regular file"));
    }
    // The buffer is sized from st_size, and pread reads by explicit offset until it is full.
    std::string texto(static_cast<std::size_t>(estado.st_size), '\0');
    std::size_t lido = 0;
    while (lido < texto.size()) {
        const ssize_t n =
            ::pread(descritor, texto.data() + lido, texto.size() - lido, static_cast<off_t>(lido));
        // A read interrupted by a signal is retried at the same offset.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A zero read before the buffer is full means the file got shorter after fstat. Bytes
        // added after fstat are never read, since reading stops at the size taken then.
        if (n <= 0) {
            const int falha = errno;
            ::close(descritor);
            throw ErroRegras(nome, 0, "",
                             n == 0
                                 ? std::string("cannot read the ruleset: it shrank while read")
                                 : std::string("cannot read the ruleset: ") + std::strerror(falha));
        }
        lido += static_cast<std::size_t>(n);
    }
    ::close(descritor);
    return Le_Regras_Texto(texto, nome);
}

// Writes each table header once, when the visit moves to a new table, followed by its rule from
// kRegraDaTabela, taken at the table's index in kTabelas, as a comment. Top-level parameters
// visited first share the initial empty table and get no header. The text begins with a newline
// before the first header.
std::string Escreve_Regras(const RegrasArbitro &regras) {
    std::string texto;
    std::string_view tabela_atual;
    parametros::Visita(regras, [&](const Parametro &parametro, const auto &campo) {
        if (parametro.Tabela != tabela_atual) {
            tabela_atual = parametro.Tabela;
            const auto indice = static_cast<std::size_t>(
                std::find(parametros::kTabelas.begin(), parametros::kTabelas.end(), tabela_atual) -
                parametros::kTabelas.begin());
            const std::string_view regra = parametros::kRegraDaTabela[indice];
            texto += "\n[" + std::string(tabela_atual) + "]";
            texto += regra.empty() ? "\n" : " # " + std::string(regra) + "\n";
        }
        texto += std::string(parametro.Chave) + " = ";
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(campo)>, bool>) {
            texto += campo ? "true" : "false";
        } else {
            // Integers are written as plain decimals and flags as true or false, which
            // Le_Regras_Texto reads back to the same values.
            texto += std::to_string(campo);
        }
        texto += "\n";
    });
    return texto;
}

} // namespace zandova
