// The match clock and the score text.
#include "match/campo.h"
#include "match/goal_counters.h"

#include <string>

namespace zandova {

namespace {
constexpr int32_t kMilissegundosPorPasso = 20;
}

// The text changes once a second, not every step: it is formed and shown
// only when the whole seconds differ from those of the text on the panel.
void TCampo::Atualiza_Tempo() {
    // A signed 32-bit count of milliseconds: after 2^31 ms (some 24.8 days of
    // match time) it wraps to negative values as such a count does, rather
    // than overflow.
    Tempo_Decorrido = static_cast<int32_t>(static_cast<uint32_t>(Tempo_Decorrido) +
                                           static_cast<uint32_t>(kMilissegundosPorPasso));
    const int32_t segundos = Tempo_Decorrido / 1000;
    if (segundos != segundos_no_painel_) {
        janela_.Mostra_Painel(2, Texto_Tempo());
        segundos_no_painel_ = segundos;
    }
}

void TCampo::Mostra_Tempo_Zerado() {
    janela_.Mostra_Painel(2, "Tempo 0:00");
    segundos_no_painel_ = kPainelSemRelogio;
}

// Minutes are kept in 8 bits, as the clock always did (modulo 256).
std::string TCampo::Texto_Tempo() const {
    const int minutos = static_cast<uint8_t>(Tempo_Decorrido / 60000);
    const int segundos = (Tempo_Decorrido % 60000) / 1000;
    return "Time " + std::to_string(minutos) + (segundos > 9 ? ":" : ":0") +
           std::to_string(segundos);
}

std::string TCampo::Texto_Placar() {
    return "Azul " + std::to_string(Gols_Azul) + " x " + std::to_string(Gols_Amarelo) + " Amarelo";
}

} // namespace zandova
