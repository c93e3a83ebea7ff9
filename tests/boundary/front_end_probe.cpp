// A front end's source as the build sees it: the session, the recording
// and the public headers are there to include; the core's internals are
// not. Built twice by the tests: as it stands, it must compile; with
// ZANDOVA_INCLUI_INTERNO, it names an internal of the core and must not.
#include "recording/match_records.h"
#include "session/match_session.h"
#include "zandova/match.h"

#ifdef ZANDOVA_INCLUI_INTERNO
#include "world/numeric.h"
#endif

int main() {
    zandova::DescricaoPartida descricao;
    return descricao.Passos > 0 ? 0 : 1;
}
