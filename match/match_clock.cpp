// The match clock and the score text.
#include "match/campo.h"
#include "match/goal_counters.h"

#include <string>

namespace zandova {

namespace {
constexpr int32_t kMilissegundosPorPasso = 20;
}

void TCampo::Atualiza_Tempo() {
    Tempo_Decorrido += kMilissegundosPorPasso;
    janela_.Mostra_Painel(2, Texto_Tempo());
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
