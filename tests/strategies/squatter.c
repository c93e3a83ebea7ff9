/* A team that squats: at every kick-off it asks for its robot 1 on the spot
 * where the sample strategy places the other colour's robot 1, inside the
 * other team's half; its robots 2 and 3 stand soundly in its own half. The
 * other team's robot, checked against the places both teams asked for, is
 * refused, though only the squatter breaks a rule of its own. In play it
 * stands still. It plays the colour Define_Lado gives it (blue until told). */
#include "zandova_strategy.h"

#if defined(__GNUC__)
__attribute__((visibility("default")))
#endif
void Define_Lado(uint8_t Lado);

static uint8_t lado = Lado_Azul;

void Define_Lado(uint8_t Lado) { lado = Lado == Lado_Amarelo ? Lado_Amarelo : Lado_Azul; }

static void coloca(TEstadoObjeto *robo, int16_t angulo, int16_t x, int16_t y) {
    robo->Angulo = angulo;
    robo->Velocidade = 0;
    robo->X = x;
    robo->Y = y;
}

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    (void)Azul;
    (void)Amarelo;
    (void)Bola;
    if (Situacao == Em_Jogo || Situacao == Em_Espera || Situacao == Saida) {
        for (int n = 0; n < 3; ++n) {
            Comandos->Robos[n].Velocidade = 0;
        }
        return;
    }
    const int azul = lado == Lado_Azul;
    coloca(&Comandos->Robos[1], azul ? 0 : 180, azul ? 200 : 1100, 200);
    coloca(&Comandos->Robos[2], azul ? 0 : 180, azul ? 200 : 1100, 700);
    if (Situacao == Inicio || Situacao == Gol_Azul || Situacao == Gol_Amarelo) {
        /* The sample's robot 1 of the other colour: blue's keeper in its
         * goal, yellow's near its goal line. */
        if (azul) {
            coloca(&Comandos->Robos[0], 90, 1242, 450);
        } else {
            coloca(&Comandos->Robos[0], 325, -45, 383);
        }
    } else {
        coloca(&Comandos->Robos[0], azul ? 0 : 180, azul ? 300 : 1000, 450);
    }
}
