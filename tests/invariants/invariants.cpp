/*
 * Checks a match state, after each step or command, against the bounds the rules are meant to
 * keep, and returns one text line per broken bound. Relato gathers those lines, and the per-robot
 * and per-ball helpers feed it. VerificadorInvariantes keeps the previous score, clock, start
 * flag, "ever loaded" flag and off-field count between calls, so one instance must see every state
 * of one match in order. Registra widens the recorded extremes after each check, and the two
 * Descreve overloads format a state or those extremes for messages.
 */
#include "invariants.h"

#include "robots/robot_corners.h"
#include "zandova/rules.h"

#include <algorithm>
#include <sstream>

namespace zandova::teste {

namespace {

// Bounds of the published values, as the rules produce them.
constexpr int kAnguloRoboMax = 360;
constexpr int kVelocidadeRoboMin = -5000;
constexpr int kVelocidadeRoboMax = 1600;
constexpr int kDirecaoBolaMin = -45;
constexpr int kDirecaoBolaMax = 405;
// The clock check below needs every Tempo_Decorrido to be a whole number of these steps.
constexpr int kPassoMs = regras::kPassoMs;

// Corners of Canto_Robo, and where the placement rules let them reach: 2
// units behind the left goal's back line, 2 in front of the right one's,
// and beyond x = 2 or x = 1298 only through a mouth.
constexpr int kCantoTopo = 1;
constexpr int kCantoEsquerdo = 2;
constexpr int kCantoBase = 3;
constexpr int kCantoDireito = 4;
constexpr int kRoboXMin = campo::kGolEsquerdoXMin - 2;
constexpr int kRoboXMax = campo::kGolDireitoXMax - 2;
constexpr int kRoboLinhaEsquerda = campo::kXMin + 2;
constexpr int kRoboLinhaDireita = campo::kXMax - 2;

// The ball centre's reach in x: one unit short of the goal lines at x = -20
// and x = 1320.
constexpr int kBolaXMin = campo::kGolEsquerdoBolaX + 1;
constexpr int kBolaXMax = campo::kGolDireitoBolaX - 1;

// A ball put off the field is back on it after at most this many steps.
constexpr int kPassosForaMax = 2;

// Collects failures: each call to Falha streams its parts in order into a single line, so a helper
// can add several lines for one state.
class Relato {
  public:
    template <typename... Partes> void Falha(const Partes &...partes) {
        std::ostringstream linha;
        (linha << ... << partes);
        linhas.push_back(linha.str());
    }
    std::vector<std::string> linhas;
};

const char *nome_equipe(CorEquipe lado) { return lado == CorEquipe::Azul ? "blue" : "yellow"; }

void verifica_robo(const TRobo &robo, Relato &relato) {
    const TMovimento &m = robo.Movimento;
    const auto falha = [&](const char *o_que) {
        // Numero is cast to int so that the stream prints it as a number and not as a character.
        relato.Falha(nome_equipe(robo.Lado), " robot ", int(robo.Numero), ' ', o_que, ": angulo ",
                     m.Angulo, " velocidade ", m.Velocidade, " at (", m.X, ", ", m.Y, ")");
    };
    if (m.Angulo < 0 || m.Angulo > kAnguloRoboMax) {
        falha("heading outside 0..360");
    }
    if (m.Velocidade < kVelocidadeRoboMin || m.Velocidade > kVelocidadeRoboMax) {
        falha("speed outside -5000..1600");
    }
    // Each bound below is compared with one corner only: topo's y with the top wall, base's y with
    // the bottom, esquerdo's x with the left limit and direito's x with the right.
    const PontoInteiro topo = Canto_Robo(m.X, m.Y, m.Angulo, kCantoTopo);
    const PontoInteiro esquerdo = Canto_Robo(m.X, m.Y, m.Angulo, kCantoEsquerdo);
    const PontoInteiro base = Canto_Robo(m.X, m.Y, m.Angulo, kCantoBase);
    const PontoInteiro direito = Canto_Robo(m.X, m.Y, m.Angulo, kCantoDireito);
    if (topo.y > campo::kYMax || base.y < campo::kYMin || esquerdo.x < kRoboXMin ||
        direito.x > kRoboXMax) {
        falha("beyond the walls");
    }
    // Stops at the first corner past a face, so a robot adds at most one corner-piece line however
    // many corners are out.
    for (const PontoInteiro &c : {topo, esquerdo, base, direito}) {
        if (c.x + c.y < campo::kFaceInferiorEsquerda || c.x - c.y > campo::kFaceInferiorDireita ||
            c.y - c.x > campo::kFaceSuperiorEsquerda || c.x + c.y > campo::kFaceSuperiorDireita) {
            falha("on a corner piece");
            break;
        }
    }
    // Because the tests are <= and >=, a corner lying exactly on a mouth's edge counts as outside
    // it. Such a corner past the goal line is reported.
    const bool fora_da_boca_esquerda =
        esquerdo.y <= campo::kBocaYMin || esquerdo.y >= campo::kBocaYMax;
    const bool fora_da_boca_direita =
        direito.y <= campo::kBocaYMin || direito.y >= campo::kBocaYMax;
    if ((esquerdo.x < kRoboLinhaEsquerda && fora_da_boca_esquerda) ||
        (direito.x > kRoboLinhaDireita && fora_da_boca_direita)) {
        falha("through a side beside a goal mouth");
    }
}

void verifica_velocidade_e_direcao(const TBola &bola, Relato &relato) {
    const auto falha = [&](const char *o_que) {
        relato.Falha("ball ", o_que, ": direcao ", bola.Direcao, " velocidade ", bola.Velocidade,
                     " at (", bola.X, ", ", bola.Y, ")");
    };
    // Speed and direction are checked on every call, even while the ball is on the field.
    if (bola.Velocidade < 0) {
        falha("negative speed");
    }
    if (bola.Direcao < kDirecaoBolaMin || bola.Direcao > kDirecaoBolaMax) {
        falha("direction outside -45..405");
    }
}

// The ball may end a step off the field (a fast rebound beside a corner),
// but the wall rules bring it back: counted over the timer steps of play.
void verifica_bola(const EstadoPartida &estado, int32_t tempo_anterior, int &passos_fora,
                   Relato &relato) {
    const TBola &bola = estado.Bola;
    verifica_velocidade_e_direcao(bola, relato);
    // Any state with the ball on the field resets the count, so only consecutive off-field states
    // add up.
    if (Bola_No_Campo(bola.X, bola.Y)) {
        passos_fora = 0;
        return;
    }
    // Only a state whose clock has advanced while Situacao is Em_Jogo counts. Commands, repaints
    // and set pieces neither add to the count nor reset it. For example, three play steps off the
    // field give counts 1, 2 and 3; the third is reported because 3 > 2, and so is each further
    // one.
    const bool passo_de_jogo =
        estado.Tempo_Decorrido > tempo_anterior && estado.Situacao == Em_Jogo;
    if (passo_de_jogo && ++passos_fora > kPassosForaMax) {
        relato.Falha("ball off the field for ", passos_fora, " steps of play in a row: direcao ",
                     bola.Direcao, " velocidade ", bola.Velocidade, " at (", bola.X, ", ", bola.Y,
                     ")");
    }
}

} // namespace

// Three filters in turn: the outer rectangle, then the mouth band for x beyond a goal line (edges
// included), then the four diagonal corner-piece faces.
bool Bola_No_Campo(int x, int y) {
    if (x < kBolaXMin || x > kBolaXMax || y < campo::kYMin || y > campo::kYMax) {
        return false;
    }
    const bool alem_da_linha_de_gol = x < campo::kXMin || x > campo::kXMax;
    if (alem_da_linha_de_gol && (y < campo::kBocaYMin || y > campo::kBocaYMax)) {
        return false;
    }
    return x + y >= campo::kFaceInferiorEsquerda && x - y <= campo::kFaceInferiorDireita &&
           y - x <= campo::kFaceSuperiorEsquerda && x + y <= campo::kFaceSuperiorDireita;
}

void VerificadorInvariantes::Registra(const EstadoPartida &estado) {
    const TBola &bola = estado.Bola;
    // The first call seeds the ball extremes from the ball itself and sets Algum to true through
    // the last initializer. Robot speeds start at 0, so the recorded minimum is never above 0 and
    // the maximum never below 0.
    if (!extremos_.Algum) {
        extremos_ = {bola.X,       bola.X,          bola.Y, bola.Y, bola.Direcao,
                     bola.Direcao, bola.Velocidade, 0,      0,      true};
    }
    Extremos &e = extremos_;
    e.Bola_X_Min = std::min<int>(e.Bola_X_Min, bola.X);
    e.Bola_X_Max = std::max<int>(e.Bola_X_Max, bola.X);
    e.Bola_Y_Min = std::min<int>(e.Bola_Y_Min, bola.Y);
    e.Bola_Y_Max = std::max<int>(e.Bola_Y_Max, bola.Y);
    e.Bola_Direcao_Min = std::min<int>(e.Bola_Direcao_Min, bola.Direcao);
    e.Bola_Direcao_Max = std::max<int>(e.Bola_Direcao_Max, bola.Direcao);
    e.Bola_Velocidade_Max = std::max<int>(e.Bola_Velocidade_Max, bola.Velocidade);
    for (const TEquipe *equipe : {&estado.Equipe_Azul, &estado.Equipe_Amarelo}) {
        for (int n = 1; n <= 3; ++n) {
            const int v = equipe->Robo(n).Movimento.Velocidade;
            e.Robo_Velocidade_Min = std::min(e.Robo_Velocidade_Min, v);
            e.Robo_Velocidade_Max = std::max(e.Robo_Velocidade_Max, v);
        }
    }
}

std::vector<std::string> VerificadorInvariantes::Verifica(const EstadoPartida &estado) {
    Relato relato;
    if (estado.Situacao > Em_Espera) {
        relato.Falha("Situacao ", int(estado.Situacao), " outside 0..15");
    }

    // A start resets the score; otherwise it only grows.
    if (estado.Partida_Iniciada && !iniciada_) {
        gols_azul_ = 0;
        gols_amarelo_ = 0;
    }
    iniciada_ = estado.Partida_Iniciada;
    if (estado.Gols_Azul < gols_azul_ || estado.Gols_Amarelo < gols_amarelo_) {
        relato.Falha("score fell from ", gols_azul_, " x ", gols_amarelo_, " to ", estado.Gols_Azul,
                     " x ", estado.Gols_Amarelo);
    }
    gols_azul_ = estado.Gols_Azul;
    gols_amarelo_ = estado.Gols_Amarelo;

    // The clock may fall only to exactly 0, the reset at the end of a match. Any other drop, or a
    // time that is not a multiple of the step, is reported.
    if (estado.Tempo_Decorrido % kPassoMs != 0 ||
        (estado.Tempo_Decorrido < tempo_ && estado.Tempo_Decorrido != 0)) {
        relato.Falha("clock went from ", tempo_, " to ", estado.Tempo_Decorrido);
    }

    // Latches: once the strategies have been loaded, robots are checked on every later call, even
    // if the flag is cleared again.
    carregou_ = carregou_ || estado.Estrategias_Carregadas;
    if (carregou_) {
        for (int n = 1; n <= 3; ++n) {
            verifica_robo(estado.Equipe_Azul.Robo(n), relato);
            verifica_robo(estado.Equipe_Amarelo.Robo(n), relato);
        }
    }
    // This must run before tempo_ is overwritten, because verifica_bola tells a play step by
    // comparing the new clock with the previous one.
    verifica_bola(estado, tempo_, passos_fora_, relato);
    tempo_ = estado.Tempo_Decorrido;
    // The extremes record the state even when checks failed, so Vistos reflects every state that
    // was seen.
    Registra(estado);
    return relato.linhas;
}

std::string Descreve(const EstadoPartida &estado) {
    std::ostringstream texto;
    texto << "Situacao " << int(estado.Situacao) << ", score " << estado.Gols_Azul << " x "
          << estado.Gols_Amarelo << ", clock " << estado.Tempo_Decorrido << " ms, ball (dir "
          << estado.Bola.Direcao << ", speed " << estado.Bola.Velocidade << ", " << estado.Bola.X
          << ", " << estado.Bola.Y << ")";
    for (const TEquipe *equipe : {&estado.Equipe_Azul, &estado.Equipe_Amarelo}) {
        for (int n = 1; n <= 3; ++n) {
            const TMovimento &m = equipe->Robo(n).Movimento;
            texto << ", " << nome_equipe(equipe->Lado) << n << " (" << m.Angulo << ", "
                  << m.Velocidade << ", " << m.X << ", " << m.Y << ")";
        }
    }
    return texto.str();
}

std::string Descreve(const Extremos &e) {
    std::ostringstream texto;
    texto << "ball x " << e.Bola_X_Min << ".." << e.Bola_X_Max << ", y " << e.Bola_Y_Min << ".."
          << e.Bola_Y_Max << ", direction " << e.Bola_Direcao_Min << ".." << e.Bola_Direcao_Max
          << ", speed up to " << e.Bola_Velocidade_Max << "; robot speed " << e.Robo_Velocidade_Min
          << ".." << e.Robo_Velocidade_Max;
    return texto.str();
}

} // namespace zandova::teste
