/*
 * Plays one 15000-step match between the busy strategies, pressing a set-piece button every 400
 * steps. It keeps the play states in which robots crowd each other and the ball. The collection
 * runs on the first call of Estados_Agitados and is kept in a function-local static. A load or
 * step error, or a match without any crowded state, throws std::runtime_error. The two hand-made
 * scenes set the ball and the six robot records directly.
 */
#include "bench_states.h"

#include "busy_strategies.h"
#include "zandova/unattended_match.h"

#include <cmath>
#include <stdexcept>

namespace zandova::bench {

namespace {

constexpr long kPassosDaPartida = 15000;
constexpr long kPressaoACada = 400;
constexpr std::size_t kMaximoDeEstados = 256;
// Within reach of the ball, and nearly touching another robot.
constexpr double kPertoDaBola = 120.0;
constexpr double kPertoDeOutroRobo = 110.0;

double distancia_entre(const TEstadoObjeto &a, const TEstadoObjeto &b) {
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

// A state qualifies only in play (Em_Jogo), when at least two robots are under 120 from the ball
// and some pair of robots is under 110 apart, all by straight-line distance.
bool agitado(const EstadoPartida &c) {
    if (c.Situacao != Em_Jogo) {
        return false;
    }
    TEstadoObjeto robos[6];
    for (int n = 1; n <= 3; ++n) {
        const TMovimento &a = c.Equipe_Azul.Robo(n).Movimento;
        const TMovimento &b = c.Equipe_Amarelo.Robo(n).Movimento;
        // Robot numbers run 1 to 3: blue fills slots 0-2 and yellow fills slots 3-5.
        robos[n - 1] = {a.Angulo, a.Velocidade, a.X, a.Y};
        robos[n + 2] = {b.Angulo, b.Velocidade, b.X, b.Y};
    }
    const TEstadoObjeto bola{c.Bola.Direcao, c.Bola.Velocidade, c.Bola.X, c.Bola.Y};
    int perto_da_bola = 0;
    bool par_junto = false;
    for (int i = 0; i < 6; ++i) {
        perto_da_bola += distancia_entre(robos[i], bola) < kPertoDaBola ? 1 : 0;
        for (int j = i + 1; j < 6; ++j) {
            par_junto = par_junto || distancia_entre(robos[i], robos[j]) < kPertoDeOutroRobo;
        }
    }
    return perto_da_bola >= 2 && par_junto;
}

std::vector<EstadoPartida> colhe_estados() {
    std::vector<Pressao> pressoes;
    // Presses fall at steps 400, 800, ... 14800, which makes 37 presses that cycle through the
    // seven buttons.
    for (long k = kPressaoACada, i = 0; k <= kPassosDaPartida; k += kPressaoACada, ++i) {
        pressoes.push_back({k, Botao_Bola_Parada(i)});
    }
    std::vector<EstadoPartida> todos;
    PartidaAutomatica partida(Estrategias_Agitadas());
    partida.Agenda(pressoes);
    if (const RelatorioPasso carga = partida.Carrega(); carga.Erro_Mostrado) {
        throw std::runtime_error("busy match: " + carga.Mensagem);
    }
    partida.Inicia();
    for (long k = 1; k <= kPassosDaPartida; ++k) {
        if (const RelatorioPasso passo = partida.Passo(k); passo.Erro_Mostrado) {
            throw std::runtime_error("busy match: " + passo.Mensagem);
        }
        if (agitado(partida.Estado())) {
            todos.push_back(partida.Estado());
        }
    }
    if (todos.empty()) {
        throw std::runtime_error("busy match: no crowded state");
    }
    // Evenly spread over the match rather than the first ones found.
    std::vector<EstadoPartida> escolhidos;
    // With 1000 crowded states the stride is 1000/256 = 3, and every third state is taken until
    // 256 are kept. With fewer than 512 states the stride is 1, so only the first 256 are kept.
    const std::size_t passo = std::max<std::size_t>(1, todos.size() / kMaximoDeEstados);
    for (std::size_t i = 0; i < todos.size() && escolhidos.size() < kMaximoDeEstados; i += passo) {
        escolhidos.push_back(todos[i]);
    }
    return escolhidos;
}

// The 0-based arrays fill team slots 1 to 3.
void publica(CenaBola &cena, const TEstadoObjeto (&azul)[3], const TEstadoObjeto (&amarelo)[3]) {
    for (int n = 1; n <= 3; ++n) {
        cena.Azul[n] = azul[n - 1];
        cena.Amarelo[n] = amarelo[n - 1];
    }
}

} // namespace

const std::vector<EstadoPartida> &Estados_Agitados() {
    // Built on the first call; every later call returns the same vector without replaying the
    // match.
    static const std::vector<EstadoPartida> estados = colhe_estados();
    return estados;
}

CenaBola Cena_Contato_Robo() {
    CenaBola cena;
    cena.Bola.Posiciona(600, 450, Em_Jogo);
    cena.Bola.Direcao = 10;
    cena.Bola.Velocidade = 900;
    // Records read {angle, speed, x, y}. Yellow robot 1 at (668, 470) lies about 71 units from the
    // ball, close to the ball's direction 10, and moves back towards it.
    publica(cena, {{20, 600, 700, 420}, {90, 0, 300, 200}, {270, 300, 400, 700}},
            {{190, 800, 668, 470}, {180, 0, 1000, 300}, {135, 200, 900, 650}});
    return cena;
}

CenaBola Cena_Rebote_Canto() {
    CenaBola cena;
    cena.Bola.Posiciona(60, 55, Em_Jogo);
    cena.Bola.Direcao = 225;
    cena.Bola.Velocidade = 1200;
    // Blue robot 1 at (160, 160) follows the ball at the same direction 225. All the other robots
    // stand far from the ball at (60, 55).
    publica(cena, {{225, 900, 160, 160}, {0, 0, 300, 450}, {0, 0, 300, 700}},
            {{180, 0, 1200, 450}, {200, 600, 500, 300}, {180, 0, 1000, 700}});
    return cena;
}

} // namespace zandova::bench
