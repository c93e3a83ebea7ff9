// The busy strategies (tools/busy_strategies.cpp) as strategy libraries,
// for recordings with plenty going on: AgitadaAzul.so and
// AgitadaAmarela.so.
#include "busy_strategies.h"

extern "C" __attribute__((visibility("default"))) void
Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
            const TEstadoObjeto *Bola, uint8_t Situacao) {
#ifdef AGITADA_AZUL
    zandova::Estrategia_Agitada_Azul(Comandos, Azul, Amarelo, Bola, Situacao);
#else
    zandova::Estrategia_Agitada_Amarela(Comandos, Azul, Amarelo, Bola, Situacao);
#endif
}
