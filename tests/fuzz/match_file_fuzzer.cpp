// libFuzzer target: the input is a match file, read as zandova-replay reads
// one for info, to-csv and report: the header, the index and the events,
// every row, the analysis and its HTML report. A file the reader refuses
// must be refused with ErroGravacao; any other exception, a crash, a leak,
// undefined behaviour or an allocation beyond libFuzzer's limit is a
// finding. What is shown of its texts must hold no control character.
//
// An input that does not start with the file's magic is taken as rows
// instead: its bytes, four to a number, fill the 126 columns of as many
// rows as they make, written by EscritorGravacao and read back. The
// checksums of the frames keep the file's own bytes from reaching the
// analysis with numbers of the fuzzer's choosing; this way they do, as a
// crafted file whose frames were made with zstd would.
//
// The corpus (tests/fuzz/corpus/match_file) holds small valid files of
// both versions and files crafted against the reader: an index that claims
// millions of rows, entries on one block, blocks swapped, events that
// decompress to hundreds of megabytes.
#include "analysis/html_report.h"
#include "analysis/match_analysis.h"
#include "recording/match_file.h"
#include "recording/visible_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace zandova;

// What Texto_Visivel lets through may not move the cursor or start an
// escape sequence.
void confere_visivel(const std::string &texto, bool manter_linhas) {
    const std::string visivel = Texto_Visivel(texto, manter_linhas);
    for (std::size_t i = 0; i < visivel.size(); ++i) {
        const auto c = static_cast<unsigned char>(visivel[i]);
        const bool quebra = manter_linhas && (c == '\n' || c == '\t');
        const bool c1 = c == 0xC2 && i + 1 < visivel.size() &&
                        static_cast<unsigned char>(visivel[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(visivel[i + 1]) <= 0x9F;
        if (((c < 0x20 || c == 0x7F) && !quebra) || c1) {
            std::abort();
        }
    }
}

// A file whose rows are the input's bytes, with a referee's call at the
// first step for the analysis's timeline.
std::string arquivo_de_linhas(const uint8_t *dados, std::size_t tamanho) {
    EscritorGravacao escritor(CabecalhoGravacao{}, 1);
    escritor.Evento({1, TipoEvento::Pressao, Comando::Bola_Presa, true, OrigemEvento::Arbitro,
                     Aninhamento::Nenhum, ""});
    NumerosLinha numeros{};
    const std::size_t por_linha = sizeof numeros;
    for (std::size_t inicio = 0; inicio < tamanho; inicio += por_linha) {
        numeros.fill(0);
        std::memcpy(numeros.data(), dados + inicio, std::min(por_linha, tamanho - inicio));
        escritor.Linha(numeros);
    }
    return escritor.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, std::size_t tamanho) {
    const bool arquivo = tamanho >= 8 && std::memcmp(dados, "ZNDVMTCH", 8) == 0;
    try {
        LeitorGravacao leitor = LeitorGravacao::De_Bytes(
            arquivo ? std::string(reinterpret_cast<const char *>(dados), tamanho)
                    : arquivo_de_linhas(dados, tamanho),
            "fuzz.zandova");
        if (leitor.Linhas() < 0 || leitor.Linhas() > arquivo_partida::kMaiorNumeroDeLinhas) {
            std::abort();
        }
        const CabecalhoGravacao &c = leitor.Cabecalho();
        for (const std::string *texto : {&c.Versao_Motor, &c.Azul.Caminho, &c.Azul.Sha256,
                                         &c.Amarela.Caminho, &c.Amarela.Sha256}) {
            confere_visivel(*texto, false);
        }
        if (c.Regras_Arbitro) {
            confere_visivel(*c.Regras_Arbitro, true);
        }
        for (const EventoGravado &e : leitor.Eventos()) {
            confere_visivel(e.Texto, false);
        }
        const AnalisePartida analise = Analisa(leitor);
        (void)Relatorio_Html(analise, c);
    } catch (const ErroGravacao &erro) {
        // A refusal must name the file it refuses, and what the writer
        // wrote must never be refused.
        if (!arquivo || std::string(erro.what()).rfind("fuzz.zandova: ", 0) != 0) {
            std::abort();
        }
        confere_visivel(erro.what(), false);
    }
    return 0;
}
