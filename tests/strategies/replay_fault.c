/* A strategy that plays as the hash-driven one (blue by default, told its
 * colour by Define_Lado) and faults at a timer step only when the
 * environment asks it to: ZANDOVA_TESTE_FALHA=quebra (a crash), saida (exit
 * with status 3) or laco (a call that never returns), at step
 * ZANDOVA_TESTE_PASSO (default 100). A match recorded without the variable
 * is then played again with it, so that every program that plays a match,
 * or plays one again, meets the same fault at the same step. */
#include "random_strategy.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#if defined(__GNUC__)
__attribute__((visibility("default")))
#endif
void Define_Lado(uint8_t Lado);

static uint8_t lado = 0;
static long chamadas = 0;

void Define_Lado(uint8_t Lado) { lado = Lado == 1 ? 1 : 0; }

static void falha(const char *como) {
    if (strcmp(como, "quebra") == 0) {
        volatile int *nada = NULL;
        *nada = 1;
    } else if (strcmp(como, "saida") == 0) {
        exit(3);
    } else if (strcmp(como, "laco") == 0) {
        for (;;) {
            pause();
        }
    }
}

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    const char *como = getenv("ZANDOVA_TESTE_FALHA");
    const char *passo = getenv("ZANDOVA_TESTE_PASSO");
    /* The load step is step 0, so call n + 1 is timer step n. */
    if (++chamadas == (passo != NULL ? atol(passo) : 100) + 1 && como != NULL) {
        falha(como);
    }
    Acoes_Aleatorias(0x5EED0401u, lado, Comandos, Azul, Amarelo, Bola, Situacao);
}
