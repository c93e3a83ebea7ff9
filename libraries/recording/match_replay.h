// A recorded match played again: the same strategies, the same presses at
// the same moments, step by step, so that each row can be set beside the
// recorded one (Verificar) and the match can be taken up at any step
// (Continuar daqui) with the strategies' own state as it was then.
#pragma once

#include "recording/match_file.h"
#include "session/match_session.h"
#include "zandova/unattended_match.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zandova {

class PartidaReproduzida {
  public:
    PartidaReproduzida(const CabecalhoGravacao &cabecalho, std::vector<EventoGravado> eventos,
                       Estrategias estrategias);
    ~PartidaReproduzida();
    PartidaReproduzida(const PartidaReproduzida &) = delete;
    PartidaReproduzida &operator=(const PartidaReproduzida &) = delete;

    // The first row: the load of an unattended match, or the events of the
    // first step of a match in the window.
    LinhaGravada Primeira();
    // The row of the next step; nothing once the match stopped (a placement
    // error stops an unattended match).
    std::optional<LinhaGravada> Proxima();

    // The step of the last row given.
    long Passo() const { return passo_; }
    // The team whose strategy failed to answer (it crashed, exited or hung
    // in its host): the match stopped in that step, which gave no row.
    std::optional<CorEquipe> Equipe_Com_Falha() const { return falha_; }
    const EstadoPartida &Estado() const;

  private:
    class Operador;
    // Whether the step's report says a strategy failed; the first failure
    // stops the match.
    bool anota_falha(const RelatorioPasso &relatorio);

    CabecalhoGravacao cabecalho_;
    std::unique_ptr<SessaoPartida> automatica_;
    std::unique_ptr<Operador> operador_;
    long passo_ = 0;
    bool parada_ = false;
    std::optional<CorEquipe> falha_;
    // An unattended match starts just before its first timer step: the
    // first row is the load's, before the start.
    bool iniciar_ = false;
};

// What Verificar found.
struct ResultadoVerificacao {
    bool Confere = false;
    // The steps compared, and the first one that differs (when one does).
    long Passos_Comparados = 0;
    std::optional<long> Passo_Diferente;
    // What differs: the column's name and both values, or that the match
    // played again stopped early.
    std::string Detalhe;
    // The match played again stopped at Passo_Diferente because this team's
    // strategy failed to answer.
    std::optional<CorEquipe> Equipe_Com_Falha;
};

// Plays the recording again with the strategies and compares every row.
ResultadoVerificacao Verifica(LeitorGravacao &gravacao, Estrategias estrategias);

// Reconstroi's error when a strategy failed to answer on the way: the team
// and the step, for the caller to name the fault as its strategies tell it.
class FalhaNaReproducao : public ErroGravacao {
  public:
    FalhaNaReproducao(const std::string &texto, CorEquipe lado, long passo)
        : ErroGravacao(texto), lado_(lado), passo_(passo) {}
    CorEquipe Lado() const { return lado_; }
    long Passo() const { return passo_; }

  private:
    CorEquipe lado_;
    long passo_;
};

// Plays the recording again up to step passo, comparing each row on the
// way: the match as it stood after that step, ready to go on. Throws
// ErroGravacao naming the first step that differs from the recording
// (FalhaNaReproducao when a strategy failed to answer there).
std::unique_ptr<PartidaReproduzida> Reconstroi(LeitorGravacao &gravacao, Estrategias estrategias,
                                               long passo);

// The name of column i of a row ("bola_x", "azul2_angulo", "situacao_inicial").
std::string Nome_Coluna(std::size_t coluna);

} // namespace zandova
