/*
 * Reads a tournament results file line by line and folds every usable match into totals per
 * strategy. Each line is a JSON object that names a recording and gives the blue and yellow
 * libraries' SHA-256. Blank lines are skipped. Other lines are counted, but are left out with a
 * warning that carries the file and line number when they are malformed, lack a field, name a
 * recording whose header disagrees on the hashes, or raise ErroGravacao. An accepted recording is
 * analysed once with Analisa and then added twice through soma, once from each side. Totals are
 * kept in a map by hash, then moved out and sorted by name and hash.
 */
#include "analysis/tournament_analysis.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>

namespace zandova {

namespace {

using nlohmann::json;

struct Lado {
    std::string Nome;
    std::string Sha256;
};

// Returns nullopt when the side is missing, is not an object, or has no string sha256. The path is
// optional and only its file name is kept, so "libs/a.so" gives Nome "a.so".
std::optional<Lado> lado_da_linha(const json &linha, const char *cor) {
    const auto lado = linha.find(cor);
    if (lado == linha.end() || !lado->is_object()) {
        return std::nullopt;
    }
    const auto sha = lado->find("sha256");
    const auto caminho = lado->find("path");
    if (sha == lado->end() || !sha->is_string()) {
        return std::nullopt;
    }
    Lado resultado;
    resultado.Sha256 = sha->get<std::string>();
    if (caminho != lado->end() && caminho->is_string()) {
        resultado.Nome = std::filesystem::path(caminho->get<std::string>()).filename().string();
    }
    return resultado;
}

// Adds one match from the view of the side the strategy played: goals for and against swap for
// yellow, and only that side's robots and shots count. After a 2-1 blue win, blue gains a win with
// 2 for and 1 against; yellow gains a loss with 1 for and 2 against.
void soma(EstrategiaNoTorneio &e, const AnalisePartida &a, uint8_t lado) {
    const int32_t pro = lado == kLadoAzul ? a.Gols_Azul : a.Gols_Amarelo;
    const int32_t contra = lado == kLadoAzul ? a.Gols_Amarelo : a.Gols_Azul;
    ++e.Partidas;
    // Each comparison adds 0 or 1, so exactly one of the three counters grows per match.
    e.Vitorias += pro > contra;
    e.Empates += pro == contra;
    e.Derrotas += pro < contra;
    e.Gols_Pro += pro;
    e.Gols_Contra += contra;
    e.Passos_De_Jogo += a.Passos_De_Jogo;
    e.Passos_Com_Posse += lado == kLadoAzul ? a.Posse_Azul : a.Posse_Amarela;
    for (const RoboAnalisado &robo : a.Robos) {
        if (robo.Lado == lado) {
            e.Distancia += robo.Distancia;
        }
    }
    for (const Chute &chute : a.Chutes) {
        if (chute.Equipe == lado) {
            ++e.Chutes;
            e.Chutes_Com_Gol += chute.Gol;
        }
    }
    // Yellow attacks towards x = 0: its columns are read right to left.
    for (int linha = 0; linha < MapaCalor::kLinhas; ++linha) {
        for (int coluna = 0; coluna < MapaCalor::kColunas; ++coluna) {
            // If kColunas were 10, yellow's column 0 would take the match's column 9, and its
            // column 9 would take column 0.
            const int origem = lado == kLadoAzul ? coluna : MapaCalor::kColunas - 1 - coluna;
            e.Calor_Bola.Em(coluna, linha) += a.Calor_Bola.Em(origem, linha);
        }
    }
}

} // namespace

AnaliseTorneio Analisa_Torneio(const std::filesystem::path &resultados,
                               const ParametrosAnalise &parametros) {
    std::ifstream entrada(resultados);
    if (!entrada) {
        throw ErroGravacao(resultados.string() +
                           ": cannot read the results file: " + std::strerror(errno));
    }
    AnaliseTorneio analise;
    analise.Arquivo = resultados.string();
    std::map<std::string, EstrategiaNoTorneio> por_sha;
    std::string texto;
    // numero counts every physical line, so warnings cite the real line even after blank ones.
    long numero = 0;
    while (std::getline(entrada, texto)) {
        ++numero;
        // Lines of only spaces, tabs or carriage returns are neither counted in Linhas nor warned
        // about.
        if (texto.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        ++analise.Linhas;
        const std::string onde = resultados.string() + ":" + std::to_string(numero) + ": ";
        // Parsing without exceptions: a bad line yields a discarded value and becomes a warning
        // instead of ending the run.
        const json linha = json::parse(texto, nullptr, false);
        if (linha.is_discarded() || !linha.is_object()) {
            analise.Avisos.push_back(onde + "not a JSON object");
            continue;
        }
        const auto gravacao = linha.find("recording");
        if (gravacao == linha.end() || !gravacao->is_string()) {
            analise.Avisos.push_back(onde + "no 'recording'");
            continue;
        }
        const std::optional<Lado> azul = lado_da_linha(linha, "blue");
        const std::optional<Lado> amarelo = lado_da_linha(linha, "yellow");
        if (!azul || !amarelo) {
            analise.Avisos.push_back(onde + "no 'blue.sha256' or 'yellow.sha256'");
            continue;
        }
        std::filesystem::path arquivo = gravacao->get<std::string>();
        // A relative recording path is resolved from the results file's folder, not from the
        // working directory.
        if (arquivo.is_relative()) {
            arquivo = resultados.parent_path() / arquivo;
        }
        try {
            LeitorGravacao leitor(arquivo);
            const CabecalhoGravacao &c = leitor.Cabecalho();
            // Both header hashes must equal the line's; otherwise the match would be credited to
            // strategies that did not play it.
            if (c.Azul.Sha256 != azul->Sha256 || c.Amarela.Sha256 != amarelo->Sha256) {
                analise.Avisos.push_back(onde + arquivo.string() +
                                         ": the recording's libraries are not the line's");
                continue;
            }
            const AnalisePartida partida = Analisa(leitor, parametros);
            // The same analysis is credited blue first, then yellow. If both sides share one hash,
            // that entry receives the match twice.
            for (const auto &[lado, quem] :
                 {std::pair{kLadoAzul, &*azul}, std::pair{kLadoAmarelo, &*amarelo}}) {
                EstrategiaNoTorneio &e = por_sha[quem->Sha256];
                e.Sha256 = quem->Sha256;
                // The first line naming a hash fixes its name. Without a library path, the hash's
                // first 12 characters are used as the name.
                if (e.Nome.empty()) {
                    e.Nome = quem->Nome.empty() ? quem->Sha256.substr(0, 12) : quem->Nome;
                }
                soma(e, partida, lado);
            }
            ++analise.Partidas_Analisadas;
        } catch (const ErroGravacao &erro) {
            analise.Avisos.push_back(onde + erro.what());
        }
    }
    for (auto &[sha, estrategia] : por_sha) {
        analise.Estrategias.push_back(std::move(estrategia));
    }
    // The map already ordered entries by hash; this sort orders them by name, and the hash breaks
    // ties between equal names.
    std::sort(analise.Estrategias.begin(), analise.Estrategias.end(),
              [](const EstrategiaNoTorneio &a, const EstrategiaNoTorneio &b) {
                  return std::tie(a.Nome, a.Sha256) < std::tie(b.Nome, b.Sha256);
              });
    return analise;
}

} // namespace zandova
