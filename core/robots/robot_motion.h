// The phases of a robot's motion in one 20 ms step, in the order in which
// TMovimento::Calcula_Movimento applies them. Each phase is a pure function
// of integers and reals, so each can be checked on its own.
#pragma once

#include <cstdint>

namespace zandova::movimento {

// Speed at the end of the step and the distance travelled during it
// (field units, negative when the robot travels backwards).
struct Aceleracao {
    int32_t Vn;
    double D;
};

// Speed limits: speeding up forwards, braking and speeding up backwards
// each have their own rate; the distance assumes the full rate of the case
// for the whole step.
Aceleracao Nova_Velocidade(int32_t V, int32_t Vc);

// Signed turn (degrees, positive counter-clockwise) the shorter way from
// heading A to heading Ac, both 0..360.
int32_t Giro_Desejado(int32_t A, int32_t Ac);

// Largest turn of one step (degrees, real) at the mean speed Vm.
double Giro_Maximo(double Vm);

// The wanted turn cut to what the mean speed of the step allows.
int32_t Limita_Giro(int32_t giro, int32_t V, int32_t Vn);

// Heading after the turn: 1..360 when reached from above zero, so that
// arriving exactly at zero by turning clockwise reads 360.
int32_t Novo_Angulo(int32_t A, int32_t giro);

struct Deslocamento {
    double DX;
    double DY;
};

// Displacement of the step: straight along A, or along the arc of the turn
// in one piece per degree.
Deslocamento Desloca(int32_t A, int32_t giro, double D);

} // namespace zandova::movimento
