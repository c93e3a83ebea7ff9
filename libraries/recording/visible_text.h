// Text read from a file, made safe to print on a terminal: a crafted match
// or results file must not be able to send escape sequences (colours, a
// cleared screen, a rewritten title) through what a program shows of it.
#pragma once

#include <string>
#include <string_view>

namespace zandova {

// The text with every control character written out: C0 controls and DEL
// as \xNN (ESC becomes \x1b), the C1 controls of UTF-8 (U+0080..U+009F,
// which some terminals obey) as \u00NN, and any byte that is not part of
// valid UTF-8 as \xNN. Printable text, UTF-8 letters included, is left as
// it is. With manter_linhas, newlines and tabs stay (a multi-line text
// such as a referee's ruleset); otherwise they are escaped too, so that one
// field prints as one line.
std::string Texto_Visivel(std::string_view texto, bool manter_linhas = false);

} // namespace zandova
