// The referee's ruleset: every number its rules use, the bounds each may be
// chosen within, and the TOML file that holds one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zandova {

// A closed range of values a parameter may take.
struct LimitesParametro {
    int32_t Minimo;
    int32_t Maximo;
};

// The bounds of each parameter; the file, the bounds check and the fuzz
// builder all use these. Rows are play rows of 20 ms; lengths are field
// units. The area bounds keep each area in its own half and its y range
// around the centre line, so that the two areas can never overlap and never
// be empty.
inline constexpr LimitesParametro kLimitesVersao{1, 1000000};
inline constexpr LimitesParametro kLimitesCaixa{0, 1300};     // stuck_ball.box
inline constexpr LimitesParametro kLimitesLinhas{1, 1000000}; // every rule's rows
inline constexpr LimitesParametro kLimitesAlcance{0, 2000};   // stuck_ball.defender_reach
inline constexpr LimitesParametro kLimitesRobos{1, 3};        // two_defenders/two_attackers.robots
inline constexpr LimitesParametro kLimitesAzulXMax{0, 649};   // areas.blue_x_max
inline constexpr LimitesParametro kLimitesAmareloXMin{651, 1300}; // areas.yellow_x_min
inline constexpr LimitesParametro kLimitesYMin{0, 450};           // areas.y_min
inline constexpr LimitesParametro kLimitesYMax{450, 900};         // areas.y_max

// R1: a ball that stays within Caixa units (in x and in y) of an anchor for
// Linhas play rows. In an area, a penalty when a defender's centre is within
// Alcance_Defensor of the ball's, else a goal kick; elsewhere a free ball.
struct RegraBolaPresa {
    bool Ligada = true;
    int32_t Caixa = 30;
    int32_t Linhas = 500;
    int32_t Alcance_Defensor = 111;
    bool operator==(const RegraBolaPresa &) const = default;
};

// R2 and R3: Robos or more robots of a team in an area with the ball for
// Linhas play rows in a row.
struct RegraRobosNaArea {
    bool Ligada = true;
    int32_t Robos = 2;
    int32_t Linhas = 100;
    bool operator==(const RegraRobosNaArea &) const = default;
};

// Blue's area is x <= Azul_X_Max, yellow's x >= Amarelo_X_Min, both with
// Y_Min <= y <= Y_Max. There is no outer x limit: a centre inside a goal
// is in that goal's area.
struct AreasArbitro {
    int32_t Azul_X_Max = 150;
    int32_t Amarelo_X_Min = 1150;
    int32_t Y_Min = 150;
    int32_t Y_Max = 750;
    bool operator==(const AreasArbitro &) const = default;
};

// The member initialisers are ruleset version 1, the built-in default.
struct RegrasArbitro {
    int32_t Versao = 1;
    RegraBolaPresa Bola_Presa;        // R1, [stuck_ball]
    RegraRobosNaArea Dois_Defensores; // R2, [two_defenders]
    RegraRobosNaArea Dois_Atacantes;  // R3, [two_attackers]
    AreasArbitro Areas;               // [areas]
    bool operator==(const RegrasArbitro &) const = default;
};

// The built-in ruleset, version 1.
RegrasArbitro Regras_Padrao();

// The first parameter outside its bounds, as
// "stuck_ball.rows: 0 is out of range (1..1000000)"; nothing when every
// parameter is within its bounds.
std::optional<std::string> Fora_Dos_Limites(const RegrasArbitro &regras);

// A ruleset within bounds from arbitrary bytes, for a fuzzer: four bytes per
// parameter (little-endian; missing bytes read as zero), in the order the
// file lists the parameters. A flag takes the lowest bit; a number becomes
// Minimo + value mod (Maximo - Minimo + 1), so that every value in bounds,
// both ends included, can be drawn.
RegrasArbitro Regras_De_Bytes(std::span<const uint8_t> bytes);

// A ruleset file that cannot be used: what() reads
// "rules.toml:7: stuck_ball.rows: 0 is out of range (1..1000000)"; the line
// (0) and the key ("") are left out when there is none.
class ErroRegras : public std::runtime_error {
  public:
    ErroRegras(std::string arquivo, int linha, std::string chave, const std::string &motivo);

    const std::string &Arquivo() const { return arquivo_; }
    int Linha() const { return linha_; }
    const std::string &Chave() const { return chave_; }

  private:
    std::string arquivo_;
    int linha_;
    std::string chave_;
};

// Reads a ruleset from a TOML file. Keys left out take the default; an
// unreadable file, a syntax error, an unknown table or key, a value of the
// wrong type or out of bounds throws ErroRegras.
RegrasArbitro Le_Regras(const std::filesystem::path &arquivo);

// The same from TOML text (a ruleset embedded in a recording, say); nome
// stands for the file in the messages.
RegrasArbitro Le_Regras_Texto(std::string_view texto, const std::string &nome);

// The ruleset as TOML text that Le_Regras_Texto reads back to an equal one.
std::string Escreve_Regras(const RegrasArbitro &regras);

} // namespace zandova
