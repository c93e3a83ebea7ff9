// A recorded match as its parts: the header (who played, with what
// engine, under which referee), the events between steps (operator presses,
// referee calls, repaint steps) and every step's row (the match state after
// the step and what the step reported). The match file holds these;
// docs/match-file.md describes its bytes.
#pragma once

#include "zandova/match.h"
#include "zandova/match_state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zandova {

// A match file that cannot be read or written; what() names the file and
// why.
class ErroGravacao : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How the recorded match was driven, which decides how it is played again.
enum class ModoGravacao : uint8_t {
    // A match with no operator (PartidaAutomatica): loaded, started, resumed
    // at once after every pause, presses made on schedule.
    Automatica,
    // A match in the window: every command, repaint step and answer of the
    // operator is an event.
    Operador,
};

// A strategy library as it was when the match was played.
struct BibliotecaGravada {
    std::string Nome;    // the file's name, "Tatica1.so"
    std::string Caminho; // the absolute path it was loaded from
    std::string Sha256;  // of the file's bytes, 64 lower-case hex digits
    bool operator==(const BibliotecaGravada &) const = default;
};

struct CabecalhoGravacao {
    std::string Versao_Motor; // "Zandova 0.8"
    ModoGravacao Modo = ModoGravacao::Automatica;
    BibliotecaGravada Azul;
    BibliotecaGravada Amarela;
    // The automatic referee's ruleset as the text of its file; nothing when
    // the match was played without the referee.
    std::optional<std::string> Regras_Arbitro;
    // The step number of the first row: 0 for a match recorded from its
    // load, the step it was taken up at for a match continued from another.
    long Primeiro_Passo = 0;
    // The match state before the first event: where a match in the window
    // is rebuilt from.
    NumerosEstado Estado_Inicial{};
    bool operator==(const CabecalhoGravacao &) const = default;
};

enum class TipoEvento : uint8_t {
    Pressao,     // a command to the match (a button, a menu item, a referee's call)
    Passo_Extra, // a step outside the timer: the one a repaint runs
    Fechamento,  // the request to close the window (answered)
    // The window's own buttons, which the file names as presses ("Sobre",
    // "Sair") as it always has: what happened while their box was open is
    // recorded inside them.
    Sobre, // the about box asked for
    Sair,  // the quit command
};

// Whether the file names the event a press: a command, or one of the
// window's own buttons.
inline constexpr bool E_Pressao(TipoEvento tipo) {
    return tipo == TipoEvento::Pressao || tipo == TipoEvento::Sobre || tipo == TipoEvento::Sair;
}

// Where an event happened: between operations, or inside the operation
// recorded before it, so that it is played again at the same moment.
enum class Aninhamento : uint8_t {
    Nenhum,
    // While the box of the press before it was open: a repaint step while
    // "Encerrar partida?" waits, the close request that "Sair" makes, a
    // repaint while the about box is open.
    Na_Pressao,
    // Inside the timer step of its row: the close request that a placement
    // error makes.
    No_Passo,
};

enum class OrigemEvento : uint8_t {
    Operador, // a person at the window
    Arbitro,  // the automatic referee
    Agenda,   // a press scheduled on the command line (--at)
};

// Something that changed the match between two rows. Events of step k came
// after row k - 1 and before the step of row k, in their order.
struct EventoGravado {
    long Passo = 0;
    TipoEvento Tipo = TipoEvento::Pressao;
    Comando Botao = Comando::Carregar; // for a press; left so for the others
    // The answer to the confirmation the command asked for ("Encerrar
    // partida?", "Fechar Simulador?"); true when it asked for none.
    bool Resposta = true;
    OrigemEvento Origem = OrigemEvento::Operador;
    Aninhamento Dentro = Aninhamento::Nenhum;
    // Why (a referee's call says what it saw), or empty.
    std::string Texto;
    bool operator==(const EventoGravado &) const = default;
};

// The columns of a row beyond the state's numbers: what the step reported.
inline constexpr std::size_t kNumerosDoRelatorio = 4;
inline constexpr std::size_t kColunasDaLinha = kNumerosDoEstado + kNumerosDoRelatorio;
using NumerosLinha = std::array<int32_t, kColunasDaLinha>;

// One step's row.
struct LinhaGravada {
    EstadoPartida Estado;
    // The situation the step ran in: Em_Jogo for a play step, a placement
    // code for the step that placed the teams.
    uint8_t Situacao_Inicial = Inicio;
    // The step's event record (a goal, a rebound, a robot's push...).
    TOcorrencia Ocorrencia{};
};

NumerosLinha Numeros_Da_Linha(const LinhaGravada &linha);
LinhaGravada Linha_Dos_Numeros(const NumerosLinha &numeros);
LinhaGravada Linha_Do_Passo(const EstadoPartida &estado, const RelatorioPasso &relatorio);

// Names as the file writes them: "unattended", "operator"; "press",
// "repaint_step", "close"; "operator", "referee", "schedule"; "none",
// "press", "step".
std::string_view Nome_Modo(ModoGravacao modo);
std::string_view Nome_Tipo(TipoEvento tipo);
std::string_view Nome_Origem(OrigemEvento origem);
std::string_view Nome_Aninhamento(Aninhamento dentro);
std::optional<ModoGravacao> Modo_Por_Nome(std::string_view nome);
std::optional<TipoEvento> Tipo_Por_Nome(std::string_view nome);
std::optional<OrigemEvento> Origem_Por_Nome(std::string_view nome);
std::optional<Aninhamento> Aninhamento_Por_Nome(std::string_view nome);
// The button a press names: the command's name, "Sobre" or "Sair"; empty
// for other events.
std::string_view Nome_Botao(const EventoGravado &evento);
// The event a press naming this button is: Pressao with its command, Sobre
// or Sair; nothing for an unknown name.
std::optional<EventoGravado> Pressao_Por_Nome(std::string_view nome);

} // namespace zandova
