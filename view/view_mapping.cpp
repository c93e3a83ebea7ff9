/*
 * Resizing only flags the field and redraws it; scale adjustment is empty.
 */
#include "match/campo.h"

namespace zandova {

void TCampo::Ajusta_Escala() {}

void TCampo::Redimensiona_Campo() {
    // Set before drawing so Desenha_Objetos redraws still robots, then clears it.
    Campo_Redimensionado = true;
    Desenha_Campo();
}

} // namespace zandova
