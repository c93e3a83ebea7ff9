// The analysis of a recorded match: possession, where the ball was, where
// each robot went and how far it ran, the shots and where they came from,
// and the goals, set pieces and referee calls on a timeline. Computed from
// the rows of a match file; the window and the HTML report draw it.
//
// Play time is the play steps: rows whose step ran in play (Situacao_Inicial
// Em_Jogo) and moved the match clock on. Every measure below counts play
// steps only: placements, pauses and steps on hold are left out.
#pragma once

#include "recording/match_file.h"
#include "view/drawing_surface.h"
#include "zandova/strategy_drawing.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zandova {

// A shot is a ball that moves towards a goal mouth at least this fast
// (field units per second). The ball loses 2 % of its speed a step, so it
// rolls about as many units as its speed: at 400 it still covers a third of
// the field on its own, well beyond a dribble (the sample strategies push it
// at most at about 260).
inline constexpr int32_t kVelocidadeMinimaChute = 400;
// A shot's author: the attacking team's robot nearest to where the shot
// began, when its centre lies within this distance of the ball's (field
// units; a robot touches the ball up to 72 units away).
inline constexpr int32_t kAlcanceAutorChute = 100;

struct ParametrosAnalise {
    int32_t Velocidade_Minima_Chute = kVelocidadeMinimaChute;
};

// Where the ball was during play: counts of play steps per square of 50 x
// 50 field units over the field and both goals (x -100..1400, y 0..900).
struct MapaCalor {
    static constexpr int kLado = 50;
    static constexpr int kXMin = -100;
    static constexpr int kYMin = 0;
    static constexpr int kColunas = 30;
    static constexpr int kLinhas = 18;
    std::array<long, kColunas * kLinhas> Contagem{};

    long &Em(int coluna, int linha) {
        return Contagem[static_cast<std::size_t>(linha * kColunas + coluna)];
    }
    long Em(int coluna, int linha) const {
        return Contagem[static_cast<std::size_t>(linha * kColunas + coluna)];
    }
    // Counts a point (outside the grid: its nearest square).
    void Conta(int x, int y);
    long Maximo() const;
};

struct RoboAnalisado {
    CorEquipe Lado = CorEquipe::Azul;
    int Numero = 1;
    // The centre at every play step, in order.
    std::vector<Ponto> Percurso;
    // Field units covered in play steps.
    double Distancia = 0.0;
};

struct Chute {
    long Passo = 0;                     // the first play step of the shot
    int32_t Tempo = 0;                  // the match clock then, ms
    CorEquipe Equipe = CorEquipe::Azul; // the attacking team (blue shoots at x = 1300)
    Ponto Origem;                       // where the ball was when the shot began
    Ponto Alvo;                         // where its line crossed the goal line
    int32_t Velocidade = 0;             // the ball's speed at the first step
    int Autor = 0;                      // the robot number of the author, 0 when none
    bool Gol = false;                   // the shot ended in a goal for its team
};

enum class TipoMarco : uint8_t { Gol, Bola_Parada, Chamada_Arbitro };

struct Marco {
    long Passo = 0;
    int32_t Tempo = 0; // ms
    TipoMarco Tipo = TipoMarco::Gol;
    std::string Texto; // Portuguese, as the window shows it
};

// A moment of the match with what the strategies drew then (a file whose
// strategies drew): the step a shot began, the state after the step
// before (what the strategies saw) and both teams' drawings.
struct MomentoDesenhado {
    long Passo = 0;
    int32_t Tempo = 0;
    std::string Motivo; // "chute do Azul", ...
    EstadoPartida Estado;
    PorEquipe<DesenhoEquipe> Desenhos{};
};
// At most this many moments: the first shots.
inline constexpr std::size_t kMaisMomentosDesenhados = 6;

struct AnalisePartida {
    long Primeiro_Passo = 0;
    long Ultimo_Passo = 0;
    int32_t Tempo_Final = 0; // ms
    int32_t Gols_Azul = 0;
    int32_t Gols_Amarelo = 0;

    // The least speed of a shot this analysis used.
    int32_t Velocidade_Minima_Chute = kVelocidadeMinimaChute;

    long Passos_De_Jogo = 0;
    // Play steps in which the nearest robot to the ball was blue, yellow, or
    // one of each at the same distance.
    long Posse_Azul = 0;
    long Posse_Amarela = 0;
    long Posse_Dividida = 0;
    double Fracao_Posse(CorEquipe lado) const;

    MapaCalor Calor_Bola;
    // Blue 1..3, then yellow 1..3.
    std::array<RoboAnalisado, 6> Robos;
    std::vector<Chute> Chutes;
    std::vector<Marco> Marcos;
    // Empty for a file without drawings.
    std::vector<MomentoDesenhado> Momentos_Desenhados;
};

// The analysis of the rows of a match whose first row is step
// primeiro_passo, with its events.
AnalisePartida Analisa(std::span<const LinhaGravada> linhas, long primeiro_passo,
                       std::span<const EventoGravado> eventos,
                       const ParametrosAnalise &parametros = {});
// The same for a match file (reads every block).
AnalisePartida Analisa(LeitorGravacao &gravacao, const ParametrosAnalise &parametros = {});

// "1:05" for 65 000 ms.
std::string Texto_Tempo_Partida(int32_t ms);
// "Azul", "Amarelo".
const char *Nome_Equipe(CorEquipe lado);

} // namespace zandova
