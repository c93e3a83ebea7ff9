#include "recording/block_codec.h"

#include "recording/zstd_frame.h"

namespace zandova::bloco {

namespace {

// Zigzag: small magnitudes of either sign become small unsigned numbers.
uint32_t zigzag(int32_t valor) {
    return (static_cast<uint32_t>(valor) << 1) ^ static_cast<uint32_t>(valor >> 31);
}
int32_t de_zigzag(uint32_t valor) {
    return static_cast<int32_t>((valor >> 1) ^ (~(valor & 1) + 1));
}

void escreve_varint(std::string &saida, uint32_t valor) {
    while (valor >= 0x80) {
        saida.push_back(static_cast<char>((valor & 0x7F) | 0x80));
        valor >>= 7;
    }
    saida.push_back(static_cast<char>(valor));
}

// The difference of two numbers of a row, in 32-bit two's complement: the
// sum in the reader undoes it exactly, whatever the values.
int32_t diferenca(int32_t depois, int32_t antes) {
    return static_cast<int32_t>(static_cast<uint32_t>(depois) - static_cast<uint32_t>(antes));
}
int32_t soma(int32_t antes, int32_t diferenca) {
    return static_cast<int32_t>(static_cast<uint32_t>(antes) + static_cast<uint32_t>(diferenca));
}

class LeitorVarint {
  public:
    LeitorVarint(std::string_view bytes, const std::string &onde) : bytes_(bytes), onde_(onde) {}

    uint32_t Proximo() {
        uint32_t valor = 0;
        // A 32-bit number takes at most five bytes of seven bits.
        for (int deslocamento = 0; deslocamento < 35; deslocamento += 7) {
            if (posicao_ >= bytes_.size()) {
                throw ErroGravacao(onde_ + ": a block ends in the middle of its numbers");
            }
            const auto byte = static_cast<uint8_t>(bytes_[posicao_++]);
            valor |= static_cast<uint32_t>(byte & 0x7F) << deslocamento;
            if ((byte & 0x80) == 0) {
                return valor;
            }
        }
        throw ErroGravacao(onde_ + ": a number of a block is longer than 32 bits");
    }
    bool No_Fim() const { return posicao_ == bytes_.size(); }

  private:
    std::string_view bytes_;
    const std::string &onde_;
    std::size_t posicao_ = 0;
};

} // namespace

std::string Codifica(std::span<const NumerosLinha> linhas, int nivel_compressao) {
    std::string cru;
    cru.reserve(linhas.size() * kColunasDaLinha + 16);
    for (std::size_t coluna = 0; coluna < kColunasDaLinha; ++coluna) {
        int32_t anterior = 0;
        for (const NumerosLinha &linha : linhas) {
            escreve_varint(cru, zigzag(diferenca(linha[coluna], anterior)));
            anterior = linha[coluna];
        }
    }
    return zstd::Comprime(cru, nivel_compressao);
}

std::vector<NumerosLinha> Decodifica(std::string_view comprimido, std::size_t quantas,
                                     const std::string &onde) {
    // Each number is one to five bytes of varint: what a block of quantas
    // rows decompresses to is known before zstd is asked for it.
    const std::size_t numeros = quantas * kColunasDaLinha;
    const std::string cru = zstd::Descomprime(comprimido, onde, numeros, numeros * 5);
    std::vector<NumerosLinha> linhas(quantas);
    LeitorVarint leitor(cru, onde);
    for (std::size_t coluna = 0; coluna < kColunasDaLinha; ++coluna) {
        int32_t anterior = 0;
        for (NumerosLinha &linha : linhas) {
            linha[coluna] = soma(anterior, de_zigzag(leitor.Proximo()));
            anterior = linha[coluna];
        }
    }
    if (!leitor.No_Fim()) {
        throw ErroGravacao(onde + ": a block holds more numbers than its rows");
    }
    return linhas;
}

} // namespace zandova::bloco
