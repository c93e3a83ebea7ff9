// The check of a strategy library before a match: it plays as blue and as
// yellow, against a parked team and against the sample strategy, through
// every placement situation with play in between, in a host process of its
// own; every invalid placement, out-of-range play command, write outside
// its command record and fault is written down, with the time of its calls.
#pragma once

#include "zandova/placement_diagnosis.h"
#include "zandova/strategy_fault.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zandova {

// One thing the library did wrong.
struct ProblemaEstrategia {
    enum class Tipo : uint8_t {
        Colocacao,    // an invalid placement
        Comando_Jogo, // a play command the simulator changes or cannot obey
        Escrita_Fora, // a write outside the command record
        Falha,        // a crash, an exit, no answer
        Desenho,      // a misuse of the debug drawing (too much, wrong arguments, outside
                      // the call)
    };
    Tipo Tipo_Problema = Tipo::Colocacao;
    uint8_t Situacao = Inicio;
    long Passo = 0; // the run's step (its load is step 0)
    uint8_t Robo = 0;
    // Colocacao: the diagnosis; Comando_Jogo: the field and the value;
    // Escrita_Fora: the place; Falha: what happened; Desenho: the warning
    // in Descricao.
    std::optional<DiagnosticoColocacao> Diagnostico;
    std::string Campo; // "Angulo", "Velocidade", "X, Y"
    int32_t Valor = 0;
    std::string Lugar;
    std::optional<FalhaEstrategia> Falha;
    // The problem in one line of English.
    std::string Descricao;
};

// One match of the check: the library's team and its opponent.
struct RodadaVerificacao {
    CorEquipe Lado = CorEquipe::Azul;
    enum class Oponente : uint8_t { Parado, Amostra } Contra = Oponente::Parado;
    long Chamadas = 0;
    std::vector<ProblemaEstrategia> Problemas;
};

struct ResultadoVerificacao {
    std::filesystem::path Biblioteca;
    std::vector<RodadaVerificacao> Rodadas;
    // The library's own time per call in its host, microseconds.
    long Chamadas = 0;
    double Media_Us = 0;
    double Pior_Us = 0;

    std::size_t Total_Problemas() const;
    bool Limpa() const { return Total_Problemas() == 0; }
    // The first fault met (a crash, an exit, no answer), if the library
    // failed in any run.
    const FalhaEstrategia *Primeira_Falha() const;
};

struct OpcoesVerificacao {
    // Play steps after each placement.
    long Passos_De_Jogo = 50;
    std::chrono::milliseconds Limite_Chamada{1000};
};

// Plays the check; throws ErroEstrategia when the library cannot be used.
ResultadoVerificacao Verifica_Estrategia(const std::filesystem::path &biblioteca,
                                         const OpcoesVerificacao &opcoes);

// The report for people, and for scripts (one JSON object).
std::string Texto_Verificacao(const ResultadoVerificacao &resultado);
std::string Json_Verificacao(const ResultadoVerificacao &resultado);

} // namespace zandova
