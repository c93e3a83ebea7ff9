// The sample strategy linked into a program rather than loaded: the blue
// table (Tatica1) and the yellow one (Tatica2) side by side.
#pragma once

#include "zandova_strategy.h"

extern "C" {
void Acoes_Robos_Tatica1(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                         const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola, uint8_t Situacao);
void Acoes_Robos_Tatica2(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                         const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola, uint8_t Situacao);
void Define_Lado_Tatica1(uint8_t Lado);
void Define_Lado_Tatica2(uint8_t Lado);
}
