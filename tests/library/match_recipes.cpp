/*
 * Builds each test match from a recipe: it picks the strategies (the two sample tactic functions,
 * or one hash-driven function with a seed per side as its context), schedules the presses,
 * switches on the referee, then writes one trace row per step and hashes the whole trace. The
 * constructor writes the header and row 0, then starts the match; each Passo call steps once and
 * appends that step's row.
 */
#include "match_recipes.h"

#include "sample_strategies_in_process.h"
#include "strategies/random_strategy.h"

namespace zandova::teste {

namespace {

bool chama_aleatoria(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                     const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola, uint8_t Situacao) {
    // The context is the seed that Estrategia_Aleatoria stored, so the seed must outlive the
    // strategy.
    const auto *semente = static_cast<const SementeAleatoria *>(contexto);
    Acoes_Aleatorias(semente->Semente, Numero_Equipe(semente->Lado), Comandos, Azul, Amarelo, Bola,
                     Situacao);
    return true;
}

Estrategias estrategias_de(const Receita &receita, const SementeAleatoria &azul,
                           const SementeAleatoria &amarela) {
    if (receita.Amostra) {
        return Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2);
    }
    return {Estrategia_Aleatoria(azul), Estrategia_Aleatoria(amarela)};
}

} // namespace

Estrategia Estrategia_Aleatoria(const SementeAleatoria &semente) {
    return {chama_aleatoria, const_cast<SementeAleatoria *>(&semente)};
}

// azul_ and amarela_ are declared before partida_, so they exist before estrategias_de takes their
// addresses.
PartidaDaReceita::PartidaDaReceita(const Receita &receita)
    : azul_{receita.Semente_Azul, CorEquipe::Azul}, amarela_{receita.Semente_Amarela,
                                                             CorEquipe::Amarelo},
      partida_(estrategias_de(receita, azul_, amarela_)) {
    if (receita.Pressao_A_Cada > 0) {
        std::vector<Pressao> pressoes;
        // Presses fall at every multiple of Pressao_A_Cada up to Passos: 300 over 3000 steps gives
        // 10 presses, whose commands cycle through the seven starting at FaltaE1.
        for (long k = receita.Pressao_A_Cada, i = 0; k <= receita.Passos;
             k += receita.Pressao_A_Cada, ++i) {
            pressoes.push_back(
                {k, static_cast<Comando>(static_cast<int>(Comando::FaltaE1) + i % 7)});
        }
        partida_.Agenda(pressoes);
    }
    if (receita.Arbitro) {
        partida_.Liga_Arbitro(Regras_Padrao());
    }
    // Row 0 holds the loaded state, written before the match starts.
    rastro_.Escreve_Cabecalho();
    partida_.Carrega();
    rastro_.Escreve_Linha(0, partida_.Estado());
    partida_.Inicia();
}

void PartidaDaReceita::Passo(long k) {
    partida_.Passo(k);
    rastro_.Escreve_Linha(k, partida_.Estado());
}

uint64_t PartidaDaReceita::Hash_Do_Rastro() const {
    HashFnv hash;
    hash.Bytes(rastro_.Texto());
    return hash.Valor();
}

uint64_t Hash_Da_Partida(const Receita &receita) {
    PartidaDaReceita partida(receita);
    for (long k = 1; k <= receita.Passos; ++k) {
        partida.Passo(k);
    }
    return partida.Hash_Do_Rastro();
}

} // namespace zandova::teste
