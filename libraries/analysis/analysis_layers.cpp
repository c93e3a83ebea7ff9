/*
 * Turns analysis counts and paths into what gets drawn: the opacity of a heat square from its
 * share of the maximum, and the thinned points of a path.
 */
#include "analysis/analysis_layers.h"

#include <cmath>

namespace zandova {

double Opacidade_Calor(long n, long maximo) {
    // A square never counted, or a map with no counts at all, is fully transparent, which also
    // keeps the division below off zero.
    if (n <= 0 || maximo <= 0) {
        return 0.0;
    }
    return kOpacidadeMaximaCalor * std::sqrt(static_cast<double>(n) / static_cast<double>(maximo));
}

std::vector<Ponto> Pontos_Desenhados(const std::vector<Ponto> &percurso) {
    std::vector<Ponto> pontos;
    for (std::size_t i = 0; i < percurso.size(); i += kPassoPercurso) {
        pontos.push_back(percurso[i]);
    }
    // With 12 points the stride takes 0, 5 and 10; (12 - 1) % 5 is 1, so index 11 is added. With
    // 11 points index 10 is already taken.
    if (!percurso.empty() && (percurso.size() - 1) % kPassoPercurso != 0) {
        pontos.push_back(percurso.back());
    }
    return pontos;
}

} // namespace zandova
