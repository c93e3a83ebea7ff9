/*
 * Builds a CSV trace of a match in an in-memory string and writes it to a FILE in blocks of about
 * 1 MiB. The trace is one header, then one row per step: step, situation, elapsed time, both goal
 * counters, the ball, then angle, speed, x and y of the three blue robots and the three yellow
 * ones, in the header's order. Write errors are latched in falhou_ and reported by Descarrega. The
 * destructor flushes what remains.
 */
#include "tools/match_trace.h"

#include "match/goal_counters.h"

#include <charconv>

namespace zandova {

namespace {
// A row is at most 33 numbers of up to 20 characters plus commas, well under 4096 bytes. The extra
// reserve therefore holds the row that crosses the threshold without reallocating.
constexpr std::size_t kBlocoEscrita = 1 << 20;
constexpr const char *kNomesRobos[6] = {"azul1",    "azul2",    "azul3",
                                        "amarelo1", "amarelo2", "amarelo3"};
} // namespace

// With no destination nothing is reserved, and the rows stay in buffer_ because Escreve_Linha
// never flushes them.
RastroCsv::RastroCsv(std::FILE *destino) : destino_(destino) {
    buffer_.reserve(destino_ != nullptr ? kBlocoEscrita + 4096 : 0);
}

RastroCsv::~RastroCsv() { Descarrega(); }

void RastroCsv::Escreve_Cabecalho() {
    buffer_ +=
        "step,situacao,tempo,gols_azul,gols_amarelo,bola_direcao,bola_velocidade,bola_x,bola_y";
    for (const char *robo : kNomesRobos) {
        for (const char *campo : {"_angulo", "_velocidade", "_x", "_y"}) {
            buffer_ += ',';
            buffer_ += robo;
            buffer_ += campo;
        }
    }
    buffer_ += '\n';
}

void RastroCsv::Numero(long long valor) {
    // 24 bytes hold any long long; the longest, -9223372036854775808, is 20 characters.
    char texto[24];
    const auto fim = std::to_chars(texto, texto + sizeof texto, valor).ptr;
    buffer_.append(texto, fim);
}

void RastroCsv::Escreve_Linha(int passo, const TCampo &campo) {
    Numero(passo);
    for (const long long valor :
         {static_cast<long long>(campo.Situacao), static_cast<long long>(campo.Tempo_Decorrido),
          static_cast<long long>(Gols_Azul), static_cast<long long>(Gols_Amarelo),
          static_cast<long long>(campo.Bola.Direcao), static_cast<long long>(campo.Bola.Velocidade),
          static_cast<long long>(campo.Bola.X), static_cast<long long>(campo.Bola.Y)}) {
        buffer_ += ',';
        Numero(valor);
    }
    for (const TEquipe *equipe : {&campo.Equipe_Azul, &campo.Equipe_Amarelo}) {
        for (int n = 1; n <= 3; ++n) {
            const TMovimento &m = equipe->Robo(n).Movimento;
            for (const int16_t valor : {m.Angulo, m.Velocidade, m.X, m.Y}) {
                buffer_ += ',';
                Numero(valor);
            }
        }
    }
    buffer_ += '\n';
    if (destino_ != nullptr && buffer_.size() >= kBlocoEscrita) {
        Descarrega();
    }
}

// A failed fwrite still clears the buffer, so those rows are dropped, not retried. Once falhou_ is
// set, every later call returns false.
bool RastroCsv::Descarrega() {
    if (destino_ == nullptr) {
        return !falhou_;
    }
    if (!buffer_.empty()) {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), destino_) != buffer_.size()) {
            falhou_ = true;
        }
        buffer_.clear();
    }
    if (std::fflush(destino_) != 0) {
        falhou_ = true;
    }
    return !falhou_;
}

} // namespace zandova
