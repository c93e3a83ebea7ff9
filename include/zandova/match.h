// The match API: a match of two strategies, its state, its step and the
// operator's commands. Every front end (the window, the runner, the tests,
// the tools) drives a match through this class; none reaches into the
// rules behind it.
#pragma once

#include "zandova/match_observer.h"
#include "zandova/match_state.h"
#include "zandova/rules.h"
#include "zandova/strategy.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zandova {

class QuadroChamada;

// What one step did.
struct RelatorioPasso {
    // False when no step ran: one was already running (a box opened inside
    // a step runs a nested event loop, and the step is not re-entrant).
    bool Executado = false;
    // The situation the step ran in, and the one it left.
    uint8_t Situacao_Inicial = Inicio;
    uint8_t Situacao = Inicio;
    // The step's event record as the step left it: in play, the ball's
    // event (a goal, a rebound, a robot contact); in a placement, the first
    // refused robot's objection.
    TOcorrencia Ocorrencia{};

    // A placement refused: the step showed its message and placed no robot
    // from that one on.
    bool Erro_Mostrado = false;
    CorEquipe Equipe_Recusada = CorEquipe::Azul; // the refused robot's team
    uint8_t Robo_Recusado = 0;                   // and number (1..3)
    std::string Mensagem;                        // the placement error's text
    // Which teams (indexed by team) are at fault for the refusal, each
    // judged by what it asked for on its own: its box, the walls, its own
    // robots and the ball on its spot. The robots are checked against the
    // places both teams asked for, blue first, so the refused robot can be
    // one whose own placement is sound and that only stands where the
    // other team squatted; such a team is never at fault. Both are at fault
    // when both broke a rule of their own, neither when two sound
    // placements overlap where the boxes do (a free ball, a goal kick).
    PorEquipe<bool> Colocacao_Em_Falta{};

    // A strategy failed to answer (see Estrategia::Funcao); the step
    // stopped right after that call.
    bool Falha_Estrategia = false;
    CorEquipe Equipe_Com_Falha = CorEquipe::Azul;

    // Where each team's strategy (indexed by team) wrote outside its
    // command record in this step, as the strategy would name the place
    // ("Robos[3]", "Robos[-1]", "Amarelo->Robos[1]", "Bola"); nullptr when
    // it wrote nowhere else. The write changed only the strategy's private
    // copy: the match goes on as if it had not happened.
    PorEquipe<const char *> Escrita_Fora{};

    // A timer step that ended without a placement error advances the clock.
    bool Relogio_Avancou = false;

    // Whether the step left the match stopped (a placement error or a
    // strategy that failed).
    bool Interrompido() const { return Erro_Mostrado || Falha_Estrategia; }
};

// Who answers for a refused placement (RelatorioPasso::Colocacao_Em_Falta).
enum class CulpaColocacao : uint8_t { Azul, Amarela, Ambas, Nenhuma };
CulpaColocacao Culpa_Colocacao(const RelatorioPasso &relatorio);
// "blue", "yellow", "both", "neither".
const char *Nome_Culpa(CulpaColocacao culpa);
// One English clause for a message: "at fault: the yellow team (its own
// placement breaks the rules)".
std::string Explica_Culpa(CulpaColocacao culpa);

// The operator's commands to the match, buttons and menu items alike. The
// window's own (the about box, quitting) are the window's: the match has
// nothing to do with them.
enum class Comando : uint8_t {
    Carregar,  // "Carregar Estratégias": the first placement
    Iniciar,   // start
    Paralisar, // pause
    Recomecar, // resume
    Encerrar,  // end the match (asks "Encerrar partida?")
    FaltaE1,
    FaltaE2,
    PenaltiE1,
    PenaltiE2,
    Tiro_de_Meta_E1,
    Tiro_de_Meta_E2,
    Bola_Presa,
};

// The command of a button or menu name ("FaltaE1", "Bola_Presa",
// "Iniciar"...); nothing for other names.
std::optional<Comando> Comando_Por_Nome(std::string_view nome);
// The name of a command, as Comando_Por_Nome reads it.
const char *Nome_Comando(Comando comando);

// The operator's answer to a confirmation: given beforehand, or asked for at
// the moment the command asks (a window opens its dialog then).
class Resposta {
  public:
    Resposta(bool sim) : pergunta_([sim] { return sim; }) {}
    template <std::invocable F>
    requires std::convertible_to < std::invoke_result_t<F>,
    bool > Resposta(F pergunta) : pergunta_(std::move(pergunta)) {}
    bool operator()() const { return pergunta_(); }

  private:
    std::function<bool()> pergunta_;
};

class TCampo {
  public:
    // A match of two strategies (both must be given: throws ErroEstrategia
    // otherwise): objects created, records zeroed, Situacao 0, the ball on
    // the centre spot, the timer off. The observer, when given, must
    // outlive the match.
    explicit TCampo(Estrategias estrategias, ObservadorPartida *observador = nullptr);
    ~TCampo();

    TCampo(const TCampo &) = delete;
    TCampo &operator=(const TCampo &) = delete;

    // Everything that decides the future of the match. Copy it to take a
    // snapshot, assign it to restore one (then Mostra_Paineis, for a window).
    EstadoPartida Estado;

    // Tells the observer the timer, score and clock as the state has them.
    void Mostra_Paineis();

    // One simulation step, in whatever situation the match is.
    RelatorioPasso Processa_Jogada();
    // The timer's step: a step, then the clock; the observer draws.
    RelatorioPasso Executa_Jogada();
    // The text of a placement error code; other codes leave texto as it was.
    static void Mensagem_Erro(uint8_t codigo, std::string &texto);

    // Presses an operator command, the one way any front end does; a
    // confirmation it asks for ("Encerrar partida?") takes the given
    // answer. Returns the step the command ran: Carregar's first placement
    // (not Executado when the load was refused); the other commands run no
    // step, so their report is never Executado.
    RelatorioPasso Pressiona(Comando comando, const Resposta &resposta = true);
    // Close request, answered "Fechar Simulador?"; true when the window may
    // close.
    bool Finaliza_Jogo(const Resposta &fechar);

    // The clock advances by one step of 20 ms and is shown.
    void Atualiza_Tempo();
    // "Azul <n> x <m> Amarelo".
    std::string Texto_Placar() const;
    // "Time m:ss".
    std::string Texto_Tempo() const;

    // Whether a step is running (a box opened inside it may be open).
    bool Passo_Em_Andamento() const { return em_passo_; }

    const Estrategias &Estrategias_Da_Partida() const { return estrategias_; }

  private:
    // The commands Pressiona carries out, one each.
    // Load the strategies: the step it ran (none when the command was
    // refused).
    RelatorioPasso ItemMenu_InicializarClick();
    void ItemMenu_IniciarClick();   // start
    void ItemMenu_ParalizarClick(); // pause
    void ItemMenu_ContinuarClick(); // resume
    // End the match; the operator answers "Encerrar partida?".
    void ItemMenu_FinalizarClick(const Resposta &encerrar);
    void Tiro_de_Meta_E1Click();
    void Tiro_de_Meta_E2Click();
    void FaltaE1Click();
    void FaltaE2Click();
    void PenaltiE1Click();
    void PenaltiE2Click();
    void Bola_PresaClick();

    void Liga_Cronometro(bool ligado);
    void Pausa();
    void Publica_Estado();
    bool Chama_Estrategias(RelatorioPasso &relatorio);
    void Posiciona_Equipes(RelatorioPasso &relatorio);
    void Joga_Passo(TOcorrencia &ocorrencia);
    void Aviso_Em_Espera(const std::string &texto);
    void Aviso(const std::string &texto);
    void Mostra_Tempo_Zerado();

    Estrategias estrategias_;
    ObservadorPartida *observador_;
    // Every strategy call runs in this frame of copies (allocated apart
    // from the match, so that a write past its guards lands in neither).
    std::unique_ptr<QuadroChamada> quadro_;
    bool em_passo_ = false;
    // The whole seconds of the clock text last shown, or none when another
    // text is shown: the text is formed only when they change.
    static constexpr int32_t kSemRelogio = -1;
    int32_t segundos_mostrados_ = kSemRelogio;
};

} // namespace zandova
