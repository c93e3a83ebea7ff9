// What a team driven by actions sees and asks for, in its own frame: for
// yellow the field is turned half a turn about the centre spot, so that
// every team driven by actions defends x = 0 and attacks towards +x, and
// one policy can play either colour. (A half turn, not a mirror image: left
// and right stay where they are for the team, as the goals and corner
// pieces do.)
#pragma once

#include "zandova/match_state.h"

#include <cstddef>
#include <cstdint>

namespace zandova::treino {

enum class FormaObservacao : uint8_t {
    // float32 [7][5]: per object x, y, cos and sin of the heading (the
    // ball's direction of motion), speed; x and y scaled to -1..1 over the
    // field (goals reach past), speeds in units of 1600 units/s.
    Normalizada,
    // int16 [7][4]: per object Angulo (0..359), Velocidade, X, Y, the
    // records a strategy reads, in the team's frame.
    Bruta,
};

enum class FormaAcao : uint8_t {
    // float32 [3][2]: per robot a heading in half turns (-1..1, 0 towards
    // the opponent's goal) and a speed in units of 1600 units/s
    // (-0.5..1); values beyond are cut to these bounds.
    Normalizada,
    // int16 [3][2]: per robot a heading in whole degrees (any value, taken
    // modulo 360) and a speed in units/s (the rules clamp it).
    Bruta,
};

// The observed objects, in this order: the ball, the team's robots 1..3,
// the opponents' robots 1..3.
inline constexpr int kObjetosObservados = 7;
inline constexpr int kAtributosNormalizados = 5;
inline constexpr int kAtributosBrutos = 4;
inline constexpr int kRobosPorEquipe = 3;
// Heading and speed of each robot.
inline constexpr int kAtributosAcao = 2;

// The scales of the normalised forms.
inline constexpr double kEscalaX = campo::kCentroX; // field units from the centre spot
inline constexpr double kEscalaY = campo::kCentroY;
inline constexpr double kEscalaVelocidade = regras::kVelocidadeMaximaFrente; // units/s
inline constexpr double kMeiaVolta = 180.0;                                  // degrees
// Bounds of a normalised speed: full speed backwards is half of forwards.
inline constexpr double kAcaoVelocidadeMinima =
    static_cast<double>(regras::kVelocidadeMaximaRe) / regras::kVelocidadeMaximaFrente;
inline constexpr double kAcaoVelocidadeMaxima = 1.0;

std::size_t Bytes_Observacao(FormaObservacao forma);
std::size_t Bytes_Acao(FormaAcao forma);

// A heading (any whole number of degrees) in the team's frame, 0..359; the
// same turns it back.
int16_t Angulo_No_Referencial(int32_t angulo, CorEquipe lado);
// A position in the team's frame; the same turns it back.
int16_t X_No_Referencial(int32_t x, CorEquipe lado);
int16_t Y_No_Referencial(int32_t y, CorEquipe lado);

// The ball and the six robots as they stand (as the next step publishes
// them), seen by team lado, written to destino in the given form.
void Escreve_Observacao(const EstadoPartida &estado, CorEquipe lado, FormaObservacao forma,
                        void *destino);

// The play commands an action asks of team lado: Angulo (0..359, field
// frame) and Velocidade of each robot; X and Y are left as they were.
void Comandos_Da_Acao(const void *acao, FormaAcao forma, CorEquipe lado, TEstadoEquipe &comandos);

} // namespace zandova::treino
