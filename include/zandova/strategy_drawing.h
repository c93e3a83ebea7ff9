// What a strategy drew during its call (lines, circles, crosses, texts and
// a note per robot), and the collector that gathers it from the table
// handed to the library. The drawings are the strategy's explanation of
// itself: they play no part in the match, are never in its state, and
// whatever a library does with the table it can neither crash the program
// nor reach another team's drawings.
//
// One call's drawings are a plain value of fixed capacity, so that the same
// bytes serve in this process, in the memory shared with a strategy host
// and in a recording. A value that came from elsewhere (another process, a
// file) is made sound by Saneia before anything reads it.
#pragma once

#include "zandova/team.h"
#include "zandova_strategy.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zandova {

namespace desenho {
inline constexpr int kMaxFormas = ZANDOVA_DESENHO_MAX_FORMAS;
inline constexpr int kMaxTexto = ZANDOVA_DESENHO_MAX_TEXTO;
inline constexpr int kMaxCamadas = ZANDOVA_DESENHO_MAX_CAMADAS;
inline constexpr int kMaxNomeCamada = ZANDOVA_DESENHO_MAX_NOME_CAMADA;
inline constexpr int kCores = Cor_Cinza + 1;
// Every text of a call fits: at most one per shape.
inline constexpr int kTamanhoTextos = kMaxFormas * kMaxTexto;
} // namespace desenho

enum class TipoForma : uint8_t { Linha = 0, Circulo = 1, Cruz = 2, Texto = 3 };
inline constexpr int kTiposForma = 4;

struct FormaDesenho {
    TipoForma Tipo = TipoForma::Linha;
    uint8_t Cor = Cor_Branca;
    uint8_t Robo = 0;   // 0: none; 1..3: the team's robot
    uint8_t Camada = 0; // index into the call's layer names
    // Linha: X1,Y1 to X2,Y2. Circulo: centre X1,Y1, radius X2. Cruz and
    // Texto: X1,Y1 (the text starts there).
    int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    // Texto: where its bytes lie in the call's texts.
    uint16_t Inicio_Texto = 0;
    uint16_t Tamanho_Texto = 0;
    friend bool operator==(const FormaDesenho &, const FormaDesenho &) = default;
};

// The warnings a call raised, each once a kind (bits).
enum AvisoDesenho : uint32_t {
    Aviso_Formas_Demais = 1u << 0,
    Aviso_Texto_Longo = 1u << 1,
    Aviso_Camadas_Demais = 1u << 2,
    Aviso_Argumento_Invalido = 1u << 3,
    Aviso_Fora_Da_Chamada = 1u << 4,
};
inline constexpr uint32_t kTodosAvisosDesenho = (1u << 5) - 1;

// One call's drawings. Only the parts in use count (N_Formas shapes,
// Bytes_Textos bytes of texts, N_Camadas layers): everything past them is
// zero, so that two equal drawings are equal bytes.
struct DesenhoEquipe {
    uint8_t N_Formas = 0;
    uint8_t N_Camadas = 0;
    uint16_t Bytes_Textos = 0;
    // AvisoDesenho bits raised since the strategy was loaded (not kept in a
    // recording).
    uint32_t Avisos = 0;
    std::array<FormaDesenho, desenho::kMaxFormas> Formas{};
    // NUL-terminated names and notes, UTF-8.
    std::array<std::array<char, desenho::kMaxNomeCamada + 1>, desenho::kMaxCamadas> Camadas{};
    std::array<std::array<char, desenho::kMaxTexto + 1>, 3> Notas{};
    std::array<char, desenho::kTamanhoTextos> Textos{};

    bool Vazio() const;
    void Limpa();
    std::string_view Texto(const FormaDesenho &forma) const {
        return {Textos.data() + forma.Inicio_Texto, forma.Tamanho_Texto};
    }
    std::string_view Camada(const FormaDesenho &forma) const {
        return Camadas[forma.Camada].data();
    }
    std::string_view Nota(int robo) const { return Notas[robo - 1].data(); }

    // Whatever the bytes hold (a host's answer, a file), afterwards every
    // count is within its bound, every index names a part in use, every
    // text is valid UTF-8 without control characters and NUL-terminated,
    // and the unused parts are zero.
    void Saneia();

    // The next shape, when the call has room for it (false: none; the
    // warning is raised). Texts go through Acrescenta_Texto.
    bool Acrescenta(FormaDesenho forma, std::string_view camada);
    bool Acrescenta_Texto(FormaDesenho forma, std::string_view camada, std::string_view texto);
    void Define_Nota(int robo, std::string_view texto);

    friend bool operator==(const DesenhoEquipe &a, const DesenhoEquipe &b);
};

// A text cut to at most limite bytes at a character's boundary, with every
// byte that is not valid UTF-8 or is a control character made a '?';
// cortado tells whether it was cut.
std::string Texto_Limpo(std::string_view texto, std::size_t limite, bool *cortado = nullptr);

// The warnings in words, one line per bit set ("more than 32 shapes in one
// call: the rest are dropped").
std::vector<std::string> Textos_Dos_Avisos(uint32_t avisos);

// The palette's colours as red, green, blue.
struct CorPaleta {
    uint8_t Vermelho, Verde, Azul;
};
inline constexpr std::array<CorPaleta, desenho::kCores> kPaletaDesenho{{
    {255, 255, 255}, // Cor_Branca
    {0, 0, 0},       // Cor_Preta
    {230, 30, 30},   // Cor_Vermelha
    {120, 255, 120}, // Cor_Verde: lighter than the grass
    {40, 90, 255},   // Cor_Azul
    {255, 220, 0},   // Cor_Amarela
    {255, 140, 0},   // Cor_Laranja
    {0, 230, 230},   // Cor_Ciano
    {230, 0, 230},   // Cor_Magenta
    {160, 160, 160}, // Cor_Cinza
}};
// The palette's names as the strategy header has them ("Cor_Vermelha").
const char *Nome_Cor_Desenho(uint8_t cor);

// Gathers one library's drawings: the table handed to its Define_Desenho
// points here. Only the thread that makes the call, and only during it,
// draws; anything else is ignored and noted for a warning, never touches
// the drawings being gathered.
class ColetorDesenho {
  public:
    ColetorDesenho();
    ColetorDesenho(const ColetorDesenho &) = delete;
    ColetorDesenho &operator=(const ColetorDesenho &) = delete;

    const TDesenhoZandova *Tabela() const { return &tabela_; }

    // Around one call: the drawings start empty (the warnings raised so
    // far stay); they are final once it is closed.
    void Abre_Chamada();
    void Fecha_Chamada();
    const DesenhoEquipe &Desenho() const { return desenho_; }

  private:
    static void linha(void *, const char *, uint8_t, uint8_t, int16_t, int16_t, int16_t, int16_t);
    static void circulo(void *, const char *, uint8_t, uint8_t, int16_t, int16_t, int16_t);
    static void cruz(void *, const char *, uint8_t, uint8_t, int16_t, int16_t);
    static void texto(void *, const char *, uint8_t, uint8_t, int16_t, int16_t, const char *);
    static void nota(void *, uint8_t, const char *);
    // The collector of a table function's context, when the calling thread
    // may draw now; nullptr (and the warning noted) otherwise.
    static ColetorDesenho *aberto(void *contexto);
    bool valida(uint8_t cor, uint8_t robo);

    TDesenhoZandova tabela_{};
    DesenhoEquipe desenho_;
    std::atomic<bool> em_chamada_{false};
    unsigned long thread_chamada_ = 0;
    std::atomic<uint32_t> avisos_fora_{0};
};

} // namespace zandova
