/*
 * Opens a strategy library from an absolute path, checking the file first so that common mistakes
 * get a plain message, then binds Acoes_Robos by name and keeps the handle open until destruction.
 * Every failure throws ErroEstrategia naming the path and the reason. De_Funcao wraps a bare
 * function pointer as an Estrategia, and Diretorio_Executavel gives the directory for the default
 * library paths.
 */
#include "zandova/strategy.h"

#include <dlfcn.h>

#include <system_error>

namespace zandova {

namespace fs = std::filesystem;

namespace {

std::string ultimo_erro_dl() {
    // dlerror reports and clears the last error, so it is read right after the failing call.
    const char *erro = dlerror();
    return erro != nullptr ? erro : "unknown error";
}

// Reasons that dlopen words poorly (or not at all) are found first.
void verifica_arquivo(const fs::path &caminho) {
    std::error_code erro;
    const fs::file_status estado = fs::status(caminho, erro);
    if (erro || !fs::exists(estado)) {
        throw ErroEstrategia(caminho.string() + ": file not found");
    }
    if (fs::is_directory(estado)) {
        throw ErroEstrategia(caminho.string() + ": is a directory, not a strategy library");
    }
    if (!fs::is_regular_file(estado)) {
        throw ErroEstrategia(caminho.string() + ": not a regular file");
    }
    // When the size cannot be read, the check is left to dlopen; only a zero size that was read is
    // refused.
    if (fs::file_size(caminho, erro) == 0 && !erro) {
        throw ErroEstrategia(caminho.string() + ": empty file, not a shared library");
    }
}

} // namespace

BibliotecaEstrategia::BibliotecaEstrategia(const fs::path &caminho)
    : caminho_(fs::absolute(caminho)) {
    verifica_arquivo(caminho_);
    // An absolute path: dlopen searches nothing.
    handle_ = dlopen(caminho_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        throw ErroEstrategia(caminho_.string() + ": cannot be loaded as a shared library (" +
                             ultimo_erro_dl() + ")");
    }
    // Clears any earlier error, so that a later dlerror speaks only of dlsym.
    dlerror();
    void *simbolo = dlsym(handle_, "Acoes_Robos");
    if (simbolo == nullptr) {
        // The handle is closed here because a throwing constructor never runs the destructor.
        dlclose(handle_);
        handle_ = nullptr;
        throw ErroEstrategia(caminho_.string() +
                             ": the library does not export Acoes_Robos (with C linkage)");
    }
    acoes_ = reinterpret_cast<TAcoes_Robos>(simbolo);
}

BibliotecaEstrategia::~BibliotecaEstrategia() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

namespace {

bool chama_funcao(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                  const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola, uint8_t Situacao) {
    // The context is the function pointer that De_Funcao stored; the call always reports success.
    reinterpret_cast<TAcoes_Robos>(contexto)(Comandos, Azul, Amarelo, Bola, Situacao);
    return true;
}

} // namespace

// The function itself is the context: nothing is allocated for it.
Estrategia Estrategia::De_Funcao(TAcoes_Robos acoes) {
    if (acoes == nullptr) {
        return {};
    }
    return {chama_funcao, reinterpret_cast<void *>(acoes)};
}

fs::path Diretorio_Executavel() {
    std::error_code erro;
    const fs::path executavel = fs::read_symlink("/proc/self/exe", erro);
    if (erro) {
        throw ErroEstrategia(
            "cannot find the executable's directory (/proc/self/exe: " + erro.message() + ")");
    }
    return executavel.parent_path();
}

} // namespace zandova
