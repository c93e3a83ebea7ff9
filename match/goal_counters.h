// The goal counters of the current match. Program-wide by design: the start
// command resets them and the goal handling counts them.
#pragma once

#include <cstdint>

namespace zandova {

extern int32_t Gols_Azul;
extern int32_t Gols_Amarelo;

} // namespace zandova
