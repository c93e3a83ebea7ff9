/*
 * Gives referee rules and buttons their short codes and names for logs and JSON. ContagemChamadas
 * keeps one counter per rule and button pair. Conta increments the cell indexed by the two enum
 * values, De reads one cell, Total sums every cell, and Resumo prints the total with each nonzero
 * cell listed.
 */
#include "zandova/referee/referee_call.h"

namespace zandova {

std::string_view Codigo_Da_Regra(RegraArbitro regra) {
    switch (regra) {
    case RegraArbitro::Bola_Presa:
        return "R1";
    case RegraArbitro::Dois_Defensores:
        return "R2";
    case RegraArbitro::Dois_Atacantes:
        return "R3";
    }
    // A value outside the listed enumerators gives an empty view; the other two name functions
    // behave the same way.
    return "";
}

std::string_view Nome_Da_Regra(RegraArbitro regra) {
    switch (regra) {
    case RegraArbitro::Bola_Presa:
        return "stuck_ball";
    case RegraArbitro::Dois_Defensores:
        return "two_defenders";
    case RegraArbitro::Dois_Atacantes:
        return "two_attackers";
    }
    return "";
}

std::string_view Nome_Do_Botao(BotaoArbitro botao) {
    switch (botao) {
    case BotaoArbitro::PenaltiE1:
        return "PenaltiE1";
    case BotaoArbitro::PenaltiE2:
        return "PenaltiE2";
    case BotaoArbitro::Tiro_de_Meta_E1:
        return "Tiro_de_Meta_E1";
    case BotaoArbitro::Tiro_de_Meta_E2:
        return "Tiro_de_Meta_E2";
    case BotaoArbitro::Bola_Presa:
        return "Bola_Presa";
    }
    return "";
}

void ContagemChamadas::Conta(const ChamadaArbitro &chamada) {
    // Cells are indexed by the enum values cast to int, the same indices Resumo walks from 0 below
    // kNumeroRegras and kNumeroBotoes.
    ++contagem_[static_cast<int>(chamada.Regra)][static_cast<int>(chamada.Botao)];
}

long ContagemChamadas::De(RegraArbitro regra, BotaoArbitro botao) const {
    return contagem_[static_cast<int>(regra)][static_cast<int>(botao)];
}

long ContagemChamadas::Total() const {
    long total = 0;
    for (const auto &por_botao : contagem_) {
        for (const long n : por_botao) {
            total += n;
        }
    }
    return total;
}

// Cells are listed in rule index, then button index order. With no calls the result is just
// "referee calls: 0"; two two_defenders PenaltiE1 calls give "referee calls: 2 (two_defenders
// PenaltiE1 2)".
std::string ContagemChamadas::Resumo() const {
    std::string detalhe;
    for (int regra = 0; regra < kNumeroRegras; ++regra) {
        for (int botao = 0; botao < kNumeroBotoes; ++botao) {
            const long n = contagem_[regra][botao];
            if (n == 0) {
                continue;
            }
            detalhe += (detalhe.empty() ? "" : ", ") +
                       std::string(Nome_Da_Regra(static_cast<RegraArbitro>(regra))) + " " +
                       std::string(Nome_Do_Botao(static_cast<BotaoArbitro>(botao))) + " " +
                       std::to_string(n);
        }
    }
    const std::string total = "referee calls: " + std::to_string(Total());
    return detalhe.empty() ? total : total + " (" + detalhe + ")";
}

} // namespace zandova
