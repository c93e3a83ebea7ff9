/*
 * Copies text byte by byte, keeping printable ASCII and valid multi-byte UTF-8 and writing every
 * other byte or C1 control as a hex escape, so that the output holds no control sequences.
 */
#include "recording/visible_text.h"

#include <cstdint>

namespace zandova {

namespace {

// Writes digitos hex digits, most significant first: 0x1b with 2 digits gives 1b, and 0x85 with 4
// gives 0085.
void escreve_hex(std::string &saida, const char *prefixo, unsigned valor, int digitos) {
    static constexpr char kDigitos[] = "0123456789abcdef";
    saida += prefixo;
    for (int i = digitos - 1; i >= 0; --i) {
        saida.push_back(kDigitos[(valor >> (4 * i)) & 0xF]);
    }
}

// The length of the valid UTF-8 sequence of more than one byte that starts
// at i, or 0 (overlong forms, surrogates and values past U+10FFFF are not
// valid).
std::size_t sequencia_utf8(std::string_view texto, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(texto[k]); };
    const uint8_t primeiro = byte(i);
    std::size_t tamanho = 0;
    uint8_t menor = 0x80;
    uint8_t maior = 0xBF;
    // Lead bytes C0 and C1 can only encode overlong forms and are rejected. After E0 the second
    // byte must be at least A0 (not overlong), after ED at most 9F (no surrogates), after F0 at
    // least 90, and after F4 at most 8F (no more than U+10FFFF).
    if (primeiro >= 0xC2 && primeiro <= 0xDF) {
        tamanho = 2;
    } else if (primeiro >= 0xE0 && primeiro <= 0xEF) {
        tamanho = 3;
        menor = primeiro == 0xE0 ? 0xA0 : 0x80;
        maior = primeiro == 0xED ? 0x9F : 0xBF;
    } else if (primeiro >= 0xF0 && primeiro <= 0xF4) {
        tamanho = 4;
        menor = primeiro == 0xF0 ? 0x90 : 0x80;
        maior = primeiro == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is checked before any continuation byte is read, so a sequence cut off by the end
    // of the text returns 0.
    if (i + tamanho > texto.size() || byte(i + 1) < menor || byte(i + 1) > maior) {
        return 0;
    }
    for (std::size_t k = 2; k < tamanho; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return tamanho;
}

} // namespace

std::string Texto_Visivel(std::string_view texto, bool manter_linhas) {
    std::string saida;
    // The input size is only a lower bound: each escape turns one byte into four or six
    // characters.
    saida.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        const auto byte = static_cast<uint8_t>(texto[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            saida.push_back(texto[i++]);
        } else if (byte < 0x80) {
            if (manter_linhas && (byte == '\n' || byte == '\t')) {
                saida.push_back(texto[i]);
            } else {
                escreve_hex(saida, "\\x", byte, 2);
            }
            ++i;
        } else if (const std::size_t tamanho = sequencia_utf8(texto, i); tamanho == 0) {
            escreve_hex(saida, "\\x", byte, 2);
            ++i;
        } else if (byte == 0xC2 && static_cast<uint8_t>(texto[i + 1]) <= 0x9F) {
            escreve_hex(saida, "\\u", static_cast<uint8_t>(texto[i + 1]), 4);
            i += 2;
        } else {
            saida.append(texto.substr(i, tamanho));
            i += tamanho;
        }
    }
    return saida;
}

} // namespace zandova
