/*
 * Keeps the pose of the robots and the ball between steps. Placing an object sets its pose
 * directly, and outside situations 2..13 it also resets the previous pose. Each state update first
 * moves the current pose into the previous one, then takes the new state. The ball's velocity
 * components come from its heading and speed in extended precision, rounded half to even and
 * wrapped to int16.
 */
#include "zandova/world_model.h"

#include "world/numeric.h"

#include <cmath>

namespace zandova {

namespace {

// Situations 2..13 place objects that were already on the field: their
// previous pose is kept, as the rules keep it.
bool mantem_pose_anterior(uint8_t situacao) { return situacao >= 2 && situacao <= 13; }

// A blue side gets kCorAzul; any other side gets kCorAmarelo.
uint32_t cor_do_lado(CorEquipe lado) { return lado == CorEquipe::Azul ? kCorAzul : kCorAmarelo; }

} // namespace

// Both the commanded and the actual speed are zeroed, so a placed robot starts still.
void TMovimento::Posiciona(int16_t x, int16_t y, int16_t angulo, uint8_t situacao) {
    Angulo_Comandado = angulo;
    Velocidade_Comandada = 0;
    Angulo = angulo;
    Velocidade = 0;
    X = x;
    Y = y;
    if (!mantem_pose_anterior(situacao)) {
        Angulo_Anterior = angulo;
        X_Anterior = x;
        Y_Anterior = y;
    }
}

TRobo::TRobo(CorEquipe lado, uint8_t numero, uint32_t cor) : Cor(cor), Numero(numero), Lado(lado) {}

// The current pose must be copied into the previous one before the new state overwrites it, or the
// old values are lost.
void TRobo::Atualiza_Estado(const TEstadoObjeto &Estado, const TEstadoObjeto &Comando) {
    Movimento.Angulo_Anterior = Movimento.Angulo;
    Movimento.X_Anterior = Movimento.X;
    Movimento.Y_Anterior = Movimento.Y;
    Movimento.X = Estado.X;
    Movimento.Y = Estado.Y;
    Movimento.Angulo = Estado.Angulo;
    Movimento.Velocidade = Estado.Velocidade;
    Movimento.Angulo_Comandado = Comando.Angulo;
    Movimento.Velocidade_Comandada = Comando.Velocidade;
}

// The three robots are numbered 1..3 and all take the team's colour.
TEquipe::TEquipe(CorEquipe lado)
    : Lado(lado), Robos{TRobo(lado, 1, cor_do_lado(lado)), TRobo(lado, 2, cor_do_lado(lado)),
                        TRobo(lado, 3, cor_do_lado(lado))} {}

void TBola::Posiciona(int16_t x, int16_t y, uint8_t situacao) {
    Velocidade = 0;
    Direcao = 0;
    X = x;
    Y = y;
    if (!mantem_pose_anterior(situacao)) {
        Direcao_Anterior = 0;
        X_Anterior = x;
        Y_Anterior = y;
    }
}

// The previous pose is refreshed only while Anterior_Salvo is false; otherwise the already saved
// one stands.
void TBola::Atualiza_Estado(const TEstadoObjeto &Estado) {
    if (!Anterior_Salvo) {
        X_Anterior = X;
        Y_Anterior = Y;
        Direcao_Anterior = Direcao;
    }
    X = Estado.X;
    Y = Estado.Y;
    Direcao = Estado.Angulo;
    Velocidade = Estado.Velocidade;
}

// The product is formed in extended precision: in double, Direcao 60 with
// Velocidade 101 would give 51 (cos 60 reads 0.5000000000000001 there);
// extended precision gives 50.
int16_t TBola::Velocidade_X() const {
    return wrap_int16(
        round_half_even(cos_graus_estendido(Direcao) * static_cast<long double>(Velocidade)));
}

// For example, Direcao 90 with Velocidade 100 rounds to 100.
int16_t TBola::Velocidade_Y() const {
    return wrap_int16(
        round_half_even(sin_graus_estendido(Direcao) * static_cast<long double>(Velocidade)));
}

} // namespace zandova
