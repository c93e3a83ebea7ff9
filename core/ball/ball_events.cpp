/*
 * Computes the ball's state at the end of a step from the event found for that step: free motion,
 * a side or corner rebound, a robot rebound or a goal. Trata_Evento_Bola copies the starting ball
 * into a working state, lets the handler for the event edit that copy, then writes it back with X
 * and Y wrapped into int16 range.
 */
#include "ball/ball_events.h"

#include "ball/ball_state.h"
#include "ball/corner_rebound.h"
#include "ball/robot_contact.h"
#include "ball/side_rebound.h"
#include "world/numeric.h"

namespace zandova {

void Trata_Evento_Bola(const TBola &Bola, TEstadoEquipe Estado_Azul, TEstadoEquipe Estado_Amarelo,
                       TEstadoObjeto &Estado_Bola, uint8_t &Situacao, int32_t &Gols_Azul,
                       int32_t &Gols_Amarelo, TOcorrencia Ocorrencia) {
    // Every response starts from the ball as it stood when the step began;
    // Estado_Bola is only written once the new state is complete.
    const TEstadoObjeto inicio = Estado_Bola;
    // The copy already holds the starting ball, so a case that writes nothing leaves the ball as
    // it began the step.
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
        break;
    case codigo::Bola_Canto_Superior_Esquerdo:
    case codigo::Bola_Canto_Superior_Direito:
    case codigo::Bola_Canto_Inferior_Esquerdo:
    case codigo::Bola_Canto_Inferior_Direito:
        Rebate_Canto(Ocorrencia.Codigo, Bola, inicio, Estado_Azul, Estado_Amarelo, novo);
        break;
    case codigo::Bola_Robo:
        Rebate_Bola_Robo(Ocorrencia.Robo, Ocorrencia.Equipe, Estado_Azul, Estado_Amarelo, inicio,
                         novo);
        break;
    case codigo::Gol_Esquerdo:
    case codigo::Gol_Direito:
        // The ball ends a scoring step where it started it.
        Marca_Gol(Ocorrencia.Codigo, Situacao, Gols_Azul, Gols_Amarelo);
        break;
    // An unlisted event code changes neither the ball nor the score.
    default:
        break;
    }

    Estado_Bola.Angulo = novo.Direcao;
    Estado_Bola.Velocidade = novo.Velocidade;
    // The handlers work in int32 and the position is narrowed to int16 only here.
    Estado_Bola.X = wrap_int16(novo.X);
    Estado_Bola.Y = wrap_int16(novo.Y);
}

void Marca_Gol(uint8_t Codigo, uint8_t &Situacao, int32_t &Gols_Azul, int32_t &Gols_Amarelo) {
    // Any code other than the two goal codes leaves Situacao and both counters untouched.
    if (Codigo == codigo::Gol_Direito) {
        Situacao = Gol_Azul;
        ++Gols_Azul;
    } else if (Codigo == codigo::Gol_Esquerdo) {
        Situacao = Gol_Amarelo;
        ++Gols_Amarelo;
    }
}

} // namespace zandova
