// Text from files made safe for a terminal: controls written out, letters
// left alone.
#include "recording/visible_text.h"

#include <gtest/gtest.h>

namespace zandova {
namespace {

TEST(TextoVisivel, ControlesEscritosLetrasIntactas) {
    struct Caso {
        std::string texto;
        bool manter_linhas;
        std::string esperado;
    };
    const Caso casos[] = {
        {"Tatica1.so", false, "Tatica1.so"},
        {"Árbitro: pênalti", false, "Árbitro: pênalti"},
        {"\x1b[2J", false, "\\x1b[2J"},
        {std::string("a\0b", 3), false, "a\\x00b"},
        {"\x7f", false, "\\x7f"},
        {"um\ndois\tfim\r", false, "um\\x0adois\\x09fim\\x0d"},
        {"um\ndois\tfim\r", true, "um\ndois\tfim\\x0d"},
        // C1 controls in UTF-8 (CSI, U+009B), which some terminals obey.
        {"\xc2\x9b"
         "2J",
         false, "\\u009b2J"},
        {"\xc2\xa0", false, "\xc2\xa0"},
        // Bytes that are not UTF-8: a lone CSI byte, a cut sequence, an
        // overlong slash, a surrogate.
        {"\x9b"
         "2J",
         false, "\\x9b2J"},
        {"\xc3", false, "\\xc3"},
        {"\xc0\xaf", false, "\\xc0\\xaf"},
        {"\xed\xa0\x80", false, "\\xed\\xa0\\x80"},
        {"\xf0\x9f\x98\x80", false, "\xf0\x9f\x98\x80"},
    };
    for (const Caso &caso : casos) {
        EXPECT_EQ(Texto_Visivel(caso.texto, caso.manter_linhas), caso.esperado) << caso.esperado;
    }
}

} // namespace
} // namespace zandova
