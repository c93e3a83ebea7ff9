// zstd frames with their content size and checksum: a damaged block is
// found when it is read, not shown as a wrong match.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zandova::zstd {

std::string Comprime(std::string_view dados, int nivel);
// Throws ErroGravacao naming onde when the bytes are not a whole, intact
// frame, or when its content is not between menor and maior bytes: what
// the frame claims is checked before anything is allocated, and the
// decompression stops as soon as it would pass maior, whatever the frame
// claimed. A frame must be the whole of the bytes.
std::string Descomprime(std::string_view frame, const std::string &onde, std::size_t menor,
                        std::size_t maior);

} // namespace zandova::zstd
