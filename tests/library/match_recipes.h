// Matches that the library tests play in many ways (alone, side by side in
// one shared object, on threads) and compare: each is named by a recipe,
// and its whole CSV trace is hashed.
#pragma once

#include "zandova/csv_trace.h"
#include "zandova/unattended_match.h"

#include <cstdint>

namespace zandova::teste {

// What makes a match: the strategies (the sample, or hash-driven ones with
// their seeds), the set pieces pressed and the referee.
struct Receita {
    bool Amostra = true;
    uint32_t Semente_Azul = 0;
    uint32_t Semente_Amarela = 0;
    long Passos = 3000;
    long Pressao_A_Cada = 0; // 0: no presses
    bool Arbitro = false;
};

// The hash-driven strategy with its seed as the strategy's context: one
// function serves every seed and both colours.
struct SementeAleatoria {
    uint32_t Semente;
    CorEquipe Lado;
};
Estrategia Estrategia_Aleatoria(const SementeAleatoria &semente);

// A match prepared from a recipe, ready to be stepped.
class PartidaDaReceita {
  public:
    explicit PartidaDaReceita(const Receita &receita);
    // Plays timer step k (1..Passos) and appends its row to the trace.
    void Passo(long k);
    // The trace so far, hashed.
    uint64_t Hash_Do_Rastro() const;

  private:
    SementeAleatoria azul_;
    SementeAleatoria amarela_;
    PartidaAutomatica partida_;
    RastroCsv rastro_{nullptr};
};

// The whole match at once.
uint64_t Hash_Da_Partida(const Receita &receita);

} // namespace zandova::teste
