/*
 * Loads a strategy library from a private copy. The original is checked first, then copied to a
 * fresh mkstemp file in the temporary directory, and that copy is what gets loaded. The copy's
 * file is removed when the constructor ends, whether loading worked or threw. Loader errors have
 * the copy's path replaced by the original's, so messages name the file the user gave.
 */
#include "python/training/private_library.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace zandova::treino {

namespace fs = std::filesystem;

namespace {

// The original's problems are named before a copy hides them.
void verifica_original(const fs::path &caminho) {
    std::error_code erro;
    const fs::file_status estado = fs::status(caminho, erro);
    // Using the error_code form means a path whose status cannot be read is reported as "file not
    // found" and does not throw filesystem_error.
    if (erro || !fs::exists(estado)) {
        throw ErroEstrategia(caminho.string() + ": file not found");
    }
    if (!fs::is_regular_file(estado)) {
        throw ErroEstrategia(caminho.string() + ": not a regular file");
    }
}

// A file made by mkstemp and removed when the object goes, whatever happens
// in between.
class CopiaTemporaria {
  public:
    explicit CopiaTemporaria(const fs::path &original) {
        std::error_code erro;
        const fs::path diretorio = fs::temp_directory_path(erro);
        if (erro) {
            throw ErroEstrategia(original.string() +
                                 ": cannot make a private copy: no temporary directory (" +
                                 erro.message() + ")");
        }
        // mkstemp replaces the XXXXXX and creates the file exclusively, so two copies made at the
        // same time get different names.
        std::string modelo = (diretorio / "zandova-strategy-XXXXXX").string();
        const int descritor = mkstemp(modelo.data());
        if (descritor < 0) {
            throw ErroEstrategia(original.string() + ": cannot make a private copy in " +
                                 diretorio.string() + " (" + std::strerror(errno) + ")");
        }
        // Only the name is kept. copy_file needs overwrite_existing because mkstemp has already
        // created the file.
        close(descritor);
        caminho_ = modelo;
        fs::copy_file(original, caminho_, fs::copy_options::overwrite_existing, erro);
        if (erro) {
            throw ErroEstrategia(original.string() + ": cannot make a private copy (" +
                                 erro.message() + ")");
        }
    }
    ~CopiaTemporaria() {
        std::error_code ignorado;
        fs::remove(caminho_, ignorado);
    }
    CopiaTemporaria(const CopiaTemporaria &) = delete;
    CopiaTemporaria &operator=(const CopiaTemporaria &) = delete;

    const fs::path &Caminho() const { return caminho_; }

  private:
    fs::path caminho_;
};

// The loader's messages name the copy; the user knows the original.
std::string troca_caminho(std::string texto, const std::string &de, const std::string &para) {
    // The search resumes after the inserted text, so a replacement that contains de is not
    // replaced again.
    for (std::size_t onde = texto.find(de); onde != std::string::npos;
         onde = texto.find(de, onde + para.size())) {
        texto.replace(onde, de.size(), para);
    }
    return texto;
}

} // namespace

// The path is made absolute, so both the error messages and Caminho() give the full path of the
// original.
BibliotecaPrivada::BibliotecaPrivada(const fs::path &caminho) : caminho_(fs::absolute(caminho)) {
    verifica_original(caminho_);
    // copia is a local object and is destroyed when the constructor ends, removing the file after
    // dlopen has mapped it. This happens on success and on a throw alike.
    const CopiaTemporaria copia(caminho_);
    try {
        biblioteca_ = std::make_unique<BibliotecaEstrategia>(copia.Caminho());
    } catch (const ErroEstrategia &erro) {
        throw ErroEstrategia(
            troca_caminho(erro.what(), copia.Caminho().string(), caminho_.string()));
    }
}

} // namespace zandova::treino
