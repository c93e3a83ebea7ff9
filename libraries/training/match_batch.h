// Many training matches stepped in one call on a pool of threads, their
// observations and results written straight into caller-owned arrays (one
// element per match, in order), with automatic reset: a match whose
// episode ended starts its next one at once, its own generator drawing the
// opening, exactly as a lone match reset without a seed would.
#pragma once

#include "training/thread_pool.h"
#include "training/training_match.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zandova::treino {

// Where a step of the batch writes; every array holds one element per
// match. Observacao_Adversario and Observacao_Final_Adversario are used in
// self-play only.
struct SaidaLote {
    void *Observacao = nullptr;
    void *Observacao_Adversario = nullptr;
    // The last observation of an episode that ended in this step; the
    // elements of the other matches are left as they were.
    void *Observacao_Final = nullptr;
    void *Observacao_Final_Adversario = nullptr;
    double *Recompensa = nullptr;
    uint8_t *Terminado = nullptr;
    uint8_t *Truncado = nullptr;
    int8_t *Gol = nullptr;
    // The command the referee's call pressed (a Comando), or kNenhum.
    int16_t *Chamada = nullptr;
    int16_t *Bola_Parada = nullptr;
};

class LoteTreino {
  public:
    // Every match must have the same configuration of observation and
    // action forms, and either all or none of them be self-play. linhas:
    // the threads that step the batch (1: all on the caller's thread, as
    // strategies that must run there need).
    LoteTreino(std::vector<std::unique_ptr<PartidaTreino>> partidas, unsigned linhas);

    std::size_t Tamanho() const { return partidas_.size(); }
    PartidaTreino &Partida(std::size_t i) { return *partidas_[i]; }
    const PartidaTreino &Partida(std::size_t i) const { return *partidas_[i]; }
    unsigned Linhas() const { return pool_.Linhas(); }

    // A new episode in every match, match i reseeded with sementes[i] when
    // that is set (sementes is empty or holds one entry per match); then the
    // observations.
    void Reinicia(const std::vector<std::optional<uint64_t>> &sementes, void *observacao,
                  void *observacao_adversario);

    // One step of every match: acoes holds the learners' actions, one per
    // match, and acoes_adversario the opponents' in self-play. Errors of a
    // match are rethrown as ErroTreino naming the match.
    void Passo(const void *acoes, const void *acoes_adversario, const SaidaLote &saida);

  private:
    template <typename Tarefa> void em_cada_partida(Tarefa &&tarefa);
    void observa(std::size_t i, void *observacao, void *observacao_adversario) const;

    std::vector<std::unique_ptr<PartidaTreino>> partidas_;
    std::size_t bytes_observacao_;
    std::size_t bytes_acao_;
    bool autojogo_;
    PoolDeTrabalho pool_;
};

} // namespace zandova::treino
