/* Strategies that fault in a tournament's tests at a known timer step: they
 * play as the hash-driven strategy until that step's call, where they crash
 * (FALTA_QUEBRA), loop forever (FALTA_LACO), call exit (FALTA_SAIDA) or
 * abort (FALTA_ABORTO). FALTA_NENHUMA never faults: a well-behaved opponent
 * that plays either colour.
 *
 * Each plays the colour Define_Lado gives it, or FALTA_LADO (0 blue,
 * 1 yellow) when it is not told. The count of calls is a static variable on
 * purpose: two teams that shared one instance of the library would count
 * each step twice and fault at half the step. */
#include "random_strategy.h"

#include <stdlib.h>

#if defined(__GNUC__)
__attribute__((visibility("default")))
#endif
void Define_Lado(uint8_t Lado);

static uint8_t lado = FALTA_LADO;
static long chamadas = 0;

void Define_Lado(uint8_t Lado) { lado = Lado == 1 ? 1 : 0; }

#if !defined(FALTA_NENHUMA)
static void falha(void) {
#if defined(FALTA_QUEBRA)
    volatile int *nada = NULL;
    *nada = 1;
#elif defined(FALTA_LACO)
    volatile unsigned long voltas = 0;
    for (;;) {
        ++voltas;
    }
#elif defined(FALTA_SAIDA)
    exit(FALTA_CODIGO);
#elif defined(FALTA_ABORTO)
    abort();
#endif
}
#endif

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    /* The load step is step 0, so call n + 1 is timer step n. */
    ++chamadas;
#if !defined(FALTA_NENHUMA)
    if (chamadas == FALTA_PASSO + 1) {
        falha();
    }
#endif
    Acoes_Aleatorias(FALTA_SEMENTE, lado, Comandos, Azul, Amarelo, Bola, Situacao);
}
