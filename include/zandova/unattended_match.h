// A match played with no operator at the controls: loaded, started, resumed
// at once after every pause (a goal's kick-off, a set piece), with presses
// of the operator's buttons made on schedule and, when it is on, the calls
// of the automatic referee. The runner, the tests and the tools play their
// matches through it.
#pragma once

#include "zandova/match.h"
#include "zandova/referee/referee.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace zandova {

// A press of an operator command just before timer step Passo (1, 2...).
struct Pressao {
    long Passo;
    Comando Botao;
};

class PartidaAutomatica {
  public:
    explicit PartidaAutomatica(Estrategias estrategias, ObservadorPartida *observador = nullptr);

    // The automatic referee: shown every row from the next step on, its
    // call is pressed just before the following step, as a scheduled press
    // is. Off until switched on.
    void Liga_Arbitro(const RegrasArbitro &regras);
    void Desliga_Arbitro();
    bool Arbitro_Ligado() const { return arbitro_.has_value(); }

    // The load command: the first placement.
    RelatorioPasso Carrega();
    // The start command.
    void Inicia();
    // The presses to make, each just before its step; several on one step
    // are made in the order given, and take the place of a referee's call
    // at that step.
    void Agenda(std::vector<Pressao> pressoes);
    // Timer step k: resume when paused, the presses of step k (or the
    // referee's call), then one timer step, which the referee is shown.
    RelatorioPasso Passo(long k);

    // The referee's call pressed just before the last step, if there was
    // one; its Passo is that step (as the presses count steps).
    const std::optional<ChamadaArbitro> &Chamada_Do_Passo() const { return chamada_do_passo_; }
    // The referee's call on the last step, to be pressed just before the
    // next one (nothing when the referee is off or made none).
    const std::optional<ChamadaArbitro> &Chamada_Pendente() const { return chamada_pendente_; }
    // The calls pressed so far.
    const ContagemChamadas &Chamadas() const { return chamadas_; }

    TCampo &Campo() { return campo_; }
    const TCampo &Campo() const { return campo_; }
    const EstadoPartida &Estado() const { return campo_.Estado; }

    // Everything beside the schedule that decides how the match goes on:
    // the match state, the referee's counts and its call waiting to be
    // pressed. A snapshot is restored into a match of the same strategies.
    struct Fotografia {
        EstadoPartida Estado;
        std::optional<Arbitro> Arbitro_Da_Partida;
        std::optional<ChamadaArbitro> Chamada_Pendente;
        ContagemChamadas Chamadas;
    };
    Fotografia Fotografa() const;
    void Restaura(const Fotografia &fotografia);

  private:
    void Observa(long passo, bool linha_de_jogo);

    TCampo campo_;
    std::vector<Pressao> pressoes_;
    std::size_t proxima_ = 0;
    std::optional<Arbitro> arbitro_;
    std::optional<ChamadaArbitro> chamada_pendente_;
    std::optional<ChamadaArbitro> chamada_do_passo_;
    ContagemChamadas chamadas_;
};

} // namespace zandova
