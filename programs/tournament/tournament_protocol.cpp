/*
 * Parses one request line into a Pedido, checking each field's presence, type and range, and
 * builds the answer and error lines. Every field reader goes through campo, which throws
 * ErroPedido naming a missing field, and recusa, which throws naming the field, the form it must
 * take and the value found. The id is read first, so that every later refusal carries it. Answers
 * are built as ordered_json, so their keys keep the order written, and linha dumps each on one
 * line with invalid UTF-8 replaced.
 */
#include "tournament/tournament_protocol.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

namespace zandova::torneio {

namespace {

using json = nlohmann::json;

// The opening name that stands for no set piece; Nome_Abertura gives it back when the opening is
// empty.
constexpr const char *kPontapeInicial = "kickoff";
// A day: longer limits are a mistake, and these stay far from overflow
// when turned into nanoseconds.
constexpr int64_t kMaiorLimiteChamadaMs = 86'400'000;
constexpr double kMaiorLimitePartidaS = 86'400;

// The value is dumped with invalid UTF-8 replaced, so a stray byte in the request cannot make the
// message itself throw while it is built.
[[noreturn]] void recusa(std::optional<int64_t> id, const std::string &campo,
                         const std::string &deve, const json &valor) {
    throw ErroPedido(id, "request: '" + campo + "' must be " + deve + ", not " +
                             valor.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Only presence is checked: a null value counts as present, which regras relies on to tell null
// from absent.
const json &campo(const json &objeto, const char *nome, std::optional<int64_t> id) {
    const auto onde = objeto.find(nome);
    if (onde == objeto.end()) {
        throw ErroPedido(id, std::string("request: no '") + nome + "'");
    }
    return *onde;
}

int64_t inteiro(const json &objeto, const char *nome, std::optional<int64_t> id, int64_t minimo,
                int64_t maximo) {
    const json &valor = campo(objeto, nome, id);
    const std::string faixa =
        "a whole number from " + std::to_string(minimo) + " to " + std::to_string(maximo);
    // The parser stores non-negative integers as unsigned, so these are compared as uint64_t
    // before any cast; for the id, 2^63 is above INT64_MAX and is refused rather than wrapped to
    // INT64_MIN.
    if (valor.is_number_unsigned()) {
        const auto sem_sinal = valor.get<uint64_t>();
        if (sem_sinal > static_cast<uint64_t>(maximo) || static_cast<int64_t>(sem_sinal) < minimo) {
            recusa(id, nome, faixa, valor);
        }
        return static_cast<int64_t>(sem_sinal);
    }
    // Fractional numbers such as 1.5, texts and booleans fail is_number_integer and are refused.
    if (!valor.is_number_integer() || valor.get<int64_t>() < minimo ||
        valor.get<int64_t>() > maximo) {
        recusa(id, nome, faixa, valor);
    }
    return valor.get<int64_t>();
}

std::string texto(const json &objeto, const char *nome, std::optional<int64_t> id) {
    const json &valor = campo(objeto, nome, id);
    // An empty string is refused just like a value that is not a string.
    if (!valor.is_string() || valor.get_ref<const std::string &>().empty()) {
        recusa(id, nome, "a non-empty text", valor);
    }
    return valor.get<std::string>();
}

std::optional<Comando> abertura(const json &objeto, std::optional<int64_t> id) {
    const std::string nome = texto(objeto, "opening", id);
    if (nome == kPontapeInicial) {
        return std::nullopt;
    }
    const std::optional<Comando> comando = Comando_Por_Nome(nome);
    // Only names from FaltaE1 onward in Comando's order count as set pieces; an earlier command or
    // an unknown name is refused.
    if (!comando || *comando < Comando::FaltaE1) {
        recusa(id, "opening", "kickoff or a set-piece button (FaltaE1, PenaltiE2...)", nome);
    }
    return comando;
}

// The field must be present: null selects the built-in rules, and anything else must be a
// non-empty text.
std::optional<std::string> regras(const json &objeto, std::optional<int64_t> id) {
    if (campo(objeto, "rules", id).is_null()) {
        return std::nullopt;
    }
    return texto(objeto, "rules", id);
}

std::string caminho_absoluto(const json &objeto, const char *nome, const std::string &campo,
                             std::optional<int64_t> id) {
    const auto onde = objeto.find(nome);
    // The path is checked only as written, for being absolute; a missing field is reported with
    // null as its value.
    if (onde == objeto.end() || !onde->is_string() ||
        !std::filesystem::path(onde->get<std::string>()).is_absolute()) {
        recusa(id, campo, "an absolute path", onde == objeto.end() ? json(nullptr) : *onde);
    }
    return onde->get<std::string>();
}

// The match file asked for, if any: null or absent for none.
std::optional<PedidoGravacao> gravacao(const json &objeto, std::optional<int64_t> id) {
    const auto onde = objeto.find("record");
    if (onde == objeto.end() || onde->is_null()) {
        return std::nullopt;
    }
    if (!onde->is_object()) {
        recusa(id, "record", "null or an object with 'path'", *onde);
    }
    PedidoGravacao pedido;
    pedido.Arquivo = caminho_absoluto(*onde, "path", "record.path", id);
    // blue and yellow are optional; when absent or null the name stays empty, and the recording
    // then keeps the name of the library played.
    for (const auto &[nome, destino] :
         {std::pair{"blue", &pedido.Azul}, std::pair{"yellow", &pedido.Amarela}}) {
        if (onde->contains(nome) && !(*onde)[nome].is_null()) {
            *destino = caminho_absoluto(*onde, nome, std::string("record.") + nome, id);
        }
    }
    return pedido;
}

double segundos(const json &objeto, const char *nome, std::optional<int64_t> id) {
    const json &valor = campo(objeto, nome, id);
    const std::string faixa =
        "a number of seconds above 0 and up to " + std::to_string(int(kMaiorLimitePartidaS));
    // Integers pass is_number too, so 60 is read as 60.0; zero, negatives and anything above a day
    // are refused.
    if (!valor.is_number() || !std::isfinite(valor.get<double>()) || valor.get<double>() <= 0 ||
        valor.get<double>() > kMaiorLimitePartidaS) {
        recusa(id, nome, faixa, valor);
    }
    return valor.get<double>();
}

std::string Nome_Da_Equipe(CorEquipe equipe) {
    return equipe == CorEquipe::Azul ? "blue" : "yellow";
}

std::string linha(const nlohmann::ordered_json &objeto) {
    return objeto.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
}

} // namespace

Pedido Le_Pedido(std::string_view texto_linha) {
    // Parsing without exceptions gives a discarded value on bad JSON, which is answered with no id
    // since none can be read.
    const json objeto = json::parse(texto_linha, nullptr, false);
    if (objeto.is_discarded()) {
        throw ErroPedido(std::nullopt, "request: not a line of JSON");
    }
    if (!objeto.is_object()) {
        throw ErroPedido(std::nullopt, "request: not a JSON object");
    }
    Pedido pedido;
    // The id's own refusal has no id to name; from here on each field's refusal names the request.
    pedido.Id = inteiro(objeto, "id", std::nullopt, std::numeric_limits<int64_t>::min(),
                        std::numeric_limits<int64_t>::max());
    const std::optional<int64_t> id = pedido.Id;
    pedido.Azul = texto(objeto, "blue", id);
    pedido.Amarela = texto(objeto, "yellow", id);
    pedido.Abertura = abertura(objeto, id);
    // The range stops at INT32_MAX, so the cast to int32_t cannot wrap.
    pedido.Passos =
        static_cast<int32_t>(inteiro(objeto, "steps", id, 0, std::numeric_limits<int32_t>::max()));
    pedido.Regras = regras(objeto, id);
    pedido.Limite_Chamada_Ms = inteiro(objeto, "call_limit_ms", id, 1, kMaiorLimiteChamadaMs);
    pedido.Limite_Partida_S = segundos(objeto, "wall_limit_s", id);
    pedido.Gravacao = gravacao(objeto, id);
    // isolate is optional: absent or null keeps Separadas false, and any other non-boolean is
    // refused.
    if (const auto onde = objeto.find("isolate"); onde != objeto.end() && !onde->is_null()) {
        if (!onde->is_boolean()) {
            recusa(id, "isolate", "true or false", *onde);
        }
        pedido.Separadas = onde->get<bool>();
    }
    return pedido;
}

std::string Nome_Abertura(const std::optional<Comando> &abertura) {
    return abertura ? Nome_Comando(*abertura) : kPontapeInicial;
}

std::string Linha_Resultado(const Resultado &resultado) {
    nlohmann::ordered_json chamadas = nlohmann::ordered_json::object();
    // Every button gets a key, zero counts included, in BotaoArbitro order, so the calls object
    // always has the same shape.
    for (int botao = 0; botao < kNumeroBotoes; ++botao) {
        chamadas[std::string(Nome_Do_Botao(static_cast<BotaoArbitro>(botao)))] =
            resultado.Chamadas[static_cast<std::size_t>(botao)];
    }
    nlohmann::ordered_json falta = nullptr;
    if (resultado.Falta_Partida) {
        const Falta &f = *resultado.Falta_Partida;
        // A fault with no team is both teams' and names no library, so team reads "both" and
        // library is null.
        falta = {{"team", f.Equipe ? nlohmann::ordered_json(Nome_Da_Equipe(*f.Equipe))
                                   : nlohmann::ordered_json("both")},
                 {"library", f.Equipe ? nlohmann::ordered_json(f.Biblioteca)
                                      : nlohmann::ordered_json(nullptr)},
                 {"step", f.Passo},
                 {"cause", f.Causa}};
    }
    // Microseconds are as far as a match's wall time means anything.
    const double duracao = std::round(resultado.Duracao_S * 1e6) / 1e6;
    nlohmann::ordered_json objeto = {
        {"id", resultado.Id},        {"score", {resultado.Gols_Azul, resultado.Gols_Amarelo}},
        {"steps", resultado.Passos}, {"ruleset_version", resultado.Versao_Regras},
        {"calls", chamadas},         {"fault", falta},
        {"duration_s", duracao}};
    // stopped appears only when the match stopped with no one at fault.
    if (resultado.Parada) {
        objeto["stopped"] = {{"step", resultado.Parada->Passo}, {"cause", resultado.Parada->Causa}};
    }
    // record appears only when a file was asked for, and is null when the match left none.
    if (resultado.Gravacao_Pedida) {
        objeto["record"] = resultado.Gravacao ? nlohmann::ordered_json(*resultado.Gravacao)
                                              : nlohmann::ordered_json(nullptr);
    }
    return linha(objeto);
}

std::string Linha_Erro(std::optional<int64_t> id, std::string_view mensagem) {
    nlohmann::ordered_json objeto;
    // The id is null when the line had no usable one, such as a line that is not JSON.
    objeto["id"] = id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr);
    objeto["error"] = std::string(mensagem);
    return linha(objeto);
}

} // namespace zandova::torneio
