// A match played with no operator at the controls: loaded, started, resumed
// at once after every pause (a goal's kick-off, a set piece), with presses
// of the operator's buttons made on schedule. The runner, the tests and the
// tools play their matches through it.
#pragma once

#include "zandova/match.h"

#include <cstddef>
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

    // The load command: the first placement.
    RelatorioPasso Carrega();
    // The start command.
    void Inicia();
    // The presses to make, each just before its step; several on one step
    // are made in the order given.
    void Agenda(std::vector<Pressao> pressoes);
    // Timer step k: resume when paused, the presses of step k, then one
    // timer step.
    RelatorioPasso Passo(long k);

    TCampo &Campo() { return campo_; }
    const TCampo &Campo() const { return campo_; }
    const EstadoPartida &Estado() const { return campo_.Estado; }

  private:
    TCampo campo_;
    std::vector<Pressao> pressoes_;
    std::size_t proxima_ = 0;
};

} // namespace zandova
