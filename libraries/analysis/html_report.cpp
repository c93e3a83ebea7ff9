/*
 * Renders a match analysis, or a tournament's, as one HTML page with inline SVG pictures. Each
 * picture builds a layer of SVG shapes as text, then campo_com paints the field through
 * VistaPartida onto a SuperficieSvg and hands the layer to its Svg. Svg_Desenhos instead paints
 * the robots, the ball and the strategy drawings onto the same surface. Relatorio_Html appends its
 * sections in a fixed order, from the strategy table to the timeline, after cabecalho_html opens
 * the page, and closes the body and html itself. Names, hashes and event texts go through
 * Escapa_Xml before entering the markup.
 */
#include "analysis/html_report.h"

#include "analysis/analysis_layers.h"
#include "analysis/svg_surface.h"
#include "view/match_view.h"
#include "view/strategy_drawing_view.h"

#include <cstdio>

namespace zandova {

namespace {

// The width handed to every field picture of a match report; the tournament report gives each
// strategy's heat map half of it.
constexpr int kLarguraFigura = 660;
constexpr int kLarguraLinhaTempo = 660;
// The timeline's grey track runs from y 14 to 22 inside this height, and each marker from y 4 to
// 32, so the markers stand out above and below it.
constexpr int kAlturaLinhaTempo = 36;

// The "%.*f" format takes casas as the precision, so decimal(3.14159, 2) gives "3.14"; 32
// characters hold any value this report formats.
std::string decimal(double valor, int casas) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.*f", casas, valor);
    return texto;
}

// A fraction of 0.4567 becomes decimal(45.67, 1) plus the sign: "45.7 %".
std::string porcento(double fracao) { return decimal(100.0 * fracao, 1) + " %"; }

// The field as the window paints it, with a layer over it.
std::string campo_com(const std::string &camada, int largura, const std::string &legenda = {}) {
    // The field is painted at its full view size with no offset. The layer is passed as text, so
    // the shapes in it use field units, the same ones the painting uses.
    SuperficieSvg superficie;
    VistaPartida vista(superficie);
    vista.Desenha_Campo({campo::kVistaLargura, campo::kVistaAltura, 0, 0});
    return superficie.Svg(largura, camada, legenda);
}

// Gives, for example, "Azul 2" for the second blue robot.
std::string nome_robo(const RoboAnalisado &robo) {
    return std::string(Nome_Equipe(robo.Lado)) + " " + std::to_string(robo.Numero);
}

// Opens the page with its style sheet and the escaped title, used both as the page title and as
// the first heading. Callers append the body and close both elements.
std::string cabecalho_html(const std::string &titulo) {
    return "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           Escapa_Xml(titulo) +
           "</title>\n<style>\n"
           "body{font-family:sans-serif;margin:2em;max-width:60em;color:#222}\n"
           "table{border-collapse:collapse;margin:.5em 0}\n"
           "td,th{border:1px solid #bbb;padding:.2em .6em;text-align:right}\n"
           "th{background:#eee}td:first-child{text-align:left}\n"
           ".posse{display:flex;height:1.6em;width:40em;border:1px solid #888}\n"
           ".posse div{color:#000;text-align:center;line-height:1.6em;overflow:hidden}\n"
           "code{font-size:90%}\n"
           "</style>\n</head>\n<body>\n<h1>" +
           Escapa_Xml(titulo) + "</h1>\n";
}

// The middle grey part is whatever neither team holds: azul 0.55 and amarelo 0.40 leave 0.05,
// giving widths 55.00 %, 5.00 % and 40.00 %. It is clamped at zero, so rounding can't make it
// negative.
std::string barra_posse(double azul, double amarelo) {
    const double dividida = std::max(0.0, 1.0 - azul - amarelo);
    const auto parte = [](double fracao, const char *cor, const std::string &texto) {
        return "<div style=\"width:" + decimal(100.0 * fracao, 2) + "%;background:" + cor + "\">" +
               (fracao >= 0.08 ? texto : std::string()) + "</div>";
    };
    return "<div class=\"posse\">" + parte(azul, "#7090ff", "Azul " + porcento(azul)) +
           parte(dividida, "#ccc", "") + parte(amarelo, "#ffe040", "Amarelo " + porcento(amarelo)) +
           "</div>\n";
}

// Places each marker by its step along the bar, from x 1 at the first step to x 659 at the last.
// For steps 100 to 1100, a marker at step 600 lands at 500 / 1000 × 658 + 1 = 330, and its 3-wide
// rectangle starts at 328.5.
std::string linha_do_tempo(const AnalisePartida &a) {
    const long inicio = a.Primeiro_Passo;
    // At least 1, so a recording of a single step doesn't divide by zero.
    const long duracao = std::max(1L, a.Ultimo_Passo - a.Primeiro_Passo);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(kLarguraLinhaTempo) + "\" height=\"" +
                      std::to_string(kAlturaLinhaTempo) + "\">\n<rect x=\"0\" y=\"14\" width=\"" +
                      std::to_string(kLarguraLinhaTempo) +
                      "\" height=\"8\" fill=\"#ddd\" stroke=\"#888\"/>\n";
    for (const Marco &m : a.Marcos) {
        const double x =
            static_cast<double>(m.Passo - inicio) / duracao * (kLarguraLinhaTempo - 2) + 1;
        // Goals are red, referee calls purple, and every other marker (the set pieces) green.
        const char *cor = m.Tipo == TipoMarco::Gol               ? "#d00000"
                          : m.Tipo == TipoMarco::Chamada_Arbitro ? "#8000c0"
                                                                 : "#008000";
        // The title child holds the time and text, which a browser shows on hovering over the
        // marker.
        svg += "<rect x=\"" + decimal(x - 1.5, 1) + "\" y=\"4\" width=\"3\" height=\"28\" fill=\"" +
               cor + "\"><title>" + Escapa_Xml(Texto_Tempo_Partida(m.Tempo) + " " + m.Texto) +
               "</title></rect>\n";
    }
    return svg + "</svg>\n";
}

} // namespace

// Draws one square per grid cell at kXMin + coluna × kLado, kYMin + linha × kLado, with its
// opacity taken from the cell's count against the busiest cell.
std::string Svg_Calor(const MapaCalor &calor, int largura) {
    const long maximo = calor.Maximo();
    std::string camada;
    for (int linha = 0; linha < MapaCalor::kLinhas; ++linha) {
        for (int coluna = 0; coluna < MapaCalor::kColunas; ++coluna) {
            const long n = calor.Em(coluna, linha);
            // Cells the ball never reached are left out, so the field shows through instead of a
            // fully transparent rectangle. An empty map yields the bare field.
            if (n == 0) {
                continue;
            }
            const double opacidade = Opacidade_Calor(n, maximo);
            camada += "<rect x=\"" + std::to_string(MapaCalor::kXMin + coluna * MapaCalor::kLado) +
                      "\" y=\"" + std::to_string(MapaCalor::kYMin + linha * MapaCalor::kLado) +
                      "\" width=\"" + std::to_string(MapaCalor::kLado) + "\" height=\"" +
                      std::to_string(MapaCalor::kLado) + "\" fill=\"" + Cor_Svg(kCorCalor) +
                      "\" fill-opacity=\"" + decimal(opacidade, 3) + "\"/>\n";
        }
    }
    return campo_com(camada, largura);
}

// Path i takes colour i, which matches the order in which Analisa fills Robos: blue 1 to 3, then
// yellow 1 to 3.
std::string Svg_Percursos(const AnalisePartida &analise, int largura) {
    std::string camada;
    for (std::size_t i = 0; i < analise.Robos.size(); ++i) {
        const std::vector<Ponto> pontos = Pontos_Desenhados(analise.Robos[i].Percurso);
        // A robot has no points when the match had no step of play, and an empty polyline would
        // draw nothing anyway.
        if (pontos.empty()) {
            continue;
        }
        camada += "<polyline fill=\"none\" stroke=\"" + Cor_Svg(kCoresPercurso[i]) +
                  "\" stroke-width=\"4\" stroke-opacity=\"0.8\" points=\"";
        for (const Ponto &p : pontos) {
            camada += std::to_string(p.X) + "," + std::to_string(p.Y) + " ";
        }
        camada += "\"/>\n";
    }
    return campo_com(camada, largura);
}

// Each shot is a line from where it started to its target, with a dot at the start. Goals get a
// thick solid line and the others a thinner dashed one, in the shooting team's colour.
std::string Svg_Chutes(const AnalisePartida &analise, int largura) {
    std::string camada;
    for (const Chute &c : analise.Chutes) {
        const std::string cor =
            Cor_Svg(c.Equipe == CorEquipe::Azul ? kCorChuteAzul : kCorChuteAmarelo);
        camada += "<line x1=\"" + std::to_string(c.Origem.X) + "\" y1=\"" +
                  std::to_string(c.Origem.Y) + "\" x2=\"" + std::to_string(c.Alvo.X) + "\" y2=\"" +
                  std::to_string(c.Alvo.Y) + "\" stroke=\"" + cor + "\" stroke-width=\"" +
                  (c.Gol ? "8" : "4") + "\" stroke-dasharray=\"" + (c.Gol ? "none" : "16 10") +
                  "\"/>\n<circle cx=\"" + std::to_string(c.Origem.X) + "\" cy=\"" +
                  std::to_string(c.Origem.Y) + "\" r=\"14\" fill=\"" + cor +
                  "\" stroke=\"#000\" stroke-width=\"3\"/>\n";
    }
    return campo_com(camada, largura);
}

// Painted in order: the field first, then the robots and the ball in the state the strategies saw,
// then their drawings on top, so no drawing is hidden by the field. FiltroDesenhos{} is its
// default, and there is no layer of text shapes.
std::string Svg_Desenhos(const MomentoDesenhado &momento, int largura) {
    SuperficieSvg superficie;
    VistaPartida vista(superficie);
    const GeometriaCliente geometria{campo::kVistaLargura, campo::kVistaAltura, 0, 0};
    vista.Desenha_Campo(geometria);
    vista.Desenha_Objetos(momento.Estado, geometria);
    Desenha_Desenhos(superficie, momento.Desenhos, momento.Estado, FiltroDesenhos{});
    return superficie.Svg(largura, {});
}

std::string Relatorio_Html(const AnalisePartida &a, const CabecalhoGravacao &c) {
    std::string html = cabecalho_html("Análise da partida");
    // One row per team. A strategy with an empty name shows as "(desconhecida)".
    const auto biblioteca = [](const char *cor, const BibliotecaGravada &b) {
        return std::string("<tr><td>") + cor + "</td><td>" +
               Escapa_Xml(b.Nome.empty() ? "(desconhecida)" : b.Nome) + "</td><td><code>" +
               Escapa_Xml(b.Sha256) + "</code></td></tr>\n";
    };
    html += "<table>\n<tr><th>Equipe</th><th>Estratégia</th><th>SHA-256</th></tr>\n" +
            biblioteca("Azul", c.Azul) + biblioteca("Amarelo", c.Amarela) + "</table>\n";
    // The engine version, the step range, the final match time and whether the automatic referee
    // was on.
    html += "<p>" + Escapa_Xml(c.Versao_Motor) + " · passos " + std::to_string(a.Primeiro_Passo) +
            " a " + std::to_string(a.Ultimo_Passo) + " · tempo " +
            Texto_Tempo_Partida(a.Tempo_Final) + " · árbitro automático " +
            (c.Regras_Arbitro ? "ligado" : "desligado") + "</p>\n";
    html += "<h2>Placar: Azul " + std::to_string(a.Gols_Azul) + " x " +
            std::to_string(a.Gols_Amarelo) + " Amarelo</h2>\n";

    // The play time is the number of steps of play times the step length in milliseconds, in the
    // form Texto_Tempo_Partida expects.
    html += "<h2>Posse de bola</h2>\n<p>Parte do tempo de jogo (" +
            Texto_Tempo_Partida(static_cast<int32_t>(a.Passos_De_Jogo * regras::kPassoMs)) +
            ") em que o robô mais perto da bola era de cada equipe.</p>\n" +
            barra_posse(a.Fracao_Posse(CorEquipe::Azul), a.Fracao_Posse(CorEquipe::Amarelo));

    html += "<h2>Mapa de calor da bola</h2>\n" + Svg_Calor(a.Calor_Bola, kLarguraFigura);

    html += "<h2>Percursos dos robôs</h2>\n" + Svg_Percursos(a, kLarguraFigura) +
            "<table>\n<tr><th>Robô</th><th>Distância percorrida (unidades de campo)</th></tr>\n";
    for (std::size_t i = 0; i < a.Robos.size(); ++i) {
        // The square before each robot's name has the colour of its path in the picture above,
        // since both loops use the same index.
        html += "<tr><td><span style=\"color:" + Cor_Svg(kCoresPercurso[i]) + "\">■</span> " +
                nome_robo(a.Robos[i]) + "</td><td>" + decimal(a.Robos[i].Distancia, 0) +
                "</td></tr>\n";
    }
    html += "</table>\n";

    html += "<h2>Chutes</h2>\n<p>A bola indo para a boca de um gol a pelo menos " +
            std::to_string(a.Velocidade_Minima_Chute) +
            " unidades por segundo (linha cheia: terminou em gol).</p>\n" +
            Svg_Chutes(a, kLarguraFigura) +
            "<table>\n<tr><th>Tempo</th><th>Passo</th><th>Equipe</th><th>Autor</th><th>De</th>"
            "<th>Velocidade</th><th>Gol</th></tr>\n";
    for (const Chute &ch : a.Chutes) {
        html += "<tr><td>" + Texto_Tempo_Partida(ch.Tempo) + "</td><td>" +
                std::to_string(ch.Passo) + "</td><td>" + Nome_Equipe(ch.Equipe) + "</td><td>" +
                (ch.Autor == 0 ? std::string("—") : "robô " + std::to_string(ch.Autor)) +
                "</td><td>(" + std::to_string(ch.Origem.X) + ", " + std::to_string(ch.Origem.Y) +
                ")</td><td>" + std::to_string(ch.Velocidade) + "</td><td>" +
                (ch.Gol ? "sim" : "não") + "</td></tr>\n";
    }
    html += "</table>\n";

    // Analisa fills these moments only when the recording holds drawings, so recordings without
    // them skip the whole section.
    if (!a.Momentos_Desenhados.empty()) {
        html += "<h2>O que as estratégias desenharam</h2>\n<p>No início de cada um dos primeiros "
                "chutes, o campo como as estratégias o viam e o que cada uma desenhou "
                "naquele passo.</p>\n";
        for (const MomentoDesenhado &m : a.Momentos_Desenhados) {
            html += "<h3>" + Texto_Tempo_Partida(m.Tempo) + " (passo " + std::to_string(m.Passo) +
                    "): " + Escapa_Xml(m.Motivo) + "</h3>\n" + Svg_Desenhos(m, kLarguraFigura);
        }
    }

    // The list repeats the timeline's markers in the same order, already sorted by step in
    // Analisa.
    html += "<h2>Linha do tempo</h2>\n" + linha_do_tempo(a) + "<ul>\n";
    for (const Marco &m : a.Marcos) {
        html += "<li>" + Texto_Tempo_Partida(m.Tempo) + " (passo " + std::to_string(m.Passo) +
                "): " + Escapa_Xml(m.Texto) + "</li>\n";
    }
    return html + "</ul>\n</body>\n</html>\n";
}

// Builds a table row per strategy, then a half-width ball heat map per strategy, then the skipped
// lines, only when there are any.
std::string Relatorio_Torneio_Html(const AnaliseTorneio &a) {
    std::string html = cabecalho_html("Análise do torneio");
    html += "<p>" + Escapa_Xml(a.Arquivo) + ": " + std::to_string(a.Partidas_Analisadas) +
            " partidas analisadas de " + std::to_string(a.Linhas) + " linhas.</p>\n";
    html += "<table>\n<tr><th>Estratégia</th><th>Partidas</th><th>V</th><th>E</th><th>D</th>"
            "<th>Gols pró</th><th>Gols contra</th><th>Posse</th><th>Distância por partida</th>"
            "<th>Chutes</th><th>Chutes com gol</th></tr>\n";
    for (const EstrategiaNoTorneio &e : a.Estrategias) {
        // Only the first 16 characters of the hash are shown; a shorter hash is shown whole.
        html += "<tr><td>" + Escapa_Xml(e.Nome) + "<br><code>" +
                Escapa_Xml(e.Sha256.substr(0, 16)) + "</code></td><td>" +
                std::to_string(e.Partidas) + "</td><td>" + std::to_string(e.Vitorias) +
                "</td><td>" + std::to_string(e.Empates) + "</td><td>" + std::to_string(e.Derrotas) +
                "</td><td>" + std::to_string(e.Gols_Pro) + "</td><td>" +
                std::to_string(e.Gols_Contra) + "</td><td>" + porcento(e.Fracao_Posse()) +
                "</td><td>" + decimal(e.Partidas == 0 ? 0.0 : e.Distancia / e.Partidas, 0) +
                "</td><td>" + std::to_string(e.Chutes) + "</td><td>" +
                std::to_string(e.Chutes_Com_Gol) + "</td></tr>\n";
    }
    html += "</table>\n";
    for (const EstrategiaNoTorneio &e : a.Estrategias) {
        html += "<h2>" + Escapa_Xml(e.Nome) +
                ": a bola em suas partidas (atacando para a direita)</h2>\n" +
                Svg_Calor(e.Calor_Bola, kLarguraFigura / 2);
    }
    if (!a.Avisos.empty()) {
        html += "<h2>Linhas deixadas de lado</h2>\n<ul>\n";
        for (const std::string &aviso : a.Avisos) {
            html += "<li>" + Escapa_Xml(aviso) + "</li>\n";
        }
        html += "</ul>\n";
    }
    return html + "</body>\n</html>\n";
}

} // namespace zandova
