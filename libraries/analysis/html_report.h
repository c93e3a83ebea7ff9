// The match analysis as one self-contained HTML page (the pictures are
// inline SVG drawn over the project's own field painting), for a match
// and per strategy over a tournament. Its texts are Portuguese, as the
// window's.
#pragma once

#include "analysis/match_analysis.h"
#include "analysis/tournament_analysis.h"

#include <string>

namespace zandova {

std::string Relatorio_Html(const AnalisePartida &analise, const CabecalhoGravacao &cabecalho);
std::string Relatorio_Torneio_Html(const AnaliseTorneio &analise);

// The pictures alone, as SVG of the given width.
std::string Svg_Calor(const MapaCalor &calor, int largura);
std::string Svg_Percursos(const AnalisePartida &analise, int largura);
std::string Svg_Chutes(const AnalisePartida &analise, int largura);
// The field at a moment, with the robots, the ball and the strategies'
// drawings over it.
std::string Svg_Desenhos(const MomentoDesenhado &momento, int largura);

} // namespace zandova
