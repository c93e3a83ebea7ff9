// The benchmark groups, registered by the program's main.
#pragma once

namespace zandova::bench {

void Registra_Passo();
void Registra_Partida();

} // namespace zandova::bench
