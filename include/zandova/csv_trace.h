// The CSV trace of a match: one row per step with the situation, the clock,
// the score, the ball and the six robots as they stand after the step.
#pragma once

#include "zandova/match_state.h"

#include <cstdio>
#include <string>

namespace zandova {

// Appends to a memory buffer and hands it to a file in large blocks, so
// that writing the trace costs little beside the steps it records.
class RastroCsv {
  public:
    // destino may be nullptr: the trace then stays in memory (Texto()).
    explicit RastroCsv(std::FILE *destino);
    ~RastroCsv();
    RastroCsv(const RastroCsv &) = delete;
    RastroCsv &operator=(const RastroCsv &) = delete;

    void Escreve_Cabecalho();
    void Escreve_Linha(long passo, const EstadoPartida &estado);
    // Writes what is buffered; false when the file refused it.
    bool Descarrega();

    const std::string &Texto() const { return buffer_; }

  private:
    std::FILE *destino_;
    std::string buffer_;
    bool falhou_ = false;
};

} // namespace zandova
