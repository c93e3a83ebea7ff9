/*
 * Plays a match without an operator, driving the field through the same menu handlers a window
 * calls. Agenda sets a schedule of button presses, and Passo makes each one just before the timer
 * step it names, after resuming a paused match.
 */
#include "zandova/unattended_match.h"

#include <algorithm>

namespace zandova {

PartidaAutomatica::PartidaAutomatica(Estrategias estrategias, ObservadorPartida *observador)
    : campo_(estrategias, observador) {}

RelatorioPasso PartidaAutomatica::Carrega() { return campo_.ItemMenu_InicializarClick(); }

void PartidaAutomatica::Inicia() { campo_.ItemMenu_IniciarClick(); }

void PartidaAutomatica::Agenda(std::vector<Pressao> pressoes) {
    std::stable_sort(pressoes.begin(), pressoes.end(),
                     [](const Pressao &a, const Pressao &b) { return a.Passo < b.Passo; });
    pressoes_ = std::move(pressoes);
    proxima_ = 0;
}

RelatorioPasso PartidaAutomatica::Passo(long k) {
    // The operator resumes at once after a goal's kick-off or a set piece.
    if (campo_.Estado.Partida_Paralisada) {
        campo_.ItemMenu_ContinuarClick();
    }
    // Presses for steps already passed are dropped unpressed: after Agenda with steps 1, 3, 3, a
    // first Passo(2) drops the step-1 press.
    while (proxima_ < pressoes_.size() && pressoes_[proxima_].Passo < k) {
        ++proxima_;
    }
    for (; proxima_ < pressoes_.size() && pressoes_[proxima_].Passo == k; ++proxima_) {
        campo_.Pressiona(pressoes_[proxima_].Botao);
    }
    return campo_.Executa_Jogada();
}

} // namespace zandova
