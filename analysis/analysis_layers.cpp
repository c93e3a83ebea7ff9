/*
 * Thins a path for drawing: keeps every kPassoPercurso-th point from index 0 and ends any
 * non-empty path on its last point.
 */
#include "analysis/analysis_layers.h"

namespace zandova {

std::vector<Ponto> Pontos_Desenhados(const std::vector<Ponto> &percurso) {
    std::vector<Ponto> pontos;
    for (std::size_t i = 0; i < percurso.size(); i += kPassoPercurso) {
        pontos.push_back(percurso[i]);
    }
    if (!percurso.empty() && (percurso.size() - 1) % kPassoPercurso != 0) {
        pontos.push_back(percurso.back());
    }
    return pontos;
}

} // namespace zandova
