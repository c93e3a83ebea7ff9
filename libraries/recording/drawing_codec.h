// The strategies' drawings of a block of steps as the match file stores
// them. Most steps draw what the step before drew, or nearly: a step that
// repeats its team's last drawing costs one bit, and a new drawing stores
// each shape's coordinates as differences from the same shape of the
// team's last drawing. The structure (which teams changed, kinds, colours,
// layers, texts) and the coordinates go in two streams, one after the
// other, so that each compresses with its own kind; zstd over the whole.
#pragma once

#include "zandova/strategy_drawing.h"
#include "zandova/team.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zandova::desenhos {

// Both teams' drawings after one step; empty for a strategy that drew
// nothing (or cannot draw).
using DesenhosPasso = PorEquipe<DesenhoEquipe>;

// Where the robots (blue 1..3, yellow 1..3) and the ball stood after each
// step of the block, x and y: the rows' own numbers. A shape that follows
// a robot or the ball moves as it does, and is stored as its difference
// from that motion.
using Posicoes = std::array<std::array<int16_t, 2>, 7>;

// The compressed bytes of a block's drawings, step by step.
std::string Codifica(std::span<const DesenhosPasso> passos, std::span<const Posicoes> posicoes,
                     int nivel_compressao);

// The drawings of a block of steps back (as many as posicoes); throws
// ErroGravacao (naming onde) for bytes that are not such a block. Every
// drawing read is sound (DesenhoEquipe::Saneia).
std::vector<DesenhosPasso> Decodifica(std::string_view comprimido,
                                      std::span<const Posicoes> posicoes, const std::string &onde);

} // namespace zandova::desenhos
