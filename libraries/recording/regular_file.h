// A file opened for reading only if it is a regular file: a FIFO would
// block the reader forever and a directory gives a confusing error, so both
// are refused by name before a byte is read. Reads go by offset (pread), so
// a reader can seek without a stream's state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zandova {

class ArquivoRegular {
  public:
    // Throws ErroGravacao naming the file and saying what it is (o_que:
    // "match file", "results file") when it cannot be opened or is not a
    // regular file.
    ArquivoRegular(const std::filesystem::path &caminho, const char *o_que);
    ~ArquivoRegular();
    ArquivoRegular(const ArquivoRegular &) = delete;
    ArquivoRegular &operator=(const ArquivoRegular &) = delete;

    uint64_t Tamanho() const { return tamanho_; }
    // Reads tamanho bytes at posicao into destino; false when the file
    // gives fewer (it shrank) or a read fails.
    bool Le(uint64_t posicao, std::size_t tamanho, char *destino) const;

  private:
    int descritor_ = -1;
    uint64_t tamanho_ = 0;
};

} // namespace zandova
