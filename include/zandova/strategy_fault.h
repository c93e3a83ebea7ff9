// Why a strategy failed to answer a call, and the one line that says so.
// The line is formed without allocating anything, so that a signal handler
// may form it too.
#pragma once

#include "zandova/team.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zandova {

struct FalhaEstrategia {
    enum class Motivo : uint8_t {
        Sinal,        // ended by a fatal signal (a crash, abort, a kill)
        Saida,        // called exit (or returned from the host's main)
        Sem_Resposta, // did not return within the call limit
    };
    Motivo Tipo = Motivo::Sinal;
    int Sinal = 0;      // Sinal: the signal's number
    int Status = 0;     // Saida: the status given to exit
    long Limite_Ms = 0; // Sem_Resposta: the call limit, milliseconds
};

// "SIGSEGV"; "signal 42" for a number without a name. The text lives as
// long as the program (or in buffer for a number without a name).
const char *Nome_Sinal(int sinal, char (&buffer)[16]);

// What happened, in English: "crashed with SIGSEGV (Segmentation fault)",
// "called exit(0)", "no answer within 1000 ms". Writes at most tamanho - 1
// characters and a terminating zero; returns the length written.
std::size_t Escreve_Motivo(char *destino, std::size_t tamanho, const FalhaEstrategia &falha);

// The whole line: "yellow strategy /x/lib.so failed at step 12: called
// exit(0)". cor is "blue" or "yellow".
std::size_t Escreve_Falha(char *destino, std::size_t tamanho, const char *cor,
                          const char *biblioteca, long passo, const FalhaEstrategia &falha);

std::string Texto_Motivo(const FalhaEstrategia &falha);
std::string Texto_Falha(CorEquipe lado, const std::string &biblioteca, long passo,
                        const FalhaEstrategia &falha);

// "blue" or "yellow", as the programs that speak English name a team.
const char *Cor_Em_Ingles(CorEquipe lado);

// The exit status of a program whose match a strategy's fault ended, the
// same in every program that plays matches (zandova-match, zandova-replay
// verify): 6 a crash (any fatal signal), 7 a call to exit, 8 no answer.
namespace saida_falha {
inline constexpr int kSinal = 6;
inline constexpr int kExit = 7;
inline constexpr int kSem_Resposta = 8;
} // namespace saida_falha
int Saida_Da_Falha(const FalhaEstrategia &falha);

} // namespace zandova
