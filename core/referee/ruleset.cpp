/*
 * Provides the default referee ruleset, a bounds check, a total mapping from raw bytes to a
 * ruleset, and ErroRegras's message. All of these walk the fields with parametros::Visita, which
 * hands over each parameter's descriptor together with its bool or int32_t field.
 */
#include "zandova/referee/ruleset.h"

#include "referee/ruleset_parameters.h"

#include <type_traits>
#include <utility>

namespace zandova {

RegrasArbitro Regras_Padrao() { return RegrasArbitro{}; }

std::optional<std::string> Fora_Dos_Limites(const RegrasArbitro &regras) {
    // Only the first out-of-range parameter in visit order is reported; the result is nullopt when
    // every integer is in range.
    std::optional<std::string> primeiro;
    parametros::Visita(regras, [&](const parametros::Parametro &parametro, const auto &campo) {
        // A flag is always in bounds.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(campo)>, int32_t>) {
            if (!primeiro && (campo < parametro.Faixa.Minimo || campo > parametro.Faixa.Maximo)) {
                primeiro = parametro.Nome_Completo() + ": " +
                           parametros::Texto_Fora_Da_Faixa(campo, parametro.Faixa);
            }
        }
    });
    return primeiro;
}

// Any byte sequence, including an empty one, gives a ruleset within bounds. Each parameter takes
// the next 4 bytes as a little-endian value, and bytes past the end read as zero. Flags keep only
// the low bit.
RegrasArbitro Regras_De_Bytes(std::span<const uint8_t> bytes) {
    constexpr std::size_t kBytesPorParametro = 4;
    RegrasArbitro regras;
    std::size_t posicao = 0;
    parametros::Visita(regras, [&](const parametros::Parametro &parametro, auto &campo) {
        uint32_t valor = 0;
        for (std::size_t i = 0; i < kBytesPorParametro; ++i, ++posicao) {
            if (posicao < bytes.size()) {
                valor |= static_cast<uint32_t>(bytes[posicao]) << (8 * i);
            }
        }
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(campo)>, bool>) {
            campo = (valor & 1U) != 0;
        } else {
            const auto faixa = static_cast<uint32_t>(static_cast<int64_t>(parametro.Faixa.Maximo) -
                                                     parametro.Faixa.Minimo + 1);
            // Integers wrap into [Minimo, Maximo] by modulo over the range's width: with a range
            // of 1..3 and a value of 7, the field is 1 + 7 % 3 = 2.
            campo =
                static_cast<int32_t>(parametro.Faixa.Minimo + static_cast<int64_t>(valor % faixa));
        }
    });
    return regras;
}

namespace {

std::string Mensagem(const std::string &arquivo, int linha, const std::string &chave,
                     const std::string &motivo) {
    std::string texto = arquivo;
    // A line of 0 or below is left out, as is an empty key, giving e.g. "f.toml: motivo" or
    // "f.toml:3: t.k: motivo".
    if (linha > 0) {
        texto += ':';
        texto += std::to_string(linha);
    }
    texto += ": ";
    if (!chave.empty()) {
        texto += chave;
        texto += ": ";
    }
    texto += motivo;
    return texto;
}

} // namespace

ErroRegras::ErroRegras(std::string arquivo, int linha, std::string chave, const std::string &motivo)
    : std::runtime_error(Mensagem(arquivo, linha, chave, motivo)), arquivo_(std::move(arquivo)),
      linha_(linha), chave_(std::move(chave)) {}

} // namespace zandova
