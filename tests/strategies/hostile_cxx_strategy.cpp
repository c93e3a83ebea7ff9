// Test strategies written in C++ that break the contract:
//   HOSTIL_INDICE_ZERO  play: robot 0 through the header's 1-based
//                       operator[] (Robos[-1])
//   HOSTIL_SEM_EXTERN_C Acoes_Robos defined without the header, so with
//                       C++ linkage (a mangled name)
#if defined(HOSTIL_SEM_EXTERN_C)
#include <cstdint>

struct Registro {
    int16_t Angulo, Velocidade, X, Y;
};
struct Equipe {
    Registro Robos[3];
};

void Acoes_Robos(Equipe *Comandos, const Equipe *, const Equipe *, const Registro *, uint8_t) {
    Comandos->Robos[0].Velocidade = 0;
}
#else
#include "zandova_strategy.h"

namespace {
uint8_t lado = Lado_Azul;
}

extern "C" void Define_Lado(uint8_t Lado) { lado = Lado; }

extern "C" void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *, const TEstadoEquipe *,
                            const TEstadoObjeto *, uint8_t Situacao) {
    TEstadoEquipe &comandos = *Comandos;
    if (Situacao <= Bola_Presa_Q4) {
        for (int n = 1; n <= 3; ++n) {
            const int16_t x = static_cast<int16_t>(lado == Lado_Azul ? 100 : 1200);
            const int16_t rumo = static_cast<int16_t>(lado == Lado_Azul ? 0 : 180);
            comandos[n] = {rumo, 0, x, static_cast<int16_t>(150 + 300 * (n - 1))};
        }
    } else if (Situacao == Em_Jogo) {
        // Robots counted from 0 through the 1-based operator[].
        for (int n = 0; n < 3; ++n) {
            comandos[n].Velocidade = 300;
        }
    }
}
#endif
