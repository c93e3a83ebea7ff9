#include "recording/zstd_frame.h"

#include "recording/match_recording.h"

#include <zstd.h>

#include <algorithm>
#include <memory>

namespace zandova::zstd {

namespace {

// A frame that claims more than this is damaged whatever its caller allows:
// a block of rows or the events of a match are far smaller, and a reader
// must not be made to allocate gigabytes.
constexpr unsigned long long kMaiorConteudo = 256ULL << 20;

// 2^27 bytes: zstd's own default limit for decompression, far above what
// the levels used here (at most 19) ask of a frame this size.
constexpr int kMaiorJanelaLog = 27;

struct LiberaCCtx {
    void operator()(ZSTD_CCtx *contexto) const { ZSTD_freeCCtx(contexto); }
};
struct LiberaDCtx {
    void operator()(ZSTD_DCtx *contexto) const { ZSTD_freeDCtx(contexto); }
};

} // namespace

std::string Comprime(std::string_view dados, int nivel) {
    const std::unique_ptr<ZSTD_CCtx, LiberaCCtx> contexto(ZSTD_createCCtx());
    if (!contexto) {
        throw ErroGravacao("zstd: no memory for a compression context");
    }
    ZSTD_CCtx_setParameter(contexto.get(), ZSTD_c_compressionLevel, nivel);
    ZSTD_CCtx_setParameter(contexto.get(), ZSTD_c_checksumFlag, 1);
    ZSTD_CCtx_setParameter(contexto.get(), ZSTD_c_contentSizeFlag, 1);
    std::string saida(ZSTD_compressBound(dados.size()), '\0');
    const std::size_t tamanho =
        ZSTD_compress2(contexto.get(), saida.data(), saida.size(), dados.data(), dados.size());
    if (ZSTD_isError(tamanho)) {
        throw ErroGravacao(std::string("zstd: ") + ZSTD_getErrorName(tamanho));
    }
    saida.resize(tamanho);
    return saida;
}

std::string Descomprime(std::string_view frame, const std::string &onde, std::size_t menor,
                        std::size_t maior) {
    const auto danificada = [&](const std::string &porque) {
        return ErroGravacao(onde + ": a compressed section is damaged (" + porque + ")");
    };
    maior = std::min<std::size_t>(maior, kMaiorConteudo);
    const unsigned long long tamanho = ZSTD_getFrameContentSize(frame.data(), frame.size());
    if (tamanho == ZSTD_CONTENTSIZE_ERROR || tamanho == ZSTD_CONTENTSIZE_UNKNOWN) {
        throw danificada("no zstd frame");
    }
    if (tamanho < menor || tamanho > maior) {
        throw danificada("it claims " + std::to_string(tamanho) + " bytes where " +
                         std::to_string(menor) + ".." + std::to_string(maior) + " fit");
    }
    const std::unique_ptr<ZSTD_DCtx, LiberaDCtx> contexto(ZSTD_createDCtx());
    if (!contexto) {
        throw ErroGravacao("zstd: no memory for a decompression context");
    }
    // zstd sizes its buffers by the smaller of the frame's window and its
    // content size: both are bounded, the window by this limit.
    ZSTD_DCtx_setParameter(contexto.get(), ZSTD_d_windowLogMax, kMaiorJanelaLog);
    // The claimed size is only a claim: the output buffer holds one byte
    // more, so that a frame yielding more than it said stops there.
    std::string saida(static_cast<std::size_t>(tamanho) + 1, '\0');
    ZSTD_inBuffer entrada{frame.data(), frame.size(), 0};
    ZSTD_outBuffer destino{saida.data(), saida.size(), 0};
    std::size_t resta = 1;
    while (resta != 0) {
        const std::size_t antes_entrada = entrada.pos;
        const std::size_t antes_saida = destino.pos;
        resta = ZSTD_decompressStream(contexto.get(), &destino, &entrada);
        if (ZSTD_isError(resta)) {
            throw danificada(ZSTD_getErrorName(resta));
        }
        if (destino.pos > tamanho) {
            throw danificada("it holds more than the " + std::to_string(tamanho) +
                             " bytes it claims");
        }
        if (resta != 0 && entrada.pos == antes_entrada && destino.pos == antes_saida) {
            throw danificada("short");
        }
    }
    if (entrada.pos != frame.size()) {
        throw danificada("bytes after the frame");
    }
    if (destino.pos != tamanho) {
        throw danificada("short");
    }
    saida.resize(destino.pos);
    return saida;
}

} // namespace zandova::zstd
