// A match file as the CSV trace that zandova-match --trace writes for the
// same match, byte for byte.
#pragma once

#include "recording/match_file.h"
#include "zandova/csv_trace.h"

#include <cstdio>

namespace zandova {

// Writes the trace of every row to destino; false when the file refused
// it. Throws ErroGravacao for a damaged block.
bool Escreve_Csv(LeitorGravacao &gravacao, std::FILE *destino,
                 RastroCsv::Colunas colunas = RastroCsv::Colunas::Padrao);

} // namespace zandova
