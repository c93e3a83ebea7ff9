#include "tournament/match_rejudge.h"

#include "session/match_session.h"
#include "session/strategy_loading.h"
#include "tournament/match_watch.h"
#include "tournament/tournament_recording.h"
#include "zandova/isolated_strategy.h"
#include "zandova/unattended_match.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace zandova::torneio {

namespace {

using namespace std::chrono;

// The match's wall time, as the strategies' calls spend it: the time a
// team's calls take is measured here around each call (the host could
// report any duration it liked), and a call is given no more than the
// call limit or what is left of the match's time, whichever is less.
struct Relogios {
    milliseconds Limite_Chamada{};
    Relogio::duration Limite_Partida{};
    PorEquipe<Relogio::duration> Gasto{};
    bool Partida_Esgotada = false; // the last call failed for want of match time

    Relogio::duration Restante() const {
        return Limite_Partida - Gasto[CorEquipe::Azul] - Gasto[CorEquipe::Amarelo];
    }
};

struct Cronometrada {
    EstrategiaIsolada *Host;
    Estrategia Interna;
    Relogios *Tempos;
    CorEquipe Lado;
};

bool chama_cronometrada(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                        const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola, uint8_t Situacao) {
    auto &c = *static_cast<Cronometrada *>(contexto);
    Relogios &tempos = *c.Tempos;
    // Rounded up: a call is never cut short of the time it has.
    const auto restante = ceil<milliseconds>(std::max(tempos.Restante(), Relogio::duration{}));
    const bool pela_partida = restante < tempos.Limite_Chamada;
    c.Host->Define_Limite_Chamada(
        std::max(std::min(restante, tempos.Limite_Chamada), milliseconds(1)));
    const auto inicio = Relogio::now();
    const bool respondeu =
        c.Interna.Chama(c.Interna.Contexto, Comandos, Azul, Amarelo, Bola, Situacao);
    tempos.Gasto[c.Lado] += Relogio::now() - inicio;
    tempos.Partida_Esgotada = !respondeu && pela_partida && c.Host->Falha() &&
                              c.Host->Falha()->Tipo == FalhaEstrategia::Motivo::Sem_Resposta;
    return respondeu;
}

const char *escrita_fora(void *contexto) {
    const auto &c = *static_cast<const Cronometrada *>(contexto);
    return c.Interna.Escrita_Fora != nullptr ? c.Interna.Escrita_Fora(c.Interna.Contexto) : nullptr;
}

// The fault in the words the worker uses for a match's child.
std::string causa(const FalhaEstrategia &falha, int64_t limite_chamada_ms) {
    switch (falha.Tipo) {
    case FalhaEstrategia::Motivo::Sinal:
        return Descreve_Sinal(falha.Sinal);
    case FalhaEstrategia::Motivo::Saida:
        return "called exit(" + std::to_string(falha.Status) + ")";
    case FalhaEstrategia::Motivo::Sem_Resposta:
        break;
    }
    return "no answer within " + std::to_string(limite_chamada_ms) + " ms";
}

std::string segundos(double valor) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%g", valor);
    return texto;
}

const std::string &biblioteca(const Pedido &pedido, CorEquipe equipe) {
    return equipe == CorEquipe::Azul ? pedido.Azul : pedido.Amarela;
}

// The match file is left only for a match played or refused, as the child
// leaves it; any other end removes what was there.
void remove_gravacao(const Pedido &pedido) {
    if (pedido.Gravacao) {
        std::error_code ignorado;
        std::filesystem::remove(pedido.Gravacao->Arquivo, ignorado);
    }
}

} // namespace

RespostaPartida Rejulga_Partida(const Pedido &pedido, const RegrasArbitro &regras,
                                const Rejulgamento &como) {
    const auto inicio = Relogio::now();
    Resultado resultado;
    resultado.Id = pedido.Id;
    resultado.Versao_Regras = regras.Versao;
    resultado.Gravacao_Pedida = pedido.Gravacao.has_value();
    const auto termina = [&]() {
        resultado.Duracao_S = duration<double>(Relogio::now() - inicio).count();
        if (!resultado.Gravacao) {
            remove_gravacao(pedido);
        }
        return RespostaPartida{Linha_Resultado(resultado), resultado.Gravacao};
    };
    const auto falta = [&](CorEquipe equipe, int32_t passo, std::string texto) {
        resultado.Falta_Partida =
            Falta{equipe, biblioteca(pedido, equipe), passo, std::move(texto)};
    };

    CargaEstrategia carga;
    carga.Execucao = CargaEstrategia::Onde::Isolada;
    carga.Isolamento.Host = como.Host;
    carga.Isolamento.Limite_Chamada = milliseconds(pedido.Limite_Chamada_Ms);
    // Starting the host is part of the load: a little room past the call
    // limit, so that a busy machine never makes a fault of it.
    carga.Isolamento.Limite_Carga =
        std::max(milliseconds(pedido.Limite_Chamada_Ms), milliseconds(2000));
    // Loaded one after the other: a library that fails to load is judged
    // at once, without starting the other's host.
    PorEquipe<std::unique_ptr<EstrategiaCarregada>> carregadas;
    PorEquipe<EstrategiaIsolada *> hosts{};
    for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        try {
            carregadas[lado] =
                std::make_unique<EstrategiaCarregada>(biblioteca(pedido, lado), lado, carga);
            hosts[lado] = carregadas[lado]->Isolada();
        } catch (const FalhaNaCarga &erro) {
            falta(lado, 0, causa(erro.Falha(), pedido.Limite_Chamada_Ms));
            return termina();
        } catch (const ErroEstrategia &erro) {
            remove_gravacao(pedido);
            return {Linha_Erro(pedido.Id, erro.what()), std::nullopt};
        }
    }

    std::optional<GravacaoTorneio> gravacao;
    if (pedido.Gravacao) {
        try {
            gravacao.emplace(*pedido.Gravacao, std::filesystem::absolute(pedido.Azul),
                             std::filesystem::absolute(pedido.Amarela), regras, pedido.Abertura);
        } catch (const ErroGravacao &erro) {
            return {Linha_Erro(pedido.Id, erro.what()), std::nullopt};
        }
    }

    Relogios tempos;
    tempos.Limite_Chamada = milliseconds(pedido.Limite_Chamada_Ms);
    tempos.Limite_Partida =
        duration_cast<Relogio::duration>(duration<double>(pedido.Limite_Partida_S));
    const auto cronometrada = [&](CorEquipe lado) {
        return Cronometrada{hosts[lado], hosts[lado]->Como_Estrategia(), &tempos, lado};
    };
    PorEquipe<Cronometrada> cronometradas{
        {cronometrada(CorEquipe::Azul), cronometrada(CorEquipe::Amarelo)}};
    const auto estrategia = [&](CorEquipe lado) {
        return Estrategia{chama_cronometrada, &cronometradas[lado], escrita_fora};
    };
    DescricaoPartida descricao;
    descricao.Passos = pedido.Passos;
    if (pedido.Abertura) {
        descricao.Pressoes = {{1, *pedido.Abertura}};
    }
    descricao.Regras = regras;
    SessaoPartida sessao(Estrategias{estrategia(CorEquipe::Azul), estrategia(CorEquipe::Amarelo)},
                         std::move(descricao));

    // Each step counted and recorded; the match stops once its time is
    // spent (a refused placement is judged as such first).
    class Julgamento final : public AcompanhamentoPartida {
      public:
        Julgamento(Resultado &resultado, std::optional<GravacaoTorneio> &gravacao,
                   const Relogios &tempos)
            : resultado_(resultado), gravacao_(gravacao), tempos_(tempos) {}
        bool Depois_Do_Passo(long k, const PartidaAutomatica &partida,
                             const RelatorioPasso &relatorio) override {
            resultado_.Passos = static_cast<int32_t>(k);
            resultado_.Gols_Azul = partida.Estado().Gols_Azul;
            resultado_.Gols_Amarelo = partida.Estado().Gols_Amarelo;
            if (const auto &chamada = partida.Chamada_Do_Passo()) {
                ++resultado_.Chamadas[static_cast<std::size_t>(chamada->Botao)];
            }
            if (gravacao_) {
                gravacao_->Passo(k, partida, relatorio);
            }
            return relatorio.Erro_Mostrado || tempos_.Restante() > Relogio::duration{};
        }

      private:
        Resultado &resultado_;
        std::optional<GravacaoTorneio> &gravacao_;
        const Relogios &tempos_;
    } julgamento(resultado, gravacao, tempos);
    const FimPartida fim = sessao.Joga(julgamento);

    const std::string passou_do_tempo =
        "match ran past " + segundos(pedido.Limite_Partida_S) + " s";
    const auto k = static_cast<int32_t>(fim.Passo);
    switch (fim.Tipo) {
    case FimPartida::Como::Falha_Estrategia: {
        const CorEquipe lado = fim.Relatorio.Equipe_Com_Falha;
        const auto &falha = hosts[lado]->Falha();
        falta(lado, k,
              tempos.Partida_Esgotada ? passou_do_tempo
              : falha                 ? causa(*falha, pedido.Limite_Chamada_Ms)
                                      : "no answer");
        break;
    }
    case FimPartida::Como::Recusada:
        switch (Culpa_Colocacao(fim.Relatorio)) {
        case CulpaColocacao::Azul:
            falta(CorEquipe::Azul, k, fim.Relatorio.Mensagem);
            break;
        case CulpaColocacao::Amarela:
            falta(CorEquipe::Amarelo, k, fim.Relatorio.Mensagem);
            break;
        case CulpaColocacao::Ambas:
            resultado.Falta_Partida = Falta{std::nullopt, "", k, fim.Relatorio.Mensagem};
            break;
        case CulpaColocacao::Nenhuma:
            resultado.Parada = ParadaSemCulpa{k, fim.Relatorio.Mensagem};
            break;
        }
        break;
    case FimPartida::Como::Interrompida:
        falta(tempos.Gasto[CorEquipe::Azul] >= tempos.Gasto[CorEquipe::Amarelo]
                  ? CorEquipe::Azul
                  : CorEquipe::Amarelo,
              k, passou_do_tempo);
        break;
    case FimPartida::Como::Jogada:
        break;
    }
    // Kept for a match played to its end or stopped by a refused placement,
    // as the child keeps it; a strategy's fault leaves none.
    const bool jogada_ou_recusada =
        fim.Tipo == FimPartida::Como::Jogada || fim.Tipo == FimPartida::Como::Recusada;
    if (gravacao && jogada_ou_recusada) {
        try {
            gravacao->Escreve();
            resultado.Gravacao = pedido.Gravacao->Arquivo;
        } catch (const ErroGravacao &erro) {
            return {Linha_Erro(pedido.Id, erro.what()), std::nullopt};
        }
    }
    return termina();
}

} // namespace zandova::torneio
