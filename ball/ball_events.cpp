#include "ball/ball_events.h"

#include "ball/ball_state.h"
#include "ball/corner_rebound.h"
#include "ball/robot_contact.h"
#include "ball/side_rebound.h"
#include "match/goal_counters.h"
#include "match/numeric.h"
#include "view/field_geometry.h"

namespace zandova {

namespace {

// The ball centre on the field, off the corner pieces, or inside a goal.
bool centro_no_campo(int32_t x, int32_t y) {
    const bool no_gol = (x >= campo::kGolEsquerdoXMin && x <= campo::kGolDireitoXMax) &&
                        y >= campo::kBocaYMin && y <= campo::kBocaYMax;
    const bool no_retangulo =
        x >= campo::kXMin && x <= campo::kXMax && y >= campo::kYMin && y <= campo::kYMax;
    const bool fora_dos_cantos =
        x + y >= campo::kFaceInferiorEsquerda && x - y <= campo::kFaceInferiorDireita &&
        y - x <= campo::kFaceSuperiorEsquerda && x + y <= campo::kFaceSuperiorDireita;
    return no_gol || (no_retangulo && fora_dos_cantos);
}

// A rebound that falls back to its contact point takes the point where the
// start path meets the contact line, and near a corner that line runs on
// past the wall: a fast ball at a grazing angle would be put into a corner
// piece or beyond a side (from (22, 86) at direction 268 and speed 5000 the
// left side's contact point is (20, 29), at speed 8000 (20, -29)). Such a
// ball keeps its start position instead, with its new direction and speed.
void mantem_no_campo(const TEstadoObjeto &inicio, EstadoBolaNovo &novo) {
    if (!centro_no_campo(novo.X, novo.Y)) {
        novo.X = inicio.X;
        novo.Y = inicio.Y;
    }
}

} // namespace

void Trata_Evento_Bola(const TBola &Bola, TEstadoEquipe Estado_Azul, TEstadoEquipe Estado_Amarelo,
                       TEstadoObjeto &Estado_Bola, uint8_t &Situacao, TOcorrencia Ocorrencia) {
    // Every response starts from the ball as it stood when the step began;
    // Estado_Bola is only written once the new state is complete.
    const TEstadoObjeto inicio = Estado_Bola;
    EstadoBolaNovo novo = estado_novo_de(inicio);

    switch (Ocorrencia.Codigo) {
    case codigo::Nenhum:
        Move_Bola_Livre(Bola, inicio, novo);
        break;
    case codigo::Bola_Topo:
    case codigo::Bola_Base:
    case codigo::Bola_Esquerda:
    case codigo::Bola_Direita:
        Rebate_Lateral(Ocorrencia.Codigo, Bola, inicio, Estado_Azul, Estado_Amarelo, novo);
        mantem_no_campo(inicio, novo);
        break;
    case codigo::Bola_Canto_Superior_Esquerdo:
    case codigo::Bola_Canto_Superior_Direito:
    case codigo::Bola_Canto_Inferior_Esquerdo:
    case codigo::Bola_Canto_Inferior_Direito:
        Rebate_Canto(Ocorrencia.Codigo, Bola, inicio, Estado_Azul, Estado_Amarelo, novo);
        mantem_no_campo(inicio, novo);
        break;
    case codigo::Bola_Robo:
        Rebate_Bola_Robo(Ocorrencia.Robo, Ocorrencia.Equipe, Estado_Azul, Estado_Amarelo, inicio,
                         novo);
        break;
    case codigo::Gol_Esquerdo:
    case codigo::Gol_Direito:
        // The ball ends a scoring step where it started it.
        Marca_Gol(Ocorrencia.Codigo, Situacao);
        break;
    default:
        break;
    }

    Estado_Bola.Angulo = novo.Direcao;
    Estado_Bola.Velocidade = novo.Velocidade;
    Estado_Bola.X = wrap_int16(novo.X);
    Estado_Bola.Y = wrap_int16(novo.Y);
}

void Marca_Gol(uint8_t Codigo, uint8_t &Situacao) {
    if (Codigo == codigo::Gol_Direito) {
        Situacao = Gol_Azul;
        ++Gols_Azul;
    } else if (Codigo == codigo::Gol_Esquerdo) {
        Situacao = Gol_Amarelo;
        ++Gols_Amarelo;
    }
}

} // namespace zandova
