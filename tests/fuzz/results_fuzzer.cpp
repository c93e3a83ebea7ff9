// libFuzzer target: the input is a tournament's results file, read as
// zandova-replay tournament reads one (the match files it names are not
// opened: the match file has its own target). Every line is either taken,
// with its fields within their bounds, or left out with a warning that
// names the file and the line; an exception, a crash or undefined behaviour
// is a finding.
//
// The corpus (tests/fuzz/corpus/results) holds lines as zandova-tournament
// writes them (a match, a fault, a double forfeit), repeated and
// conflicting lines, and fields out of range.
#include "analysis/tournament_analysis.h"
#include "recording/visible_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, std::size_t tamanho) {
    using namespace zandova;
    const ResultadosLidos lidos = Le_Resultados(
        std::string_view(reinterpret_cast<const char *>(dados), tamanho), "fuzz.jsonl");
    for (const std::string &aviso : lidos.Avisos) {
        if (aviso.rfind("fuzz.jsonl:", 0) != 0) {
            std::abort();
        }
        (void)Texto_Visivel(aviso);
    }
    if (lidos.Partidas.size() > static_cast<std::size_t>(lidos.Linhas)) {
        std::abort();
    }
    for (const ResultadoLido &r : lidos.Partidas) {
        for (const auto &placar : {r.Placar, r.Placar_Bruto}) {
            if (placar && ((*placar)[0] < 0 || (*placar)[0] > kMaiorPlacar || (*placar)[1] < 0 ||
                           (*placar)[1] > kMaiorPlacar)) {
                std::abort();
            }
        }
        if (r.Sha256[0].size() != 64 || r.Sha256[1].size() != 64 || !r.Gravacao || r.Passos < 1) {
            std::abort();
        }
    }
    return 0;
}
