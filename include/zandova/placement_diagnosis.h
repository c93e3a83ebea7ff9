// Why a placement was refused, worked out afresh from the placement asked
// for: which rule it breaks and with what numbers (the situation's box,
// the wall or corner piece, the robots it overlaps, the ball on its spot).
//
// The step's own record (TOcorrencia) is not read: the rules leave in it
// the robot of an earlier overlap (code 12 after an 11, or the robot a
// previous check named), so it could name a robot that is not in the way.
#pragma once

#include "zandova/match_state.h"
#include "zandova/rules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zandova {

// The header's name of a situation ("Falta_E1"); "?" for a code beyond 15.
const char *Nome_Situacao(uint8_t situacao);

struct DiagnosticoColocacao {
    // Which rule is broken, in the order the checks are made.
    enum class Regra : uint8_t {
        Area_Invalida,  // the situation's box is empty (code 25)
        Fora_Da_Area,   // a corner of the robot leaves the team's box (24)
        Lateral,        // beyond the top or bottom side (1, 2), or the left or
                        // right goal line away from a goal mouth (3, 5)
        Poste,          // a goal post lies inside the robot (3, 5)
        Parede_Do_Gol,  // into a goal's side wall (3, 5)
        Fundo_Do_Gol,   // more than 2 units behind a goal's back line (3, 5)
        Canto_Do_Campo, // over a corner piece (7..10)
        Outro_Robo,     // overlaps other robots' placements (11)
        Bola,           // touches the ball on its spot (12)
    };

    // What was asked: team, robot (1..3), situation, and the placement as
    // the check saw it (after the clamping of the command).
    CorEquipe Lado = CorEquipe::Azul;
    uint8_t Robo = 1;
    uint8_t Situacao = Inicio;
    TEstadoObjeto Pedido{};
    // The rule's code (as Mensagem_Erro reads it) and its kind.
    uint8_t Codigo = codigo::Nenhum;
    Regra Tipo = Regra::Fora_Da_Area;

    // The team's box in this situation.
    TArea_Permitida Area{};
    // The robot corner that breaks the rule (1 highest, 2 leftmost, 3
    // lowest, 4 rightmost) and where it lies; and the bound it passes: a
    // coordinate (box side, wall, goal line, goal wall or back) or a corner
    // piece's face constant (x + y, y - x or x - y).
    int Canto = 0;
    int32_t Canto_X = 0;
    int32_t Canto_Y = 0;
    int32_t Valor = 0;  // the corner's coordinate or face value
    int32_t Limite = 0; // the bound it passes
    // Poste: the post.
    int32_t Poste_X = 0;
    int32_t Poste_Y = 0;

    // Outro_Robo: every robot whose asked-for placement this one overlaps,
    // in the order of the checks (blue 1, yellow 1, blue 2...).
    struct Sobreposto {
        CorEquipe Lado;
        uint8_t Robo;
        TEstadoObjeto Colocacao;
    };
    std::vector<Sobreposto> Sobrepostos;

    // Bola: the ball on its spot and its distance from the robot's centre.
    TEstadoObjeto Bola{};
    double Distancia_Bola = 0;
};

// The refused placement of robot (lado, robo) after a placement step that
// refused it: the state holds the commands, the ball on its spot and the
// situation. Nothing when the placement is allowed after all.
std::optional<DiagnosticoColocacao> Diagnostica_Colocacao(const EstadoPartida &estado,
                                                          CorEquipe lado, uint8_t robo);

// The explanation in English, one line per item: team, robot, situation,
// the placement asked for, the rule broken with its numbers. The step is
// the caller's to add (it counts steps, the match does not).
std::vector<std::string> Explica_Colocacao(const DiagnosticoColocacao &diagnostico);

} // namespace zandova
