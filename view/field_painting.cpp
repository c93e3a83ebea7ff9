/*
 * Draws robots and ball only when strategies are loaded and Processa_Jogada returns false.
 */
#include "match/campo.h"

namespace zandova {

void TCampo::Desenha_Campo() {
    if (Estrategias_Carregadas) {
        Ajusta_Escala();
        if (!Processa_Jogada()) {
            Desenha_Objetos();
        }
    }
}

} // namespace zandova
