// The analysis per strategy over the matches of a tournament: its results
// file holds one JSON line per match; each line that names a recording
// ("recording": the match file's path, relative to the results file's
// folder or absolute) adds that match to both strategies' sums. A strategy
// is known by its library's SHA-256. docs/match-file.md describes the
// fields read.
#pragma once

#include "analysis/match_analysis.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

// Goals beyond this in a results line or a recording are a damaged file: no
// match comes near it, nor a forfeit's score.
inline constexpr int32_t kMaiorPlacar = 100000;
// A results file is read whole; beyond this it is refused (some 300 000
// matches).
inline constexpr uint64_t kMaiorArquivoResultados = 256ULL << 20;

// One line of a results file, every field checked: what identifies the
// match (both libraries, the opening, the steps, the rules), its scores and
// its recording.
struct ResultadoLido {
    long Linha = 0;                    // its number in the file, from 1
    std::array<std::string, 2> Sha256; // blue's, yellow's
    std::array<std::string, 2> Nome;   // the libraries' file names, or empty
    std::string Abertura;
    long Passos = 0;
    std::optional<std::string> Regras_Sha256; // none: the built-in rules
    // Blue's goals, then yellow's; none for a double forfeit.
    std::optional<std::array<int32_t, 2>> Placar;
    std::optional<std::array<int32_t, 2>> Placar_Bruto;
    std::string Wo;                      // "", "blue", "yellow" or "both"
    std::optional<std::string> Gravacao; // as the line writes it
    // What two lines of the same match must agree on to be one record.
    std::string Conteudo;
};

struct ResultadosLidos {
    long Linhas = 0; // lines that are not blank
    // One per match, in the order of the lines; conflicting duplicates are
    // left out, repeated ones kept once.
    std::vector<ResultadoLido> Partidas;
    // "FILE:LINE: why", for every line left out or repeated.
    std::vector<std::string> Avisos;
};

// Reads the text of a results file (nome names it in the warnings). A line
// with a field missing, of the wrong type or out of range is left out with
// a warning naming the file, the line and the field; two lines of the same
// match (same libraries, colours, opening, steps and rules) that disagree
// on its outcome or recording are both left out with a warning naming both.
ResultadosLidos Le_Resultados(std::string_view texto, const std::string &nome);

struct AnaliseTorneio {
    std::string Arquivo;
    long Linhas = 0; // result lines read
    long Partidas_Analisadas = 0;
    std::vector<EstrategiaNoTorneio> Estrategias; // by name
    // Lines left out and why ("line 4: no 'recording'").
    std::vector<std::string> Avisos;
};

// Throws ErroGravacao when the results file cannot be read (also when it is
// not a regular file or is too large); a line that cannot be used, and a
// recording that cannot be read or analysed, is left out with a warning.
AnaliseTorneio Analisa_Torneio(const std::filesystem::path &resultados,
                               const ParametrosAnalise &parametros = {});

} // namespace zandova
