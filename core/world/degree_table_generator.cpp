// Writes the source of the table of whole degrees (kTabelaGraus) to
// standard output: each value by the call the rules make for it, written
// as a hexadecimal literal, which the compiler reads back to the same bits.
// Built without compiler builtins, so that every value is the C library's
// own: a compiler folds a constant call by its own arithmetic, and would
// pair a sine with a cosine into another call.
#include "world/numeric.h"

#include <cstdio>

namespace {

using zandova::TabelaGraus;

template <class Funcao> void escreve_doubles(const char *nome, Funcao f) {
    std::printf("    .%s = {\n", nome);
    for (int32_t a = TabelaGraus::kMenor; a <= TabelaGraus::kMaior; ++a) {
        std::printf("        %a,\n", f(a));
    }
    std::printf("    },\n");
}

template <class Funcao> void escreve_estendidos(const char *nome, Funcao f) {
    std::printf("    .%s = {\n", nome);
    for (int32_t a = TabelaGraus::kMenor; a <= TabelaGraus::kMaior; ++a) {
        std::printf("        %LaL,\n", f(a));
    }
    std::printf("    },\n");
}

} // namespace

int main() {
    using namespace zandova;
    std::printf("// Written by degree_table_generator at build time: do not edit.\n"
                "#include \"world/numeric.h\"\n\n"
                "namespace zandova {\n\n"
                "constinit const TabelaGraus kTabelaGraus = {\n");
    escreve_doubles("Cos", [](int32_t a) { return std::cos(radianos(a)); });
    escreve_doubles("Sin", [](int32_t a) { return std::sin(radianos(a)); });
    escreve_doubles("Tan", [](int32_t a) { return std::tan(radianos(a)); });
    escreve_estendidos("Cos_Estendido", [](int32_t a) { return std::cos(radianos_estendidos(a)); });
    escreve_estendidos("Sin_Estendido", [](int32_t a) { return std::sin(radianos_estendidos(a)); });
    std::printf("};\n\n} // namespace zandova\n");
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
