// The match clock and the score text.
#include "zandova/match.h"

#include <string>

namespace zandova {

// The text changes once a second, not every step: it is formed and shown
// only when the whole seconds differ from those of the text last shown,
// and not at all for a match that nobody watches.
void TCampo::Atualiza_Tempo() {
    // A signed 32-bit count of milliseconds: after 2^31 ms (some 24.8 days of
    // match time) it wraps to negative values as such a count does, rather
    // than overflow.
    Estado.Tempo_Decorrido = static_cast<int32_t>(static_cast<uint32_t>(Estado.Tempo_Decorrido) +
                                                  static_cast<uint32_t>(regras::kPassoMs));
    if (observador_ == nullptr) {
        return;
    }
    const int32_t segundos = Estado.Tempo_Decorrido / 1000;
    if (segundos != segundos_mostrados_) {
        observador_->Mostra_Tempo(Texto_Tempo());
        segundos_mostrados_ = segundos;
    }
}

void TCampo::Mostra_Tempo_Zerado() {
    segundos_mostrados_ = kSemRelogio;
    if (observador_ != nullptr) {
        observador_->Mostra_Tempo("Tempo 0:00");
    }
}

void TCampo::Mostra_Paineis() {
    if (observador_ == nullptr) {
        return;
    }
    observador_->Cronometro_Alterado(Estado.Cronometro_Ligado);
    observador_->Mostra_Placar(Texto_Placar());
    // Before the first timer step the panel shows its reset text.
    if (Estado.Tempo_Decorrido == 0) {
        Mostra_Tempo_Zerado();
    } else {
        observador_->Mostra_Tempo(Texto_Tempo());
        segundos_mostrados_ = Estado.Tempo_Decorrido / 1000;
    }
}

// Minutes are kept in 8 bits, as the clock always did (modulo 256).
std::string TCampo::Texto_Tempo() const {
    const int minutos = static_cast<uint8_t>(Estado.Tempo_Decorrido / 60000);
    const int segundos = (Estado.Tempo_Decorrido % 60000) / 1000;
    return "Time " + std::to_string(minutos) + (segundos > 9 ? ":" : ":0") +
           std::to_string(segundos);
}

std::string TCampo::Texto_Placar() const {
    return "Azul " + std::to_string(Estado.Gols_Azul) + " x " +
           std::to_string(Estado.Gols_Amarelo) + " Amarelo";
}

} // namespace zandova
