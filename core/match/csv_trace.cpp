#include "zandova/csv_trace.h"

#include <charconv>

#include <unistd.h>

namespace zandova {

namespace {
// Blocks of 64 KiB: few writes, and a buffer small enough to stay in the
// cache and to be touched (page-faulted) once, not a megabyte of it.
constexpr std::size_t kBlocoEscrita = 64 << 10;
// The step (at most 20 characters) and 32 numbers (44 with the commands) of
// at most 11 characters each (-2147483648), their commas and the newline.
constexpr std::size_t kMaiorPasso = 20;
constexpr std::size_t kMaiorNumero = 11;
constexpr std::size_t kMaiorLinha = kMaiorPasso + 44 * (kMaiorNumero + 1) + 1;
constexpr std::size_t kReservaEmMemoria = 2 << 20;
constexpr const char *kNomesRobos[6] = {"azul1",    "azul2",    "azul3",
                                        "amarelo1", "amarelo2", "amarelo3"};
} // namespace

// A trace kept in memory starts with room for a five-minute match, so that
// it is not copied over and over while it grows; pages it never fills are
// never touched.
RastroCsv::RastroCsv(std::FILE *destino, Colunas colunas)
    : destino_(destino), descritor_(destino != nullptr ? fileno(destino) : -1), colunas_(colunas) {
    buffer_.reserve(destino_ != nullptr ? kBlocoEscrita + kMaiorLinha : kReservaEmMemoria);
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
    if (colunas_ == Colunas::Com_Comandos) {
        for (const char *robo : kNomesRobos) {
            for (const char *campo : {"_angulo_comandado", "_velocidade_comandada"}) {
                buffer_ += ',';
                buffer_ += robo;
                buffer_ += campo;
            }
        }
    }
    buffer_ += '\n';
}

// The row is formed in place and appended in one go.
void RastroCsv::Escreve_Linha(long passo, const EstadoPartida &estado) {
    char linha[kMaiorLinha];
    char *p = std::to_chars(linha, linha + kMaiorPasso, passo).ptr;
    const auto numero = [&](int32_t valor) {
        *p++ = ',';
        p = std::to_chars(p, p + kMaiorNumero, valor).ptr;
    };
    numero(estado.Situacao);
    numero(estado.Tempo_Decorrido);
    numero(estado.Gols_Azul);
    numero(estado.Gols_Amarelo);
    numero(estado.Bola.Direcao);
    numero(estado.Bola.Velocidade);
    numero(estado.Bola.X);
    numero(estado.Bola.Y);
    for (const TEquipe *equipe : {&estado.Equipe_Azul, &estado.Equipe_Amarelo}) {
        for (int n = 1; n <= 3; ++n) {
            const TMovimento &m = equipe->Robo(n).Movimento;
            numero(m.Angulo);
            numero(m.Velocidade);
            numero(m.X);
            numero(m.Y);
        }
    }
    if (colunas_ == Colunas::Com_Comandos) {
        for (const TEquipe *equipe : {&estado.Equipe_Azul, &estado.Equipe_Amarelo}) {
            for (int n = 1; n <= 3; ++n) {
                const TMovimento &m = equipe->Robo(n).Movimento;
                numero(m.Angulo_Comandado);
                numero(m.Velocidade_Comandada);
            }
        }
    }
    *p++ = '\n';
    buffer_.append(linha, p);
    if (destino_ != nullptr && buffer_.size() >= kBlocoEscrita) {
        Descarrega();
    }
}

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

void RastroCsv::Descarrega_De_Emergencia() const noexcept {
    if (descritor_ < 0) {
        return;
    }
    const char *dados = buffer_.data();
    std::size_t resta = buffer_.size();
    while (resta > 0) {
        const ssize_t n = ::write(descritor_, dados, resta);
        if (n <= 0) {
            return;
        }
        dados += n;
        resta -= static_cast<std::size_t>(n);
    }
}

} // namespace zandova
