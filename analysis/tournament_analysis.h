// The analysis per strategy over the matches of a tournament: its results
// file holds one JSON line per match; each line that names a recording
// ("recording": the match file's path, relative to the results file's
// folder or absolute) adds that match to both strategies' sums. A strategy
// is known by its library's SHA-256. docs/match-file.md describes the
// fields read.
#pragma once

#include "analysis/match_analysis.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zandova {

struct EstrategiaNoTorneio {
    std::string Nome; // the library's file name
    std::string Sha256;
    long Partidas = 0;
    long Vitorias = 0;
    long Empates = 0;
    long Derrotas = 0;
    long Gols_Pro = 0;
    long Gols_Contra = 0;
    long Passos_De_Jogo = 0;
    long Passos_Com_Posse = 0;
    // Field units its three robots covered, all matches together.
    double Distancia = 0.0;
    long Chutes = 0;
    long Chutes_Com_Gol = 0;
    // The ball during its matches, turned so that the strategy always
    // attacks towards x = 1300 (a yellow strategy's matches are mirrored).
    MapaCalor Calor_Bola;

    double Fracao_Posse() const {
        return Passos_De_Jogo == 0 ? 0.0 : static_cast<double>(Passos_Com_Posse) / Passos_De_Jogo;
    }
};

struct AnaliseTorneio {
    std::string Arquivo;
    long Linhas = 0; // result lines read
    long Partidas_Analisadas = 0;
    std::vector<EstrategiaNoTorneio> Estrategias; // by name
    // Lines left out and why ("line 4: no 'recording'").
    std::vector<std::string> Avisos;
};

// Throws ErroGravacao when the results file cannot be read; a line that
// cannot be used is left out with a warning.
AnaliseTorneio Analisa_Torneio(const std::filesystem::path &resultados,
                               const ParametrosAnalise &parametros = {});

} // namespace zandova
