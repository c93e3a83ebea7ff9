/*
 * Works out afresh why one robot's requested placement in a positioning situation is refused, and
 * which corner, value and limit are involved. It reuses the placement.h predicates in the same
 * order the set-piece check applies them. Diagnostica_Colocacao fills a DiagnosticoColocacao with
 * the first failing rule, or returns nothing when the placement passes. Explica_Colocacao turns
 * that record into English lines, with regra writing the sentence for the broken rule. Unlike the
 * refusal itself, which names only the last overlapped robot, the diagnosis lists every overlap.
 */
#include "zandova/placement_diagnosis.h"

#include "robots/placement.h"
#include "robots/robot_corners.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace zandova {

namespace {

using Regra = DiagnosticoColocacao::Regra;

// Indexed by situation code; Nome_Situacao maps codes past the end to "?".
constexpr std::array<const char *, 16> kNomesSituacoes = {
    "Inicio",        "Saida",         "Gol_Azul",      "Gol_Amarelo",
    "Falta_E1",      "Falta_E2",      "Penalti_E1",    "Penalti_E2",
    "Tiro_Meta_E1",  "Tiro_Meta_E2",  "Bola_Presa_Q1", "Bola_Presa_Q2",
    "Bola_Presa_Q3", "Bola_Presa_Q4", "Em_Jogo",       "Em_Espera",
};

struct Cantos {
    // Slot 0 stays zero so that each index matches the corner number Canto_Robo takes.
    std::array<PontoInteiro, 5> c; // 1..4
};

Cantos cantos(const TEstadoObjeto &p) {
    Cantos r{};
    for (int k = 1; k <= 4; ++k) {
        r.c[static_cast<std::size_t>(k)] = Canto_Robo(p.X, p.Y, p.Angulo, k);
    }
    return r;
}

// Records which rule failed, at which corner, with the value compared and its limit, and copies
// that corner's coordinates for the message.
void marca(DiagnosticoColocacao &d, Regra regra, int canto, const Cantos &c, int32_t valor,
           int32_t limite) {
    d.Tipo = regra;
    d.Canto = canto;
    d.Canto_X = c.c[static_cast<std::size_t>(canto)].x;
    d.Canto_Y = c.c[static_cast<std::size_t>(canto)].y;
    d.Valor = valor;
    d.Limite = limite;
}

// The box check, in the rules' order: corner 2 against X_Min, corner 4
// against X_Max, corner 3 against Y_Min, corner 1 against Y_Max.
bool fora_da_area(DiagnosticoColocacao &d, const Cantos &c) {
    const TArea_Permitida &a = d.Area;
    if (c.c[2].x < a.X_Min) {
        marca(d, Regra::Fora_Da_Area, 2, c, c.c[2].x, a.X_Min);
    } else if (c.c[4].x > a.X_Max) {
        marca(d, Regra::Fora_Da_Area, 4, c, c.c[4].x, a.X_Max);
    } else if (c.c[3].y < a.Y_Min) {
        marca(d, Regra::Fora_Da_Area, 3, c, c.c[3].y, a.Y_Min);
    } else if (c.c[1].y > a.Y_Max) {
        marca(d, Regra::Fora_Da_Area, 1, c, c.c[1].y, a.Y_Max);
    } else {
        // Every corner is inside the box, so d is left untouched.
        return false;
    }
    return true;
}

// One goal line (the left one with canto 2, the right one with canto 4):
// the subtests in the rules' order.
void gol(DiagnosticoColocacao &d, const Cantos &c, bool esquerdo) {
    const TEstadoObjeto &p = d.Pedido;
    // Corner 2 is the leftmost and corner 4 the rightmost, the corners that reach each goal line.
    const int lateral = esquerdo ? 2 : 4;
    const int32_t linha = esquerdo ? campo::kXMin : campo::kXMax;
    const int32_t fundo = esquerdo ? campo::kGolEsquerdoXMin : campo::kGolDireitoXMax;
    const auto dentro_do_gol = [&](int32_t x) {
        return esquerdo ? fundo < x && x < linha : linha < x && x < fundo;
    };
    const PontoInteiro &l = c.c[static_cast<std::size_t>(lateral)];
    // Beside the mouth the goal line itself stops the robot. Valor is the corner's x, set against
    // the line limit that sent Verifica_Limites into this side's test.
    if (l.y <= campo::kBocaYMin || l.y >= campo::kBocaYMax) {
        marca(d, Regra::Lateral, lateral, c, l.x,
              esquerdo ? kLimiteLinhaEsquerda : kLimiteLinhaDireita);
        return;
    }
    // The upper post is tried first, as in the refusal test, so the same post is named when both
    // lie inside.
    for (const int32_t poste : {campo::kBocaYMax, campo::kBocaYMin}) {
        if (Poste_Dentro_Do_Robo(p.X, p.Y, p.Angulo, linha, poste)) {
            marca(d, Regra::Poste, lateral, c, l.x, linha);
            d.Poste_X = linha;
            d.Poste_Y = poste;
            return;
        }
    }
    // The side walls: corner 1 above the mouth, or corner 3 below it, while lying between the goal
    // line and the goal's back.
    if (c.c[1].y > campo::kBocaYMax && dentro_do_gol(c.c[1].x)) {
        marca(d, Regra::Parede_Do_Gol, 1, c, c.c[1].y, campo::kBocaYMax);
    } else if (c.c[3].y < campo::kBocaYMin && dentro_do_gol(c.c[3].x)) {
        marca(d, Regra::Parede_Do_Gol, 3, c, c.c[3].y, campo::kBocaYMin);
    } else {
        // gol runs only after Verifica_Limites gave this side's code. So when the mouth, posts and
        // walls all pass, the back-line term must be the one that held.
        marca(d, Regra::Fundo_Do_Gol, lateral, c, l.x,
              esquerdo ? kLimiteFundoEsquerdo : kLimiteFundoDireito);
    }
}

// The wall and corner-piece tests, once Verifica_Limites has said which
// code they give.
void limites(DiagnosticoColocacao &d, const Cantos &c) {
    // Each case repeats the test that produced its code, to find the corner and the value behind
    // it.
    switch (d.Codigo) {
    case codigo::Lateral_Superior:
        marca(d, Regra::Lateral, 1, c, c.c[1].y, campo::kYMax);
        break;
    case codigo::Lateral_Inferior:
        marca(d, Regra::Lateral, 3, c, c.c[3].y, campo::kYMin);
        break;
    case codigo::Lateral_Esquerda:
        gol(d, c, true);
        break;
    case codigo::Lateral_Direita:
        gol(d, c, false);
        break;
    case codigo::Canto_Superior_Esquerdo: {
        // Takes the corner the refusal test checks first (2 before 1 here, and likewise in the
        // next three cases), so the corner named always crosses the face.
        const int k = c.c[2].y - c.c[2].x > campo::kFaceSuperiorEsquerda ? 2 : 1;
        const auto &q = c.c[static_cast<std::size_t>(k)];
        marca(d, Regra::Canto_Do_Campo, k, c, q.y - q.x, campo::kFaceSuperiorEsquerda);
        break;
    }
    case codigo::Canto_Inferior_Esquerdo: {
        const int k = c.c[3].x + c.c[3].y < campo::kFaceInferiorEsquerda ? 3 : 2;
        const auto &q = c.c[static_cast<std::size_t>(k)];
        marca(d, Regra::Canto_Do_Campo, k, c, q.x + q.y, campo::kFaceInferiorEsquerda);
        break;
    }
    case codigo::Canto_Inferior_Direito: {
        const int k = c.c[4].x - c.c[4].y > campo::kFaceInferiorDireita ? 4 : 3;
        const auto &q = c.c[static_cast<std::size_t>(k)];
        marca(d, Regra::Canto_Do_Campo, k, c, q.x - q.y, campo::kFaceInferiorDireita);
        break;
    }
    case codigo::Canto_Superior_Direito: {
        const int k = c.c[1].x + c.c[1].y > campo::kFaceSuperiorDireita ? 1 : 4;
        const auto &q = c.c[static_cast<std::size_t>(k)];
        marca(d, Regra::Canto_Do_Campo, k, c, q.x + q.y, campo::kFaceSuperiorDireita);
        break;
    }
    // Verifica_Limites refuses only with the eight codes above.
    default:
        break;
    }
}

std::string cor(CorEquipe lado) { return lado == CorEquipe::Azul ? "blue" : "yellow"; }

std::string ponto(int32_t x, int32_t y) {
    char texto[32];
    // Two ints with the brackets, comma and space fit in 32 chars.
    std::snprintf(texto, sizeof texto, "(%d, %d)", static_cast<int>(x), static_cast<int>(y));
    return texto;
}

std::string area(const TArea_Permitida &a) {
    return "x " + std::to_string(a.X_Min) + ".." + std::to_string(a.X_Max) + ", y " +
           std::to_string(a.Y_Min) + ".." + std::to_string(a.Y_Max);
}

std::string nome_canto(int canto) {
    switch (canto) {
    case 1:
        return "top corner";
    case 2:
        return "leftmost corner";
    case 3:
        return "lowest corner";
    // Any number other than 1..3 is named as corner 4.
    default:
        return "rightmost corner";
    }
}

std::string nome_peca(uint8_t codigo_) {
    switch (codigo_) {
    case codigo::Canto_Superior_Esquerdo:
        return "top-left corner piece (its face is y - x = 825)";
    case codigo::Canto_Inferior_Esquerdo:
        return "bottom-left corner piece (its face is x + y = 75)";
    case codigo::Canto_Inferior_Direito:
        return "bottom-right corner piece (its face is x - y = 1225)";
    default:
        return "top-right corner piece (its face is x + y = 2125)";
    }
}

std::string regra(const DiagnosticoColocacao &d) {
    const std::string canto = "its " + nome_canto(d.Canto) + " " + ponto(d.Canto_X, d.Canto_Y);
    // Only the left-goal code counts as left, so the goal named in the post, wall and back cases
    // follows the Codigo that limites dispatched on.
    const bool esquerdo = d.Codigo == codigo::Lateral_Esquerda;
    const std::string gol = esquerdo ? "left goal" : "right goal";
    switch (d.Tipo) {
    case Regra::Area_Invalida:
        return "the situation's box is empty (" + area(d.Area) + ")";
    case Regra::Fora_Da_Area: {
        // Same corner-to-side mapping as fora_da_area: corner 2 fails X_Min, 4 fails X_Max, 3
        // fails Y_Min and 1 fails Y_Max.
        const char *lado = d.Canto == 2   ? "left of"
                           : d.Canto == 4 ? "right of"
                           : d.Canto == 3 ? "below"
                                          : "above";
        const char *eixo = d.Canto == 2 || d.Canto == 4 ? "x" : "y";
        return canto + " lies " + lado + " the " + cor(d.Lado) + " box of " +
               Nome_Situacao(d.Situacao) + " (" + area(d.Area) + "): " + eixo + " " +
               std::to_string(d.Valor) + " against " + std::to_string(d.Limite);
    }
    case Regra::Lateral:
        if (d.Codigo == codigo::Lateral_Superior) {
            return canto + " lies above the top side (y 900)";
        }
        if (d.Codigo == codigo::Lateral_Inferior) {
            return canto + " lies below the bottom side (y 0)";
        }
        return canto + " reaches the " + (esquerdo ? "left" : "right") +
               " goal line (a corner must keep x " + (esquerdo ? ">= 2" : "<= 1298") +
               ") beside the goal mouth (y 276..624)";
    case Regra::Poste:
        return "the post of the " + gol + " at " + ponto(d.Poste_X, d.Poste_Y) +
               " lies inside the robot";
    case Regra::Parede_Do_Gol:
        return canto + " is inside the " + gol + " beyond its " +
               (d.Canto == 1 ? "upper side wall (y 625)" : "lower side wall (y 275)");
    case Regra::Fundo_Do_Gol:
        return canto + " lies more than 2 units behind the " + gol + "'s back line (x " +
               std::to_string(esquerdo ? campo::kGolEsquerdoXMin : campo::kGolDireitoXMax) +
               "; the limit is x " + std::to_string(d.Limite) + ")";
    case Regra::Canto_Do_Campo:
        return canto + " crosses the " + nome_peca(d.Codigo) + ": " + std::to_string(d.Valor);
    case Regra::Outro_Robo: {
        std::string texto = "it overlaps the placement asked for";
        // Every overlapped robot is listed, the first after a space and the rest joined by ", and
        // ".
        for (std::size_t i = 0; i < d.Sobrepostos.size(); ++i) {
            const auto &s = d.Sobrepostos[i];
            texto += i == 0 ? " " : ", and ";
            texto += cor(s.Lado);
            texto += " robot " + std::to_string(s.Robo);
            texto += " at " + ponto(s.Colocacao.X, s.Colocacao.Y);
            texto += " heading " + std::to_string(s.Colocacao.Angulo);
        }
        return texto;
    }
    case Regra::Bola: {
        char distancia[32];
        std::snprintf(distancia, sizeof distancia, "%.1f", d.Distancia_Bola);
        return "it touches the ball on its spot " + ponto(d.Bola.X, d.Bola.Y) + ": centres " +
               distancia + " apart (a face touches the ball below 57, a corner up to 72.3)";
    }
    }
    // An empty string for a Tipo not named above.
    return {};
}

} // namespace

const char *Nome_Situacao(uint8_t situacao) {
    return situacao < kNomesSituacoes.size() ? kNomesSituacoes[situacao] : "?";
}

std::optional<DiagnosticoColocacao> Diagnostica_Colocacao(const EstadoPartida &estado,
                                                          CorEquipe lado, uint8_t robo) {
    // Only positioning situations are diagnosed, and only robots 1..3; anything else gives no
    // diagnosis.
    if (!e_posicionamento(estado.Situacao) || robo < 1 || robo > 3) {
        return std::nullopt;
    }
    DiagnosticoColocacao d;
    d.Lado = lado;
    d.Robo = robo;
    d.Situacao = estado.Situacao;
    d.Pedido = (lado == CorEquipe::Azul ? estado.Comandos_Azul : estado.Comandos_Amarelo)[robo];
    const RegraSituacao &regra_ = kRegrasPosicionamento[estado.Situacao];
    // The box comes from this situation's rule for the robot's colour, as in the placement check.
    d.Area = lado == CorEquipe::Azul ? regra_.Area_Azul : regra_.Area_Amarela;
    const Cantos c = cantos(d.Pedido);

    // The checks run in the set-piece order of TRobo::Valida_Posicao: box validity, box, walls,
    // overlaps, then ball. Each early return leaves the later checks unrun, so only the first
    // failure is reported.
    if (d.Area.X_Min > d.Area.X_Max || d.Area.Y_Min > d.Area.Y_Max) {
        d.Codigo = codigo::Area_Invalida;
        d.Tipo = Regra::Area_Invalida;
        return d;
    }
    if (fora_da_area(d, c)) {
        d.Codigo = codigo::Fora_Da_Area;
        return d;
    }
    // Codigo is read only when Verifica_Limites returns true, which is exactly when it has been
    // set.
    TOcorrencia ocorrencia;
    if (Verifica_Limites(d.Pedido.X, d.Pedido.Y, d.Pedido.Angulo, ocorrencia)) {
        d.Codigo = ocorrencia.Codigo;
        limites(d, c);
        return d;
    }
    // Every robot it overlaps, each tested on its own.
    for (uint8_t i = 1; i <= 3; ++i) {
        for (const CorEquipe outro : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            if (outro == lado && i == robo) {
                continue;
            }
            // Tested against the placements the other five robots asked for, as the set-piece
            // check does, rather than their current poses.
            const TEstadoObjeto &o =
                (outro == CorEquipe::Azul ? estado.Comandos_Azul : estado.Comandos_Amarelo)[i];
            if (Robos_Sobrepostos(d.Pedido.Angulo, d.Pedido.X, d.Pedido.Y, o)) {
                d.Sobrepostos.push_back({outro, i, o});
            }
        }
    }
    // The ball is tested after the robots and its code wins.
    if (Robo_Toca_A_Bola(d.Pedido.Angulo, d.Pedido.X, d.Pedido.Y, estado.Estado_Bola)) {
        // Sobrepostos stays filled, but Tipo Bola makes regra describe only the ball.
        d.Codigo = codigo::Bola;
        d.Tipo = Regra::Bola;
        d.Bola = estado.Estado_Bola;
        // Centre-to-centre distance, which regra prints with one decimal.
        d.Distancia_Bola = std::hypot(static_cast<double>(d.Pedido.X - d.Bola.X),
                                      static_cast<double>(d.Pedido.Y - d.Bola.Y));
        return d;
    }
    if (!d.Sobrepostos.empty()) {
        d.Codigo = codigo::Outro_Robo;
        d.Tipo = Regra::Outro_Robo;
        return d;
    }
    // Nothing failed, so the placement would be accepted.
    return std::nullopt;
}

// Five lines in a fixed order (team, robot, situation, request), with the rule sentence last.
std::vector<std::string> Explica_Colocacao(const DiagnosticoColocacao &d) {
    return {
        "team: " + cor(d.Lado),
        "robot: " + std::to_string(d.Robo),
        "situation: " + std::string(Nome_Situacao(d.Situacao)) + " (" + std::to_string(d.Situacao) +
            ")",
        "asked for: x " + std::to_string(d.Pedido.X) + ", y " + std::to_string(d.Pedido.Y) +
            ", heading " + std::to_string(d.Pedido.Angulo),
        "rule broken: " + regra(d),
    };
}

} // namespace zandova
