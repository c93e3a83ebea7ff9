#include "session/match_session.h"

#include <utility>

namespace zandova {

SessaoPartida::SessaoPartida(Estrategias estrategias, DescricaoPartida descricao,
                             ObservadorPartida *observador)
    : descricao_(std::move(descricao)), partida_(estrategias, observador) {
    partida_.Agenda(descricao_.Pressoes);
    if (descricao_.Regras) {
        partida_.Liga_Arbitro(*descricao_.Regras);
    }
}

RelatorioPasso SessaoPartida::Carrega(long passo_da_carga) {
    passo_ = passo_da_carga;
    return partida_.Carrega();
}

std::optional<FimPartida> SessaoPartida::julga(long k, const RelatorioPasso &relatorio,
                                               AcompanhamentoPartida &acompanhamento) const {
    // The front end sees the step first, a failed strategy's incomplete
    // one too: it warns, records, counts.
    const bool segue = acompanhamento.Depois_Do_Passo(k, partida_, relatorio);
    if (relatorio.Falha_Estrategia) {
        return FimPartida{FimPartida::Como::Falha_Estrategia, k, relatorio};
    }
    if (!segue) {
        return FimPartida{FimPartida::Como::Interrompida, k, relatorio};
    }
    if (relatorio.Erro_Mostrado) {
        return FimPartida{FimPartida::Como::Recusada, k, relatorio};
    }
    return std::nullopt;
}

FimPartida SessaoPartida::Joga(AcompanhamentoPartida &acompanhamento) {
    acompanhamento.Antes_Do_Passo(0);
    const RelatorioPasso carga = Carrega();
    if (std::optional<FimPartida> fim = julga(0, carga, acompanhamento)) {
        return std::move(*fim);
    }
    Inicia();
    FimPartida fim = Joga_Ate(descricao_.Passos, acompanhamento);
    if (passo_ == 0) {
        // A match of no timer step ends with its load step.
        fim.Relatorio = carga;
    }
    return fim;
}

FimPartida SessaoPartida::Joga_Ate(long ultimo, AcompanhamentoPartida &acompanhamento) {
    // The last step's report is moved in, never copied: a copy per step
    // (its message a string) cost the runner a few per cent.
    FimPartida fim{FimPartida::Como::Jogada, passo_, {}};
    while (passo_ < ultimo) {
        acompanhamento.Antes_Do_Passo(passo_ + 1);
        fim.Relatorio = Avanca();
        fim.Passo = passo_;
        if (std::optional<FimPartida> fim_do_passo = julga(passo_, fim.Relatorio, acompanhamento)) {
            return std::move(*fim_do_passo);
        }
    }
    return fim;
}

void SessaoPartida::Restaura(const Fotografia &fotografia) {
    partida_.Restaura(fotografia.Partida);
    passo_ = fotografia.Passo;
}

} // namespace zandova
