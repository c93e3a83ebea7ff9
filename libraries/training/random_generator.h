// The training environments' own random numbers: a seed draws the same
// numbers on every machine, compiler and standard library (the
// distributions of <random> are not specified bit for bit, so none is used).
#pragma once

#include <cstdint>

namespace zandova::treino {

// xoshiro256** with its state filled from the seed by SplitMix64.
class GeradorAleatorio {
  public:
    explicit GeradorAleatorio(uint64_t semente = 0) {
        for (uint64_t &palavra : estado_) {
            semente += 0x9E3779B97F4A7C15ULL;
            uint64_t z = semente;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            palavra = z ^ (z >> 31);
        }
    }

    uint64_t Proximo() {
        const uint64_t resultado = gira(estado_[1] * 5, 7) * 9;
        const uint64_t t = estado_[1] << 17;
        estado_[2] ^= estado_[0];
        estado_[3] ^= estado_[1];
        estado_[1] ^= estado_[2];
        estado_[0] ^= estado_[3];
        estado_[2] ^= t;
        estado_[3] = gira(estado_[3], 45);
        return resultado;
    }

    // A whole number in minimo..maximo, every one equally likely: draws
    // that fall in the short last stretch of the 64-bit range are redrawn.
    int32_t Inteiro(int32_t minimo, int32_t maximo) {
        const uint64_t amplitude =
            static_cast<uint64_t>(static_cast<int64_t>(maximo) - static_cast<int64_t>(minimo)) + 1;
        const uint64_t limite = UINT64_MAX - UINT64_MAX % amplitude;
        uint64_t sorteio = Proximo();
        while (sorteio >= limite) {
            sorteio = Proximo();
        }
        return static_cast<int32_t>(static_cast<int64_t>(minimo) +
                                    static_cast<int64_t>(sorteio % amplitude));
    }

    bool operator==(const GeradorAleatorio &) const = default;

  private:
    static uint64_t gira(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    uint64_t estado_[4];
};

} // namespace zandova::treino
