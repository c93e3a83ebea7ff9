/* Test strategies that ask for an invalid placement: at the first kick-off
 * (FALHA_NO_INICIO) or only at a free kick for blue (FALHA_NA_FALTA).
 * Otherwise they place their robots validly in their own half and stand
 * still in play. */
#include "zandova_strategy.h"

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    (void)Azul;
    (void)Amarelo;
    (void)Bola;
    if (Situacao == Em_Jogo || Situacao == Em_Espera) {
        return;
    }
    for (int n = 0; n < 3; ++n) {
        Comandos->Robos[n].Angulo = 0;
        Comandos->Robos[n].Velocidade = 0;
        Comandos->Robos[n].X = 200;
        Comandos->Robos[n].Y = (int16_t)(200 + 250 * n);
    }
#if defined(FALHA_NO_INICIO)
    if (Situacao == Inicio) {
        Comandos->Robos[1].X = 900; /* beyond the blue half */
    }
#elif defined(FALHA_NA_FALTA)
    if (Situacao == Falta_E1) {
        Comandos->Robos[2].X = 60; /* on the bottom-left corner piece */
        Comandos->Robos[2].Y = 60;
    }
#endif
}
