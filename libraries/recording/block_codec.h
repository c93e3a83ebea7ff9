// A block of rows as the match file stores it: the first row whole (a
// keyframe), every later row as its difference from the row before, laid
// out column by column (a column changes little from row to row, and runs
// of zeros compress to almost nothing), each number a zigzag varint, the
// whole compressed with zstd.
#pragma once

#include "recording/match_recording.h"

#include <span>
#include <string>
#include <vector>

namespace zandova::bloco {

// The compressed bytes of the rows (one block).
std::string Codifica(std::span<const NumerosLinha> linhas, int nivel_compressao);

// The rows back from a block of quantas rows; throws ErroGravacao (naming
// onde) when the bytes are not such a block. A frame that claims more or
// fewer bytes than quantas rows can take is refused before it is
// decompressed.
std::vector<NumerosLinha> Decodifica(std::string_view comprimido, std::size_t quantas,
                                     const std::string &onde);

} // namespace zandova::bloco
