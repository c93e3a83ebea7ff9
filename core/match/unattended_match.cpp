/*
 * Runs a match without a human operator. PartidaAutomatica wraps the field (campo_) and presses
 * its buttons from two sources: a schedule of presses sorted by step, and the calls of an optional
 * referee. Each Passo first resumes a paused game. It then applies the presses scheduled for that
 * step, or, if there are none, the referee call left pending by the previous observation. Finally
 * it runs one play and shows the new state to the referee, whose answer becomes the pending call
 * for the next step. Fotografa and Restaura save and restore the state, referee, pending call and
 * call counts together.
 */
#include "zandova/unattended_match.h"

#include "zandova/match_referee.h"

#include <algorithm>

namespace zandova {

PartidaAutomatica::PartidaAutomatica(Estrategias estrategias, ObservadorPartida *observador)
    : campo_(estrategias, observador) {}

void PartidaAutomatica::Liga_Arbitro(const RegrasArbitro &regras) { arbitro_.emplace(regras); }

void PartidaAutomatica::Desliga_Arbitro() {
    arbitro_.reset();
    // The pending call goes as well, so that a call made before the referee was removed is not
    // pressed on the next step.
    chamada_pendente_.reset();
}

RelatorioPasso PartidaAutomatica::Carrega() {
    const RelatorioPasso relatorio = campo_.Pressiona(Comando::Carregar);
    // Observed with linha_de_jogo false, which makes Arbitro::Observa reset its counts and return
    // no call, so loading starts the referee afresh.
    Observa(0, false);
    return relatorio;
}

void PartidaAutomatica::Inicia() { campo_.Pressiona(Comando::Iniciar); }

void PartidaAutomatica::Agenda(std::vector<Pressao> pressoes) {
    // A stable sort keeps presses of the same step in the order they were given, and Passo presses
    // them in that order.
    std::stable_sort(pressoes.begin(), pressoes.end(),
                     [](const Pressao &a, const Pressao &b) { return a.Passo < b.Passo; });
    pressoes_ = std::move(pressoes);
    proxima_ = 0;
}

RelatorioPasso PartidaAutomatica::Passo(long k) {
    // The operator resumes at once after a goal's kick-off or a set piece.
    if (campo_.Estado.Partida_Paralisada) {
        campo_.Pressiona(Comando::Recomecar);
    }
    // Presses for steps already past are skipped, e.g. after Restaura sets proxima_ to 0, or when
    // steps are not called one by one.
    while (proxima_ < pressoes_.size() && pressoes_[proxima_].Passo < k) {
        ++proxima_;
    }
    bool pressionou = false;
    for (; proxima_ < pressoes_.size() && pressoes_[proxima_].Passo == k; ++proxima_) {
        campo_.Pressiona(pressoes_[proxima_].Botao);
        pressionou = true;
    }
    chamada_do_passo_.reset();
    // A scheduled press on this step wins: the pending call is then dropped by the reset below,
    // not delayed. A call that is pressed gets its Passo restamped with the step it is pressed on.
    if (chamada_pendente_ && !pressionou) {
        chamada_pendente_->Passo = k;
        campo_.Pressiona(Comando_Da_Chamada(*chamada_pendente_));
        chamadas_.Conta(*chamada_pendente_);
        chamada_do_passo_ = std::move(chamada_pendente_);
    }
    chamada_pendente_.reset();

    // The elapsed time is read before the play so that E_Linha_De_Jogo can compare it with the
    // time after.
    const int32_t tempo_antes = campo_.Estado.Tempo_Decorrido;
    const RelatorioPasso relatorio = campo_.Executa_Jogada();
    Observa(k, E_Linha_De_Jogo(campo_.Estado.Situacao, tempo_antes, campo_.Estado.Tempo_Decorrido));
    return relatorio;
}

void PartidaAutomatica::Observa(long passo, bool linha_de_jogo) {
    if (arbitro_) {
        chamada_pendente_ =
            arbitro_->Observa(Observacao_Da_Partida(campo_.Estado, passo, linha_de_jogo));
    }
}

PartidaAutomatica::Fotografia PartidaAutomatica::Fotografa() const {
    // The copy includes the referee with its own counters, so a restored match resumes the
    // referee's streaks where they were.
    return {campo_.Estado, arbitro_, chamada_pendente_, chamadas_};
}

void PartidaAutomatica::Restaura(const Fotografia &fotografia) {
    campo_.Estado = fotografia.Estado;
    arbitro_ = fotografia.Arbitro_Da_Partida;
    chamada_pendente_ = fotografia.Chamada_Pendente;
    chamada_do_passo_.reset();
    chamadas_ = fotografia.Chamadas;
    // The presses before the step to come are skipped again.
    proxima_ = 0;
    campo_.Mostra_Paineis();
}

} // namespace zandova
