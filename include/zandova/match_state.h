// Everything that decides the future of a match, as one value: copying it
// takes a snapshot, assigning it back restores the match to that moment,
// and its hash tells two moments apart.
#pragma once

#include "zandova/world_model.h"
#include "zandova_strategy.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zandova {

struct EstadoPartida {
    // The objects, with the poses that the next step starts from.
    TEquipe Equipe_Azul{CorEquipe::Azul};
    TEquipe Equipe_Amarelo{CorEquipe::Amarelo};
    TBola Bola;

    // The records as last published to the strategies, and the strategies'
    // commands, which keep what a strategy leaves unwritten.
    TEstadoEquipe Estado_Azul{};
    TEstadoEquipe Estado_Amarelo{};
    TEstadoEquipe Comandos_Azul{};
    TEstadoEquipe Comandos_Amarelo{};
    TEstadoObjeto Estado_Bola{};

    // The game state and the operator's flags.
    bool Partida_Iniciada = false;
    bool Partida_Paralisada = true;
    bool Estrategias_Carregadas = false;
    uint8_t Situacao = Inicio;
    // Elapsed match time, milliseconds: 20 per timer step.
    int32_t Tempo_Decorrido = 0;
    // Whether the timer Cronometro runs (a window's timer follows it).
    bool Cronometro_Ligado = false;

    // The score of this match.
    int32_t Gols_Azul = 0;
    int32_t Gols_Amarelo = 0;

    TEquipe &Equipe(CorEquipe lado) {
        return lado == CorEquipe::Azul ? Equipe_Azul : Equipe_Amarelo;
    }
    const TEquipe &Equipe(CorEquipe lado) const {
        return lado == CorEquipe::Azul ? Equipe_Azul : Equipe_Amarelo;
    }

    friend bool operator==(const EstadoPartida &, const EstadoPartida &) = default;
};

// The state as a list of whole numbers, in a fixed order: the game state
// and flags, the ball, the six robots (blue 1..3, yellow 1..3), the four
// team records and the published ball. Hashes, recordings and comparisons
// read the state through this one list.
inline constexpr std::size_t kNumerosDoEstado = 122;
using NumerosEstado = std::array<int32_t, kNumerosDoEstado>;

NumerosEstado Numeros_Do_Estado(const EstadoPartida &estado);
// The inverse: a state from its numbers (each is stored in the width of its
// field; flags read as true when not 0).
EstadoPartida Estado_Dos_Numeros(const NumerosEstado &numeros);

// FNV-1a, 64 bits: small, and stable across compilers and machines.
class HashFnv {
  public:
    void Bytes(std::string_view texto) {
        for (const char c : texto) {
            Byte(static_cast<uint8_t>(c));
        }
    }
    // A number as 8 little-endian bytes.
    void Numero(int64_t valor) {
        for (int i = 0; i < 8; ++i) {
            Byte(static_cast<uint8_t>(static_cast<uint64_t>(valor) >> (8 * i)));
        }
    }
    // Every number of the state, in the order of Numeros_Do_Estado.
    void Estado(const EstadoPartida &estado);
    uint64_t Valor() const { return valor_; }

  private:
    void Byte(uint8_t b) {
        valor_ ^= b;
        valor_ *= 0x100000001b3ULL;
    }
    uint64_t valor_ = 0xcbf29ce484222325ULL;
};

// The hash of one state.
uint64_t Hash(const EstadoPartida &estado);

} // namespace zandova
