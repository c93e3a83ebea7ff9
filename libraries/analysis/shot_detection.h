// Shots, step by step: a ball in the field that moves towards a goal mouth
// at least at the least speed of a shot. A shot lasts while that holds; it
// ends in a goal when its team scores before it ends.
#pragma once

#include "analysis/match_analysis.h"

#include <optional>
#include <vector>

namespace zandova {

// Where the line of a ball at (x, y) moving in direcao (degrees) crosses
// the goal line that team lado attacks, when that point lies in the mouth
// and ahead of the ball; nothing otherwise.
std::optional<Ponto> Alvo_Do_Chute(int x, int y, int direcao, CorEquipe lado);

class DetectorChutes {
  public:
    explicit DetectorChutes(int32_t velocidade_minima) : velocidade_minima_(velocidade_minima) {}

    // A play step: antes is the row before it, depois its row. A shot that
    // begins is added to chutes.
    void Observa(const EstadoPartida &antes, const EstadoPartida &depois, long passo,
                 std::vector<Chute> &chutes);
    // A step that is not play ends the shot under way.
    void Interrompe() { atual_.reset(); }

  private:
    int32_t velocidade_minima_;
    // The shot under way: its index in the list.
    std::optional<std::size_t> atual_;
};

} // namespace zandova
