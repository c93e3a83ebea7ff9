// A shared object with the core linked into it, as a Python module or a
// plug-in links it: it plays two matches side by side, step by step, and
// hands back the hashes of their traces.
#include "match_recipes.h"

#include <cstdint>

namespace {

using zandova::teste::PartidaDaReceita;
using zandova::teste::Receita;

} // namespace

extern "C" __attribute__((visibility("default"))) void
Zandova_Sonda_Duas_Partidas(long passos, uint64_t *hash_amostra, uint64_t *hash_aleatoria) {
    const Receita amostra{true, 0, 0, passos, 0, true};
    const Receita aleatoria{false, 11, 22, passos, 300, false};
    PartidaDaReceita a(amostra);
    PartidaDaReceita b(aleatoria);
    for (long k = 1; k <= passos; ++k) {
        a.Passo(k);
        b.Passo(k);
    }
    *hash_amostra = a.Hash_Do_Rastro();
    *hash_aleatoria = b.Hash_Do_Rastro();
}
