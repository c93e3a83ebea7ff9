/*
 * Defines the program-wide goal counters, both zero before any match.
 */
#include "match/goal_counters.h"

namespace zandova {

int32_t Gols_Azul = 0;
int32_t Gols_Amarelo = 0;

} // namespace zandova
