/* A strategy that counts its calls in a static variable and steers by the
 * count: two matches sharing one instance of the library disturb each
 * other's counts, and their robots' paths then differ from those of the
 * same matches played apart. Built for one colour (CONTADOR_LADO 0 blue,
 * 1 yellow): the places, valid in every placement situation, are its own
 * team's. */
#include "zandova_strategy.h"

#if CONTADOR_LADO == 0
static const int16_t kLugares[3][3] = {{0, 58, 450}, {0, 200, 250}, {0, 200, 650}};
#else
static const int16_t kLugares[3][3] = {{180, 1242, 450}, {180, 1100, 250}, {180, 1100, 650}};
#endif

static uint32_t chamadas;

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    (void)Azul;
    (void)Amarelo;
    (void)Bola;
    ++chamadas;
    if (Situacao == Em_Jogo) {
        for (int n = 0; n < 3; ++n) {
            Comandos->Robos[n].Angulo = (int16_t)((chamadas * 7u + (uint32_t)n * 100u) % 360u);
            Comandos->Robos[n].Velocidade = (int16_t)(300 + (int)(chamadas % 5u) * 200);
        }
    } else if (Situacao <= Bola_Presa_Q4 && Situacao != Saida) {
        for (int n = 0; n < 3; ++n) {
            Comandos->Robos[n].Angulo = kLugares[n][0];
            Comandos->Robos[n].Velocidade = 0;
            Comandos->Robos[n].X = kLugares[n][1];
            Comandos->Robos[n].Y = kLugares[n][2];
        }
    }
}
