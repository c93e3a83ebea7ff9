/*
 * Wraps a match session so that each operator press, window button, repaint step, timer step,
 * referee press and close request passes through here and, while a recording is under way, is
 * appended in order to an EscritorGravacao. A recording starts with Inicia, either from a
 * successful first load in Pressiona or from Continua_De, and ends with Conclui, which hands the
 * finished writer to Ao_Gravar and drops it. Events carry dentro_, which a Dentro scope sets while
 * a press, window button or timer step runs, so that events raised inside one of them record where
 * they happened. An end requested while something runs only sets concluir_, and Conclui_Se_Pedido
 * acts on it once dentro_ is back to Nenhum.
 */
#include "recording/operator_recorder.h"

namespace zandova {

namespace {

// Marks what is running for the events inside it, and restores the outer
// mark after.
class Dentro {
  public:
    // Only the outermost scope sets the mark: a press made during a timer step keeps No_Passo
    // rather than Na_Pressao, and antes_ holds the outer value that the destructor puts back.
    Dentro(Aninhamento &marca, Aninhamento agora) : marca_(marca), antes_(marca) {
        if (marca_ == Aninhamento::Nenhum) {
            marca_ = agora;
        }
    }
    ~Dentro() { marca_ = antes_; }
    Dentro(const Dentro &) = delete;
    Dentro &operator=(const Dentro &) = delete;

  private:
    Aninhamento &marca_;
    Aninhamento antes_;
};

} // namespace

// The libraries are copied into each header when Inicia builds it, so a recording already under
// way keeps the ones it started with.
void GravadorOperador::Define_Bibliotecas(BibliotecaGravada azul, BibliotecaGravada amarela) {
    azul_ = std::move(azul);
    amarela_ = std::move(amarela);
}

void GravadorOperador::Define_Regras_Arbitro(std::optional<std::string> regras) {
    regras_arbitro_ = std::move(regras);
    // Unlike the libraries, the ruleset is also passed on to the recording under way.
    if (gravacao_ != nullptr) {
        gravacao_->Define_Regras_Arbitro(regras_arbitro_);
    }
}

void GravadorOperador::Define_Sessao(SessaoPartida &sessao) {
    // The recording under way is ended first, because its events belong to the session being
    // replaced.
    Conclui();
    sessao_ = &sessao;
}

CabecalhoGravacao GravadorOperador::Novo_Cabecalho(const EstadoPartida &inicial,
                                                   long primeiro_passo) const {
    // primeiro_passo is 0 for a recording started by a load, and the replay's step for one taken
    // up by Continua_De.
    CabecalhoGravacao cabecalho;
    cabecalho.Versao_Motor = arquivo_partida::Versao_Motor();
    cabecalho.Modo = ModoGravacao::Operador;
    cabecalho.Azul = azul_;
    cabecalho.Amarela = amarela_;
    cabecalho.Regras_Arbitro = regras_arbitro_;
    cabecalho.Primeiro_Passo = primeiro_passo;
    cabecalho.Estado_Inicial = Numeros_Do_Estado(inicial);
    return cabecalho;
}

void GravadorOperador::Inicia(const EstadoPartida &inicial, long primeiro_passo) {
    // Any writer still held is replaced, so callers either know gravacao_ is null or call Conclui
    // first.
    gravacao_ = std::make_unique<EscritorGravacao>(Novo_Cabecalho(inicial, primeiro_passo));
}

std::size_t GravadorOperador::Anota(TipoEvento tipo, Comando botao, OrigemEvento origem,
                                    std::string texto) {
    EventoGravado evento;
    // Callers check that a recording is under way before calling this. The event takes the
    // writer's next step, and the returned index (size minus one) lets Anotando fill in the answer
    // later.
    evento.Passo = gravacao_->Proximo_Passo();
    evento.Tipo = tipo;
    evento.Botao = botao;
    evento.Origem = origem;
    evento.Dentro = dentro_;
    evento.Texto = std::move(texto);
    gravacao_->Evento(std::move(evento));
    return gravacao_->Eventos().size() - 1;
}

// The answer is written into the event when it is given: events that
// happen while the question is open come after the press in the list.
Resposta GravadorOperador::Anotando(const Resposta &resposta, std::size_t evento) {
    // The index is checked against the current event list because the answer may come after the
    // recording has ended or after the event has been removed.
    return Resposta([this, resposta, evento] {
        const bool sim = resposta();
        if (gravacao_ != nullptr && evento < gravacao_->Eventos().size()) {
            gravacao_->Corrige_Resposta(evento, sim);
        }
        return sim;
    });
}

void GravadorOperador::Pressiona(Comando comando, const Resposta &resposta, OrigemEvento origem,
                                 std::string texto) {
    // When not yet recording, a load is the only press that can start a recording. The state from
    // before the load becomes the header's initial state, and the recording begins only if the
    // load ran, was not interrupted and left the strategies loaded; otherwise nothing is kept.
    if (comando == Comando::Carregar && gravacao_ == nullptr) {
        // A recording begins with a load that placed both teams.
        const EstadoPartida antes = sessao_->Estado();
        const RelatorioPasso carga = sessao_->Pressiona(Comando::Carregar);
        if (carga.Executado && !carga.Interrompido() && sessao_->Estado().Estrategias_Carregadas) {
            Inicia(antes, 0);
            Anota(TipoEvento::Pressao, comando, origem, std::move(texto));
            gravacao_->Desenhos(sessao_->Partida().Campo().Estrategias_Da_Partida());
            gravacao_->Linha(Linha_Do_Passo(sessao_->Estado(), carga));
        }
        return;
    }
    // When not recording, every other press goes straight to the session.
    if (gravacao_ == nullptr) {
        sessao_->Pressiona(comando, resposta);
        return;
    }
    // Remembered so that a press that unloads the match can be recognised afterwards as having
    // ended it.
    const bool carregadas = sessao_->Estado().Estrategias_Carregadas;
    const std::size_t evento = Anota(TipoEvento::Pressao, comando, origem, std::move(texto));
    {
        const Dentro marca(dentro_, Aninhamento::Na_Pressao);
        if (comando == Comando::Carregar) {
            // A load the window refused (not the active window) did nothing:
            // played again, it would load.
            const RelatorioPasso carga = sessao_->Pressiona(Comando::Carregar);
            // The event is removed only when it is still the last one, so events added while the
            // load ran keep their place.
            if (!carga.Executado && evento + 1 == gravacao_->Eventos().size()) {
                gravacao_->Retira_Ultimo_Evento();
            }
        } else {
            // Any question the session asks during the press is answered through Anotando, which
            // writes the answer into this press's event.
            sessao_->Pressiona(comando, Anotando(resposta, evento));
        }
    }
    // Moving from loaded to not loaded means the press ended the match. Conclui_Se_Pedido defers
    // the end when this press runs inside a timer step.
    if (carregadas && !sessao_->Estado().Estrategias_Carregadas) {
        concluir_ = true; // the match was ended
    }
    Conclui_Se_Pedido();
}

void GravadorOperador::Botao_Da_Janela(TipoEvento tipo, const std::function<void()> &acao) {
    if (gravacao_ == nullptr) {
        acao();
        return;
    }
    const bool carregadas = sessao_->Estado().Estrategias_Carregadas;
    // The button field holds Carregar only because one must be set; the event type tells About and
    // Quit apart.
    Anota(tipo, Comando::Carregar, OrigemEvento::Operador, {});
    {
        const Dentro marca(dentro_, Aninhamento::Na_Pressao);
        acao();
    }
    if (carregadas && !sessao_->Estado().Estrategias_Carregadas) {
        concluir_ = true; // the match was ended (the window closed)
    }
    Conclui_Se_Pedido();
}

RelatorioPasso GravadorOperador::Passo_Extra() {
    // The repaint step runs outside any Dentro scope, and an event is added only when the step
    // actually ran.
    const RelatorioPasso relatorio = sessao_->Passo_Extra();
    if (gravacao_ != nullptr && relatorio.Executado) {
        Anota(TipoEvento::Passo_Extra, Comando::Carregar, OrigemEvento::Operador, {});
    }
    return relatorio;
}

RelatorioPasso GravadorOperador::Passo_Do_Relogio() {
    RelatorioPasso relatorio;
    {
        // Presses that the session makes during the step are marked No_Passo.
        const Dentro marca(dentro_, Aninhamento::No_Passo);
        relatorio = sessao_->Passo_Do_Relogio();
    }
    if (gravacao_ != nullptr && relatorio.Executado) {
        gravacao_->Desenhos(sessao_->Partida().Campo().Estrategias_Da_Partida());
        gravacao_->Linha(Linha_Do_Passo(sessao_->Estado(), relatorio));
        // Ao_Gravar is told false at each completed block, so the caller can save partial work.
        if (gravacao_->Bloco_Completo() && Ao_Gravar) {
            Ao_Gravar(*gravacao_, false);
        }
    }
    // Picks up an end requested during the step, such as a referee press that ended the match.
    Conclui_Se_Pedido();
    return relatorio;
}

std::vector<PressaoArbitro> GravadorOperador::Arbitra(const RelatorioPasso &relatorio) {
    return sessao_->Arbitra(relatorio, [this](const PressaoArbitro &pressao) {
        // Each referee press goes through Pressiona with origin Arbitro and its text, so it is
        // recorded in the same way as an operator's press.
        Pressiona(pressao.Botao, true, OrigemEvento::Arbitro, pressao.Texto);
    });
}

bool GravadorOperador::Finaliza_Jogo(const Resposta &fechar) {
    if (gravacao_ == nullptr) {
        return sessao_->Finaliza_Jogo(fechar);
    }
    const std::size_t evento =
        Anota(TipoEvento::Fechamento, Comando::Carregar, OrigemEvento::Operador, {});
    const bool fecha = sessao_->Finaliza_Jogo(Anotando(fechar, evento));
    if (fecha) {
        concluir_ = true;
        // Inside a press or step, the enclosing operation's Conclui_Se_Pedido ends the recording
        // instead.
        if (dentro_ == Aninhamento::Nenhum) {
            Conclui_Se_Pedido();
        }
    }
    return fecha;
}

void GravadorOperador::Continua_De(long passo) {
    Conclui();
    const EstadoPartida &estado = sessao_->Estado();
    // The header's initial state and first row are both the current state, at step passo.
    Inicia(estado, passo);
    gravacao_->Desenhos(sessao_->Partida().Campo().Estrategias_Da_Partida());
    gravacao_->Linha(LinhaGravada{estado, estado.Situacao, {}});
}

void GravadorOperador::Conclui_Se_Pedido() {
    if (concluir_ && dentro_ == Aninhamento::Nenhum) {
        Conclui();
    }
}

void GravadorOperador::Conclui() {
    // The flag is cleared even when nothing is recording, so a stale request cannot end a later
    // recording.
    concluir_ = false;
    if (gravacao_ == nullptr) {
        return;
    }
    // gravacao_ is already null while Ao_Gravar runs, so Gravando reports false, and the writer is
    // destroyed when this method returns.
    const std::unique_ptr<EscritorGravacao> concluida = std::move(gravacao_);
    if (Ao_Gravar) {
        Ao_Gravar(*concluida, true);
    }
}

} // namespace zandova
