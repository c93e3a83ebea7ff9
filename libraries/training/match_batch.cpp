/*
 * Runs a set of training matches side by side on a thread pool, over batch buffers in which match
 * i owns the i-th equal slice. The constructor requires every match to share the observation and
 * action forms and the self-play setting, so one slice size fits all. Reinicia and Passo hand
 * their per-match work to em_cada_partida, which tags training errors with the match index. When
 * an episode ends, Passo stores its final observation before resetting the match, so the ordinary
 * observation it writes next starts the new episode.
 */
#include "training/match_batch.h"

#include "zandova/match_referee.h"

#include <stdexcept>
#include <string>

namespace zandova::treino {

namespace {

// Slice i begins i*bytes from base: with 56-byte raw observations, match 3 starts at byte 168.
template <typename T> T *elemento(void *base, std::size_t i, std::size_t bytes) {
    return reinterpret_cast<T *>(static_cast<unsigned char *>(base) + i * bytes);
}

const void *elemento(const void *base, std::size_t i, std::size_t bytes) {
    return static_cast<const unsigned char *>(base) + i * bytes;
}

} // namespace

LoteTreino::LoteTreino(std::vector<std::unique_ptr<PartidaTreino>> partidas, unsigned linhas)
    : partidas_(std::move(partidas)), pool_(linhas) {
    if (partidas_.empty()) {
        throw std::invalid_argument("a batch needs at least one match");
    }
    // The first match sets the forms that every other match must repeat.
    const ConfiguracaoTreino &primeira = partidas_.front()->Configuracao();
    bytes_observacao_ = Bytes_Observacao(primeira.Observacao);
    bytes_acao_ = Bytes_Acao(primeira.Acao);
    autojogo_ = partidas_.front()->Autojogo();
    for (const auto &partida : partidas_) {
        const ConfiguracaoTreino &c = partida->Configuracao();
        if (c.Observacao != primeira.Observacao || c.Acao != primeira.Acao ||
            partida->Autojogo() != autojogo_) {
            throw std::invalid_argument(
                "the matches of a batch must share their observation and action forms, and be "
                "all self-play or none");
        }
    }
}

// An error names the match it came from.
template <typename Tarefa> void LoteTreino::em_cada_partida(Tarefa &&tarefa) {
    pool_.Executa(partidas_.size(), [&](std::size_t i) {
        try {
            tarefa(i);
        } catch (const ErroTreino &erro) {
            throw ErroTreino("match " + std::to_string(i) + " of the batch: " + erro.what(),
                             erro.Falha_Estrategia(), erro.Equipe(), static_cast<long>(i));
        }
    });
}

void LoteTreino::observa(std::size_t i, void *observacao, void *observacao_adversario) const {
    const PartidaTreino &partida = *partidas_[i];
    partida.Observa(partida.Configuracao().Lado_Aprendiz,
                    elemento<unsigned char>(observacao, i, bytes_observacao_));
    // Without self-play the opponent buffer is never written.
    if (autojogo_) {
        partida.Observa(partida.Lado_Adversario(),
                        elemento<unsigned char>(observacao_adversario, i, bytes_observacao_));
    }
}

void LoteTreino::Reinicia(const std::vector<std::optional<uint64_t>> &sementes, void *observacao,
                          void *observacao_adversario) {
    // Four matches need zero seeds or four; an empty list resets each match without a seed.
    if (!sementes.empty() && sementes.size() != partidas_.size()) {
        throw std::invalid_argument("give one seed per match of the batch, or none");
    }
    em_cada_partida([&](std::size_t i) {
        partidas_[i]->Reinicia(sementes.empty() ? std::nullopt : sementes[i]);
        observa(i, observacao, observacao_adversario);
    });
}

void LoteTreino::Passo(const void *acoes, const void *acoes_adversario, const SaidaLote &saida) {
    em_cada_partida([&](std::size_t i) {
        PartidaTreino &partida = *partidas_[i];
        const ResultadoTreino resultado =
            partida.Passo(elemento(acoes, i, bytes_acao_),
                          autojogo_ ? elemento(acoes_adversario, i, bytes_acao_) : nullptr);
        saida.Recompensa[i] = resultado.Recompensa;
        saida.Terminado[i] = resultado.Terminado;
        saida.Truncado[i] = resultado.Truncado;
        saida.Gol[i] = resultado.Gol;
        saida.Chamada[i] = resultado.Chamada
                               ? static_cast<int16_t>(Comando_Da_Chamada(*resultado.Chamada))
                               : kNenhum;
        saida.Bola_Parada[i] = resultado.Bola_Parada;
        // The final observation must be taken before Reinicia, which replaces the state it
        // describes.
        if (resultado.Terminado || resultado.Truncado) {
            observa(i, saida.Observacao_Final, saida.Observacao_Final_Adversario);
            partida.Reinicia();
        }
        observa(i, saida.Observacao, saida.Observacao_Adversario);
    });
}

} // namespace zandova::treino
