/*
 * Turns recorded lines into a match analysis by walking them in pairs of consecutive steps. It
 * finds goals from rises in the score and set pieces from each line's starting situation. During
 * play it counts possession by the nearest robot, fills the ball heat map, adds up robot distances
 * and paths, and feeds DetectorChutes. Referee events then become markers, and all markers are
 * sorted by step. The overload that reads a recording also keeps, for the first shots, the state
 * just before each one and the drawings of its step.
 */
#include "analysis/match_analysis.h"

#include "analysis/shot_detection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zandova {

namespace {

Ponto centro(const TRobo &robo) { return {robo.Movimento.X, robo.Movimento.Y}; }
Ponto centro_bola(const EstadoPartida &e) { return {e.Bola.X, e.Bola.Y}; }

// Squared distances are compared in integers: exact, and ties are ties.
int64_t distancia_quadrada(Ponto a, Ponto b) {
    const int64_t dx = a.X - b.X;
    const int64_t dy = a.Y - b.Y;
    return dx * dx + dy * dy;
}

// The smallest squared distance among robots 1 to 3. Only comparisons use it, so no square root is
// needed.
int64_t mais_perto(const TEquipe &equipe, Ponto bola) {
    int64_t menor = INT64_MAX;
    for (int n = 1; n <= 3; ++n) {
        menor = std::min(menor, distancia_quadrada(centro(equipe.Robo(n)), bola));
    }
    return menor;
}

// Any value not listed, Bola_Presa_Q4 among them, gets the fourth-quadrant text. Its one caller
// checks e_bola_parada first.
const char *Nome_Bola_Parada(uint8_t situacao) {
    switch (situacao) {
    case Falta_E1:
        return "Falta para Azul";
    case Falta_E2:
        return "Falta para Amarelo";
    case Penalti_E1:
        return "Pênalti para Azul";
    case Penalti_E2:
        return "Pênalti para Amarelo";
    case Tiro_Meta_E1:
        return "Tiro de meta para Azul";
    case Tiro_Meta_E2:
        return "Tiro de meta para Amarelo";
    case Bola_Presa_Q1:
        return "Bola presa no quadrante 1";
    case Bola_Presa_Q2:
        return "Bola presa no quadrante 2";
    case Bola_Presa_Q3:
        return "Bola presa no quadrante 3";
    default:
        return "Bola presa no quadrante 4";
    }
}

// Every value from Falta_E1 through Bola_Presa_Q4, both included, counts as a set piece.
bool e_bola_parada(uint8_t situacao) { return situacao >= Falta_E1 && situacao <= Bola_Presa_Q4; }

void marca_gols(const EstadoPartida &antes, const EstadoPartida &depois, long passo,
                std::vector<Marco> &marcos) {
    // The start of a match sets the score back to 0: only a rise is a goal.
    const auto placar = [&] {
        return " (" + std::to_string(depois.Gols_Azul) + " x " +
               std::to_string(depois.Gols_Amarelo) + ")";
    };
    // The teams are checked apart, so a step that raises both scores gives two markers, each
    // showing the score after the step.
    if (depois.Gols_Azul > antes.Gols_Azul) {
        marcos.push_back({passo, depois.Tempo_Decorrido, TipoMarco::Gol, "Gol do Azul" + placar()});
    }
    if (depois.Gols_Amarelo > antes.Gols_Amarelo) {
        marcos.push_back(
            {passo, depois.Tempo_Decorrido, TipoMarco::Gol, "Gol do Amarelo" + placar()});
    }
}

} // namespace

// The clamp counts positions outside the grid in the nearest edge square, instead of losing them
// or indexing past the counts.
void MapaCalor::Conta(int x, int y) {
    const int coluna = std::clamp((x - kXMin) / kLado, 0, kColunas - 1);
    const int linha = std::clamp((y - kYMin) / kLado, 0, kLinhas - 1);
    ++Em(coluna, linha);
}

// A map with no counts returns 0, which Opacidade_Calor turns into nothing drawn.
long MapaCalor::Maximo() const { return *std::max_element(Contagem.begin(), Contagem.end()); }

// Steps where both teams were equally near go to neither side, so blue and yellow add up to at
// most 1. With no steps of play the result is 0 instead of a division by zero.
double AnalisePartida::Fracao_Posse(CorEquipe lado) const {
    if (Passos_De_Jogo == 0) {
        return 0.0;
    }
    return static_cast<double>(lado == CorEquipe::Azul ? Posse_Azul : Posse_Amarela) /
           static_cast<double>(Passos_De_Jogo);
}

AnalisePartida Analisa(std::span<const LinhaGravada> linhas, long primeiro_passo,
                       std::span<const EventoGravado> eventos,
                       const ParametrosAnalise &parametros) {
    AnalisePartida analise;
    analise.Primeiro_Passo = primeiro_passo;
    // Three lines from step 100 end at step 102. An empty span gives one step before the first,
    // and returns below with no markers, even when there are events.
    analise.Ultimo_Passo = primeiro_passo + static_cast<long>(linhas.size()) - 1;
    analise.Velocidade_Minima_Chute = parametros.Velocidade_Minima_Chute;
    // The robots are fixed in order: blue 1 to 3, then yellow 1 to 3, which the path colours rely
    // on.
    for (std::size_t i = 0; i < analise.Robos.size(); ++i) {
        analise.Robos[i].Lado = i < 3 ? CorEquipe::Azul : CorEquipe::Amarelo;
        analise.Robos[i].Numero = static_cast<int>(i % 3) + 1;
    }
    if (linhas.empty()) {
        return analise;
    }
    const EstadoPartida &fim = linhas.back().Estado;
    analise.Tempo_Final = fim.Tempo_Decorrido;
    analise.Gols_Azul = fim.Gols_Azul;
    analise.Gols_Amarelo = fim.Gols_Amarelo;

    DetectorChutes chutes(parametros.Velocidade_Minima_Chute);
    // Starts at 1 because every statistic compares a line with the one before it; the first line
    // is only the starting point.
    for (std::size_t i = 1; i < linhas.size(); ++i) {
        const EstadoPartida &antes = linhas[i - 1].Estado;
        const LinhaGravada &linha = linhas[i];
        const EstadoPartida &e = linha.Estado;
        const long passo = primeiro_passo + static_cast<long>(i);
        marca_gols(antes, e, passo, analise.Marcos);
        if (e_bola_parada(linha.Situacao_Inicial)) {
            analise.Marcos.push_back({passo, e.Tempo_Decorrido, TipoMarco::Bola_Parada,
                                      Nome_Bola_Parada(linha.Situacao_Inicial)});
        }
        // A step counts only when the ball is in play and the clock moved. Any other step
        // interrupts the shot detector and counts toward none of the figures below.
        const bool jogo =
            linha.Situacao_Inicial == Em_Jogo && e.Tempo_Decorrido != antes.Tempo_Decorrido;
        if (!jogo) {
            chutes.Interrompe();
            continue;
        }
        ++analise.Passos_De_Jogo;
        const Ponto bola = centro_bola(e);
        const int64_t azul = mais_perto(e.Equipe_Azul, bola);
        const int64_t amarelo = mais_perto(e.Equipe_Amarelo, bola);
        (azul < amarelo   ? analise.Posse_Azul
         : amarelo < azul ? analise.Posse_Amarela
                          : analise.Posse_Dividida)++;
        analise.Calor_Bola.Conta(bola.X, bola.Y);
        for (RoboAnalisado &robo : analise.Robos) {
            const Ponto de = centro(antes.Equipe(robo.Lado).Robo(robo.Numero));
            const Ponto para = centro(e.Equipe(robo.Lado).Robo(robo.Numero));
            // Moving from (0, 0) to (3, 4) in one step adds 5. Paths get a point only on steps of
            // play.
            robo.Distancia += std::sqrt(static_cast<double>(distancia_quadrada(de, para)));
            robo.Percurso.push_back(para);
        }
        chutes.Observa(antes, e, passo, analise.Chutes);
    }
    // The end of the recording interrupts the shot detector, just as a stoppage does.
    chutes.Interrompe();

    for (const EventoGravado &evento : eventos) {
        if (evento.Origem != OrigemEvento::Arbitro) {
            continue;
        }
        // An event's time is that of the line at its step, clamped into the recording, so events
        // before or after it take the time of the first or last line.
        const long indice = evento.Passo - primeiro_passo;
        const int32_t tempo = linhas[static_cast<std::size_t>(std::clamp<long>(
                                         indice, 0, static_cast<long>(linhas.size()) - 1))]
                                  .Estado.Tempo_Decorrido;
        analise.Marcos.push_back({evento.Passo, tempo, TipoMarco::Chamada_Arbitro,
                                  evento.Texto.empty()
                                      ? std::string("Árbitro: ") + Nome_Comando(evento.Botao)
                                      : evento.Texto});
    }
    // The sort is stable, so markers of the same step keep their order: goals, then the set piece,
    // then referee calls, which were appended last.
    std::stable_sort(analise.Marcos.begin(), analise.Marcos.end(),
                     [](const Marco &a, const Marco &b) { return a.Passo < b.Passo; });
    return analise;
}

AnalisePartida Analisa(LeitorGravacao &gravacao, const ParametrosAnalise &parametros) {
    const std::vector<LinhaGravada> linhas = gravacao.Todas_As_Linhas();
    AnalisePartida analise =
        Analisa(linhas, gravacao.Primeiro_Passo(), gravacao.Eventos(), parametros);
    if (!gravacao.Tem_Desenhos()) {
        return analise;
    }
    // What the strategies meant as each of the first shots began: their
    // drawings of that step, over the match as they saw it.
    for (const Chute &chute : analise.Chutes) {
        // Keeps at most kMaisMomentosDesenhados moments, taken from the earliest shots in the
        // list.
        if (analise.Momentos_Desenhados.size() == kMaisMomentosDesenhados) {
            break;
        }
        // The state comes from the step before the shot. With a first step of 100, a shot at step
        // 250 uses linhas[149]; a shot whose previous step isn't in the recording is skipped.
        if (!gravacao.Tem_Passo(chute.Passo - 1)) {
            continue;
        }
        MomentoDesenhado momento;
        momento.Passo = chute.Passo;
        momento.Tempo = chute.Tempo;
        momento.Motivo =
            std::string("chute do ") + Nome_Equipe(chute.Equipe) + (chute.Gol ? " (gol)" : "");
        momento.Estado =
            linhas[static_cast<std::size_t>(chute.Passo - 1 - gravacao.Primeiro_Passo())].Estado;
        momento.Desenhos = gravacao.Desenhos(chute.Passo);
        analise.Momentos_Desenhados.push_back(std::move(momento));
    }
    return analise;
}

// 125 400 ms gives 125 s, which prints as "2:05".
std::string Texto_Tempo_Partida(int32_t ms) {
    const int32_t segundos = ms / 1000;
    const int32_t s = segundos % 60;
    return std::to_string(segundos / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// Every side that isn't blue is named yellow.
const char *Nome_Equipe(CorEquipe lado) { return lado == CorEquipe::Azul ? "Azul" : "Amarelo"; }

} // namespace zandova
