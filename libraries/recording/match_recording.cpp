/*
 * Maps the recording's enumerations to and from the names used in the file's JSON, using small
 * constant tables searched in order. It also converts a recorded row to and from its flat array of
 * numbers: the state's numbers first, then the starting situation and the event record's code,
 * robot and team. Window buttons are handled apart, through Nome_Botao and Pressao_Por_Nome.
 */
#include "recording/match_recording.h"

#include <algorithm>
#include <utility>

namespace zandova {

namespace {

// Each entry pairs an enumerator with its name in the file.
template <typename T, std::size_t N>
using TabelaNomes = std::array<std::pair<T, std::string_view>, N>;

constexpr TabelaNomes<ModoGravacao, 2> kModos{{
    {ModoGravacao::Automatica, "unattended"},
    {ModoGravacao::Operador, "operator"},
}};
// The window's buttons are presses in the file; reading "press" gives
// Pressao, whose button then tells which.
constexpr TabelaNomes<TipoEvento, 5> kTipos{{
    {TipoEvento::Pressao, "press"},
    {TipoEvento::Passo_Extra, "repaint_step"},
    {TipoEvento::Fechamento, "close"},
    {TipoEvento::Sobre, "press"},
    {TipoEvento::Sair, "press"},
}};
constexpr TabelaNomes<OrigemEvento, 3> kOrigens{{
    {OrigemEvento::Operador, "operator"},
    {OrigemEvento::Arbitro, "referee"},
    {OrigemEvento::Agenda, "schedule"},
}};
constexpr TabelaNomes<Aninhamento, 3> kAninhamentos{{
    {Aninhamento::Nenhum, "none"},
    {Aninhamento::Na_Pressao, "press"},
    {Aninhamento::No_Passo, "step"},
}};

// Returns the first entry's name; a value missing from the table gives an empty view.
template <typename T, std::size_t N>
std::string_view nome_de(const TabelaNomes<T, N> &tabela, T valor) {
    const auto achado = std::find_if(tabela.begin(), tabela.end(),
                                     [&](const auto &par) { return par.first == valor; });
    return achado != tabela.end() ? achado->second : std::string_view();
}

// Returns the first match by name, so table order matters. For "press" that is Pressao, and
// Tipo_Por_Nome never returns Sobre or Sair.
template <typename T, std::size_t N>
std::optional<T> valor_de(const TabelaNomes<T, N> &tabela, std::string_view nome) {
    const auto achado = std::find_if(tabela.begin(), tabela.end(),
                                     [&](const auto &par) { return par.second == nome; });
    return achado != tabela.end() ? std::optional<T>(achado->first) : std::nullopt;
}

} // namespace

std::string_view Nome_Modo(ModoGravacao modo) { return nome_de(kModos, modo); }
std::string_view Nome_Tipo(TipoEvento tipo) { return nome_de(kTipos, tipo); }
std::string_view Nome_Origem(OrigemEvento origem) { return nome_de(kOrigens, origem); }
std::string_view Nome_Aninhamento(Aninhamento dentro) { return nome_de(kAninhamentos, dentro); }
std::optional<ModoGravacao> Modo_Por_Nome(std::string_view nome) { return valor_de(kModos, nome); }
std::optional<TipoEvento> Tipo_Por_Nome(std::string_view nome) { return valor_de(kTipos, nome); }
std::optional<OrigemEvento> Origem_Por_Nome(std::string_view nome) {
    return valor_de(kOrigens, nome);
}
std::optional<Aninhamento> Aninhamento_Por_Nome(std::string_view nome) {
    return valor_de(kAninhamentos, nome);
}

// Pressao yields its command's name, Sobre and Sair fixed names, and the other types an empty
// view.
std::string_view Nome_Botao(const EventoGravado &evento) {
    switch (evento.Tipo) {
    case TipoEvento::Pressao:
        return Nome_Comando(evento.Botao);
    case TipoEvento::Sobre:
        return "Sobre";
    case TipoEvento::Sair:
        return "Sair";
    case TipoEvento::Passo_Extra:
    case TipoEvento::Fechamento:
        break;
    }
    return {};
}

// The reverse of Nome_Botao. For a command name only Botao is set, and the event keeps its default
// Tipo.
std::optional<EventoGravado> Pressao_Por_Nome(std::string_view nome) {
    EventoGravado evento;
    // These two names are checked before the command names, so they take precedence.
    if (nome == "Sobre") {
        evento.Tipo = TipoEvento::Sobre;
    } else if (nome == "Sair") {
        evento.Tipo = TipoEvento::Sair;
    } else if (const std::optional<Comando> comando = Comando_Por_Nome(nome)) {
        evento.Botao = *comando;
    } else {
        return std::nullopt;
    }
    return evento;
}

// The report's numbers follow the state's: the situation the step ran in,
// then the event record's code, robot and team.
NumerosLinha Numeros_Da_Linha(const LinhaGravada &linha) {
    // Value-initialized, so any slot not set below stays zero.
    NumerosLinha numeros{};
    const NumerosEstado estado = Numeros_Do_Estado(linha.Estado);
    std::copy(estado.begin(), estado.end(), numeros.begin());
    // The four event numbers follow the kNumerosDoEstado state numbers.
    numeros[kNumerosDoEstado] = linha.Situacao_Inicial;
    numeros[kNumerosDoEstado + 1] = linha.Ocorrencia.Codigo;
    numeros[kNumerosDoEstado + 2] = linha.Ocorrencia.Robo;
    numeros[kNumerosDoEstado + 3] = Numero_Equipe(linha.Ocorrencia.Equipe);
    return numeros;
}

LinhaGravada Linha_Dos_Numeros(const NumerosLinha &numeros) {
    NumerosEstado estado{};
    std::copy_n(numeros.begin(), kNumerosDoEstado, estado.begin());
    LinhaGravada linha;
    linha.Estado = Estado_Dos_Numeros(estado);
    // Each number is cut to 8 bits, so a value above 255 keeps only its low byte.
    linha.Situacao_Inicial = static_cast<uint8_t>(numeros[kNumerosDoEstado]);
    linha.Ocorrencia.Codigo = static_cast<uint8_t>(numeros[kNumerosDoEstado + 1]);
    linha.Ocorrencia.Robo = static_cast<uint8_t>(numeros[kNumerosDoEstado + 2]);
    // As written, whatever a damaged file holds: a row reads back to the
    // numbers it was read from.
    linha.Ocorrencia.Equipe =
        static_cast<CorEquipe>(static_cast<uint8_t>(numeros[kNumerosDoEstado + 3]));
    return linha;
}

// Pairs the state with the report's situation and event record, in the order of LinhaGravada's
// fields.
LinhaGravada Linha_Do_Passo(const EstadoPartida &estado, const RelatorioPasso &relatorio) {
    return {estado, relatorio.Situacao_Inicial, relatorio.Ocorrencia};
}

} // namespace zandova
