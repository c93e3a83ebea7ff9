#include "match/campo.h"

namespace zandova {

void TCampo::Desenha_Objetos() { Campo_Redimensionado = false; }

} // namespace zandova
