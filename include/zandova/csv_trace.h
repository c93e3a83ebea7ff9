// The CSV trace of a match: one row per step with the situation, the clock,
// the score, the ball and the six robots as they stand after the step; on
// request, each robot's commanded heading and speed after them.
#pragma once

#include "zandova/match_state.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace zandova {

// Appends to a memory buffer and hands it to a file in large blocks, so
// that writing the trace costs little beside the steps it records.
class RastroCsv {
  public:
    // The columns beyond the standing ones: each robot's heading and speed
    // as commanded (what the match took of its strategy's command).
    enum class Colunas : uint8_t { Padrao, Com_Comandos };

    // destino may be nullptr: the trace then stays in memory (Texto()).
    explicit RastroCsv(std::FILE *destino, Colunas colunas = Colunas::Padrao);
    ~RastroCsv();
    RastroCsv(const RastroCsv &) = delete;
    RastroCsv &operator=(const RastroCsv &) = delete;

    void Escreve_Cabecalho();
    void Escreve_Linha(long passo, const EstadoPartida &estado);
    // Writes what is buffered; false when the file refused it.
    bool Descarrega();
    // Writes what is buffered straight to the file's descriptor with
    // write(2) alone, for a program that ends on a fault (from a signal
    // handler too): every complete row reaches the file. The file's own
    // buffer holds nothing then, as every Descarrega empties it.
    void Descarrega_De_Emergencia() const noexcept;

    const std::string &Texto() const { return buffer_; }

  private:
    std::FILE *destino_;
    int descritor_;
    std::string buffer_;
    Colunas colunas_;
    bool falhou_ = false;
};

} // namespace zandova
