// The recording of a match that an operator drives (the window): every way
// the window moves the match goes through here, in its order, so that the
// match can be played again exactly. A recording begins with a successful
// load of the strategies (or when a match is taken up from a replay) and
// ends when the match is ended or the window closes.
#pragma once

#include "recording/match_file.h"
#include "session/match_session.h"

#include <functional>
#include <memory>

namespace zandova {

class GravadorOperador {
  public:
    explicit GravadorOperador(SessaoPartida &sessao) : sessao_(&sessao) {}

    // The libraries the next recordings name (unknown ones stay empty: such
    // a recording can be replayed, not played again).
    void Define_Bibliotecas(BibliotecaGravada azul, BibliotecaGravada amarela);
    // The match to record from now on (the window took up another); the
    // recording under way, if any, ends.
    void Define_Sessao(SessaoPartida &sessao);
    // The referee's ruleset the recordings name from now on (the one under
    // way too), or none.
    void Define_Regras_Arbitro(std::optional<std::string> regras);

    // What the window does to the match.
    void Pressiona(Comando comando, const Resposta &resposta,
                   OrigemEvento origem = OrigemEvento::Operador, std::string texto = {});
    // The window's own buttons: the about box (mostra decides whether to
    // show it) and quitting (fecha asks the window to close). The match
    // has nothing to do with them, but what happens while their box is
    // open is recorded inside them.
    void Sobre(const std::function<void()> &mostra) { Botao_Da_Janela(TipoEvento::Sobre, mostra); }
    void Sair(const std::function<void()> &fecha) { Botao_Da_Janela(TipoEvento::Sair, fecha); }
    // The step a repaint runs.
    RelatorioPasso Passo_Extra();
    // The timer's step: a row.
    RelatorioPasso Passo_Do_Relogio();
    // The last step shown to the session's referee (once the window drew
    // it): what the referee pressed, noted as its presses.
    std::vector<PressaoArbitro> Arbitra(const RelatorioPasso &relatorio);
    // The close request; true when the window may close.
    bool Finaliza_Jogo(const Resposta &fechar);

    // The match stands at step passo of a replay and goes on from here: a
    // new recording starts with this state as its first row.
    void Continua_De(long passo);

    bool Gravando() const { return gravacao_ != nullptr; }
    // The recording under way, or nullptr.
    const EscritorGravacao *Gravacao() const { return gravacao_.get(); }

    // Told when a recording completed a block (concluida false: worth saving
    // now, in case the program dies) and when it ended (concluida true).
    std::function<void(const EscritorGravacao &, bool concluida)> Ao_Gravar;

  private:
    CabecalhoGravacao Novo_Cabecalho(const EstadoPartida &inicial, long primeiro_passo) const;
    void Inicia(const EstadoPartida &inicial, long primeiro_passo);
    // Adds an event of the step to come, inside whatever runs now.
    std::size_t Anota(TipoEvento tipo, Comando botao, OrigemEvento origem, std::string texto);
    Resposta Anotando(const Resposta &resposta, std::size_t evento);
    void Botao_Da_Janela(TipoEvento tipo, const std::function<void()> &acao);
    void Conclui();
    void Conclui_Se_Pedido();

    SessaoPartida *sessao_;
    BibliotecaGravada azul_;
    BibliotecaGravada amarela_;
    std::optional<std::string> regras_arbitro_;
    std::unique_ptr<EscritorGravacao> gravacao_;
    // What is running now, for the events that happen inside it.
    Aninhamento dentro_ = Aninhamento::Nenhum;
    // The window is closing: the recording ends once the operation that
    // asked for it is over.
    bool concluir_ = false;
};

} // namespace zandova
