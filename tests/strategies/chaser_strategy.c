/* The blue ball chaser, twin of the Python strategy of the same logic in
 * python/tests/chaser_strategy.py: the Python package's tests play both and
 * compare their traces byte for byte. The goalkeeper follows the ball's y
 * on its line; robots 2 and 3 drive at the ball, and every 250 calls of
 * play robot 3 backs off for 25 (a count kept in a static variable, as
 * many strategies keep one). Only whole numbers and atan2 are used, so that
 * both languages compute the same values. */
#include "zandova_strategy.h"

#include <math.h>

static const int16_t kLugares[3][3] = {{90, 58, 450}, {0, 200, 250}, {0, 200, 650}};
static const double kGrausPorRadiano = 180.0 / 3.141592653589793;

enum { kCiclo = 250, kRecuo = 25, kVelocidadeGoleiroMaxima = 800 };

static int32_t jogadas;

static int16_t rumo_para(const TEstadoObjeto *de, const TEstadoObjeto *para) {
    double graus = atan2((double)(para->Y - de->Y), (double)(para->X - de->X)) * kGrausPorRadiano;
    if (graus < 0.0) {
        graus += 360.0;
    }
    return (int16_t)graus;
}

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    (void)Amarelo;
    if (Situacao <= Bola_Presa_Q4) {
        if (Situacao == Saida) {
            return;
        }
        for (int n = 0; n < 3; ++n) {
            Comandos->Robos[n].Angulo = kLugares[n][0];
            Comandos->Robos[n].Velocidade = 0;
            Comandos->Robos[n].X = kLugares[n][1];
            Comandos->Robos[n].Y = kLugares[n][2];
        }
        return;
    }
    if (Situacao != Em_Jogo) {
        return;
    }
    ++jogadas;
    const TEstadoObjeto *goleiro = &Azul->Robos[0];
    int32_t dy = Bola->Y - goleiro->Y;
    int32_t velocidade = (dy < 0 ? -dy : dy) * 4;
    if (velocidade > kVelocidadeGoleiroMaxima) {
        velocidade = kVelocidadeGoleiroMaxima;
    }
    Comandos->Robos[0].Angulo = dy >= 0 ? 90 : 270;
    Comandos->Robos[0].Velocidade = (int16_t)velocidade;
    Comandos->Robos[1].Angulo = rumo_para(&Azul->Robos[1], Bola);
    Comandos->Robos[1].Velocidade = 900;
    Comandos->Robos[2].Angulo = rumo_para(&Azul->Robos[2], Bola);
    Comandos->Robos[2].Velocidade = jogadas % kCiclo < kRecuo ? -400 : 600;
}
