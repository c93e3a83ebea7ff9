/*
 * Plays a match through one PartidaAutomatica, either as an unattended loop (Joga, Joga_Ate) or a
 * step at a time for an operator, and turns each step's report into an end of match or nothing.
 * Every unattended step goes through julga, which first hands the report and any new drawing
 * warnings to the front end, then decides whether the match ends. passo_ counts timer steps:
 * Carrega sets it and Avanca increments it before each step. The operator's path does not touch
 * passo_; it keeps linha_de_jogo_ and retomar_depois_da_colocacao_ for the referee that Arbitra
 * consults beside the operator.
 */
#include "session/match_session.h"

#include "zandova/match_referee.h"

#include <utility>

namespace zandova {

SessaoPartida::SessaoPartida(Estrategias estrategias, DescricaoPartida descricao,
                             ObservadorPartida *observador)
    : descricao_(std::move(descricao)), partida_(estrategias, observador) {
    // The schedule and the referee are set before any step is played, so the load step already
    // runs under them; without Regras no Liga_Arbitro call is made at all.
    partida_.Agenda(descricao_.Pressoes);
    if (descricao_.Regras) {
        partida_.Liga_Arbitro(*descricao_.Regras);
    }
    // Computed once here, so that when neither team has a Desenho function Avisos_Desenho returns
    // an empty list at once on every step.
    desenha_ = estrategias.Azul.Desenho != nullptr || estrategias.Amarela.Desenho != nullptr;
}

std::vector<std::string> SessaoPartida::Avisos_Desenho() {
    std::vector<std::string> avisos;
    if (!desenha_) {
        return avisos;
    }
    for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        const DesenhoEquipe *desenho = Desenho(lado);
        if (desenho == nullptr) {
            continue;
        }
        // Keeps only the bits not yet reported for this team: with 0b0110 already given and 0b0011
        // raised, novos is 0b0001, so each kind of warning is passed on once per team for the
        // whole session.
        const uint32_t novos = desenho->Avisos & ~avisos_dados_[lado];
        avisos_dados_[lado] |= novos;
        for (const std::string &texto : Textos_Dos_Avisos(novos)) {
            avisos.push_back(std::string(lado == CorEquipe::Azul ? "blue" : "yellow") +
                             " strategy: " + texto);
        }
    }
    return avisos;
}

RelatorioPasso SessaoPartida::Carrega(long passo_da_carga) {
    // Avanca pre-increments, so the first timer step after this load is numbered passo_da_carga +
    // 1; scheduled presses are matched against those numbers.
    passo_ = passo_da_carga;
    return partida_.Carrega();
}

std::optional<FimPartida> SessaoPartida::julga(long k, const RelatorioPasso &relatorio,
                                               AcompanhamentoPartida &acompanhamento) {
    // The front end sees the step first, a failed strategy's incomplete
    // one too: it warns, records, counts.
    const bool segue = acompanhamento.Depois_Do_Passo(k, partida_, relatorio);
    if (desenha_) {
        for (const std::string &aviso : Avisos_Desenho()) {
            acompanhamento.Aviso(k, aviso);
        }
    }
    // The order of these tests sets the end's kind when several hold in one step: a failed
    // strategy wins over a stop asked by the front end, and a stop wins over a refused placement.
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
    // Step 0 is the load; if it already ends the match, Inicia is never called and no timer step
    // is played.
    acompanhamento.Antes_Do_Passo(0);
    const RelatorioPasso carga = Carrega();
    if (std::optional<FimPartida> fim = julga(0, carga, acompanhamento)) {
        return std::move(*fim);
    }
    Inicia();
    FimPartida fim = Joga_Ate(descricao_.Passos, acompanhamento);
    // With Passos 0 the loop in Joga_Ate never runs and its result carries an empty report, so the
    // load step's report is put in its place.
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

RelatorioPasso SessaoPartida::Passo_Do_Relogio() {
    // The clock read before the step is compared with the one after it by E_Linha_De_Jogo; Arbitra
    // hands the resulting flag to the referee's observation.
    const int32_t antes = partida_.Estado().Tempo_Decorrido;
    RelatorioPasso relatorio = partida_.Campo().Executa_Jogada();
    linha_de_jogo_ =
        E_Linha_De_Jogo(partida_.Estado().Situacao, antes, partida_.Estado().Tempo_Decorrido);
    return relatorio;
}

RelatorioPasso SessaoPartida::Passo_Extra() {
    // The clock does not run in a repaint's step: not a play row.
    linha_de_jogo_ = false;
    return partida_.Campo().Processa_Jogada();
}

void SessaoPartida::Arbitro_Do_Operador(std::optional<RegrasArbitro> regras) {
    if (regras) {
        arbitro_do_operador_.emplace(*regras);
    } else {
        arbitro_do_operador_.reset();
        // Switching the referee off also drops a pending resume, so no Recomecar is pressed after
        // a later placement.
        retomar_depois_da_colocacao_ = false;
    }
}

std::vector<PressaoArbitro>
SessaoPartida::Arbitra(const RelatorioPasso &relatorio,
                       const std::function<void(const PressaoArbitro &)> &pressiona) {
    std::vector<PressaoArbitro> feitas;
    // A step that was not executed is never shown to the referee, and no press is made for it.
    if (!relatorio.Executado) {
        return feitas;
    }
    // Each press goes to pressiona at once and is kept in the same order, so the returned list
    // matches what was pressed.
    const auto faz = [&](PressaoArbitro pressao) {
        pressiona(pressao);
        feitas.push_back(std::move(pressao));
    };
    // The operator's part after the referee's set piece: once its placement
    // is played, play resumes (an unattended match resumes after every
    // placement instead). The referee then sees the match resumed.
    if (retomar_depois_da_colocacao_ && e_posicionamento(relatorio.Situacao_Inicial)) {
        retomar_depois_da_colocacao_ = false;
        // The pending resume is cleared either way: it is dropped, not kept for later, when the
        // step was interrupted or the match is no longer paused.
        if (!relatorio.Interrompido() && partida_.Estado().Partida_Paralisada) {
            faz({Comando::Recomecar, {}});
        }
    }
    if (!arbitro_do_operador_) {
        return feitas;
    }
    const EstadoPartida &estado = partida_.Estado();
    // The referee gets a step derived from the clock, not passo_, because the operator's steps
    // never advance passo_.
    const long passo = estado.Tempo_Decorrido / regras::kPassoMs;
    if (const std::optional<ChamadaArbitro> chamada =
            arbitro_do_operador_->Observa(Observacao_Da_Partida(estado, passo, linha_de_jogo_))) {
        faz({Comando_Da_Chamada(*chamada), Texto_Da_Chamada(*chamada)});
        // The call's placement is played in a later step; when that step is a placement, the block
        // above presses Recomecar.
        retomar_depois_da_colocacao_ = true;
    }
    return feitas;
}

void SessaoPartida::Restaura(const Fotografia &fotografia) {
    // The match and the counter are restored together because scheduled presses count by passo_;
    // the referee beside an operator is left as it is.
    partida_.Restaura(fotografia.Partida);
    passo_ = fotografia.Passo;
}

} // namespace zandova
