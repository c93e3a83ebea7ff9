/* Test strategies that break the contract in one way each, chosen with a
 * define, on an otherwise valid base: every placement in the team's own
 * corner of the field (valid for either colour, told by Define_Lado),
 * robots standing still in play.
 *
 *   HOSTIL_NENHUM      nothing: the base alone
 *   HOSTIL_UM_BASEADO  play: robots numbered 1..3 as C indices (Robos[3])
 *   HOSTIL_CONST       play: writes the ball and an opponent through the
 *                      const records
 *   HOSTIL_NULO        the FALHA_NA_CHAMADA-th call writes through NULL
 *   HOSTIL_ABORTA      ... calls abort()
 *   HOSTIL_SAI         ... calls exit(0)
 *   HOSTIL_LACO        ... never returns
 *   HOSTIL_IMPRIME     every call prints a line on standard output
 *   HOSTIL_BOLA_PRESA  a free ball (situations 10..13) writes through NULL
 *   HOSTIL_LADO_NULO   Define_Lado writes through NULL (a crash while loading)
 *   HOSTIL_COLOCACAO_AMARELA  as yellow only, a free kick for blue puts
 *                      robot 2 outside the yellow box
 */
#include "zandova_strategy.h"

#include <stdio.h>
#include <stdlib.h>

#ifndef FALHA_NA_CHAMADA
#define FALHA_NA_CHAMADA 50
#endif

static uint8_t lado = Lado_Azul;
static long chamadas = 0;

void Define_Lado(uint8_t Lado) {
#if defined(HOSTIL_LADO_NULO)
    volatile int *volatile nulo = NULL;
    *nulo = Lado;
#endif
    lado = Lado;
}

static const int16_t kLugaresAzuis[3][2] = {{60, 450}, {150, 150}, {150, 750}};

static void falha(void) {
#if defined(HOSTIL_NULO) || defined(HOSTIL_BOLA_PRESA)
    /* Through a pointer the compiler cannot see is null: a real bad access
     * (SIGSEGV), not a trap instruction put in its place. */
    volatile int *volatile nulo = NULL;
    *nulo = 1;
#elif defined(HOSTIL_ABORTA)
    abort();
#elif defined(HOSTIL_SAI)
    exit(0);
#elif defined(HOSTIL_LACO)
    for (volatile unsigned long voltas = 0;; voltas = voltas + 1) {
    }
#endif
}

static void coloca(TEstadoEquipe *Comandos, uint8_t Situacao) {
    for (int n = 0; n < 3; ++n) {
        Comandos->Robos[n].Angulo = lado == Lado_Azul ? 0 : 180;
        Comandos->Robos[n].Velocidade = 0;
        Comandos->Robos[n].X =
            (int16_t)(lado == Lado_Azul ? kLugaresAzuis[n][0] : 1300 - kLugaresAzuis[n][0]);
        Comandos->Robos[n].Y = kLugaresAzuis[n][1];
    }
#if defined(HOSTIL_COLOCACAO_AMARELA)
    if (lado == Lado_Amarelo && Situacao == Falta_E1) {
        Comandos->Robos[1].X = 1000; /* the yellow box of a free kick for blue starts at 1050 */
    }
#else
    (void)Situacao;
#endif
}

static void joga(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola) {
#if defined(HOSTIL_UM_BASEADO)
    for (int n = 1; n <= 3; ++n) {
        Comandos->Robos[n].Velocidade = 500;
    }
#elif defined(HOSTIL_CONST)
    ((TEstadoObjeto *)Bola)->Velocidade = 900;
    ((TEstadoEquipe *)(lado == Lado_Azul ? Amarelo : Azul))->Robos[0].X = 300;
#endif
    (void)Comandos;
    (void)Azul;
    (void)Amarelo;
    (void)Bola;
}

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    ++chamadas;
#if defined(HOSTIL_IMPRIME)
    printf("strategy call %ld in situation %d\n", chamadas, Situacao);
#endif
#if defined(HOSTIL_BOLA_PRESA)
    if (Situacao >= Bola_Presa_Q1 && Situacao <= Bola_Presa_Q4) {
        falha();
    }
#else
    if (chamadas == FALHA_NA_CHAMADA) {
        falha();
    }
#endif
    if (Situacao <= Bola_Presa_Q4) {
        coloca(Comandos, Situacao);
    } else if (Situacao == Em_Jogo) {
        joga(Comandos, Azul, Amarelo, Bola);
    }
}
