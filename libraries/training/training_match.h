// One training environment: a match in which one team, the learner, is
// driven by actions (a heading and a speed per robot each step) and the
// other by a strategy, or by actions too (self-play). An episode opens
// the way its seed draws (a kick-off, a set piece, or a random start),
// plays until a goal or a number of steps, and gives the learner a reward
// for each step. When play stalls, the automatic referee's call is pressed
// and its set piece placed before the step returns, so that every step is
// a step of play.
#pragma once

#include "session/match_session.h"
#include "training/learner_frame.h"
#include "training/random_generator.h"
#include "zandova/unattended_match.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace zandova::treino {

enum class TipoAbertura : uint8_t {
    Sorteada,         // the kick-off or one of the ten set pieces, drawn
    Saida,            // the kick-off
    Bola_Parada,      // one of the ten set pieces, drawn
    Fixa,             // the situation given (Inicio or a set piece, 4..13)
    Inicio_Aleatorio, // ball and robots drawn where the placement rules accept them
};

struct Abertura {
    TipoAbertura Tipo = TipoAbertura::Sorteada;
    uint8_t Situacao = Inicio; // for Fixa
};

// The default reward: Gol for each goal of the learner and -Gol for each
// goal against it, plus Progresso times the ball's advance towards the
// opponent's goal line during the play step, in field lengths (1300 units).
// Placements (the referee's set pieces) move the ball without reward.
struct PesosRecompensa {
    double Gol = 1.0;
    double Progresso = 0.1;
};

struct ConfiguracaoTreino {
    CorEquipe Lado_Aprendiz = CorEquipe::Azul;
    FormaObservacao Observacao = FormaObservacao::Normalizada;
    FormaAcao Acao = FormaAcao::Normalizada;
    // Steps of an episode after which it is cut short (truncated).
    long Limite_Passos = 3000;
    Abertura Abertura_Padrao;
    PesosRecompensa Recompensa;
    // The automatic referee and its ruleset: when play stalls it calls a
    // set piece, placed within the step that stalled it.
    bool Arbitro = true;
    RegrasArbitro Regras = Regras_Padrao();
};

// A team of a training match: its strategy, or, for a team driven by
// actions, the strategy that places its robots for the kick-off and the
// set pieces.
struct EquipeTreino {
    Estrategia Tatica;
    bool Por_Acoes = false;
};

inline constexpr int16_t kNenhum = -1;

struct ResultadoTreino {
    double Recompensa = 0.0; // the learner's
    // +1 when the learner scored in this step, -1 when the opponent did.
    int8_t Gol = 0;
    bool Terminado = false; // a goal
    bool Truncado = false;  // the step limit
    // The referee's call on this step's play, pressed and placed within the
    // step; and the set piece (Situacao 4..13) that it placed, or kNenhum.
    std::optional<ChamadaArbitro> Chamada;
    int16_t Bola_Parada = kNenhum;
};

// A match that cannot go on: a strategy failed to answer, or asked for a
// placement the rules refuse. what() says which team and why (and, in a
// batch, which match: Partida, else kNenhum).
class ErroTreino : public std::runtime_error {
  public:
    ErroTreino(const std::string &texto, bool falha_estrategia, CorEquipe equipe,
               long partida = kNenhum)
        : std::runtime_error(texto), falha_estrategia_(falha_estrategia), equipe_(equipe),
          partida_(partida) {}
    bool Falha_Estrategia() const { return falha_estrategia_; }
    CorEquipe Equipe() const { return equipe_; }
    long Partida() const { return partida_; }

  private:
    bool falha_estrategia_;
    CorEquipe equipe_;
    long partida_;
};

// Throws std::invalid_argument naming what the configuration gets wrong
// (the learner's team, the step limit, the opening).
void Verifica_Configuracao(const ConfiguracaoTreino &configuracao);

class PartidaTreino {
  public:
    // Exactly the learner's team must be driven by actions, or both
    // (self-play). Throws std::invalid_argument otherwise, and
    // ErroEstrategia when a strategy is missing.
    PartidaTreino(const ConfiguracaoTreino &configuracao, EquipeTreino azul, EquipeTreino amarela);
    PartidaTreino(const PartidaTreino &) = delete;
    PartidaTreino &operator=(const PartidaTreino &) = delete;

    // A new episode: a fresh match, loaded, started and opened as the
    // generator draws (reseeded first when a seed is given), with the
    // default opening or the one given. Throws ErroTreino.
    void Reinicia(std::optional<uint64_t> semente = std::nullopt,
                  std::optional<Abertura> abertura = std::nullopt);

    // One step: the learner's action (and the opponent's, in self-play;
    // ignored otherwise), in the configured form. Throws ErroTreino.
    ResultadoTreino Passo(const void *acao, const void *acao_adversario = nullptr);

    // What team lado sees now, in the configured form.
    void Observa(CorEquipe lado, void *destino) const;

    const ConfiguracaoTreino &Configuracao() const { return configuracao_; }
    CorEquipe Lado_Adversario() const { return Adversaria(configuracao_.Lado_Aprendiz); }
    bool Autojogo() const { return equipes_[Lado_Adversario()].Por_Acoes; }
    // The match as it stands (after the first reset).
    const EstadoPartida &Estado() const;
    long Passos_Do_Episodio() const { return passos_; }
    // The timer steps the match has run since it was started.
    long Passos_Da_Partida() const { return partida_ ? partida_->Passo() : 0; }
    // How the episode opened: Inicio, a set piece (4..13), or Em_Jogo for a
    // random start.
    uint8_t Situacao_Da_Abertura() const { return abertura_; }
    const GeradorAleatorio &Gerador() const { return gerador_; }

  private:
    // A team driven by actions: its play commands wait here for the step.
    struct EquipePorAcoes {
        Estrategia Colocacao;
        TEstadoEquipe Jogada{};
    };
    static bool chama_por_acoes(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                                const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                                uint8_t Situacao);

    Estrategias estrategias();
    uint8_t sorteia_abertura(const Abertura &abertura);
    RelatorioPasso passo_da_partida();
    void verifica(const RelatorioPasso &relatorio) const;
    int32_t gols(CorEquipe lado) const;
    int16_t bola_x_do_aprendiz() const;

    ConfiguracaoTreino configuracao_;
    PorEquipe<EquipeTreino> equipes_;
    PorEquipe<EquipePorAcoes> por_acoes_;
    GeradorAleatorio gerador_;
    std::optional<SessaoPartida> partida_;
    long passos_ = 0;
    uint8_t abertura_ = Inicio;
};

} // namespace zandova::treino
