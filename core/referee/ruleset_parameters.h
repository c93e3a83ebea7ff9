// The parameters of a ruleset in the order the file lists them, each with
// its table, key and bounds: the one list that the file reader and writer,
// the bounds check and the fuzz builder walk.
#pragma once

#include "zandova/referee/ruleset.h"

#include <array>
#include <string>
#include <string_view>

namespace zandova::parametros {

// Where a parameter lives in the file; Tabela is empty for the root.
struct Parametro {
    std::string_view Tabela;
    std::string_view Chave;
    LimitesParametro Faixa;

    std::string Nome_Completo() const {
        return Tabela.empty() ? std::string(Chave) : std::string(Tabela) + "." + std::string(Chave);
    }
};

inline constexpr LimitesParametro kLimitesFlag{0, 1};

inline constexpr std::array<std::string_view, 4> kTabelas = {"stuck_ball", "two_defenders",
                                                             "two_attackers", "areas"};

// The rule each table holds, for the comments of a written file.
inline constexpr std::array<std::string_view, 4> kRegraDaTabela = {"R1", "R2", "R3", ""};

// Calls visita(Parametro, campo) for every parameter, where campo is the
// int32_t or bool member of regras (const when regras is).
template <class Regras, class Visitante> void Visita(Regras &regras, Visitante &&visita) {
    visita(Parametro{"", "version", kLimitesVersao}, regras.Versao);
    visita(Parametro{"stuck_ball", "enabled", kLimitesFlag}, regras.Bola_Presa.Ligada);
    visita(Parametro{"stuck_ball", "box", kLimitesCaixa}, regras.Bola_Presa.Caixa);
    visita(Parametro{"stuck_ball", "rows", kLimitesLinhas}, regras.Bola_Presa.Linhas);
    visita(Parametro{"stuck_ball", "defender_reach", kLimitesAlcance},
           regras.Bola_Presa.Alcance_Defensor);
    visita(Parametro{"two_defenders", "enabled", kLimitesFlag}, regras.Dois_Defensores.Ligada);
    visita(Parametro{"two_defenders", "robots", kLimitesRobos}, regras.Dois_Defensores.Robos);
    visita(Parametro{"two_defenders", "rows", kLimitesLinhas}, regras.Dois_Defensores.Linhas);
    visita(Parametro{"two_attackers", "enabled", kLimitesFlag}, regras.Dois_Atacantes.Ligada);
    visita(Parametro{"two_attackers", "robots", kLimitesRobos}, regras.Dois_Atacantes.Robos);
    visita(Parametro{"two_attackers", "rows", kLimitesLinhas}, regras.Dois_Atacantes.Linhas);
    visita(Parametro{"areas", "blue_x_max", kLimitesAzulXMax}, regras.Areas.Azul_X_Max);
    visita(Parametro{"areas", "yellow_x_min", kLimitesAmareloXMin}, regras.Areas.Amarelo_X_Min);
    visita(Parametro{"areas", "y_min", kLimitesYMin}, regras.Areas.Y_Min);
    visita(Parametro{"areas", "y_max", kLimitesYMax}, regras.Areas.Y_Max);
}

inline std::string Texto_Fora_Da_Faixa(int64_t valor, LimitesParametro faixa) {
    return std::to_string(valor) + " is out of range (" + std::to_string(faixa.Minimo) + ".." +
           std::to_string(faixa.Maximo) + ")";
}

} // namespace zandova::parametros
