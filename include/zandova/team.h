// The one type every interface of the simulator names a team by.
#pragma once

#include <array>
#include <cstdint>

namespace zandova {

// Its number (0 blue, 1 yellow) is the plug-in's Lado_Azul and
// Lado_Amarelo, and what files, arrays and tables carry (Numero_Equipe).
enum class CorEquipe : uint8_t {
    Azul = 0,    // blue, Tatica1, defends x = 0
    Amarelo = 1, // yellow, Tatica2, defends x = 1300
};

inline constexpr CorEquipe Adversaria(CorEquipe cor) {
    return cor == CorEquipe::Azul ? CorEquipe::Amarelo : CorEquipe::Azul;
}
// The team's number: 0 blue, 1 yellow.
inline constexpr uint8_t Numero_Equipe(CorEquipe cor) { return static_cast<uint8_t>(cor); }
// The team of a number that is known to be 0 or 1 (anything else is yellow).
inline constexpr CorEquipe Equipe_Do_Numero(unsigned numero) {
    return numero == 0 ? CorEquipe::Azul : CorEquipe::Amarelo;
}

// One value for each team, looked up by the team.
template <typename T> struct PorEquipe {
    std::array<T, 2> Valores{};
    T &operator[](CorEquipe cor) { return Valores[Numero_Equipe(cor)]; }
    const T &operator[](CorEquipe cor) const { return Valores[Numero_Equipe(cor)]; }
    // Blue's, then yellow's.
    auto begin() { return Valores.begin(); }
    auto end() { return Valores.end(); }
    auto begin() const { return Valores.begin(); }
    auto end() const { return Valores.end(); }
    bool operator==(const PorEquipe &) const = default;
};

} // namespace zandova
