// A team's strategy as the match calls it, and the binding of strategy
// libraries.
//
// A strategy is a function and a context pointer, so that a library's
// Acoes_Robos, an in-process C function, a strategy run in another process
// or a Python callable all fit the same slot.
//
// Libraries are opened only from explicit paths: by default Tatica1.so and
// Tatica2.so beside the executable, never from the current directory or
// the library search path.
#pragma once

#include "zandova/team.h"
#include "zandova_strategy.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zandova {

struct DesenhoEquipe;
class ColetorDesenho;

struct Estrategia {
    // One call of the strategy with the records of Acoes_Robos. Answers
    // false when the strategy failed to answer (it crashed or hung in
    // another process, a Python callable raised): the match then stops the
    // step, and whoever made the strategy knows why.
    using Funcao = bool (*)(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                            const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                            uint8_t Situacao);

    // Where the last call wrote outside its command record, for a strategy
    // that runs in a call frame of its own (in another process) and checks
    // it there; nullptr: nowhere. Optional: a strategy called in this
    // process runs in the match's own frame, which the match checks.
    using Lugar = const char *(*)(void *contexto);

    // The drawings of the strategy's last call (strategy_drawing.h), for a
    // strategy that can draw; nullptr: it draws nothing.
    using Desenhos = const DesenhoEquipe *(*)(void *contexto);

    Funcao Chama = nullptr;
    void *Contexto = nullptr;
    Lugar Escrita_Fora = nullptr;
    Desenhos Desenho = nullptr;

    const DesenhoEquipe *Desenho_Atual() const {
        return Desenho != nullptr ? Desenho(Contexto) : nullptr;
    }

    // A plain Acoes_Robos, called in this process.
    static Estrategia De_Funcao(TAcoes_Robos acoes);

    bool Valida() const { return Chama != nullptr; }
};

// The two strategies of a match.
struct Estrategias {
    Estrategia Azul;
    Estrategia Amarela;
    const Estrategia &operator[](CorEquipe lado) const {
        return lado == CorEquipe::Azul ? Azul : Amarela;
    }
};

// Both from plain functions, blue first.
inline Estrategias Estrategias_De_Funcoes(TAcoes_Robos azul, TAcoes_Robos amarela) {
    return {Estrategia::De_Funcao(azul), Estrategia::De_Funcao(amarela)};
}

// A library that cannot be bound, or a match given no strategy; what()
// names the file (or the team) and the reason. When several libraries
// failed, what() holds one line for each.
class ErroEstrategia : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What tells a library file rebuilt in place from the one that was
// loaded: its device, inode, size and modification time.
struct VersaoArquivo {
    uint64_t Dispositivo = 0;
    uint64_t Inode = 0;
    int64_t Tamanho = 0;
    int64_t Modificado_Ns = 0;
    friend bool operator==(const VersaoArquivo &, const VersaoArquivo &) = default;
};

// The version of the file now on disk; nothing when it cannot be read.
std::optional<VersaoArquivo> Versao_Arquivo(const std::filesystem::path &caminho);

// An open strategy library. It stays loaded for the life of the object.
// Every object is an instance of its own: when the file (or another path
// to it) is already loaded in this process, a private copy of it is
// loaded, so that two teams playing one file, or a file loaded again after
// a rebuild, never share a static variable.
class BibliotecaEstrategia {
  public:
    // Opens the library at caminho (made absolute from the current
    // directory when relative), binds Acoes_Robos and, when the library
    // exports Define_Lado and a team is given, tells it its team; throws
    // ErroEstrategia.
    explicit BibliotecaEstrategia(const std::filesystem::path &caminho,
                                  std::optional<CorEquipe> lado = std::nullopt);
    ~BibliotecaEstrategia();
    BibliotecaEstrategia(BibliotecaEstrategia &&outra) noexcept;
    BibliotecaEstrategia(const BibliotecaEstrategia &) = delete;
    BibliotecaEstrategia &operator=(const BibliotecaEstrategia &) = delete;

    TAcoes_Robos Acoes_Robos() const { return acoes_; }
    // The library's Define_Lado, or nullptr when it exports none.
    TDefine_Lado Define_Lado() const { return define_lado_; }
    // Whether the library exports Define_Desenho: it was handed its table,
    // and its calls gather its drawings.
    bool Desenha() const { return desenhada_ != nullptr; }
    // Called through the strategy, a library that draws gathers its
    // drawings around each call.
    Estrategia Como_Estrategia() const;
    // The collector of its drawings (nullptr: it does not draw), for a host
    // that answers its calls for another process.
    ColetorDesenho *Coletor();
    const std::filesystem::path &Caminho() const { return caminho_; }
    // The file as it was when it was loaded.
    const VersaoArquivo &Versao() const { return versao_; }
    // Whether the file on disk is no longer the one loaded (rebuilt,
    // replaced or removed).
    bool Alterada_No_Disco() const;
    // Whether a private copy was loaded (the file was already loaded).
    bool Copia_Privada() const { return copia_ >= 0; }

  private:
    std::filesystem::path caminho_;
    VersaoArquivo versao_;
    void *handle_ = nullptr;
    TAcoes_Robos acoes_ = nullptr;
    TDefine_Lado define_lado_ = nullptr;
    // A library that draws: its Acoes_Robos with the collector of its
    // drawings, in one place that stays put when the library is moved.
    struct ChamadaDesenhada;
    std::unique_ptr<ChamadaDesenhada> desenhada_;
    // The private copy's descriptor (-1: the file itself was loaded).
    int copia_ = -1;
    void fecha_copia();
};

// The directory of the running executable (from /proc/self/exe).
std::filesystem::path Diretorio_Executavel();

// Default library files: Tatica1.so (blue) and Tatica2.so (yellow).
inline constexpr const char *kBibliotecaAzulPadrao = "Tatica1.so";
inline constexpr const char *kBibliotecaAmarelaPadrao = "Tatica2.so";

// Both libraries of a match, each told its team. Both are tried: when
// either cannot be used, ErroEstrategia names every library that failed,
// one line each.
struct BibliotecasPartida {
    BibliotecasPartida(const std::filesystem::path &azul, const std::filesystem::path &amarela);
    BibliotecaEstrategia Azul;
    BibliotecaEstrategia Amarela;
    Estrategias Funcoes() const { return {Azul.Como_Estrategia(), Amarela.Como_Estrategia()}; }

  private:
    struct Par;
    explicit BibliotecasPartida(Par &&par);
};

// The ladder of built-in opponents, from the sample (level 1) to the
// strongest, installed with the sample strategies; a program takes
// "nivel:N" wherever it takes a library.
inline constexpr int kNiveisDaEscada = 4;
inline constexpr const char *kPrefixoNivel = "nivel:";
// The library file of level n (1..kNiveisDaEscada): "Tatica1.so" (the
// sample plays either colour), "Nivel2.so"...
std::string Arquivo_Do_Nivel(int nivel);
// The installed library that a ladder name ("nivel:3") stands for; nothing
// for a name that is not one (a path). Throws ErroEstrategia for "nivel:"
// followed by anything but a level of the ladder.
std::optional<std::filesystem::path> Biblioteca_Do_Nivel(std::string_view nome);

// The path a program binds for one team: the one the user gave (a ladder
// name stands for its library), or the default file where the program's
// installation keeps its sample strategies (beside the executable in a
// build tree) when none was given (empty).
std::filesystem::path Caminho_Biblioteca(const std::string &escolhido, const char *padrao);

// Where the sample strategies and the strategy host lie for this
// executable: its own directory in a build tree, the installation's
// library directory once installed.
std::filesystem::path Diretorio_Amostras();

} // namespace zandova
