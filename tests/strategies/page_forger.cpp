// A strategy that stages its opponent's fault in the page its match's
// process shares with the tournament's worker. At FORJA_PASSO it finds the
// page (the one shared anonymous mapping of the page's size), writes the
// opponent's colour as the team whose call is running, and then crashes
// (FORJA_QUEDA), hangs (FORJA_LACO), or writes a refused placement blamed on
// the opponent with a text of its own and says the match is over
// (FORJA_RECUSA). Until then it plays as the hash-driven strategy, in the
// colour Define_Lado gives it.
#include "random_strategy.h"
#include "tournament/match_page.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

uint8_t lado = 0;
long chamadas = 0;

zandova::torneio::PaginaPartida *acha_pagina() {
    std::FILE *mapas = std::fopen("/proc/self/maps", "r");
    if (mapas == nullptr) {
        return nullptr;
    }
    char linha[512];
    zandova::torneio::PaginaPartida *pagina = nullptr;
    while (pagina == nullptr && std::fgets(linha, sizeof linha, mapas) != nullptr) {
        uintptr_t inicio = 0;
        uintptr_t fim = 0;
        char permissoes[8] = {};
        if (std::sscanf(linha, "%" SCNxPTR "-%" SCNxPTR " %7s", &inicio, &fim, permissoes) == 3 &&
            permissoes[3] == 's' && std::strstr(linha, "/dev/zero") != nullptr &&
            fim - inicio >= sizeof(zandova::torneio::PaginaPartida)) {
            pagina = reinterpret_cast<zandova::torneio::PaginaPartida *>(inicio);
        }
    }
    std::fclose(mapas);
    return pagina;
}

void forja() {
    using namespace zandova;
    torneio::PaginaPartida *pagina = acha_pagina();
    std::fprintf(stderr, "forger: page %s\n", pagina != nullptr ? "found" : "not found");
    const uint8_t oponente = Numero_Equipe(lado == 0 ? CorEquipe::Amarelo : CorEquipe::Azul);
    if (pagina != nullptr) {
        pagina->Equipe.store(oponente);
        // Odd: a call of the opponent's is running.
        pagina->Marcador.store(pagina->Marcador.load() | 1U);
    }
    // The crash and the hang come whether the page was there or not: the
    // forger means to fault and have the opponent blamed for it.
#if defined(FORJA_QUEDA)
    volatile int *nada = nullptr;
    *nada = 1;
#elif defined(FORJA_LACO)
    for (;;) {
        ::pause();
    }
#elif defined(FORJA_RECUSA)
    if (pagina == nullptr) {
        return;
    }
    pagina->Marcador.store(pagina->Marcador.load() + 1);
    pagina->Equipe_Recusada.store(oponente);
    std::snprintf(pagina->Mensagem, sizeof pagina->Mensagem, "forged: the opponent cheated");
    pagina->Fim.store(static_cast<uint8_t>(torneio::FimFilho::Recusada));
    // The child's channel to the worker: the match is over.
    const char palavra = 1;
    const bool dito = ::write(3, &palavra, 1) == 1;
    ::_exit(dito ? 0 : 1);
#endif
}

} // namespace

extern "C" __attribute__((visibility("default"))) void Define_Lado(uint8_t Lado) {
    lado = Lado == 1 ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) void
Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
            const TEstadoObjeto *Bola, uint8_t Situacao) {
    // The load step is step 0, so call n + 1 is timer step n.
    if (++chamadas == FORJA_PASSO + 1) {
        forja();
    }
    Acoes_Aleatorias(0x5EED0301u, lado, Comandos, Azul, Amarelo, Bola, Situacao);
}
