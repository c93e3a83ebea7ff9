// Shared pieces of the referee's tests: a neutral picture of the field and
// a driver that feeds the referee rows until it calls.
#pragma once

#include "zandova/referee/referee.h"

#include <optional>

namespace zandova::teste {

// Robots at midfield, clear of both areas: on their own they make no rule
// count. The ball is at the centre spot.
inline ObservacaoArbitro Linha_Neutra() {
    ObservacaoArbitro linha;
    linha.Linha_De_Jogo = true;
    linha.Bola = {650, 450};
    linha.Azul = {PontoCampo{400, 300}, PontoCampo{400, 450}, PontoCampo{400, 600}};
    linha.Amarelo = {PontoCampo{900, 300}, PontoCampo{900, 450}, PontoCampo{900, 600}};
    return linha;
}

// Feeds the same picture as play rows with steps primeiro, primeiro + 1, ...
// for at most linhas rows, and returns the first call.
inline std::optional<ChamadaArbitro> Primeira_Chamada(Arbitro &arbitro, ObservacaoArbitro linha,
                                                      long primeiro, long linhas) {
    for (long passo = primeiro; passo < primeiro + linhas; ++passo) {
        linha.Passo = passo;
        if (auto chamada = arbitro.Observa(linha)) {
            return chamada;
        }
    }
    return std::nullopt;
}

} // namespace zandova::teste
