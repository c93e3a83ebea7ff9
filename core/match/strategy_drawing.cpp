/*
 * Collects the debug drawing a strategy makes during one call: shapes on named layers, texts and
 * one note per robot, held in fixed-size arrays with warning bits for whatever was cut, dropped or
 * invalid. ColetorDesenho gives the strategy a table of C callbacks whose context is the
 * collector; each callback checks that a call is open on its own thread, checks colour and robot,
 * and passes the shape to DesenhoEquipe, which cleans every text to printable UTF-8 and caps the
 * counts. Abre_Chamada clears the drawing and Fecha_Chamada ends the call; drawing outside that
 * window only raises a warning. Saneia rebuilds a drawing through the same checks, leaving unused
 * parts zero for operator==.
 */
#include "zandova/strategy_drawing.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>

namespace zandova {

namespace {

// The length of the UTF-8 sequence that starts with byte b, or 0 for a
// byte that cannot start one.
int tamanho_sequencia(unsigned char b) {
    if (b < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out: they could only start an overlong two-byte form of an ASCII
    // character.
    if (b >= 0xC2 && b <= 0xDF) {
        return 2;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        return 3;
    }
    // Bytes from 0xF5 up would start code points above U+10FFFF.
    if (b >= 0xF0 && b <= 0xF4) {
        return 4;
    }
    // Continuation bytes 0x80 to 0xBF land here too.
    return 0;
}

// Whether texto[i..i+n) is one well-formed character (no overlong form,
// no surrogate, nothing above U+10FFFF).
bool sequencia_valida(std::string_view texto, std::size_t i, int n) {
    // A sequence running past the end is rejected, so a character cut off at the end of the text
    // becomes one '?' per byte.
    if (i + static_cast<std::size_t>(n) > texto.size()) {
        return false;
    }
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(texto[i + k]); };
    for (int k = 1; k < n; ++k) {
        // Every byte after the first must have the form 10xxxxxx.
        if ((byte(static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
            return false;
        }
    }
    if (n == 3) {
        // After E0 the second byte must be at least A0 (else overlong); after ED it must be below
        // A0 (else a surrogate).
        if ((byte(0) == 0xE0 && byte(1) < 0xA0) || (byte(0) == 0xED && byte(1) >= 0xA0)) {
            return false;
        }
    } else if (n == 4) {
        // After F0 the second byte must be at least 90 (else overlong); after F4 it must be below
        // 90 (else above U+10FFFF).
        if ((byte(0) == 0xF0 && byte(1) < 0x90) || (byte(0) == 0xF4 && byte(1) >= 0x90)) {
            return false;
        }
    }
    return true;
}

// The text cleaned (see Texto_Limpo) into destino, which has room for
// limite bytes; returns how many were written. Plain printable ASCII, what
// strategies write nearly always, is copied as it is.
std::size_t copia_limpo(std::string_view texto, char *destino, std::size_t limite, bool *cortado) {
    // Only the part that fits is scanned: "abcdé" with limite 4 takes the fast path, copies "abcd"
    // and reports it cut.
    const std::size_t n = std::min(texto.size(), limite);
    bool ascii = true;
    for (std::size_t i = 0; i < n && ascii; ++i) {
        const auto b = static_cast<unsigned char>(texto[i]);
        // A control byte or DEL sends the text to the slow path, where it becomes '?'.
        ascii = b >= 0x20 && b < 0x7F;
    }
    if (ascii) {
        // An empty text may come as a null pointer.
        if (n != 0) {
            std::memcpy(destino, texto.data(), n);
        }
        if (cortado != nullptr) {
            *cortado = texto.size() > limite;
        }
        return n;
    }
    std::size_t escrito = 0;
    bool cortou = false;
    for (std::size_t i = 0; i < texto.size();) {
        const unsigned char b = static_cast<unsigned char>(texto[i]);
        int tamanho = tamanho_sequencia(b);
        // The range checks on b only filter ASCII controls, since every multi-byte lead byte is
        // above 0x7F.
        const bool valido =
            tamanho != 0 && sequencia_valida(texto, i, tamanho) && b >= 0x20 && b != 0x7F;
        // One byte of something else, or a control character: shown as
        // '?', never passed on to a terminal or a file as it is.
        if (!valido) {
            tamanho = 1;
        }
        // A character is never split: with limite 5 and a 4-byte character at offset 3, 3 bytes
        // are written and cortou is set.
        if (escrito + static_cast<std::size_t>(tamanho) > limite) {
            cortou = true;
            break;
        }
        if (valido) {
            std::memcpy(destino + escrito, texto.data() + i, static_cast<std::size_t>(tamanho));
        } else {
            destino[escrito] = '?';
        }
        escrito += static_cast<std::size_t>(tamanho);
        i += static_cast<std::size_t>(tamanho);
    }
    if (cortado != nullptr) {
        *cortado = cortou;
    }
    return escrito;
}

template <std::size_t N>
void copia_texto(std::array<char, N> &destino, std::string_view texto, bool *cortado) {
    // N - 1 keeps the last byte for the NUL, and the fill zeroes everything after the text, which
    // the whole-array compare of Notas in operator== relies on.
    const std::size_t n = copia_limpo(texto, destino.data(), N - 1, cortado);
    std::fill(destino.begin() + static_cast<std::ptrdiff_t>(n), destino.end(), '\0');
}

std::string_view ate_nulo(const char *texto, std::size_t maximo) {
    // An array with no NUL within maximo bytes gives a view of all maximo of them.
    return {texto, ::strnlen(texto, maximo)};
}

// How far a C string from a strategy is read: a text longer than the
// limit is cut anyway, and a string without its NUL (a bad pointer is the
// strategy's own crash) is not read for ever.
constexpr std::size_t kLeituraMaxima = 4096;

std::string_view de_c(const char *texto) {
    // A null pointer reads as an empty text.
    return texto == nullptr ? std::string_view() : ate_nulo(texto, kLeituraMaxima);
}

} // namespace

std::string Texto_Limpo(std::string_view texto, std::size_t limite, bool *cortado) {
    // The buffer starts at the largest size needed: cleaning never lengthens a text, since a bad
    // byte becomes a single '?'.
    std::string limpo(std::min(texto.size(), limite), '\0');
    limpo.resize(copia_limpo(texto, limpo.data(), limpo.size(), cortado));
    return limpo;
}

void DesenhoEquipe::Limpa() {
    // Only the parts in use hold anything: a call that drew little clears
    // little.
    std::fill_n(Formas.begin(), N_Formas, FormaDesenho{});
    std::fill_n(Camadas.begin(), N_Camadas, std::array<char, desenho::kMaxNomeCamada + 1>{});
    // Textos is zeroed only up to Bytes_Textos, the end of the texts in use.
    std::memset(Textos.data(), 0, Bytes_Textos);
    Notas = {};
    N_Formas = 0;
    N_Camadas = 0;
    Bytes_Textos = 0;
    // Avisos is zeroed too; Abre_Chamada saves and restores it around this call.
    Avisos = 0;
}

bool DesenhoEquipe::Vazio() const {
    // Layers and texts do not count here: a drawing with no shapes and three empty notes is empty.
    return N_Formas == 0 && Notas[0][0] == '\0' && Notas[1][0] == '\0' && Notas[2][0] == '\0';
}

bool operator==(const DesenhoEquipe &a, const DesenhoEquipe &b) {
    // The unused parts are zero in both (see Saneia): the used parts decide.
    return a.N_Formas == b.N_Formas && a.N_Camadas == b.N_Camadas &&
           a.Bytes_Textos == b.Bytes_Textos && a.Avisos == b.Avisos &&
           std::equal(a.Formas.begin(), a.Formas.begin() + a.N_Formas, b.Formas.begin()) &&
           std::equal(a.Camadas.begin(), a.Camadas.begin() + a.N_Camadas, b.Camadas.begin()) &&
           a.Notas == b.Notas && std::memcmp(a.Textos.data(), b.Textos.data(), a.Bytes_Textos) == 0;
}

namespace {

// The layer of that name among the first n, or n.
int camada_de_nome(const DesenhoEquipe &d, std::string_view nome) {
    int indice = 0;
    for (; indice < d.N_Camadas; ++indice) {
        const auto &camada = d.Camadas[static_cast<std::size_t>(indice)];
        // camada[nome.size()] == '\0' makes the stored name exactly as long as nome, so "ab" does
        // not match "abc", and a name longer than kMaxNomeCamada matches nothing.
        if (nome.size() <= desenho::kMaxNomeCamada && camada[nome.size()] == '\0' &&
            (nome.empty() || std::memcmp(camada.data(), nome.data(), nome.size()) == 0)) {
            break;
        }
    }
    // N_Camadas means not found, and is also the index a new layer would take.
    return indice;
}

} // namespace

bool DesenhoEquipe::Acrescenta(FormaDesenho forma, std::string_view camada) {
    // A full drawing refuses the shape before its layer is looked at, so no layer is added for a
    // dropped shape.
    if (N_Formas >= desenho::kMaxFormas) {
        Avisos |= Aviso_Formas_Demais;
        return false;
    }
    // A strategy names the same few layers call after call: a name already
    // in the call is found as it was given, and only a new one is cleaned.
    int indice = camada_de_nome(*this, camada);
    if (indice == N_Camadas) {
        std::array<char, desenho::kMaxNomeCamada + 1> limpo{};
        bool cortado = false;
        const std::size_t n = copia_limpo(camada, limpo.data(), desenho::kMaxNomeCamada, &cortado);
        if (cortado) {
            Avisos |= Aviso_Texto_Longo;
        }
        // The cleaned name is looked up again: a raw name with a control byte, or one cut to
        // length, may clean into a name already present, which is then reused.
        indice = camada_de_nome(*this, std::string_view(limpo.data(), n));
        if (indice == N_Camadas) {
            // The layer limit is checked only for a new name, so a shape on an existing layer is
            // kept even when every layer slot is taken.
            if (N_Camadas >= desenho::kMaxCamadas) {
                Avisos |= Aviso_Camadas_Demais;
                return false;
            }
            Camadas[N_Camadas++] = limpo;
        }
    }
    // Text position and length are reset here; only Acrescenta_Texto sets them, after this call
    // has succeeded.
    forma.Camada = static_cast<uint8_t>(indice);
    forma.Inicio_Texto = 0;
    forma.Tamanho_Texto = 0;
    Formas[N_Formas++] = forma;
    return true;
}

bool DesenhoEquipe::Acrescenta_Texto(FormaDesenho forma, std::string_view camada,
                                     std::string_view texto) {
    if (!Acrescenta(forma, camada)) {
        return false;
    }
    // Room is certain: a shape holds at most kMaxTexto bytes.
    bool cortado = false;
    const std::size_t n =
        copia_limpo(texto, Textos.data() + Bytes_Textos, desenho::kMaxTexto, &cortado);
    if (cortado) {
        Avisos |= Aviso_Texto_Longo;
    }
    // The shape just added is the last one.
    FormaDesenho &nova = Formas[N_Formas - 1u];
    nova.Inicio_Texto = Bytes_Textos;
    nova.Tamanho_Texto = static_cast<uint16_t>(n);
    // Texts are packed one after another in Textos; each shape's start and length locate its own.
    Bytes_Textos = static_cast<uint16_t>(Bytes_Textos + n);
    return true;
}

void DesenhoEquipe::Define_Nota(int robo, std::string_view texto) {
    bool cortado = false;
    // Notes are indexed by robo - 1, so robo must be 1 to 3; nota rejects other values before
    // calling.
    copia_texto(Notas[static_cast<std::size_t>(robo - 1)], texto, &cortado);
    if (cortado) {
        Avisos |= Aviso_Texto_Longo;
    }
}

// Rebuilds the drawing from scratch in limpo, rechecking every count, index and byte and re-adding
// each shape through Acrescenta, so the same cleaning and limits apply.
void DesenhoEquipe::Saneia() {
    DesenhoEquipe limpo;
    // Only known warning bits are kept.
    limpo.Avisos = Avisos & kTodosAvisosDesenho;
    const int camadas = std::min<int>(N_Camadas, desenho::kMaxCamadas);
    for (int c = 0; c < camadas; ++c) {
        // A layer name is read only up to kMaxNomeCamada bytes, so a name without its NUL is cut
        // there.
        copia_texto(limpo.Camadas[static_cast<std::size_t>(c)],
                    ate_nulo(Camadas[static_cast<std::size_t>(c)].data(), desenho::kMaxNomeCamada),
                    nullptr);
    }
    limpo.N_Camadas = static_cast<uint8_t>(camadas);
    const int formas = std::min<int>(N_Formas, desenho::kMaxFormas);
    for (int i = 0; i < formas; ++i) {
        FormaDesenho forma = Formas[static_cast<std::size_t>(i)];
        // A shape with an unknown type, a colour outside the palette, a robot above 3, a layer
        // beyond those copied or a negative radius is dropped without a warning.
        if (static_cast<int>(forma.Tipo) >= kTiposForma || forma.Cor >= desenho::kCores ||
            forma.Robo > 3 || forma.Camada >= camadas ||
            (forma.Tipo == TipoForma::Circulo && forma.X2 < 0)) {
            continue;
        }
        // Fields a type does not use are zeroed: a circle keeps X2 as its radius, and a cross or a
        // text keeps only X and Y.
        if (forma.Tipo != TipoForma::Linha && forma.Tipo != TipoForma::Circulo) {
            forma.X2 = 0;
        }
        if (forma.Tipo != TipoForma::Linha) {
            forma.Y2 = 0;
        }
        // The name is passed as text, and Acrescenta takes the first of limpo's layers with that
        // name.
        const std::string_view camada = limpo.Camadas[forma.Camada].data();
        if (forma.Tipo == TipoForma::Texto) {
            // Start and length are clamped to Textos and to kMaxTexto: with a start at or past the
            // end, the length becomes 0 and nothing outside the array is read.
            const std::size_t inicio = std::min<std::size_t>(forma.Inicio_Texto, Textos.size());
            const std::size_t tamanho = std::min<std::size_t>(
                {forma.Tamanho_Texto, Textos.size() - inicio, std::size_t{desenho::kMaxTexto}});
            limpo.Acrescenta_Texto(forma, camada,
                                   std::string_view(Textos.data() + inicio, tamanho));
        } else {
            limpo.Acrescenta(forma, camada);
        }
    }
    for (std::size_t r = 0; r < 3; ++r) {
        copia_texto(limpo.Notas[r], ate_nulo(Notas[r].data(), desenho::kMaxTexto), nullptr);
    }
    *this = limpo;
}

// One message per known warning bit that is set, in a fixed order; other bits give nothing.
std::vector<std::string> Textos_Dos_Avisos(uint32_t avisos) {
    std::vector<std::string> textos;
    if (avisos & Aviso_Formas_Demais) {
        textos.push_back("debug drawing: more than " + std::to_string(desenho::kMaxFormas) +
                         " shapes in one call; the rest are dropped");
    }
    if (avisos & Aviso_Texto_Longo) {
        textos.push_back("debug drawing: a text, note or layer name longer than " +
                         std::to_string(desenho::kMaxTexto) + " bytes (layer names " +
                         std::to_string(desenho::kMaxNomeCamada) + ") is cut");
    }
    if (avisos & Aviso_Camadas_Demais) {
        textos.push_back("debug drawing: more than " + std::to_string(desenho::kMaxCamadas) +
                         " layers in one call; shapes of further layers are dropped");
    }
    if (avisos & Aviso_Argumento_Invalido) {
        textos.push_back("debug drawing: a shape with a colour outside the palette (0.." +
                         std::to_string(desenho::kCores - 1) +
                         "), a robot other than 0..3 or a negative radius is dropped");
    }
    if (avisos & Aviso_Fora_Da_Chamada) {
        textos.push_back("debug drawing: drawn outside the strategy's own call (another "
                         "thread, or after Acoes_Robos returned); ignored");
    }
    return textos;
}

const char *Nome_Cor_Desenho(uint8_t cor) {
    static constexpr std::array<const char *, desenho::kCores> kNomes{
        "Cor_Branca",  "Cor_Preta",   "Cor_Vermelha", "Cor_Verde",   "Cor_Azul",
        "Cor_Amarela", "Cor_Laranja", "Cor_Ciano",    "Cor_Magenta", "Cor_Cinza"};
    // A colour beyond the palette gets "?".
    return cor < kNomes.size() ? kNomes[cor] : "?";
}

ColetorDesenho::ColetorDesenho() {
    tabela_.Versao = ZANDOVA_DESENHO_VERSAO;
    tabela_.Tamanho = sizeof(TDesenhoZandova);
    // The table points back at this object, so a copy of the table or of the collector still
    // reaches this one.
    tabela_.Contexto = this;
    tabela_.Linha = linha;
    tabela_.Circulo = circulo;
    tabela_.Cruz = cruz;
    tabela_.Texto = texto;
    tabela_.Nota = nota;
}

void ColetorDesenho::Abre_Chamada() {
    // The warnings stay: whoever looks at them, after whichever call, sees
    // every kind raised so far.
    const uint32_t avisos = desenho_.Avisos;
    // Limpa zeroes Avisos, so they are saved first.
    desenho_.Limpa();
    // Warnings raised outside a call since the last one are folded in and reset.
    desenho_.Avisos = avisos | avisos_fora_.exchange(0);
    // The thread is recorded before em_chamada_ is set with release, so a callback that sees the
    // flag with acquire also sees this thread id.
    thread_chamada_ = static_cast<unsigned long>(::pthread_self());
    em_chamada_.store(true, std::memory_order_release);
}

void ColetorDesenho::Fecha_Chamada() {
    // The flag is cleared first, so a later callback is refused; a warning it raises after the
    // exchange waits in avisos_fora_ for the next Abre_Chamada.
    em_chamada_.store(false, std::memory_order_release);
    desenho_.Avisos |= avisos_fora_.exchange(0);
}

ColetorDesenho *ColetorDesenho::aberto(void *contexto) {
    auto *coletor = static_cast<ColetorDesenho *>(contexto);
    if (coletor == nullptr) {
        return nullptr;
    }
    // Outside an open call, or from a thread other than the opening one, desenho_ is not touched:
    // only the atomic avisos_fora_ is written.
    if (!coletor->em_chamada_.load(std::memory_order_acquire) ||
        !::pthread_equal(static_cast<pthread_t>(coletor->thread_chamada_), ::pthread_self())) {
        coletor->avisos_fora_.fetch_or(Aviso_Fora_Da_Chamada);
        return nullptr;
    }
    return coletor;
}

bool ColetorDesenho::valida(uint8_t cor, uint8_t robo) {
    // Robot 0 passes here; nota alone asks for 1 to 3.
    if (cor >= desenho::kCores || robo > 3) {
        desenho_.Avisos |= Aviso_Argumento_Invalido;
        return false;
    }
    return true;
}

void ColetorDesenho::linha(void *contexto, const char *camada, uint8_t cor, uint8_t robo,
                           int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (ColetorDesenho *c = aberto(contexto); c != nullptr && c->valida(cor, robo)) {
        // The layer name is read through de_c, so at most kLeituraMaxima bytes.
        c->desenho_.Acrescenta({TipoForma::Linha, cor, robo, 0, x1, y1, x2, y2}, de_c(camada));
    }
}

void ColetorDesenho::circulo(void *contexto, const char *camada, uint8_t cor, uint8_t robo,
                             int16_t x, int16_t y, int16_t raio) {
    if (ColetorDesenho *c = aberto(contexto); c != nullptr && c->valida(cor, robo)) {
        // A negative radius is refused after the colour and robot checks, with the same warning.
        if (raio < 0) {
            c->desenho_.Avisos |= Aviso_Argumento_Invalido;
            return;
        }
        // The radius travels in X2.
        c->desenho_.Acrescenta({TipoForma::Circulo, cor, robo, 0, x, y, raio, 0}, de_c(camada));
    }
}

void ColetorDesenho::cruz(void *contexto, const char *camada, uint8_t cor, uint8_t robo, int16_t x,
                          int16_t y) {
    if (ColetorDesenho *c = aberto(contexto); c != nullptr && c->valida(cor, robo)) {
        c->desenho_.Acrescenta({TipoForma::Cruz, cor, robo, 0, x, y, 0, 0}, de_c(camada));
    }
}

void ColetorDesenho::texto(void *contexto, const char *camada, uint8_t cor, uint8_t robo, int16_t x,
                           int16_t y, const char *texto) {
    if (ColetorDesenho *c = aberto(contexto); c != nullptr && c->valida(cor, robo)) {
        // Both the layer name and the text are read through de_c, at most kLeituraMaxima bytes
        // each, before being cleaned and cut.
        c->desenho_.Acrescenta_Texto({TipoForma::Texto, cor, robo, 0, x, y, 0, 0}, de_c(camada),
                                     de_c(texto));
    }
}

void ColetorDesenho::nota(void *contexto, uint8_t robo, const char *texto) {
    if (ColetorDesenho *c = aberto(contexto); c != nullptr) {
        if (robo < 1 || robo > 3) {
            c->desenho_.Avisos |= Aviso_Argumento_Invalido;
            return;
        }
        c->desenho_.Define_Nota(robo, de_c(texto));
    }
}

} // namespace zandova
