/*
 * Opens a path read-only without blocking, uses fstat on the opened descriptor to refuse anything
 * but a regular file, and records the size. Each failure closes the descriptor and throws
 * ErroGravacao with the path and the kind of object. Reads use pread at explicit offsets until the
 * object is destroyed.
 */
#include "recording/regular_file.h"

#include "recording/match_recording.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zandova {

namespace {

const char *tipo_do_arquivo(mode_t modo) {
    if (S_ISDIR(modo)) {
        return "a directory";
    }
    if (S_ISFIFO(modo)) {
        return "a FIFO";
    }
    if (S_ISSOCK(modo)) {
        return "a socket";
    }
    if (S_ISCHR(modo) || S_ISBLK(modo)) {
        return "a device";
    }
    return "not a plain file";
}

} // namespace

ArquivoRegular::ArquivoRegular(const std::filesystem::path &caminho, const char *o_que) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer before fstat could tell what it is.
    descritor_ = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descritor_ < 0) {
        throw ErroGravacao(caminho.string() + ": cannot open the " + o_que + ": " +
                           std::strerror(errno));
    }
    struct stat estado {};
    // fstat checks the descriptor that was actually opened, not the path, which could change in
    // between.
    if (::fstat(descritor_, &estado) != 0) {
        // errno is saved because close may overwrite it before the message is built.
        const int erro = errno;
        ::close(descritor_);
        throw ErroGravacao(caminho.string() + ": cannot read the " + o_que + ": " +
                           std::strerror(erro));
    }
    if (!S_ISREG(estado.st_mode)) {
        ::close(descritor_);
        throw ErroGravacao(caminho.string() + ": cannot read the " + o_que + ": it is " +
                           tipo_do_arquivo(estado.st_mode) + ", not a regular file");
    }
    // The size is taken once, at open; if the file later shrinks, Le reports it by returning
    // false.
    tamanho_ = static_cast<uint64_t>(estado.st_size);
}

ArquivoRegular::~ArquivoRegular() { ::close(descritor_); }

bool ArquivoRegular::Le(uint64_t posicao, std::size_t tamanho, char *destino) const {
    // pread may return fewer bytes than asked, so the loop keeps going. For 10 bytes at offset 95
    // of a 100-byte file, it gets 5 bytes and then 0, and returns false. EINTR retries.
    while (tamanho > 0) {
        const ssize_t lidos = ::pread(descritor_, destino, tamanho, static_cast<off_t>(posicao));
        if (lidos < 0 && errno == EINTR) {
            continue;
        }
        if (lidos <= 0) {
            return false;
        }
        destino += lidos;
        tamanho -= static_cast<std::size_t>(lidos);
        posicao += static_cast<uint64_t>(lidos);
    }
    return true;
}

} // namespace zandova
