/*
 * Plays a recorded match again so its rows can be compared or the match taken up mid-way.
 * PartidaReproduzida picks a driver by the recording's mode. An unattended match gets a
 * SessaoPartida rebuilt from the ruleset and the scheduled presses, so the referee calls anew. A
 * window match gets the nested Operador, which replays every recorded event through a session it
 * observes. Primeira, then Proxima once per step, yield the rows; compara sets each beside the
 * recorded numbers, naming a differing column through Nome_Coluna. Verifica runs to the last step,
 * while Reconstroi stops at a given one and throws on a difference.
 */
#include "recording/match_replay.h"

#include "zandova/referee/ruleset.h"
#include "zandova/strategy_fault.h"

#include <array>

namespace zandova {

// A match in the window played again, through the session as the window
// played it: every event at its moment (the referee's presses among them,
// as recorded), the ones that happened inside a press or a timer step
// played when that press or step opens its box or asks to close the window.
class PartidaReproduzida::Operador final : public ObservadorPartida {
  public:
    // The session gets an empty description and this object as its observer. Its field state is
    // set from the header's numbers, so replay starts where the recorded window match started.
    Operador(const CabecalhoGravacao &cabecalho, std::vector<EventoGravado> eventos,
             Estrategias estrategias)
        : sessao_(estrategias, DescricaoPartida{}, this), eventos_(std::move(eventos)) {
        sessao_.Partida().Campo().Estado = Estado_Dos_Numeros(cabecalho.Estado_Inicial);
    }

    // The events of step passo that come before its timer step. The report
    // of a load among them is the row's, as the recorder took it.
    std::optional<RelatorioPasso> Eventos_Do_Passo(long passo) {
        std::optional<RelatorioPasso> carga;
        // Events of earlier steps still unplayed, such as nested ones whose box never opened, are
        // dropped so the loop starts at this step's.
        Pula_Anteriores(passo);
        // Only top-level events are taken; a nested event left unconsumed ends the loop, and a
        // No_Passo one then waits for the timer step.
        while (proximo_ < eventos_.size() && eventos_[proximo_].Passo == passo &&
               eventos_[proximo_].Dentro == Aninhamento::Nenhum) {
            const EventoGravado &evento = eventos_[proximo_++];
            // Set before the press, so that a box the press opens (a notice, a close request or
            // the confirmation callback) plays the Na_Pressao events that follow it.
            aninhados_ = Aninhamento::Na_Pressao;
            switch (evento.Tipo) {
            case TipoEvento::Pressao:
                if (evento.Botao == Comando::Carregar) {
                    // The load's report is kept because the recorder took the row's report from
                    // it.
                    carga = sessao_.Pressiona(Comando::Carregar);
                } else {
                    // The confirmation plays what was recorded while its box was open, then
                    // answers as recorded.
                    sessao_.Pressiona(evento.Botao, [this, resposta = evento.Resposta] {
                        Executa_Aninhados();
                        return resposta;
                    });
                }
                break;
            case TipoEvento::Passo_Extra:
                (void)sessao_.Passo_Extra();
                break;
            case TipoEvento::Fechamento:
                (void)sessao_.Finaliza_Jogo(evento.Resposta);
                break;
            case TipoEvento::Sobre:
            case TipoEvento::Sair:
                // The window's own: nothing of the match; what happened in
                // their box follows.
                break;
            }
            // What the press did not open a box for did not happen in one.
            Executa_Aninhados();
        }
        return carga;
    }

    RelatorioPasso Passo_Do_Relogio(long passo) {
        // A close request raised by the timer step, through Pede_Fechamento, plays the No_Passo
        // events at that moment.
        aninhados_ = Aninhamento::No_Passo;
        const RelatorioPasso relatorio = sessao_.Passo_Do_Relogio();
        Executa_Aninhados();
        // Anything of this step left unplayed is skipped, so the next step starts at its own
        // events.
        Pula_Anteriores(passo + 1);
        return relatorio;
    }

    TCampo &Campo() { return sessao_.Partida().Campo(); }

    // Both observer hooks mark the moment a box opens during an operation, which is when its
    // nested events were recorded.
    void Mostra_Aviso(const std::string &) override { Executa_Aninhados(); }
    void Pede_Fechamento() override { Executa_Aninhados(); }

  private:
    void Pula_Anteriores(long passo) {
        while (proximo_ < eventos_.size() && eventos_[proximo_].Passo < passo) {
            ++proximo_;
        }
    }

    // The events recorded inside the operation running now, once.
    void Executa_Aninhados() {
        const Aninhamento dentro = aninhados_;
        // Cleared before the loop, so a second hook in the same operation, or one reached from the
        // nested events themselves, returns at once.
        aninhados_ = Aninhamento::Nenhum;
        if (dentro == Aninhamento::Nenhum) {
            return;
        }
        while (proximo_ < eventos_.size() && eventos_[proximo_].Dentro == dentro) {
            const EventoGravado &evento = eventos_[proximo_++];
            // Only repaint steps and close requests are replayed here; other nested types are
            // consumed with no effect.
            if (evento.Tipo == TipoEvento::Passo_Extra) {
                (void)sessao_.Passo_Extra();
            } else if (evento.Tipo == TipoEvento::Fechamento) {
                (void)sessao_.Finaliza_Jogo(evento.Resposta);
            }
        }
    }

    SessaoPartida sessao_;
    std::vector<EventoGravado> eventos_;
    std::size_t proximo_ = 0;
    Aninhamento aninhados_ = Aninhamento::Nenhum;
};

PartidaReproduzida::PartidaReproduzida(const CabecalhoGravacao &cabecalho,
                                       std::vector<EventoGravado> eventos, Estrategias estrategias)
    : cabecalho_(cabecalho), passo_(cabecalho.Primeiro_Passo) {
    if (cabecalho.Modo == ModoGravacao::Automatica) {
        DescricaoPartida descricao;
        // The referee calls again from its ruleset: its recorded calls are
        // what it is checked against, not what is pressed.
        if (cabecalho.Regras_Arbitro) {
            try {
                descricao.Regras =
                    Le_Regras_Texto(*cabecalho.Regras_Arbitro, "the recorded ruleset");
            } catch (const ErroRegras &erro) {
                // A ruleset that no longer parses is reported as a bad recording.
                throw ErroGravacao(erro.what());
            }
        }
        for (const EventoGravado &evento : eventos) {
            // The referee's recorded presses are left out, since it calls again from its ruleset.
            if (evento.Tipo == TipoEvento::Pressao && evento.Origem != OrigemEvento::Arbitro) {
                descricao.Pressoes.push_back({evento.Passo, evento.Botao});
            }
        }
        automatica_ = std::make_unique<SessaoPartida>(estrategias, std::move(descricao));
    } else {
        operador_ = std::make_unique<Operador>(cabecalho, std::move(eventos), estrategias);
    }
}

PartidaReproduzida::~PartidaReproduzida() = default;

const EstadoPartida &PartidaReproduzida::Estado() const {
    return automatica_ ? automatica_->Estado() : operador_->Campo().Estado;
}

LinhaGravada PartidaReproduzida::Primeira() {
    // Primeira restarts the step count, so it gives the row of the header's first step.
    passo_ = cabecalho_.Primeiro_Passo;
    if (automatica_) {
        const RelatorioPasso carga = automatica_->Carrega(passo_);
        anota_falha(carga);
        // A load that showed an error stops the match; otherwise the start waits for the first
        // Proxima.
        parada_ = parada_ || carga.Erro_Mostrado;
        iniciar_ = !parada_;
        return Linha_Do_Passo(automatica_->Estado(), carga);
    }
    const std::optional<RelatorioPasso> carga = operador_->Eventos_Do_Passo(passo_);
    const EstadoPartida &estado = operador_->Campo().Estado;
    if (carga) {
        anota_falha(*carga);
        return Linha_Do_Passo(estado, *carga);
    }
    // With no load among the events, the row is the current state, its own situation as initial
    // situation, and no occurrence.
    return {estado, estado.Situacao, {}};
}

std::optional<LinhaGravada> PartidaReproduzida::Proxima() {
    // parada_ is set by a strategy failure or by an error shown in an unattended match.
    if (parada_) {
        return std::nullopt;
    }
    ++passo_;
    if (automatica_) {
        if (iniciar_) {
            automatica_->Inicia();
            iniciar_ = false;
        }
        const RelatorioPasso relatorio = automatica_->Avanca();
        // After any failure the step gave no row, so nothing is returned.
        if (anota_falha(relatorio)) {
            return std::nullopt;
        }
        // A step that shows an error still gives its row; only the steps after it are refused.
        parada_ = relatorio.Erro_Mostrado;
        return Linha_Do_Passo(automatica_->Estado(), relatorio);
    }
    // A failure in the events before the timer step, such as in a load, ends the step there.
    if (const auto eventos = operador_->Eventos_Do_Passo(passo_);
        eventos && anota_falha(*eventos)) {
        return std::nullopt;
    }
    const RelatorioPasso relatorio = operador_->Passo_Do_Relogio(passo_);
    if (anota_falha(relatorio)) {
        return std::nullopt;
    }
    return Linha_Do_Passo(operador_->Campo().Estado, relatorio);
}

bool PartidaReproduzida::anota_falha(const RelatorioPasso &relatorio) {
    // Only the first failure is kept, but every later call still returns true, so a stopped match
    // stays stopped.
    if (relatorio.Falha_Estrategia && !falha_) {
        falha_ = relatorio.Equipe_Com_Falha;
        parada_ = true;
    }
    return falha_.has_value();
}

namespace {

// Gives the first column that differs, e.g. "bola_x is 120, recorded 118"; empty when every column
// matches.
std::string diferenca(const NumerosLinha &gravada, const NumerosLinha &jogada) {
    for (std::size_t i = 0; i < kColunasDaLinha; ++i) {
        if (gravada[i] != jogada[i]) {
            return Nome_Coluna(i) + " is " + std::to_string(jogada[i]) + ", recorded " +
                   std::to_string(gravada[i]);
        }
    }
    return {};
}

// Plays the rows of the recording up to ultimo, comparing each; stops at
// the first that differs.
ResultadoVerificacao compara(LeitorGravacao &gravacao, PartidaReproduzida &partida, long ultimo) {
    ResultadoVerificacao resultado;
    // An empty recording matches, with zero steps compared.
    if (gravacao.Linhas() == 0) {
        resultado.Confere = true;
        return resultado;
    }
    std::optional<LinhaGravada> linha = partida.Primeira();
    // A failure during the first row counts as no row, so the loop reports it at the first step.
    if (partida.Equipe_Com_Falha()) {
        linha.reset();
    }
    for (long passo = gravacao.Primeiro_Passo(); passo <= ultimo; ++passo) {
        if (!linha) {
            // No row means replay stopped before the recording did: a strategy failure names its
            // team, any other stop is described as early.
            resultado.Passo_Diferente = passo;
            resultado.Equipe_Com_Falha = partida.Equipe_Com_Falha();
            resultado.Detalhe = resultado.Equipe_Com_Falha
                                    ? std::string("the ") +
                                          Cor_Em_Ingles(*resultado.Equipe_Com_Falha) +
                                          " strategy failed to answer"
                                    : "the match played again stopped before this step";
            return resultado;
        }
        const std::string detalhe = diferenca(gravacao.Numeros(passo), Numeros_Da_Linha(*linha));
        // The count includes the step that differs.
        ++resultado.Passos_Comparados;
        if (!detalhe.empty()) {
            resultado.Passo_Diferente = passo;
            resultado.Detalhe = detalhe;
            return resultado;
        }
        // No row is asked for beyond ultimo, so Reconstroi leaves the match just after step passo,
        // ready to go on.
        if (passo < ultimo) {
            linha = partida.Proxima();
        }
    }
    resultado.Confere = true;
    return resultado;
}

} // namespace

ResultadoVerificacao Verifica(LeitorGravacao &gravacao, Estrategias estrategias) {
    PartidaReproduzida partida(gravacao.Cabecalho(), gravacao.Eventos(), estrategias);
    return compara(gravacao, partida, gravacao.Ultimo_Passo());
}

std::unique_ptr<PartidaReproduzida> Reconstroi(LeitorGravacao &gravacao, Estrategias estrategias,
                                               long passo) {
    (void)gravacao.Numeros(passo); // a step the file does not hold is named here
    auto partida =
        std::make_unique<PartidaReproduzida>(gravacao.Cabecalho(), gravacao.Eventos(), estrategias);
    // The rows up to passo are compared on the way, so a match that drifted is never handed back.
    const ResultadoVerificacao resultado = compara(gravacao, *partida, passo);
    if (!resultado.Confere) {
        const std::string texto = gravacao.Nome() + ": the match played again differs at step " +
                                  std::to_string(*resultado.Passo_Diferente) + ": " +
                                  resultado.Detalhe;
        if (resultado.Equipe_Com_Falha) {
            // The team and step travel with the error for the caller to name the fault.
            throw FalhaNaReproducao(texto, *resultado.Equipe_Com_Falha, *resultado.Passo_Diferente);
        }
        throw ErroGravacao(texto);
    }
    return partida;
}

std::string Nome_Coluna(std::size_t coluna) {
    // Columns run as 16 match values, 9 per robot for 6 robots, 12 per register for 4 registers, 4
    // for the ball's state and 4 of the report, i.e. indices 0 to 125.
    static const std::array<const char *, 16> kJogo{"situacao",
                                                    "tempo",
                                                    "gols_azul",
                                                    "gols_amarelo",
                                                    "iniciada",
                                                    "paralisada",
                                                    "carregadas",
                                                    "cronometro",
                                                    "bola_x",
                                                    "bola_y",
                                                    "bola_velocidade",
                                                    "bola_direcao",
                                                    "bola_x_anterior",
                                                    "bola_y_anterior",
                                                    "bola_direcao_anterior",
                                                    "bola_anterior_salvo"};
    static const std::array<const char *, 9> kMovimento{
        "angulo_comandado", "velocidade_comandada", "angulo",    "velocidade", "x", "y",
        "angulo_anterior",  "x_anterior",           "y_anterior"};
    static const std::array<const char *, 4> kRegistros{"estado_azul", "estado_amarelo",
                                                        "comandos_azul", "comandos_amarelo"};
    static const std::array<const char *, 4> kObjeto{"angulo", "velocidade", "x", "y"};
    static const std::array<const char *, 4> kRelatorio{"situacao_inicial", "ocorrencia_codigo",
                                                        "ocorrencia_robo", "ocorrencia_equipe"};
    // Robot indices 0 to 2 are azul1 to azul3 and 3 to 5 are amarelo1 to amarelo3; e.g. 4 gives
    // "amarelo2".
    const auto robo = [](std::size_t i) {
        return std::string(i < 3 ? "azul" : "amarelo") + std::to_string(i % 3 + 1);
    };
    std::size_t i = coluna;
    if (i < kJogo.size()) {
        return kJogo[i];
    }
    i -= kJogo.size();
    if (i < 6 * kMovimento.size()) {
        // E.g. column 27: 27-16=11, 11/9=1 gives "azul2" and 11%9=2 gives "angulo", so
        // "azul2_angulo".
        return robo(i / kMovimento.size()) + "_" + kMovimento[i % kMovimento.size()];
    }
    i -= 6 * kMovimento.size();
    if (i < kRegistros.size() * 12) {
        // Each register holds three objects of four values each; e.g. column 70: 70-16-54=0 gives
        // "estado_azul1_angulo".
        return std::string(kRegistros[i / 12]) + std::to_string(i % 12 / 4 + 1) + "_" +
               kObjeto[i % 4];
    }
    i -= kRegistros.size() * 12;
    if (i < kObjeto.size()) {
        return std::string("estado_bola_") + kObjeto[i];
    }
    i -= kObjeto.size();
    if (i < kRelatorio.size()) {
        return kRelatorio[i];
    }
    // Indices past the report's columns get a numbered name instead of failing.
    return "column " + std::to_string(coluna);
}

} // namespace zandova
