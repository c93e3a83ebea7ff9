// zstd frames with their content size and checksum: a damaged block is
// found when it is read, not shown as a wrong match.
#pragma once

#include <string>
#include <string_view>

namespace zandova::zstd {

std::string Comprime(std::string_view dados, int nivel);
// Throws ErroGravacao naming onde when the bytes are not a whole, intact
// frame.
std::string Descomprime(std::string_view frame, const std::string &onde);

} // namespace zandova::zstd
