// What the rules guarantee after every step, whatever the strategies write:
// checked by the fuzzer and the soak test after each step and command.
//
// Situacao
//   0..15.
// Score
//   estado.Gols_Azul and estado.Gols_Amarelo are never negative and never fall, except
//   that starting a match (Partida_Iniciada false -> true) resets both.
// Clock
//   Tempo_Decorrido is a multiple of 20 and never falls, except that ending
//   a match resets it to 0.
// Robots (once the strategies have been loaded: before that, robots that
// were never placed still stand at the origin where they were created)
//   Angulo in 0..360: placements take the clamped command heading (0..360)
//   and Calcula_Movimento gives 0..360.
//   Velocidade in -5000..1600: the command is clamped to that range, and
//   the new speed is the command itself when it lies within one step's
//   change, or a change towards it. (Speeding up backwards stops at -800
//   only for commands beyond one step's reach: a strategy that asks for 8
//   units/s more each step drives its robot down to -5000.) A placement
//   sets 0 and a robot pushing a ball sideways from rest counts as 40.
//   The square stays within the walls' outer envelope with the margins of
//   the placement rules: its corners within x -102..1398 and y 0..900;
//   none beyond a corner piece's face; its leftmost corner left of x = 2
//   only within the left mouth (y strictly between 275 and 625), its
//   rightmost corner right of x = 1298 only within the right mouth. A move
//   is taken only when its pose passes these tests, and the one-unit push
//   back after a refused move goes away from the wall that refused it.
//   Not guaranteed: the goal posts and the goals' side walls are tested on
//   chosen corners only (the post tests round, the side-wall tests look at
//   the top and bottom corners within x -100..0), so a robot may straddle
//   them: heading 89 at (-64, 660) passes placement with its corners at
//   (-100, 698) and (-26, 696), and a refused move next to a post can push
//   a robot one unit onto it (heading 156: (1319, 577) is allowed, and the
//   push back to (1318, 577) puts the post (1300, 625) inside its square:
//   36 units from its centre along both of its axes, within the half side
//   of 37).
// Ball
//   The centre lies in the field or in a goal (-19 <= X <= 1319,
//   0 <= Y <= 900, Y within 275..625 where X is beyond a goal line, and
//   never beyond a corner piece's face: x + y >= 75, x - y <= 1225,
//   y - x <= 825, x + y <= 2125) after every step of play but at most two
//   in a row. A side or corner rebound that fails its check falls back to
//   where the ball's start path crosses the wall's contact line, and beside
//   a corner that point may lie inside the corner piece or beyond the other
//   side: a fast ball grazing a side there is put off the field (from
//   (28, 88) at direction 265 and speed 5000 the left side puts it at
//   (20, -3)). The next step sees it overlap a wall and its rebound, or the
//   wall's foot point, brings it back; a search of every direction from
//   starts near the four corners, at speeds up to 32767, found no ball off
//   the field for more than two steps. Free motion, the only way past
//   x = 20 or x = 1280 within the walls, is taken only with the predicted
//   centre inside the mouth (y 295..605) and short of the goal (x > -20 and
//   x < 1320). Not guaranteed either: the centre within the contact lines
//   (x 20..1280 outside the mouths, y 20..880); a corner rebound's contact
//   point runs past the sides' contact lines near the corner: from (83, 32)
//   at direction 282 and speed 985 the ball ends at (87, 17).
//   Velocidade >= 0: every new speed is a rounded square root, a rounded
//   fraction of a non-negative speed or a speed less 2 %. (A root above
//   32767 would wrap when stored; only a push across a ball that already
//   moves at nearly that speed could give one, and friction and the
//   rebounds keep the ball far below: a robot's push adds at most about
//   2100 along its motion.)
//   Direcao in -45..405: robot contacts and pushes give 0..360, side
//   rebounds 0..360, and the corner rebounds store 45 - φ, 315 + θ and the
//   like unwrapped (φ, θ in 0..90), which free motion and out-of-range
//   rebounds keep.
#pragma once

#include "zandova/match_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zandova::teste {

// The largest and smallest values seen, for the record of a long run.
struct Extremos {
    int Bola_X_Min = 0, Bola_X_Max = 0, Bola_Y_Min = 0, Bola_Y_Max = 0;
    int Bola_Direcao_Min = 0, Bola_Direcao_Max = 0, Bola_Velocidade_Max = 0;
    int Robo_Velocidade_Min = 0, Robo_Velocidade_Max = 0;
    bool Algum = false;
};

// Where the ball's centre belongs: on the field off the corner pieces, or
// in a goal (the bounds above).
bool Bola_No_Campo(int x, int y);

class VerificadorInvariantes {
  public:
    // The broken invariants of the match as it stands, one line each with
    // the values involved; empty when all hold. Called after every step and
    // command, in order: the score and the clock are compared with the
    // previous call.
    std::vector<std::string> Verifica(const EstadoPartida &estado);

    const Extremos &Vistos() const { return extremos_; }

  private:
    void Registra(const EstadoPartida &estado);

    bool carregou_ = false;
    bool iniciada_ = false;
    int32_t gols_azul_ = 0;
    int32_t gols_amarelo_ = 0;
    int32_t tempo_ = 0;
    int passos_fora_ = 0;
    Extremos extremos_;
};

// The whole match state on one line, for a failure message.
std::string Descreve(const EstadoPartida &estado);

std::string Descreve(const Extremos &extremos);

} // namespace zandova::teste
