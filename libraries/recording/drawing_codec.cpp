#include "recording/drawing_codec.h"

#include "recording/match_recording.h"
#include "recording/zstd_frame.h"

#include <algorithm>
#include <cstring>

namespace zandova::desenhos {

namespace {

uint32_t zigzag(int32_t valor) {
    return (static_cast<uint32_t>(valor) << 1) ^ static_cast<uint32_t>(valor >> 31);
}
int32_t de_zigzag(uint32_t valor) {
    return static_cast<int32_t>((valor >> 1) ^ (~(valor & 1) + 1));
}

void escreve_varint(std::string &saida, uint32_t valor) {
    while (valor >= 0x80) {
        saida.push_back(static_cast<char>((valor & 0x7F) | 0x80));
        valor >>= 7;
    }
    saida.push_back(static_cast<char>(valor));
}

void escreve_texto(std::string &saida, std::string_view texto) {
    saida.push_back(static_cast<char>(texto.size()));
    saida.append(texto);
}

// How many coordinates each kind of shape uses (X1, Y1, X2, Y2 in order).
constexpr int coordenadas(TipoForma tipo) {
    switch (tipo) {
    case TipoForma::Linha:
        return 4;
    case TipoForma::Circulo:
        return 3;
    default:
        return 2;
    }
}

std::array<int16_t, 4> valores(const FormaDesenho &forma) {
    return {forma.X1, forma.Y1, forma.X2, forma.Y2};
}

// The most bytes one team's drawing takes in the streams: counts, layer
// names, notes, and per shape its kind, colour, text and four numbers of
// at most three bytes.
constexpr std::size_t kMaiorDesenho = 2 + desenho::kMaxCamadas * (1 + desenho::kMaxNomeCamada) +
                                      3 * (1 + desenho::kMaxTexto) +
                                      desenho::kMaxFormas * (2 + 1 + desenho::kMaxTexto + 4 * 3);

class Leitor {
  public:
    Leitor(std::string_view bytes, const std::string &onde) : bytes_(bytes), onde_(onde) {}
    uint8_t Byte() {
        if (posicao_ >= bytes_.size()) {
            falha();
        }
        return static_cast<uint8_t>(bytes_[posicao_++]);
    }
    std::string_view Bytes(std::size_t n) {
        if (n > bytes_.size() - posicao_) {
            falha();
        }
        const std::string_view parte = bytes_.substr(posicao_, n);
        posicao_ += n;
        return parte;
    }
    std::string_view Texto() { return Bytes(Byte()); }
    uint32_t Varint() {
        uint32_t valor = 0;
        for (int deslocamento = 0; deslocamento < 35; deslocamento += 7) {
            const uint8_t byte = Byte();
            valor |= static_cast<uint32_t>(byte & 0x7F) << deslocamento;
            if ((byte & 0x80) == 0) {
                return valor;
            }
        }
        throw ErroGravacao(onde_ + ": a number of the drawings is longer than 32 bits");
    }
    bool No_Fim() const { return posicao_ == bytes_.size(); }
    std::size_t Posicao() const { return posicao_; }

  private:
    [[noreturn]] void falha() const {
        throw ErroGravacao(onde_ + ": the drawings end in the middle of a step");
    }
    std::string_view bytes_;
    const std::string &onde_;
    std::size_t posicao_ = 0;
};

// How a team's drawing of a step is stored, in two bits: as the step
// before's; whole; as the step before's with other coordinates; or with
// other coordinates and other texts (a note, a text shape's words).
enum class Mudanca : uint8_t { Nenhuma = 0, Toda = 1, Coordenadas = 2, Textos = 3 };

// Whether two drawings have the same shapes of the same kinds, colours,
// robots and layers, and the same layer names: then they differ at most in
// their coordinates and texts.
bool mesmo_arranjo(const DesenhoEquipe &a, const DesenhoEquipe &b) {
    if (a.N_Formas != b.N_Formas || a.N_Camadas != b.N_Camadas ||
        !std::equal(a.Camadas.begin(), a.Camadas.begin() + a.N_Camadas, b.Camadas.begin())) {
        return false;
    }
    for (int i = 0; i < a.N_Formas; ++i) {
        const FormaDesenho &x = a.Formas[static_cast<std::size_t>(i)];
        const FormaDesenho &y = b.Formas[static_cast<std::size_t>(i)];
        if (x.Tipo != y.Tipo || x.Cor != y.Cor || x.Robo != y.Robo || x.Camada != y.Camada) {
            return false;
        }
    }
    return true;
}

bool mesmos_textos(const DesenhoEquipe &a, const DesenhoEquipe &b) {
    if (a.Notas != b.Notas || a.Bytes_Textos != b.Bytes_Textos ||
        std::memcmp(a.Textos.data(), b.Textos.data(), a.Bytes_Textos) != 0) {
        return false;
    }
    for (int i = 0; i < a.N_Formas; ++i) {
        const FormaDesenho &x = a.Formas[static_cast<std::size_t>(i)];
        const FormaDesenho &y = b.Formas[static_cast<std::size_t>(i)];
        if (x.Inicio_Texto != y.Inicio_Texto || x.Tamanho_Texto != y.Tamanho_Texto) {
            return false;
        }
    }
    return true;
}

Mudanca mudanca(const DesenhoEquipe &agora, const DesenhoEquipe &antes) {
    if (agora == antes) {
        return Mudanca::Nenhuma;
    }
    if (!mesmo_arranjo(agora, antes)) {
        return Mudanca::Toda;
    }
    return mesmos_textos(agora, antes) ? Mudanca::Coordenadas : Mudanca::Textos;
}

// The coordinates go in columns, one per team, shape and coordinate: a
// column holds one number of one shape step after step, which changes
// little, and runs of small numbers compress best side by side. Each is
// stored as its difference from the same shape's in the step before.
constexpr std::size_t kColunas = 2 * desenho::kMaxFormas * 4;
std::size_t coluna(CorEquipe lado, int forma, int k) {
    return (Numero_Equipe(lado) * static_cast<std::size_t>(desenho::kMaxFormas) +
            static_cast<std::size_t>(forma)) *
               4 +
           static_cast<std::size_t>(k);
}

// What a column's numbers are guessed to move by from one step to the
// next: nothing, or as one of the objects moved (chosen per column and
// block, whichever leaves the smallest differences). The strategy drew
// step s's shapes from where the objects stood after step s - 1. (A
// shape's own last move, tried as well, made files larger: the objects'
// moves are exact, a shape's often a rounding.)
constexpr int kReferencias = 8; // none, six robots, the ball
// A column's cost under a reference: its differences' sizes, and a little
// for each that is not zero (runs of zeros compress best).
constexpr int64_t kCustoNaoZero = 4;
int32_t movimento(std::span<const Posicoes> posicoes, std::size_t s, int referencia, int k) {
    if (referencia == 0 || s < 2) {
        return 0;
    }
    const auto o = static_cast<std::size_t>(referencia - 1);
    const auto eixo = static_cast<std::size_t>(k % 2);
    return int32_t{posicoes[s - 1][o][eixo]} - int32_t{posicoes[s - 2][o][eixo]};
}

std::array<int16_t, 4> referencia(const DesenhoEquipe &antes, int i) {
    return i < antes.N_Formas ? valores(antes.Formas[static_cast<std::size_t>(i)])
                              : std::array<int16_t, 4>{};
}

// A coordinate's difference in 16 bits: the reader's sum wraps back to the
// exact value.
int32_t diferenca16(int16_t valor, int16_t antes) {
    return static_cast<int16_t>(static_cast<uint16_t>(valor - antes));
}

// The texts of a drawing: its notes, then its text shapes' words.
void escreve_textos(std::string &saida, const DesenhoEquipe &d) {
    for (int r = 1; r <= 3; ++r) {
        escreve_texto(saida, d.Nota(r));
    }
    for (int i = 0; i < d.N_Formas; ++i) {
        const FormaDesenho &forma = d.Formas[static_cast<std::size_t>(i)];
        if (forma.Tipo == TipoForma::Texto) {
            escreve_texto(saida, d.Texto(forma));
        }
    }
}

} // namespace

std::string Codifica(std::span<const DesenhosPasso> passos, std::span<const Posicoes> posicoes,
                     int nivel_compressao) {
    // First the reference of each column: the one that leaves the smallest
    // differences over the block.
    std::vector<std::array<int64_t, kReferencias>> custos(kColunas);
    {
        DesenhosPasso anterior{};
        for (std::size_t s = 0; s < passos.size(); ++s) {
            for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
                const DesenhoEquipe &d = passos[s][lado];
                if (d == anterior[lado]) {
                    continue;
                }
                for (int i = 0; i < d.N_Formas; ++i) {
                    const auto agora = valores(d.Formas[static_cast<std::size_t>(i)]);
                    const auto antes = referencia(anterior[lado], i);
                    const int n = coordenadas(d.Formas[static_cast<std::size_t>(i)].Tipo);
                    for (int k = 0; k < n; ++k) {
                        const auto j = static_cast<std::size_t>(k);
                        for (int r = 0; r < kReferencias; ++r) {
                            const int32_t resto =
                                diferenca16(agora[j], antes[j]) - movimento(posicoes, s, r, k);
                            custos[coluna(lado, i, k)][static_cast<std::size_t>(r)] +=
                                kCustoNaoZero * (resto != 0) + (resto < 0 ? -resto : resto);
                        }
                    }
                }
            }
            anterior = passos[s];
        }
    }
    std::string escolhas(kColunas, '\0');
    for (std::size_t c = 0; c < kColunas; ++c) {
        escolhas[c] = static_cast<char>(std::min_element(custos[c].begin(), custos[c].end()) -
                                        custos[c].begin());
    }

    std::string marcas;
    std::string arranjos;
    std::string textos;
    std::array<std::string, kColunas> colunas;
    DesenhosPasso anterior{};
    for (std::size_t s = 0; s < passos.size(); ++s) {
        const DesenhosPasso &passo = passos[s];
        PorEquipe<Mudanca> mudancas;
        for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            mudancas[lado] = mudanca(passo[lado], anterior[lado]);
        }
        marcas.push_back(
            static_cast<char>(static_cast<unsigned>(mudancas[CorEquipe::Azul]) |
                              static_cast<unsigned>(mudancas[CorEquipe::Amarelo]) << 2));
        for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            if (mudancas[lado] == Mudanca::Nenhuma) {
                continue;
            }
            const DesenhoEquipe &d = passo[lado];
            if (mudancas[lado] == Mudanca::Toda) {
                arranjos.push_back(static_cast<char>(d.N_Formas));
                arranjos.push_back(static_cast<char>(d.N_Camadas));
                for (int c = 0; c < d.N_Camadas; ++c) {
                    escreve_texto(arranjos, d.Camadas[static_cast<std::size_t>(c)].data());
                }
                for (int i = 0; i < d.N_Formas; ++i) {
                    const FormaDesenho &forma = d.Formas[static_cast<std::size_t>(i)];
                    arranjos.push_back(static_cast<char>(static_cast<unsigned>(forma.Tipo) |
                                                         (forma.Robo << 2) | (forma.Camada << 4)));
                    arranjos.push_back(static_cast<char>(forma.Cor));
                }
            }
            if (mudancas[lado] != Mudanca::Coordenadas) {
                escreve_textos(textos, d);
            }
            for (int i = 0; i < d.N_Formas; ++i) {
                const FormaDesenho &forma = d.Formas[static_cast<std::size_t>(i)];
                const auto agora = valores(forma);
                const auto antes = referencia(anterior[lado], i);
                for (int k = 0; k < coordenadas(forma.Tipo); ++k) {
                    const auto j = static_cast<std::size_t>(k);
                    const std::size_t c = coluna(lado, i, k);
                    escreve_varint(colunas[c], zigzag(diferenca16(agora[j], antes[j]) -
                                                      movimento(posicoes, s, escolhas[c], k)));
                }
            }
        }
        anterior = passo;
    }
    std::string dados;
    for (const std::string *parte : {&marcas, &arranjos, &textos}) {
        escreve_varint(dados, static_cast<uint32_t>(parte->size()));
    }
    for (const std::string &c : colunas) {
        escreve_varint(dados, static_cast<uint32_t>(c.size()));
    }
    dados += escolhas;
    dados += marcas;
    dados += arranjos;
    dados += textos;
    for (const std::string &c : colunas) {
        dados += c;
    }
    return zstd::Comprime(dados, nivel_compressao);
}

namespace {

void le_coordenadas(FormaDesenho &forma, const std::array<int16_t, 4> &antes,
                    std::vector<Leitor> &colunas, std::size_t primeira,
                    const std::array<int32_t, 4> &movimentos) {
    std::array<int16_t, 4> v{};
    for (int k = 0; k < coordenadas(forma.Tipo); ++k) {
        const auto j = static_cast<std::size_t>(k);
        const uint32_t soma = static_cast<uint32_t>(int32_t{antes[j]}) +
                              static_cast<uint32_t>(movimentos[j]) +
                              static_cast<uint32_t>(de_zigzag(colunas[primeira + j].Varint()));
        v[j] = static_cast<int16_t>(static_cast<uint16_t>(soma));
    }
    forma.X1 = v[0];
    forma.Y1 = v[1];
    forma.X2 = v[2];
    forma.Y2 = v[3];
}

template <std::size_t N> void le_nome(std::array<char, N> &destino, std::string_view texto) {
    destino.fill('\0');
    std::memcpy(destino.data(), texto.data(), std::min(texto.size(), N - 1));
}

// Reads a drawing's texts (see escreve_textos) into d, whose shapes are
// known.
void le_textos(DesenhoEquipe &d, Leitor &textos) {
    for (std::size_t r = 0; r < 3; ++r) {
        le_nome(d.Notas[r], textos.Texto());
    }
    d.Bytes_Textos = 0;
    d.Textos.fill('\0');
    for (int i = 0; i < d.N_Formas; ++i) {
        FormaDesenho &forma = d.Formas[static_cast<std::size_t>(i)];
        forma.Inicio_Texto = 0;
        forma.Tamanho_Texto = 0;
        if (forma.Tipo == TipoForma::Texto) {
            const std::string_view texto = textos.Texto();
            const std::size_t n = std::min<std::size_t>(
                {texto.size(), desenho::kMaxTexto,
                 static_cast<std::size_t>(desenho::kTamanhoTextos - d.Bytes_Textos)});
            forma.Inicio_Texto = d.Bytes_Textos;
            forma.Tamanho_Texto = static_cast<uint16_t>(n);
            std::memcpy(d.Textos.data() + d.Bytes_Textos, texto.data(), n);
            d.Bytes_Textos = static_cast<uint16_t>(d.Bytes_Textos + n);
        }
    }
}

} // namespace

std::vector<DesenhosPasso> Decodifica(std::string_view comprimido,
                                      std::span<const Posicoes> posicoes, const std::string &onde) {
    const std::size_t quantos = posicoes.size();
    const std::string dados =
        zstd::Descomprime(comprimido, onde, quantos,
                          (3 + kColunas) * 5 + kColunas + quantos * (1 + 2 * kMaiorDesenho));
    Leitor cabeca(dados, onde);
    std::array<uint32_t, 3 + kColunas> tamanhos{};
    for (uint32_t &tamanho : tamanhos) {
        tamanho = cabeca.Varint();
    }
    std::string_view resto = std::string_view(dados).substr(cabeca.Posicao());
    if (resto.size() < kColunas) {
        throw ErroGravacao(onde + ": the drawings are cut short");
    }
    std::array<int, kColunas> escolhas{};
    for (std::size_t c = 0; c < kColunas; ++c) {
        escolhas[c] = static_cast<uint8_t>(resto[c]);
        if (escolhas[c] >= kReferencias) {
            throw ErroGravacao(onde + ": the drawings name an object that is not there");
        }
    }
    resto.remove_prefix(kColunas);
    std::vector<Leitor> partes;
    partes.reserve(tamanhos.size());
    for (const uint32_t tamanho : tamanhos) {
        if (tamanho > resto.size()) {
            throw ErroGravacao(onde + ": the drawings' parts are longer than the drawings");
        }
        partes.emplace_back(resto.substr(0, tamanho), onde);
        resto.remove_prefix(tamanho);
    }
    if (!resto.empty()) {
        throw ErroGravacao(onde + ": the drawings hold more than their parts");
    }
    Leitor marcas = partes[0];
    Leitor arranjos = partes[1];
    Leitor textos = partes[2];
    std::vector<Leitor> colunas(partes.begin() + 3, partes.end());

    std::vector<DesenhosPasso> passos;
    passos.reserve(quantos);
    DesenhosPasso anterior{};
    for (std::size_t p = 0; p < quantos; ++p) {
        DesenhosPasso passo = anterior;
        const uint8_t marca = marcas.Byte();
        if (marca > 15) {
            throw ErroGravacao(onde + ": a step of the drawings is damaged");
        }
        for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            const auto tipo = static_cast<Mudanca>((marca >> (2 * Numero_Equipe(lado))) & 3);
            if (tipo == Mudanca::Nenhuma) {
                continue;
            }
            // Read into a raw value, then made sound: a count or an index
            // beyond its bound is a damaged file, never an overflow.
            DesenhoEquipe d = anterior[lado];
            if (tipo == Mudanca::Toda) {
                d = DesenhoEquipe{};
                const uint8_t formas = arranjos.Byte();
                const uint8_t camadas = arranjos.Byte();
                if (formas > desenho::kMaxFormas || camadas > desenho::kMaxCamadas) {
                    throw ErroGravacao(onde + ": a step of the drawings claims too many shapes");
                }
                d.N_Camadas = camadas;
                for (int c = 0; c < camadas; ++c) {
                    le_nome(d.Camadas[static_cast<std::size_t>(c)], arranjos.Texto());
                }
                d.N_Formas = formas;
                for (int i = 0; i < formas; ++i) {
                    FormaDesenho &forma = d.Formas[static_cast<std::size_t>(i)];
                    const uint8_t m = arranjos.Byte();
                    forma.Tipo = static_cast<TipoForma>(m & 3);
                    forma.Robo = static_cast<uint8_t>((m >> 2) & 3);
                    forma.Camada = static_cast<uint8_t>(m >> 4);
                    forma.Cor = arranjos.Byte();
                }
            }
            if (tipo != Mudanca::Coordenadas) {
                le_textos(d, textos);
            }
            for (int i = 0; i < d.N_Formas; ++i) {
                const std::size_t primeira = coluna(lado, i, 0);
                std::array<int32_t, 4> movimentos{};
                for (int k = 0; k < 4; ++k) {
                    movimentos[static_cast<std::size_t>(k)] =
                        movimento(posicoes, p, escolhas[primeira + static_cast<std::size_t>(k)], k);
                }
                le_coordenadas(d.Formas[static_cast<std::size_t>(i)], referencia(anterior[lado], i),
                               colunas, primeira, movimentos);
            }
            d.Saneia();
            passo[lado] = d;
        }
        passos.push_back(passo);
        anterior = passo;
    }
    if (!marcas.No_Fim() || !arranjos.No_Fim() || !textos.No_Fim() ||
        !std::all_of(colunas.begin(), colunas.end(), [](const Leitor &l) { return l.No_Fim(); })) {
        throw ErroGravacao(onde + ": the drawings hold more than their steps");
    }
    return passos;
}

} // namespace zandova::desenhos
