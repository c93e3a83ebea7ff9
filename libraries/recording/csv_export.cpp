/*
 * Writes the header, then one CSV row for each stored step from the first to the last. Returns
 * whether everything reached the destination.
 */
#include "recording/csv_export.h"

#include "zandova/csv_trace.h"

namespace zandova {

bool Escreve_Csv(LeitorGravacao &gravacao, std::FILE *destino, RastroCsv::Colunas colunas) {
    RastroCsv rastro(destino, colunas);
    rastro.Escreve_Cabecalho();
    for (long passo = gravacao.Primeiro_Passo(); passo <= gravacao.Ultimo_Passo(); ++passo) {
        rastro.Escreve_Linha(passo, gravacao.Linha(passo).Estado);
    }
    return rastro.Descarrega();
}

} // namespace zandova
