// A call of the referee: the rule that made it, the set-piece button to
// press, and the evidence, as a JSON line for an events file and as a line
// for the window's status bar.
#pragma once

#include "zandova/referee/observation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zandova {

enum class RegraArbitro : uint8_t {
    Bola_Presa,      // R1, stuck_ball
    Dois_Defensores, // R2, two_defenders
    Dois_Atacantes,  // R3, two_attackers
};

// The operator's set-piece buttons the referee presses, named as the
// toolbar names them.
enum class BotaoArbitro : uint8_t {
    PenaltiE1,
    PenaltiE2,
    Tiro_de_Meta_E1,
    Tiro_de_Meta_E2,
    Bola_Presa,
};

inline constexpr int kNumeroRegras = 3;
inline constexpr int kNumeroBotoes = 5;

inline constexpr BotaoArbitro Penalti_Para(CorEquipe cor) {
    return cor == CorEquipe::Azul ? BotaoArbitro::PenaltiE1 : BotaoArbitro::PenaltiE2;
}
inline constexpr BotaoArbitro Tiro_De_Meta_Para(CorEquipe cor) {
    return cor == CorEquipe::Azul ? BotaoArbitro::Tiro_de_Meta_E1 : BotaoArbitro::Tiro_de_Meta_E2;
}

struct RoboVisto {
    CorEquipe Time = CorEquipe::Azul;
    int32_t Numero = 1; // 1..3
    PontoCampo Centro;
    bool operator==(const RoboVisto &) const = default;
};

// R1 in an area: the defending team's robot nearest to the ball, which
// decides between a penalty (within Alcance) and a goal kick.
struct DefensorMaisProximo {
    RoboVisto Robo;
    uint64_t Distancia_Quadrada = 0;
    int32_t Alcance = 0;
    bool operator==(const DefensorMaisProximo &) const = default;
};

struct EvidenciaBolaPresa {
    PontoCampo Ancora;
    // Set when the ball is in an area (the area of Defensor->Robo.Time).
    std::optional<DefensorMaisProximo> Defensor;
    // The free-ball quarter 1..4 when the ball is in no area, else 0.
    int32_t Quadrante = 0;
    bool operator==(const EvidenciaBolaPresa &) const = default;
};

struct EvidenciaRobosNaArea {
    CorEquipe Dona_Da_Area = CorEquipe::Azul;
    std::vector<RoboVisto> Robos; // the team's robots in the area on the call row
    int32_t Minimo = 0;           // the robots the rule asks for
    bool operator==(const EvidenciaRobosNaArea &) const = default;
};

struct ChamadaArbitro {
    long Passo = 0;
    RegraArbitro Regra = RegraArbitro::Bola_Presa;
    // R1: the team whose area holds the ball (empty for a free ball);
    // R2 and R3: the team whose robots were counted.
    std::optional<CorEquipe> Time;
    BotaoArbitro Botao = BotaoArbitro::Bola_Presa;
    PontoCampo Bola;
    int32_t Contagem = 0; // the rule's count of play rows when it called
    std::variant<EvidenciaBolaPresa, EvidenciaRobosNaArea> Evidencia;
    bool operator==(const ChamadaArbitro &) const = default;
};

std::string_view Codigo_Da_Regra(RegraArbitro regra); // "R1"
std::string_view Nome_Da_Regra(RegraArbitro regra);   // "stuck_ball"
std::string_view Nome_Do_Botao(BotaoArbitro botao);   // "PenaltiE2"

// One line of JSON without the newline, keys in a fixed order, e.g.
// {"step":1234,"rule":"R1","name":"stuck_ball","call":"Bola_Presa",
//  "evidence":{"ball":[640,455],"anchor":[650,450],"count":500,"quarter":2}}
std::string Linha_Json(const ChamadaArbitro &chamada);

// The status-bar line, e.g. "Árbitro: bola presa há 10 s, bola presa no
// quadrante 2".
std::string Texto_Da_Chamada(const ChamadaArbitro &chamada);

// A match's calls counted by rule and button, for a closing summary.
class ContagemChamadas {
  public:
    void Conta(const ChamadaArbitro &chamada);
    long De(RegraArbitro regra, BotaoArbitro botao) const;
    long Total() const;
    // "referee calls: 3 (stuck_ball Bola_Presa 2, two_defenders PenaltiE2 1)",
    // or "referee calls: 0".
    std::string Resumo() const;
    bool operator==(const ContagemChamadas &) const = default;

  private:
    long contagem_[kNumeroRegras][kNumeroBotoes] = {};
};

} // namespace zandova
