/*
 * Turns a match file's header and event list into JSON text and back. Writing builds
 * nlohmann::json values and dumps them. Reading parses the text, then takes every key through a
 * Leitor, which puts the file and the part ("header" or "events") before each error and names the
 * key at fault. Numbers are range-checked before they are narrowed. Names of modes, kinds,
 * commands, sources and nestings go through the *_Por_Nome lookups, which refuse a name they do
 * not know.
 */
#include "recording/header_json.h"

#include "recording/match_file.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>

namespace zandova::json_gravacao {

namespace {

using nlohmann::json;

// The three keys written here are the ones le_biblioteca reads back, so the two must change
// together.
json biblioteca(const BibliotecaGravada &b) {
    return {{"name", b.Nome}, {"path", b.Caminho}, {"sha256", b.Sha256}};
}

// Reads the JSON of one part of the file, naming the key that is missing
// or of the wrong type.
class Leitor {
  public:
    // onde_ keeps a reference to onde, so a Leitor must not outlive that string; each one here
    // lives only inside the call that was given onde.
    Leitor(const std::string &onde, const char *parte) : onde_(onde), parte_(parte) {}

    json Analisa(std::string_view texto) const {
        try {
            return json::parse(texto);
        } catch (const json::parse_error &erro) {
            // A parse failure becomes ErroGravacao, so callers of the readers catch one kind of
            // exception.
            throw Erro(std::string("not JSON: ") + erro.what());
        }
    }
    // Any type nlohmann can convert to; a failed conversion, such as a number where a string is
    // wanted, becomes an error that names the key.
    template <typename T> T Le(const json &objeto, const char *chave) const {
        const auto achado = objeto.find(chave);
        if (achado == objeto.end()) {
            throw Erro(std::string("no '") + chave + "'");
        }
        try {
            return achado->get<T>();
        } catch (const json::exception &) {
            throw Erro(std::string("'") + chave + "' is of the wrong type");
        }
    }
    // A whole number within [menor, maior]: a float, or a number beyond the
    // type it goes to, is refused rather than converted.
    int64_t Inteiro(const json &objeto, const char *chave, int64_t menor, int64_t maior) const {
        const json &valor = Valor(objeto, chave);
        return Inteiro(valor, std::string("'") + chave + "'", menor, maior);
    }
    int64_t Inteiro(const json &valor, const std::string &nome, int64_t menor,
                    int64_t maior) const {
        // The upper bound is compared in the value's own stored kind, so a uint64 beyond INT64_MAX
        // is never cast to a negative int64 before the test. A float such as 1.0 fails
        // is_number_integer, and -1 against menor 0 fails the last test.
        const bool inteiro =
            valor.is_number_integer() &&
            (valor.is_number_unsigned() ? valor.get<uint64_t>() <= static_cast<uint64_t>(maior)
                                        : valor.get<int64_t>() <= maior) &&
            (valor.is_number_unsigned() || valor.get<int64_t>() >= menor);
        if (!inteiro) {
            throw Erro(nome + " is not a whole number in " + std::to_string(menor) + ".." +
                       std::to_string(maior));
        }
        // After the upper test the value is at most maior, an int64_t, so the cast from uint64
        // keeps the value.
        return valor.is_number_unsigned() ? static_cast<int64_t>(valor.get<uint64_t>())
                                          : valor.get<int64_t>();
    }
    // Returns the value whatever its kind; the caller checks the kind.
    const json &Valor(const json &objeto, const char *chave) const {
        const auto achado = objeto.find(chave);
        if (achado == objeto.end()) {
            throw Erro(std::string("no '") + chave + "'");
        }
        return *achado;
    }
    const json &Objeto(const json &objeto, const char *chave) const {
        const auto achado = objeto.find(chave);
        if (achado == objeto.end() || !achado->is_object()) {
            throw Erro(std::string("no object '") + chave + "'");
        }
        return *achado;
    }
    // Returns rather than throws, so callers write throw leitor.Erro(...). With onde "a.zan" a
    // missing mode reads "a.zan: header: no 'mode'".
    ErroGravacao Erro(const std::string &motivo) const {
        return ErroGravacao(onde_ + ": " + parte_ + ": " + motivo);
    }

  private:
    const std::string &onde_;
    const char *parte_;
};

// Reads back the three string keys that biblioteca writes; a missing or non-string key throws.
BibliotecaGravada le_biblioteca(const Leitor &leitor, const json &objeto) {
    return {leitor.Le<std::string>(objeto, "name"), leitor.Le<std::string>(objeto, "path"),
            leitor.Le<std::string>(objeto, "sha256")};
}

} // namespace

// "referee" is written as null when there is no ruleset, so the key is always present. "columns"
// records kColunasDaLinha, so a reader built with another row width refuses the file.
std::string Cabecalho(const CabecalhoGravacao &c, uint32_t versao, uint32_t linhas_por_bloco) {
    json cabecalho = {
        {"format", arquivo_partida::kNomeFormato},
        {"version", versao},
        {"engine", c.Versao_Motor},
        {"mode", Nome_Modo(c.Modo)},
        {"blue", biblioteca(c.Azul)},
        {"yellow", biblioteca(c.Amarela)},
        {"referee", c.Regras_Arbitro ? json{{"ruleset", *c.Regras_Arbitro}} : json(nullptr)},
        {"first_step", c.Primeiro_Passo},
        {"initial_state", c.Estado_Inicial},
        {"rows_per_block", linhas_por_bloco},
        {"columns", kColunasDaLinha},
    };
    return cabecalho.dump();
}

// Checks come in this order: format, version, then columns. A file of another format or version is
// therefore refused before its other keys are read. linhas_por_bloco is written before the rest is
// checked, so it may hold a value even when a later check throws.
CabecalhoGravacao Le_Cabecalho(std::string_view texto, const std::string &onde, uint32_t versao,
                               uint32_t &linhas_por_bloco) {
    const Leitor leitor(onde, "header");
    const json j = leitor.Analisa(texto);
    if (!j.is_object()) {
        throw leitor.Erro("not a JSON object");
    }
    if (leitor.Le<std::string>(j, "format") != arquivo_partida::kNomeFormato) {
        throw leitor.Erro("not a zandova match file");
    }
    // The range matches uint32_t, and the comparison with versao is made in int64_t, so no value
    // wraps.
    const int64_t versao_cabecalho = leitor.Inteiro(j, "version", 0, UINT32_MAX);
    if (versao_cabecalho != versao) {
        throw leitor.Erro("format version " + std::to_string(versao_cabecalho) +
                          " where the file's preamble says " + std::to_string(versao));
    }
    const int64_t colunas = leitor.Inteiro(j, "columns", 0, INT32_MAX);
    if (colunas != static_cast<int64_t>(kColunasDaLinha)) {
        throw leitor.Erro("rows of " + std::to_string(colunas) + " columns (this program reads " +
                          std::to_string(kColunasDaLinha) + ")");
    }
    linhas_por_bloco = static_cast<uint32_t>(
        leitor.Inteiro(j, "rows_per_block", 1, arquivo_partida::kMaiorLinhasPorBloco));
    CabecalhoGravacao c;
    c.Versao_Motor = leitor.Le<std::string>(j, "engine");
    const auto modo = Modo_Por_Nome(leitor.Le<std::string>(j, "mode"));
    if (!modo) {
        throw leitor.Erro("unknown 'mode'");
    }
    c.Modo = *modo;
    c.Azul = le_biblioteca(leitor, leitor.Objeto(j, "blue"));
    c.Amarela = le_biblioteca(leitor, leitor.Objeto(j, "yellow"));
    const auto arbitro = j.find("referee");
    // An absent key and a null one both leave Regras_Arbitro empty; any other value must be an
    // object with a string "ruleset".
    if (arbitro != j.end() && !arbitro->is_null()) {
        c.Regras_Arbitro = leitor.Le<std::string>(leitor.Objeto(j, "referee"), "ruleset");
    }
    c.Primeiro_Passo = leitor.Inteiro(j, "first_step", 0, arquivo_partida::kMaiorPasso);
    const json &estado = leitor.Valor(j, "initial_state");
    // The array's length must equal Estado_Inicial's exactly. Each element is named by its index
    // in errors, for example "'initial_state' 3 is not a whole number in ...".
    if (!estado.is_array() || estado.size() != c.Estado_Inicial.size()) {
        throw leitor.Erro("'initial_state' is not an array of " +
                          std::to_string(c.Estado_Inicial.size()) + " numbers");
    }
    for (std::size_t i = 0; i < c.Estado_Inicial.size(); ++i) {
        c.Estado_Inicial[i] = static_cast<int32_t>(leitor.Inteiro(
            estado[i], "'initial_state' " + std::to_string(i), INT32_MIN, INT32_MAX));
    }
    return c;
}

std::string Eventos(const std::vector<EventoGravado> &eventos) {
    json lista = json::array();
    for (const EventoGravado &e : eventos) {
        json evento = {{"step", e.Passo}, {"kind", Nome_Tipo(e.Tipo)}};
        // "command" is written only for press kinds; Le_Eventos reads it only when the kind read
        // is TipoEvento::Pressao.
        if (E_Pressao(e.Tipo)) {
            evento["command"] = Nome_Botao(e);
        }
        evento["answer"] = e.Resposta;
        evento["source"] = Nome_Origem(e.Origem);
        evento["inside"] = Nome_Aninhamento(e.Dentro);
        evento["text"] = e.Texto;
        lista.push_back(std::move(evento));
    }
    return lista.dump();
}

// Refuses the whole list at its first bad event; nothing is returned in part.
std::vector<EventoGravado> Le_Eventos(std::string_view texto, const std::string &onde) {
    const Leitor leitor(onde, "events");
    const json j = leitor.Analisa(texto);
    if (!j.is_array()) {
        throw leitor.Erro("not a JSON array");
    }
    std::vector<EventoGravado> eventos;
    eventos.reserve(j.size());
    for (const json &item : j) {
        if (!item.is_object()) {
            throw leitor.Erro("an event is not a JSON object");
        }
        EventoGravado e;
        // The step is read first, so the later errors can name it.
        e.Passo = leitor.Inteiro(item, "step", 0, arquivo_partida::kMaiorPasso);
        const auto tipo = Tipo_Por_Nome(leitor.Le<std::string>(item, "kind"));
        if (!tipo) {
            throw leitor.Erro("step " + std::to_string(e.Passo) + ": unknown 'kind'");
        }
        e.Tipo = *tipo;
        // A press event is stored under one kind name. Its "command" then supplies the specific
        // Tipo, which replaces Pressao, and the Botao. For other kinds any "command" key is
        // ignored.
        if (e.Tipo == TipoEvento::Pressao) {
            const auto pressao = Pressao_Por_Nome(leitor.Le<std::string>(item, "command"));
            if (!pressao) {
                throw leitor.Erro("step " + std::to_string(e.Passo) + ": unknown 'command'");
            }
            e.Tipo = pressao->Tipo;
            e.Botao = pressao->Botao;
        }
        e.Resposta = leitor.Le<bool>(item, "answer");
        const auto origem = Origem_Por_Nome(leitor.Le<std::string>(item, "source"));
        if (!origem) {
            throw leitor.Erro("step " + std::to_string(e.Passo) + ": unknown 'source'");
        }
        e.Origem = *origem;
        const auto dentro = Aninhamento_Por_Nome(leitor.Le<std::string>(item, "inside"));
        if (!dentro) {
            throw leitor.Erro("step " + std::to_string(e.Passo) + ": unknown 'inside'");
        }
        e.Dentro = *dentro;
        e.Texto = leitor.Le<std::string>(item, "text");
        eventos.push_back(std::move(e));
    }
    return eventos;
}

} // namespace zandova::json_gravacao
