// The match session: how its one loop ends a match, what a front end sees
// of each step, that a match played a step at a time is the same match, and
// that a snapshot, referee included, goes on exactly as the original.
#include "busy_strategies.h"
#include "sample_strategies_in_process.h"
#include "session/match_session.h"
#include "test_support.h"
#include "zandova/referee/ruleset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zandova {
namespace {

// A set piece every so many steps, and the referee on.
DescricaoPartida Descricao_Agitada(long passos, long pressao_a_cada = 250) {
    DescricaoPartida descricao;
    descricao.Passos = passos;
    for (long k = pressao_a_cada, i = 0; k <= passos; k += pressao_a_cada, ++i) {
        descricao.Pressoes.push_back(
            {k, static_cast<Comando>(static_cast<int>(Comando::FaltaE1) + i % 7)});
    }
    descricao.Regras = Regras_Padrao();
    return descricao;
}

// Every step the session showed, and a stop at a chosen step.
class Anotador final : public AcompanhamentoPartida {
  public:
    explicit Anotador(long parar_em = -1) : parar_em_(parar_em) {}
    void Antes_Do_Passo(long k) override { Antes.push_back(k); }
    bool Depois_Do_Passo(long k, const PartidaAutomatica &partida,
                         const RelatorioPasso &relatorio) override {
        Depois.push_back(k);
        Hashes.push_back(Hash(partida.Estado()));
        Falhas += relatorio.Falha_Estrategia ? 1 : 0;
        return k != parar_em_;
    }
    std::vector<long> Antes;
    std::vector<long> Depois;
    std::vector<uint64_t> Hashes;
    int Falhas = 0;

  private:
    long parar_em_;
};

// The busy blue strategy, failing to answer at its nth call.
struct Falhadora {
    int Chamadas = 0;
    int Falha_Na = 0;
    Estrategia Interna = Estrategia::De_Funcao(Estrategia_Agitada_Azul);
    static bool Chama(void *contexto, TEstadoEquipe *comandos, const TEstadoEquipe *azul,
                      const TEstadoEquipe *amarelo, const TEstadoObjeto *bola, uint8_t situacao) {
        auto &f = *static_cast<Falhadora *>(contexto);
        return ++f.Chamadas < f.Falha_Na &&
               f.Interna.Chama(f.Interna.Contexto, comandos, azul, amarelo, bola, situacao);
    }
};

// A strategy that places its robots on top of each other at every
// placement (robot 1's spot for all three).
void Empilha(TEstadoEquipe *comandos, const TEstadoEquipe *, const TEstadoEquipe *,
             const TEstadoObjeto *, uint8_t situacao) {
    if (situacao != Em_Jogo) {
        for (auto &robo : comandos->Robos) {
            robo.X = 300;
            robo.Y = 600;
        }
    }
}

TEST(SessaoPartida, TerminaNoPrimeiroFimEMostraCadaPasso) {
    struct Caso {
        const char *Nome;
        FimPartida::Como Esperado;
        long Passo;
    };
    // A match played out, one stopped by its front end at step 7, one whose
    // blue strategy fails at its 40th call (the load is its first), and one
    // refused at its load step.
    for (const Caso &caso : {Caso{"jogada", FimPartida::Como::Jogada, 300},
                             Caso{"interrompida", FimPartida::Como::Interrompida, 7},
                             Caso{"falha", FimPartida::Como::Falha_Estrategia, 39},
                             Caso{"recusada", FimPartida::Como::Recusada, 0}}) {
        SCOPED_TRACE(caso.Nome);
        Falhadora falhadora{0, 40};
        Estrategias estrategias = Estrategias_Agitadas();
        const std::string nome = caso.Nome;
        if (nome == "falha") {
            estrategias.Azul = Estrategia{Falhadora::Chama, &falhadora, nullptr};
        } else if (nome == "recusada") {
            estrategias.Amarela = Estrategia::De_Funcao(Empilha);
        }
        SessaoPartida sessao(estrategias, Descricao_Agitada(300));
        Anotador anotador(nome == "interrompida" ? 7 : -1);
        const FimPartida fim = sessao.Joga(anotador);
        EXPECT_EQ(fim.Tipo, caso.Esperado);
        EXPECT_EQ(fim.Passo, caso.Passo);
        // Every step before the end was seen before and after it was
        // played, the ending one (a failed strategy's too) included.
        std::vector<long> esperados;
        for (long k = 0; k <= caso.Passo; ++k) {
            esperados.push_back(k);
        }
        EXPECT_EQ(anotador.Antes, esperados);
        EXPECT_EQ(anotador.Depois, esperados);
        EXPECT_EQ(anotador.Falhas, nome == "falha" ? 1 : 0);
        EXPECT_EQ(fim.Relatorio.Falha_Estrategia, nome == "falha");
        EXPECT_EQ(fim.Relatorio.Erro_Mostrado, nome == "recusada");
        if (nome == "recusada") {
            EXPECT_EQ(Culpa_Colocacao(fim.Relatorio), CulpaColocacao::Amarela);
        }
    }
}

TEST(SessaoPartida, UmPassoDeCadaVezEhAMesmaPartida) {
    SessaoPartida inteira(Estrategias_Agitadas(), Descricao_Agitada(2000));
    Anotador anotador;
    ASSERT_EQ(inteira.Joga(anotador).Tipo, FimPartida::Como::Jogada);

    SessaoPartida aos_passos(Estrategias_Agitadas(), Descricao_Agitada(2000));
    std::vector<uint64_t> hashes;
    ASSERT_FALSE(aos_passos.Carrega().Interrompido());
    hashes.push_back(Hash(aos_passos.Estado()));
    aos_passos.Inicia();
    while (aos_passos.Passo() < 2000) {
        ASSERT_FALSE(aos_passos.Avanca().Interrompido());
        hashes.push_back(Hash(aos_passos.Estado()));
    }
    EXPECT_EQ(hashes, anotador.Hashes);
    EXPECT_EQ(aos_passos.Partida().Chamadas().Resumo(), inteira.Partida().Chamadas().Resumo());
}

// The referee's state travels with the snapshot: its counts of a stalled
// ball or of robots in an area, and a call made but not yet pressed. The
// sample strategies let the ball stall; a snapshot is taken on steps where
// a call waits, and every 100 steps (in play, in set pieces, with the
// referee's counts under way).
TEST(SessaoPartida, FotografiaComArbitroSegueComoAOriginal) {
    constexpr long kPassos = 6000;
    constexpr long kDepois = 600;
    const Estrategias amostras = Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2);
    SessaoPartida original(amostras, Descricao_Agitada(kPassos, 2500));
    ASSERT_FALSE(original.Carrega().Interrompido());
    original.Inicia();

    std::vector<SessaoPartida::Fotografia> fotos;
    std::vector<uint64_t> hashes{Hash(original.Estado())};
    std::vector<std::string> chamadas{original.Partida().Chamadas().Resumo()};
    int com_chamada_pendente = 0;
    while (original.Passo() < kPassos) {
        const long k = original.Passo();
        const bool pendente = original.Partida().Chamada_Pendente().has_value();
        if ((pendente && com_chamada_pendente < 6) || k % 100 == 0) {
            com_chamada_pendente += pendente ? 1 : 0;
            fotos.push_back(original.Fotografa());
        }
        ASSERT_FALSE(original.Avanca().Interrompido());
        hashes.push_back(Hash(original.Estado()));
        chamadas.push_back(original.Partida().Chamadas().Resumo());
    }
    // The ball did stall: the referee's state was tested.
    ASSERT_GT(com_chamada_pendente, 0);
    EXPECT_NE(original.Partida().Chamadas().Resumo(), ContagemChamadas{}.Resumo());

    for (const SessaoPartida::Fotografia &foto : fotos) {
        const long de = foto.Passo;
        SCOPED_TRACE("snapshot at step " + std::to_string(de));
        // Restored into a fresh session of the same strategies, far from
        // where the original stood.
        SessaoPartida restaurada(amostras, Descricao_Agitada(kPassos, 2500));
        ASSERT_FALSE(restaurada.Carrega().Interrompido());
        restaurada.Inicia();
        restaurada.Restaura(foto);
        EXPECT_EQ(restaurada.Passo(), de);
        for (long k = de + 1; k <= std::min(de + kDepois, kPassos); ++k) {
            ASSERT_FALSE(restaurada.Avanca().Interrompido());
            ASSERT_EQ(Hash(restaurada.Estado()), hashes[static_cast<std::size_t>(k)])
                << "step " << k;
            ASSERT_EQ(restaurada.Partida().Chamadas().Resumo(),
                      chamadas[static_cast<std::size_t>(k)])
                << "step " << k;
        }
    }
}

} // namespace
} // namespace zandova
