// What the window says about the strategies, in Portuguese: a strategy
// that failed, a write outside a command record, the details of a refused
// placement.
#pragma once

#include "zandova/placement_diagnosis.h"
#include "zandova/strategy_fault.h"

#include <QString>

#include <cstdint>
#include <filesystem>

namespace zandova::janela {

// "azul" or "amarela".
QString Nome_Equipe(CorEquipe lado);

// "A estratégia amarela falhou no passo 49: terminou com o sinal SIGSEGV.",
// with the file and the match's end on the lines below.
QString Texto_Falha_Estrategia(CorEquipe lado, const std::filesystem::path &biblioteca, long passo,
                               const FalhaEstrategia &falha);

// The warning for a write outside the command record.
// The same fault met while a recorded match is played again (Verificar,
// Continuar daqui): what stopped is the replay, not a match.
QString Texto_Falha_Na_Reproducao(CorEquipe lado, const std::filesystem::path &biblioteca,
                                  long passo, const FalhaEstrategia &falha);
QString Texto_Escrita_Fora(CorEquipe lado, const std::filesystem::path &biblioteca, long passo,
                           const char *lugar);

// The details of a refused placement: team, robot, situation, step, the
// placement asked for and the rule broken, one per line.
QString Detalhes_Colocacao(const DiagnosticoColocacao &diagnostico, long passo);

} // namespace zandova::janela
