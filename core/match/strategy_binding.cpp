#include "match/elf_inspection.h"
#include "zandova/rules.h"
#include "zandova/strategy.h"
#include "zandova/strategy_drawing.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>
#include <utility>

#ifndef ZANDOVA_DIRETORIO_AMOSTRAS
#define ZANDOVA_DIRETORIO_AMOSTRAS "../lib/zandova"
#endif

namespace zandova {

namespace fs = std::filesystem;

namespace {

std::string ultimo_erro_dl() {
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
    if (fs::file_size(caminho, erro) == 0 && !erro) {
        throw ErroEstrategia(caminho.string() + ": empty file, not a shared library");
    }
    if (const auto maquina = elf::Maquina_Estrangeira(caminho)) {
        throw ErroEstrategia(caminho.string() + ": built for " + *maquina +
                             "; this program runs on " + elf::Maquina_Local() +
                             ": build the library on (or for) this machine");
    }
}

// What to do when the descriptors run out: every copy holds one for as
// long as it is loaded, and many instances of one library (a batch of
// matches) can use them all.
std::string conselho(int erro) {
    return erro == EMFILE ? ": each further instance of a loaded library keeps a file open; raise "
                            "the limit of open files (ulimit -n)"
                          : "";
}

// A private copy of the file, in memory: the loader knows a library by its
// file, and a copy is a file of its own.
class CopiaEmMemoria {
  public:
    explicit CopiaEmMemoria(const fs::path &original) {
        const int fonte = ::open(original.c_str(), O_RDONLY | O_CLOEXEC);
        if (fonte < 0) {
            const int erro = errno;
            throw ErroEstrategia(original.string() + ": cannot be read (" + std::strerror(erro) +
                                 ")" + conselho(erro));
        }
        descritor_ = ::memfd_create(original.filename().c_str(), MFD_CLOEXEC);
        struct stat estado {};
        bool copiada = descritor_ >= 0 && ::fstat(fonte, &estado) == 0;
        for (off_t feito = 0; copiada && feito < estado.st_size;) {
            const ssize_t n = ::sendfile(descritor_, fonte, &feito,
                                         static_cast<std::size_t>(estado.st_size - feito));
            copiada = n > 0;
        }
        const int erro = errno;
        ::close(fonte);
        if (!copiada) {
            throw ErroEstrategia(original.string() + ": cannot make a private copy to load (" +
                                 std::strerror(erro) + ")" + conselho(erro));
        }
    }
    ~CopiaEmMemoria() {
        if (descritor_ >= 0) {
            ::close(descritor_);
        }
    }
    CopiaEmMemoria(const CopiaEmMemoria &) = delete;
    CopiaEmMemoria &operator=(const CopiaEmMemoria &) = delete;

    std::string Caminho() const { return "/proc/self/fd/" + std::to_string(descritor_); }
    // The descriptor stays open while the copy is loaded: the loader knows
    // a loaded file by its name too, and a descriptor number used again
    // would name another copy with this one's name.
    int Solta() { return std::exchange(descritor_, -1); }

  private:
    int descritor_ = -1;
};

// Opens the file, or a private copy of it when the loader already has the
// file (dlopen would hand back the instance it has); copia receives the
// copy's descriptor, to be closed after the copy is unloaded.
void *abre(const fs::path &caminho, int &copia) {
    // An absolute path: dlopen searches nothing.
    if (void *carregada = dlopen(caminho.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        dlclose(carregada);
        CopiaEmMemoria em_memoria(caminho);
        void *handle = dlopen(em_memoria.Caminho().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) {
            copia = em_memoria.Solta();
        }
        return handle;
    }
    return dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// An export whose C++-mangled name holds the function's name: the source
// defines it without C linkage.
std::optional<std::string> exportada_em_cxx(const fs::path &caminho, const std::string &nome) {
    const std::string marca = std::to_string(nome.size()) + nome;
    for (const std::string &simbolo : elf::Simbolos_Exportados(caminho)) {
        if (simbolo.starts_with("_Z") && simbolo.find(marca) != std::string::npos) {
            return simbolo;
        }
    }
    return std::nullopt;
}

std::string sem_ligacao_c(const fs::path &caminho, const std::string &funcao,
                          const std::string &mangled) {
    return caminho.string() + ": exports " + funcao + " with C++ linkage (" + mangled +
           "): declare it extern \"C\" with the parameters of zandova_strategy.h (including "
           "that header does it for you)";
}

} // namespace

struct BibliotecaEstrategia::ChamadaDesenhada {
    TAcoes_Robos Acoes = nullptr;
    ColetorDesenho Coletor;

    static bool Chama(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                      const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola, uint8_t Situacao) {
        auto &chamada = *static_cast<ChamadaDesenhada *>(contexto);
        chamada.Coletor.Abre_Chamada();
        chamada.Acoes(Comandos, Azul, Amarelo, Bola, Situacao);
        chamada.Coletor.Fecha_Chamada();
        return true;
    }
    static const DesenhoEquipe *Desenho(void *contexto) {
        return &static_cast<ChamadaDesenhada *>(contexto)->Coletor.Desenho();
    }
};

std::optional<VersaoArquivo> Versao_Arquivo(const fs::path &caminho) {
    struct stat estado {};
    if (::stat(caminho.c_str(), &estado) != 0) {
        return std::nullopt;
    }
    return VersaoArquivo{static_cast<uint64_t>(estado.st_dev), static_cast<uint64_t>(estado.st_ino),
                         static_cast<int64_t>(estado.st_size),
                         static_cast<int64_t>(estado.st_mtim.tv_sec) * 1'000'000'000 +
                             estado.st_mtim.tv_nsec};
}

BibliotecaEstrategia::BibliotecaEstrategia(const fs::path &caminho, std::optional<CorEquipe> lado)
    : caminho_(fs::absolute(caminho).lexically_normal()) {
    verifica_arquivo(caminho_);
    versao_ = Versao_Arquivo(caminho_).value_or(VersaoArquivo{});
    handle_ = abre(caminho_, copia_);
    if (handle_ == nullptr) {
        throw ErroEstrategia(caminho_.string() + ": cannot be loaded as a shared library (" +
                             ultimo_erro_dl() + ")");
    }
    const auto falha = [this](const std::string &motivo) {
        dlclose(handle_);
        handle_ = nullptr;
        fecha_copia();
        throw ErroEstrategia(motivo);
    };
    dlerror();
    acoes_ = reinterpret_cast<TAcoes_Robos>(dlsym(handle_, "Acoes_Robos"));
    if (acoes_ == nullptr) {
        if (const auto mangled = exportada_em_cxx(caminho_, "Acoes_Robos")) {
            falha(sem_ligacao_c(caminho_, "Acoes_Robos", *mangled));
        }
        falha(caminho_.string() + ": the library does not export Acoes_Robos (with C linkage)");
    }
    define_lado_ = reinterpret_cast<TDefine_Lado>(dlsym(handle_, "Define_Lado"));
    if (define_lado_ == nullptr) {
        // Optional, but one the library meant to give and cannot be found
        // would leave it playing the wrong colour without a word.
        if (const auto mangled = exportada_em_cxx(caminho_, "Define_Lado")) {
            falha(sem_ligacao_c(caminho_, "Define_Lado", *mangled));
        }
    } else if (lado) {
        define_lado_(Numero_Equipe(*lado));
    }
    const auto define_desenho = reinterpret_cast<TDefine_Desenho>(dlsym(handle_, "Define_Desenho"));
    if (define_desenho == nullptr) {
        if (const auto mangled = exportada_em_cxx(caminho_, "Define_Desenho")) {
            falha(sem_ligacao_c(caminho_, "Define_Desenho", *mangled));
        }
    } else {
        desenhada_ = std::make_unique<ChamadaDesenhada>();
        desenhada_->Acoes = acoes_;
        define_desenho(desenhada_->Coletor.Tabela());
    }
}

Estrategia BibliotecaEstrategia::Como_Estrategia() const {
    if (desenhada_ == nullptr) {
        return Estrategia::De_Funcao(acoes_);
    }
    return {ChamadaDesenhada::Chama, desenhada_.get(), nullptr, ChamadaDesenhada::Desenho};
}

ColetorDesenho *BibliotecaEstrategia::Coletor() {
    return desenhada_ != nullptr ? &desenhada_->Coletor : nullptr;
}

BibliotecaEstrategia::BibliotecaEstrategia(BibliotecaEstrategia &&outra) noexcept
    : caminho_(std::move(outra.caminho_)), versao_(outra.versao_),
      handle_(std::exchange(outra.handle_, nullptr)), acoes_(outra.acoes_),
      define_lado_(outra.define_lado_), desenhada_(std::move(outra.desenhada_)),
      copia_(std::exchange(outra.copia_, -1)) {}

BibliotecaEstrategia::~BibliotecaEstrategia() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
    fecha_copia();
}

void BibliotecaEstrategia::fecha_copia() {
    if (copia_ >= 0) {
        ::close(copia_);
        copia_ = -1;
    }
}

bool BibliotecaEstrategia::Alterada_No_Disco() const {
    return Versao_Arquivo(caminho_) != std::optional<VersaoArquivo>(versao_);
}

struct BibliotecasPartida::Par {
    std::optional<BibliotecaEstrategia> Azul;
    std::optional<BibliotecaEstrategia> Amarela;
};

namespace {

// Both are tried, so that every library that cannot be used is named at
// once.
template <typename Par> Par carrega_par(const fs::path &azul, const fs::path &amarela) {
    Par par;
    std::string erros;
    const auto carrega = [&](auto &destino, const fs::path &caminho, CorEquipe lado) {
        try {
            destino.emplace(caminho, lado);
        } catch (const ErroEstrategia &erro) {
            erros += (erros.empty() ? "" : "\n") + std::string(erro.what());
        }
    };
    carrega(par.Azul, azul, CorEquipe::Azul);
    carrega(par.Amarela, amarela, CorEquipe::Amarelo);
    if (!erros.empty()) {
        throw ErroEstrategia(erros);
    }
    return par;
}

} // namespace

BibliotecasPartida::BibliotecasPartida(const fs::path &azul, const fs::path &amarela)
    : BibliotecasPartida(carrega_par<Par>(azul, amarela)) {}

BibliotecasPartida::BibliotecasPartida(Par &&par)
    : Azul(std::move(*par.Azul)), Amarela(std::move(*par.Amarela)) {}

namespace {

bool chama_funcao(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                  const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola, uint8_t Situacao) {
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

// A build tree keeps programs and libraries side by side; an installation
// keeps the libraries in its library directory, found from the program's
// own place so that the whole tree can be moved.
fs::path Diretorio_Amostras() {
    const fs::path executavel = Diretorio_Executavel();
    if (fs::exists(executavel / kBibliotecaAzulPadrao)) {
        return executavel;
    }
    return (executavel / ZANDOVA_DIRETORIO_AMOSTRAS).lexically_normal();
}

std::string Arquivo_Do_Nivel(int nivel) {
    return nivel == 1 ? kBibliotecaAzulPadrao : "Nivel" + std::to_string(nivel) + ".so";
}

std::optional<fs::path> Biblioteca_Do_Nivel(std::string_view nome) {
    const std::string_view prefixo = kPrefixoNivel;
    if (!nome.starts_with(prefixo)) {
        return std::nullopt;
    }
    const std::string_view numero = nome.substr(prefixo.size());
    int nivel = 0;
    const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), nivel);
    if (erro != std::errc() || fim != numero.data() + numero.size() || nivel < 1 ||
        nivel > kNiveisDaEscada) {
        throw ErroEstrategia(std::string(nome) +
                             ": no such level of the ladder (nivel:1 to nivel:" +
                             std::to_string(kNiveisDaEscada) + ")");
    }
    return Diretorio_Amostras() / Arquivo_Do_Nivel(nivel);
}

fs::path Caminho_Biblioteca(const std::string &escolhido, const char *padrao) {
    if (escolhido.empty()) {
        return Diretorio_Amostras() / padrao;
    }
    return Biblioteca_Do_Nivel(escolhido).value_or(fs::path(escolhido));
}

} // namespace zandova
