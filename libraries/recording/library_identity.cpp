/*
 * Identifies strategy libraries by path and SHA-256, and loads a recorded library afresh for a
 * replay. Hashing streams the file through OpenSSL's EVP interface. For a replay, the file is
 * copied into a new temporary directory and the copy is hashed, so the bytes checked are the bytes
 * then loaded. The copy is compared with the recorded hash and then handed to EstrategiaCarregada.
 * The directory and copy are removed when the constructor returns or throws.
 */
#include "recording/library_identity.h"

#include "zandova/rules.h"

#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace zandova {

namespace {

// Deleter for unique_ptr, so the digest context is freed on every path, throws included.
struct LiberaContexto {
    void operator()(EVP_MD_CTX *contexto) const { EVP_MD_CTX_free(contexto); }
};

// Two lower-case digits per byte, high nibble first: byte 0xA7 gives "a7". SHA-256's 32 bytes give
// 64 characters.
std::string hexadecimal(const unsigned char *bytes, unsigned int quantos) {
    constexpr char kDigitos[] = "0123456789abcdef";
    std::string texto;
    for (unsigned int i = 0; i < quantos; ++i) {
        texto.push_back(kDigitos[bytes[i] >> 4]);
        texto.push_back(kDigitos[bytes[i] & 0x0F]);
    }
    return texto;
}

// A private directory for the copy, removed with it.
class DiretorioTemporario {
  public:
    DiretorioTemporario() {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::string modelo = (base / "zandova-biblioteca-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and creates the directory with owner-only
        // permissions.
        if (mkdtemp(modelo.data()) == nullptr) {
            throw ErroEstrategia("cannot make a temporary directory in " + base.string() + ": " +
                                 std::strerror(errno));
        }
        caminho_ = modelo;
    }
    ~DiretorioTemporario() {
        // Errors are ignored so that the destructor never throws.
        std::error_code ignorado;
        std::filesystem::remove_all(caminho_, ignorado);
    }
    DiretorioTemporario(const DiretorioTemporario &) = delete;
    DiretorioTemporario &operator=(const DiretorioTemporario &) = delete;
    const std::filesystem::path &Caminho() const { return caminho_; }

  private:
    std::filesystem::path caminho_;
};

} // namespace

std::string Sha256_Do_Arquivo(const std::filesystem::path &arquivo) {
    std::ifstream entrada(arquivo, std::ios::binary);
    if (!entrada) {
        throw ErroGravacao(arquivo.string() + ": cannot read: " + std::strerror(errno));
    }
    const std::unique_ptr<EVP_MD_CTX, LiberaContexto> contexto(EVP_MD_CTX_new());
    if (!contexto || EVP_DigestInit_ex(contexto.get(), EVP_sha256(), nullptr) != 1) {
        throw ErroGravacao(arquivo.string() + ": SHA-256 is not available");
    }
    std::array<char, 1 << 16> pedaco{};
    // A short last read sets failbit but gcount still counts its bytes, so the final partial piece
    // is hashed; only badbit counts as a failure. An empty file gives the hash of no bytes.
    while (entrada) {
        entrada.read(pedaco.data(), pedaco.size());
        if (entrada.gcount() > 0) {
            EVP_DigestUpdate(contexto.get(), pedaco.data(),
                             static_cast<std::size_t>(entrada.gcount()));
        }
    }
    if (entrada.bad()) {
        throw ErroGravacao(arquivo.string() + ": cannot read: " + std::strerror(errno));
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> resumo{};
    unsigned int tamanho = 0;
    EVP_DigestFinal_ex(contexto.get(), resumo.data(), &tamanho);
    return hexadecimal(resumo.data(), tamanho);
}

BibliotecaGravada Identifica_Biblioteca(const std::filesystem::path &caminho) {
    // Made absolute and normalized lexically, with no symlinks resolved; the name is the last path
    // component.
    const std::filesystem::path absoluto = std::filesystem::absolute(caminho).lexically_normal();
    return {absoluto.filename().string(), absoluto.string(), Sha256_Do_Arquivo(absoluto)};
}

BibliotecaReproduzida::BibliotecaReproduzida(const BibliotecaGravada &gravada,
                                             const std::filesystem::path &caminho,
                                             const char *equipe, ExecucaoReproduzida execucao)
    : caminho_(caminho.empty() ? std::filesystem::path(gravada.Caminho) : caminho) {
    const std::string quem = std::string("the ") + equipe + " library " + caminho_.string();
    if (caminho_.empty()) {
        throw ErroEstrategia(std::string("the recording names no ") + equipe + " library");
    }
    // diretorio lives until the constructor ends, so the copy is removed after loading, whether it
    // succeeded or threw.
    const DiretorioTemporario diretorio;
    const std::filesystem::path copia = diretorio.Caminho() / caminho_.filename();
    std::error_code erro;
    // The directory is new, so the copy's name cannot collide with an existing file.
    std::filesystem::copy_file(caminho_, copia, erro);
    if (erro) {
        throw ErroEstrategia(quem + ": cannot be read: " + erro.message());
    }
    std::string sha;
    try {
        sha = Sha256_Do_Arquivo(copia);
    } catch (const ErroGravacao &falha) {
        // Hash failures are rethrown as ErroEstrategia, so the constructor throws only one kind.
        throw ErroEstrategia(quem + ": " + falha.what());
    }
    if (sha != gravada.Sha256) {
        throw ErroEstrategia(quem + " is not the one recorded: its SHA-256 is " + sha +
                             ", the recording's " + gravada.Sha256);
    }
    try {
        // Told its colour, as the match that was recorded told it.
        const CorEquipe lado = std::string(equipe) == "blue" ? CorEquipe::Azul : CorEquipe::Amarelo;
        CargaEstrategia carga;
        carga.Execucao = execucao.Isolada ? CargaEstrategia::Onde::Isolada
                                          : CargaEstrategia::Onde::Neste_Processo;
        carga.Isolamento.Limite_Chamada = execucao.Limite_Chamada;
        carregada_ = std::make_unique<EstrategiaCarregada>(copia, lado, carga);
    } catch (const ErroEstrategia &erro) {
        // The message names the copy: the user knows the file by its own path.
        std::string texto = erro.what();
        // The search resumes past the path just inserted, so a caminho_ that itself contains the
        // copy's path cannot make the loop run forever.
        for (std::size_t onde = texto.find(copia.string()); onde != std::string::npos;
             onde = texto.find(copia.string(), onde + caminho_.string().size())) {
            texto.replace(onde, copia.string().size(), caminho_.string());
        }
        throw ErroEstrategia(texto);
    }
}

// Members are built in declaration order, blue then yellow. If yellow throws, the blue library
// already built is destroyed.
BibliotecasReproduzidas::BibliotecasReproduzidas(const CabecalhoGravacao &cabecalho,
                                                 const std::filesystem::path &azul,
                                                 const std::filesystem::path &amarela,
                                                 ExecucaoReproduzida execucao)
    : Azul(cabecalho.Azul, azul, "blue", execucao),
      Amarela(cabecalho.Amarela, amarela, "yellow", execucao) {}

} // namespace zandova
