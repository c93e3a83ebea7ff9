/*
 * Wraps zstd so that each compressed block is one frame carrying its content size and a checksum.
 * Reading it back either yields exactly that many bytes or throws ErroGravacao labelled with the
 * caller's onde. Comprime sets these frame options on a fresh context. Descomprime accepts only a
 * declared size no larger than kMaiorConteudo, allocates it once and requires the decoder to fill
 * it.
 */
#include "recording/zstd_frame.h"

#include "recording/match_recording.h"

#include <zstd.h>

#include <memory>

namespace zandova::zstd {

namespace {

// A frame that claims more than this is damaged, not a block: a block of
// rows is far smaller, and a reader must not be made to allocate gigabytes.
constexpr unsigned long long kMaiorConteudo = 256ULL << 20;

struct LiberaCCtx {
    void operator()(ZSTD_CCtx *contexto) const { ZSTD_freeCCtx(contexto); }
};

} // namespace

std::string Comprime(std::string_view dados, int nivel) {
    // LiberaCCtx frees the context on every exit, including the throws below.
    const std::unique_ptr<ZSTD_CCtx, LiberaCCtx> contexto(ZSTD_createCCtx());
    if (!contexto) {
        throw ErroGravacao("zstd: no memory for a compression context");
    }
    ZSTD_CCtx_setParameter(contexto.get(), ZSTD_c_compressionLevel, nivel);
    ZSTD_CCtx_setParameter(contexto.get(), ZSTD_c_checksumFlag, 1);
    // Descomprime depends on this flag: it rejects a frame with no recorded size as damaged.
    ZSTD_CCtx_setParameter(contexto.get(), ZSTD_c_contentSizeFlag, 1);
    // ZSTD_compressBound is the worst case, so compression cannot run out of room; the string is
    // cut to the real size afterwards.
    std::string saida(ZSTD_compressBound(dados.size()), '\0');
    const std::size_t tamanho =
        ZSTD_compress2(contexto.get(), saida.data(), saida.size(), dados.data(), dados.size());
    if (ZSTD_isError(tamanho)) {
        throw ErroGravacao(std::string("zstd: ") + ZSTD_getErrorName(tamanho));
    }
    saida.resize(tamanho);
    return saida;
}

std::string Descomprime(std::string_view frame, const std::string &onde) {
    const unsigned long long tamanho = ZSTD_getFrameContentSize(frame.data(), frame.size());
    if (tamanho == ZSTD_CONTENTSIZE_ERROR || tamanho == ZSTD_CONTENTSIZE_UNKNOWN ||
        tamanho > kMaiorConteudo) {
        throw ErroGravacao(onde + ": a compressed section is damaged (no zstd frame)");
    }
    std::string saida(static_cast<std::size_t>(tamanho), '\0');
    const std::size_t lidos =
        ZSTD_decompress(saida.data(), saida.size(), frame.data(), frame.size());
    // A frame that decodes to fewer bytes than it declared is reported as short.
    if (ZSTD_isError(lidos) || lidos != saida.size()) {
        throw ErroGravacao(onde + ": a compressed section is damaged (" +
                           (ZSTD_isError(lidos) ? ZSTD_getErrorName(lidos) : "short") + ")");
    }
    return saida;
}

} // namespace zandova::zstd
