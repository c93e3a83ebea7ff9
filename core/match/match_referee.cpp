/*
 * Builds the referee's view of a match and maps a referee button to a match command. The view
 * holds the step, the linha_de_jogo flag as given, the ball's position and the X, Y of each robot
 * of both teams.
 */
#include "zandova/match_referee.h"

namespace zandova {

ObservacaoArbitro Observacao_Da_Partida(const EstadoPartida &estado, long passo,
                                        bool linha_de_jogo) {
    ObservacaoArbitro observacao;
    observacao.Passo = passo;
    observacao.Linha_De_Jogo = linha_de_jogo;
    observacao.Bola = {estado.Bola.X, estado.Bola.Y};
    for (int n = 1; n <= 3; ++n) {
        const TMovimento &azul = estado.Equipe_Azul.Robo(n).Movimento;
        const TMovimento &amarelo = estado.Equipe_Amarelo.Robo(n).Movimento;
        // Robots are numbered 1 to 3 and the arrays start at 0, so robot n goes to slot n - 1.
        observacao.Azul[static_cast<std::size_t>(n - 1)] = {azul.X, azul.Y};
        observacao.Amarelo[static_cast<std::size_t>(n - 1)] = {amarelo.X, amarelo.Y};
    }
    return observacao;
}

Comando Comando_Da_Chamada(const ChamadaArbitro &chamada) {
    switch (chamada.Botao) {
    case BotaoArbitro::PenaltiE1:
        return Comando::PenaltiE1;
    case BotaoArbitro::PenaltiE2:
        return Comando::PenaltiE2;
    case BotaoArbitro::Tiro_de_Meta_E1:
        return Comando::Tiro_de_Meta_E1;
    case BotaoArbitro::Tiro_de_Meta_E2:
        return Comando::Tiro_de_Meta_E2;
    case BotaoArbitro::Bola_Presa:
        break;
    }
    // Bola_Presa, and any value outside the listed buttons, falls out of the switch and gives
    // Comando::Bola_Presa.
    return Comando::Bola_Presa;
}

} // namespace zandova
