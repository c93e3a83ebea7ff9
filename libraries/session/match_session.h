// A match session: the one way a match is played, whatever plays it. The
// runner, the checker, the tournament's worker, the replay's verification,
// Python and the window each build one and keep only their options and
// their display; the session owns the match, counts its timer steps, and
// ends the match on the first of: a strategy that failed, a placement
// refused, a front end that asks it to stop, the last step.
#pragma once

#include "zandova/match.h"
#include "zandova/referee/referee.h"
#include "zandova/referee/ruleset.h"
#include "zandova/strategy_drawing.h"
#include "zandova/unattended_match.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zandova {

// What a session's match is: its length, the presses made on schedule and
// the referee's ruleset (none: the bare rules of the game).
struct DescricaoPartida {
    long Passos = 15000; // timer steps after the start: five minutes
    std::vector<Pressao> Pressoes;
    std::optional<RegrasArbitro> Regras;
};

// How a session's match ended.
struct FimPartida {
    enum class Como : uint8_t {
        Jogada,           // every step asked for was played
        Recusada,         // a placement was refused
        Falha_Estrategia, // a strategy failed to answer
        Interrompida,     // the front end stopped it (a record it could not write)
    };
    Como Tipo = Como::Jogada;
    // The last step played (0: the load step); a failed strategy's step is
    // incomplete.
    long Passo = 0;
    RelatorioPasso Relatorio; // of that step
};

// What a front end does around each step of a session's match: it records
// the step, shows it, watches the strategies' time. It sees every step,
// the incomplete step of a failed strategy included.
class AcompanhamentoPartida {
  public:
    virtual ~AcompanhamentoPartida() = default;
    // Before timer step k (0: the load step).
    virtual void Antes_Do_Passo(long k) { (void)k; }
    // After step k; false stops the match there.
    virtual bool Depois_Do_Passo(long k, const PartidaAutomatica &partida,
                                 const RelatorioPasso &relatorio) {
        (void)k, (void)partida, (void)relatorio;
        return true;
    }
    // A warning about a strategy's debug drawing, once a kind a team
    // ("blue strategy: debug drawing: ..."), after the step that raised it.
    virtual void Aviso(long k, const std::string &texto) { (void)k, (void)texto; }
};

// A press the referee makes beside an operator: its call (with the text
// that explains it), or the resume after its call's placement (no text).
struct PressaoArbitro {
    Comando Botao = Comando::Recomecar;
    std::string Texto;
};

class SessaoPartida {
  public:
    // The strategies' functions must outlive the session, and so must the
    // observer when one is given.
    SessaoPartida(Estrategias estrategias, DescricaoPartida descricao,
                  ObservadorPartida *observador = nullptr);

    // The whole match: the load step, the start, then timer steps up to
    // the description's length.
    FimPartida Joga(AcompanhamentoPartida &acompanhamento);
    FimPartida Joga() {
        AcompanhamentoPartida nenhum;
        return Joga(nenhum);
    }

    // A match played a step at a time (Python, a front end with its own
    // pace): the load step, the start, and the next timer steps. The load
    // step is step 0, unless a recording being played again numbers it
    // otherwise (the presses are scheduled by those numbers).
    RelatorioPasso Carrega(long passo_da_carga = 0);
    void Inicia() { partida_.Inicia(); }
    RelatorioPasso Avanca() { return partida_.Passo(++passo_); }
    // Timer steps from the next one up to step ultimo, or until one ends
    // the match; an end at ultimo is Jogada.
    FimPartida Joga_Ate(long ultimo, AcompanhamentoPartida &acompanhamento);

    // The last timer step played (0 before the first).
    long Passo() const { return passo_; }
    const DescricaoPartida &Descricao() const { return descricao_; }

    // The drawings of a team's last call; nullptr for a strategy that
    // cannot draw.
    const DesenhoEquipe *Desenho(CorEquipe lado) const {
        return partida_.Campo().Estrategias_Da_Partida()[lado].Desenho_Atual();
    }
    // The debug drawing's warnings raised since the last look, each kind
    // once a team for the whole session.
    std::vector<std::string> Avisos_Desenho();

    PartidaAutomatica &Partida() { return partida_; }
    const PartidaAutomatica &Partida() const { return partida_; }
    const EstadoPartida &Estado() const { return partida_.Estado(); }

    // A match that an operator drives (the window; an operator's recording
    // played again): commands at any moment, steps at the operator's pace.
    // The description's presses and ruleset play no part; the referee
    // beside the operator is switched on and off at any moment.
    RelatorioPasso Pressiona(Comando comando, const Resposta &resposta = true) {
        return partida_.Campo().Pressiona(comando, resposta);
    }
    // The operator's timer step.
    RelatorioPasso Passo_Do_Relogio();
    // A step with no timer (a repaint's).
    RelatorioPasso Passo_Extra();
    bool Finaliza_Jogo(const Resposta &fechar) { return partida_.Campo().Finaliza_Jogo(fechar); }
    // The referee beside the operator, on from the next step with these
    // rules, or off.
    void Arbitro_Do_Operador(std::optional<RegrasArbitro> regras);
    bool Arbitro_Do_Operador_Ligado() const { return arbitro_do_operador_.has_value(); }
    // The last step, of either kind, shown to the referee once the front
    // end has noted it: its presses, made at once through pressiona (the
    // operator's recorder notes them as the referee's) and returned in
    // order: the resume after its call's placement, then its call.
    std::vector<PressaoArbitro>
    Arbitra(const RelatorioPasso &relatorio,
            const std::function<void(const PressaoArbitro &)> &pressiona);

    // Everything that decides how the match goes on: the match with its
    // referee, and the steps counted (which the presses count by). A
    // snapshot is restored into a session of the same strategies. It is an
    // unattended match's: the referee beside an operator is not in it.
    struct Fotografia {
        PartidaAutomatica::Fotografia Partida;
        long Passo = 0;
    };
    Fotografia Fotografa() const { return {partida_.Fotografa(), passo_}; }
    void Restaura(const Fotografia &fotografia);

  private:
    // Step k's end, if it ended the match.
    std::optional<FimPartida> julga(long k, const RelatorioPasso &relatorio,
                                    AcompanhamentoPartida &acompanhamento);

    DescricaoPartida descricao_;
    PartidaAutomatica partida_;
    long passo_ = 0;
    std::optional<Arbitro> arbitro_do_operador_;
    // Its call's placement is to be played: play resumes after it.
    bool retomar_depois_da_colocacao_ = false;
    // The last operated step moved the clock in play.
    bool linha_de_jogo_ = false;
    // Whether either strategy can draw, and the warnings given so far.
    bool desenha_ = false;
    PorEquipe<uint32_t> avisos_dados_{};
};

} // namespace zandova
