#include "analysis/shot_detection.h"

#include <cmath>
#include <numbers>

namespace zandova {

namespace {

// A direction closer than this to parallel with the goal line never
// reaches it in the field.
constexpr double kCossenoMinimo = 1e-9;

int32_t gols(const EstadoPartida &e, CorEquipe lado) {
    return lado == CorEquipe::Azul ? e.Gols_Azul : e.Gols_Amarelo;
}

// The author: the attacking team's robot nearest to where the shot began,
// within reach of the ball.
int autor(const EstadoPartida &e, CorEquipe lado, Ponto origem) {
    int escolhido = 0;
    int64_t menor = static_cast<int64_t>(kAlcanceAutorChute) * kAlcanceAutorChute;
    for (int n = 1; n <= 3; ++n) {
        const TMovimento &m = e.Equipe(lado).Robo(n).Movimento;
        const int64_t dx = m.X - origem.X;
        const int64_t dy = m.Y - origem.Y;
        if (dx * dx + dy * dy <= menor) {
            menor = dx * dx + dy * dy;
            escolhido = n;
        }
    }
    return escolhido;
}

} // namespace

std::optional<Ponto> Alvo_Do_Chute(int x, int y, int direcao, CorEquipe lado) {
    const double radianos = direcao * std::numbers::pi / 180.0;
    const double cosseno = std::cos(radianos);
    const double seno = std::sin(radianos);
    const int linha_gol = lado == CorEquipe::Azul ? campo::kXMax : campo::kXMin;
    const bool em_frente =
        lado == CorEquipe::Azul ? cosseno > kCossenoMinimo : cosseno < -kCossenoMinimo;
    if (!em_frente) {
        return std::nullopt;
    }
    const double y_alvo = y + (linha_gol - x) / cosseno * seno;
    if (y_alvo < campo::kBocaYMin || y_alvo > campo::kBocaYMax) {
        return std::nullopt;
    }
    return Ponto{linha_gol, static_cast<int>(std::lround(y_alvo))};
}

void DetectorChutes::Observa(const EstadoPartida &antes, const EstadoPartida &depois, long passo,
                             std::vector<Chute> &chutes) {
    if (atual_) {
        Chute &chute = chutes[*atual_];
        if (gols(depois, chute.Equipe) > gols(antes, chute.Equipe)) {
            chute.Gol = true;
            atual_.reset();
            return;
        }
    }
    const TBola &bola = depois.Bola;
    // Past the goal line, inside the goal it aimed at, the shot is still
    // on its way to the goal: the rules count it only when the ball gets
    // deep enough, some steps later, and the ball may slow down or come
    // off the goal's walls in between.
    if (atual_) {
        const bool no_gol = chutes[*atual_].Equipe == CorEquipe::Azul ? bola.X > campo::kXMax
                                                                      : bola.X < campo::kXMin;
        if (no_gol) {
            return;
        }
    }
    // A negative speed runs the other way.
    const int32_t velocidade = std::abs(static_cast<int32_t>(bola.Velocidade));
    const int direcao = bola.Direcao + (bola.Velocidade < 0 ? 180 : 0);
    const bool no_campo = bola.X >= campo::kXMin && bola.X <= campo::kXMax;
    std::optional<CorEquipe> equipe;
    std::optional<Ponto> alvo;
    if (no_campo && velocidade >= velocidade_minima_) {
        for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            if ((alvo = Alvo_Do_Chute(bola.X, bola.Y, direcao, lado))) {
                equipe = lado;
                break;
            }
        }
    }
    if (!equipe) {
        atual_.reset();
        return;
    }
    if (atual_ && chutes[*atual_].Equipe == *equipe) {
        return;
    }
    Chute chute;
    chute.Passo = passo;
    chute.Tempo = depois.Tempo_Decorrido;
    chute.Equipe = *equipe;
    chute.Origem = {antes.Bola.X, antes.Bola.Y};
    chute.Alvo = *alvo;
    chute.Velocidade = velocidade;
    chute.Autor = autor(antes, *equipe, chute.Origem);
    chutes.push_back(chute);
    atual_ = chutes.size() - 1;
}

} // namespace zandova
