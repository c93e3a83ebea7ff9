/*
 * Checks, after a strategy call, whether anything outside the command record of a QuadroChamada
 * was written, and names the first record that was. The frame is read as 22 equal records back to
 * back. Guards are compared with a default team record, the input copies with the caller's
 * published records, and the command record with itself, so it never counts. A cheap word-wise
 * compare settles the intact case; only a changed frame is scanned record by record, and its
 * guards are then cleared.
 */
#include "match/call_frame.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace zandova {

namespace {

// The records of the frame in address order, eight bytes each.
constexpr int kRegistros = 22;
// Names follow the member order of QuadroChamada: guard, commands, guard, guard, blue, yellow,
// ball, guard. The command slots are unnamed because a change there is the call's own output. For
// example, a write one past the command record lands on index 6, Robos[3].
constexpr std::array<const char *, kRegistros> kNomes = {
    "Robos[-3]",
    "Robos[-2]",
    "Robos[-1]",
    nullptr,
    nullptr,
    nullptr,
    "Robos[3]",
    "Robos[4]",
    "Robos[5]",
    "Azul->Robos[-3]",
    "Azul->Robos[-2]",
    "Azul->Robos[-1]",
    "Azul->Robos[0]",
    "Azul->Robos[1]",
    "Azul->Robos[2]",
    "Amarelo->Robos[0]",
    "Amarelo->Robos[1]",
    "Amarelo->Robos[2]",
    "Bola",
    "Bola[1]",
    "Bola[2]",
    "Bola[3]",
};

// Every guard starts as this value-initialized record and is reset to it, so any byte that differs
// was written by the call.
constexpr TEstadoEquipe kGuardaLimpa{};

bool iguais(const void *a, const void *b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

// The bits in which n bytes at a and b differ, folded into one word: wide
// loads and no branch, for the common case of nothing written.
template <std::size_t N> uint64_t diferencas(const void *a, const void *b) {
    // The compare works in whole 64-bit words, so only sizes that are multiples of eight compile;
    // memcpy into local arrays avoids reading the records through another pointer type.
    static_assert(N % sizeof(uint64_t) == 0);
    uint64_t x[N / sizeof(uint64_t)];
    uint64_t y[N / sizeof(uint64_t)];
    std::memcpy(x, a, N);
    std::memcpy(y, b, N);
    uint64_t d = 0;
    for (std::size_t i = 0; i < N / sizeof(uint64_t); ++i) {
        d |= x[i] ^ y[i];
    }
    return d;
}

} // namespace

static_assert(sizeof(QuadroChamada) == kRegistros * sizeof(TEstadoObjeto),
              "the frame's records lie back to back");

const char *QuadroChamada::Nome_Registro(int indice) {
    // A negative index, the -1 of an intact frame, maps to nullptr, which is how Verifica_Escritas
    // reports that nothing was written.
    return indice >= 0 && indice < kRegistros ? kNomes[static_cast<std::size_t>(indice)] : nullptr;
}

// The common case, an intact frame, costs a few wide compares; only a
// frame that was written is searched record by record.
int QuadroChamada::Indice_Escrita_Fora(const TEstadoEquipe &azul, const TEstadoEquipe &amarelo,
                                       const TEstadoObjeto &bola) {
    constexpr std::size_t kEquipe = sizeof(TEstadoEquipe);
    const bool intacto =
        (diferencas<kEquipe>(&guarda_antes_comandos_, &kGuardaLimpa) |
         diferencas<kEquipe>(&guarda_depois_comandos_, &kGuardaLimpa) |
         diferencas<kEquipe>(&guarda_antes_entradas_, &kGuardaLimpa) |
         diferencas<kEquipe>(&guarda_depois_entradas_, &kGuardaLimpa) |
         diferencas<kEquipe>(&azul_, &azul) | diferencas<kEquipe>(&amarelo_, &amarelo) |
         diferencas<sizeof(TEstadoObjeto)>(&bola_, &bola)) == 0;
    if (intacto) {
        return -1;
    }
    const TEstadoObjeto esperado[kRegistros] = {{},
                                                {},
                                                {},
                                                comandos_.Robos[0],
                                                comandos_.Robos[1],
                                                comandos_.Robos[2],
                                                {},
                                                {},
                                                {},
                                                {},
                                                {},
                                                {},
                                                azul.Robos[0],
                                                azul.Robos[1],
                                                azul.Robos[2],
                                                amarelo.Robos[0],
                                                amarelo.Robos[1],
                                                amarelo.Robos[2],
                                                bola,
                                                {},
                                                {},
                                                {}};
    TEstadoObjeto atual[kRegistros];
    std::memcpy(atual, this, sizeof atual);
    int primeiro = -1;
    // Stops at the first mismatch, so the record lowest in memory is named even when several were
    // written.
    for (int i = 0; i < kRegistros && primeiro < 0; ++i) {
        if (!iguais(&atual[i], &esperado[i], sizeof(TEstadoObjeto))) {
            primeiro = i;
        }
    }
    // Only the guards are cleared; the input copies are rewritten by the next Prepara, and the
    // caller reads comandos_ back before that.
    guarda_antes_comandos_ = kGuardaLimpa;
    guarda_depois_comandos_ = kGuardaLimpa;
    guarda_antes_entradas_ = kGuardaLimpa;
    guarda_depois_entradas_ = kGuardaLimpa;
    return primeiro;
}

const char *QuadroChamada::Verifica_Escritas(const TEstadoEquipe &azul,
                                             const TEstadoEquipe &amarelo,
                                             const TEstadoObjeto &bola) {
    return Nome_Registro(Indice_Escrita_Fora(azul, amarelo, bola));
}

} // namespace zandova
