/*
 * Wraps one match session as a training environment with a learner's reward. The constructor
 * checks the configuration and teams. Reinicia rebuilds the session from estrategias(), loads it,
 * starts it and opens it as drawn. Passo stores the actions where chama_por_acoes reads them,
 * advances the session, derives reward and end flags from the goals and the ball's x before and
 * after, and spends one more session step to place a pending referee call. verifica turns each
 * interrupted step report into ErroTreino. Reinicia must run before Passo, Estado or Observa.
 */
#include "training/training_match.h"

#include "training/random_start.h"

#include <array>
#include <stdexcept>

namespace zandova::treino {

namespace {

// sorteia_abertura maps drawn numbers to entries by index, so reordering this table changes which
// opening a given seed produces.
constexpr std::array<uint8_t, 10> kBolasParadas = {
    Falta_E1,     Falta_E2,      Penalti_E1,    Penalti_E2,    Tiro_Meta_E1,
    Tiro_Meta_E2, Bola_Presa_Q1, Bola_Presa_Q2, Bola_Presa_Q3, Bola_Presa_Q4,
};

const char *nome_equipe(CorEquipe lado) { return lado == CorEquipe::Azul ? "blue" : "yellow"; }

// Saida is never pressed: no strategy need place for it.
bool abre_partida(uint8_t situacao) { return situacao != Saida && e_posicionamento(situacao); }

} // namespace

// Runs in the constructor. A Fixa opening is checked here for the default and again in
// sorteia_abertura, since Reinicia may be given another opening.
void Verifica_Configuracao(const ConfiguracaoTreino &configuracao) {
    const CorEquipe aprendiz = configuracao.Lado_Aprendiz;
    if (aprendiz != CorEquipe::Azul && aprendiz != CorEquipe::Amarelo) {
        throw std::invalid_argument("the learner's team must be 0 (blue) or 1 (yellow)");
    }
    if (configuracao.Limite_Passos < 1) {
        throw std::invalid_argument("an episode needs a step limit of at least 1");
    }
    const Abertura &abertura = configuracao.Abertura_Padrao;
    if (abertura.Tipo == TipoAbertura::Fixa && !abre_partida(abertura.Situacao)) {
        throw std::invalid_argument("an episode cannot open with situation " +
                                    std::to_string(abertura.Situacao));
    }
}

// Both teams need a valid Tatica, even when driven by actions: that strategy still places the
// team's robots for the kick-off and the set pieces.
PartidaTreino::PartidaTreino(const ConfiguracaoTreino &configuracao, EquipeTreino azul,
                             EquipeTreino amarela)
    : configuracao_(configuracao), equipes_{{azul, amarela}} {
    Verifica_Configuracao(configuracao_);
    if (!equipes_[configuracao_.Lado_Aprendiz].Por_Acoes) {
        throw std::invalid_argument("the learner's team must be driven by actions");
    }
    for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        if (!equipes_[lado].Tatica.Valida()) {
            throw ErroEstrategia(std::string("no strategy given for the ") + nome_equipe(lado) +
                                 " team");
        }
        // Filled for both sides, but only read for a side driven by actions.
        por_acoes_[lado].Colocacao = equipes_[lado].Tatica;
    }
}

// In play the team takes the action's heading and speed; every other
// situation is its placement strategy's.
bool PartidaTreino::chama_por_acoes(void *contexto, TEstadoEquipe *Comandos,
                                    const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                                    const TEstadoObjeto *Bola, uint8_t Situacao) {
    // contexto is the address of a por_acoes_ slot given by estrategias(); the session keeps it,
    // so this object must stay where it is while the session lives.
    const EquipePorAcoes &equipe = *static_cast<const EquipePorAcoes *>(contexto);
    if (Situacao != Em_Jogo) {
        return equipe.Colocacao.Chama(equipe.Colocacao.Contexto, Comandos, Azul, Amarelo, Bola,
                                      Situacao);
    }
    // Only heading and speed are overwritten; the other fields of Comandos keep what the session
    // passed in. In play the answer is always true.
    for (int n = 1; n <= kRobosPorEquipe; ++n) {
        (*Comandos)[n].Angulo = equipe.Jogada[n].Angulo;
        (*Comandos)[n].Velocidade = equipe.Jogada[n].Velocidade;
    }
    return true;
}

Estrategias PartidaTreino::estrategias() {
    PorEquipe<Estrategia> lados;
    for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        // A side driven by actions answers through chama_por_acoes with its own slot; the other
        // uses its strategy directly.
        lados[lado] = equipes_[lado].Por_Acoes ? Estrategia{chama_por_acoes, &por_acoes_[lado]}
                                               : equipes_[lado].Tatica;
    }
    return {lados[CorEquipe::Azul], lados[CorEquipe::Amarelo]};
}

uint8_t PartidaTreino::sorteia_abertura(const Abertura &abertura) {
    constexpr int32_t kUltimaBolaParada = static_cast<int32_t>(kBolasParadas.size()) - 1;
    switch (abertura.Tipo) {
    case TipoAbertura::Sorteada: {
        // The kick-off is one of eleven openings, as likely as each set piece.
        const int32_t sorteio = gerador_.Inteiro(0, kUltimaBolaParada + 1);
        return sorteio == 0 ? uint8_t{Inicio}
                            : kBolasParadas[static_cast<std::size_t>(sorteio - 1)];
    }
    case TipoAbertura::Saida:
        return Inicio;
    case TipoAbertura::Bola_Parada:
        // Uniform over the ten entries, 0..9.
        return kBolasParadas[static_cast<std::size_t>(gerador_.Inteiro(0, kUltimaBolaParada))];
    case TipoAbertura::Fixa:
        if (!abre_partida(abertura.Situacao)) {
            throw std::invalid_argument("an episode cannot open with situation " +
                                        std::to_string(abertura.Situacao));
        }
        return abertura.Situacao;
    case TipoAbertura::Inicio_Aleatorio:
        // Em_Jogo tells Reinicia to draw and apply a random start instead of a placement.
        return Em_Jogo;
    }
    // Reached only for a Tipo outside the listed values.
    return Inicio;
}

RelatorioPasso PartidaTreino::passo_da_partida() { return partida_->Avanca(); }

void PartidaTreino::verifica(const RelatorioPasso &relatorio) const {
    if (!relatorio.Interrompido()) {
        return;
    }
    const std::string passo = " (match step " + std::to_string(partida_->Passo()) + ")";
    if (relatorio.Falha_Estrategia) {
        throw ErroTreino(std::string("the ") + nome_equipe(relatorio.Equipe_Com_Falha) +
                             " strategy failed to answer" + passo,
                         true, relatorio.Equipe_Com_Falha);
    }
    if (relatorio.Erro_Mostrado) {
        throw ErroTreino(std::string("the ") + nome_equipe(relatorio.Equipe_Recusada) +
                             " strategy's placement of robot " +
                             std::to_string(relatorio.Robo_Recusado) +
                             " was refused: " + relatorio.Mensagem + passo + "; " +
                             Explica_Culpa(Culpa_Colocacao(relatorio)),
                         false, relatorio.Equipe_Recusada);
    }
}

// Without a seed the generator continues from the previous episode, so consecutive unseeded resets
// draw different openings.
void PartidaTreino::Reinicia(std::optional<uint64_t> semente, std::optional<Abertura> abertura) {
    if (semente) {
        gerador_ = GeradorAleatorio(*semente);
    }
    // Drawn before the old session is destroyed, so a refused Fixa opening throws with the
    // previous session still in place.
    const uint8_t situacao = sorteia_abertura(abertura.value_or(configuracao_.Abertura_Padrao));
    partida_.reset();
    DescricaoPartida descricao;
    if (configuracao_.Arbitro) {
        // With Arbitro false the description keeps its default rules.
        descricao.Regras = configuracao_.Regras;
    }
    partida_.emplace(estrategias(), std::move(descricao));
    passos_ = 0;
    abertura_ = situacao;
    verifica(partida_->Carrega());
    partida_->Inicia();
    // A random start is written straight into the state without a session step. Inicio needs
    // nothing more than Inicia.
    if (situacao == Em_Jogo) {
        Aplica_Inicio(partida_->Partida().Campo().Estado, Sorteia_Inicio(gerador_));
    } else if (situacao != Inicio) {
        // What the operator's button does: the next step places both teams
        // (and pauses; the first step of the episode resumes).
        partida_->Partida().Campo().Estado.Situacao = situacao;
        verifica(passo_da_partida());
    }
}

int32_t PartidaTreino::gols(CorEquipe lado) const {
    const EstadoPartida &estado = partida_->Estado();
    return lado == CorEquipe::Azul ? estado.Gols_Azul : estado.Gols_Amarelo;
}

int16_t PartidaTreino::bola_x_do_aprendiz() const {
    // Read in the learner's frame, so the difference of two readings in Passo is the advance the
    // reward counts.
    return X_No_Referencial(partida_->Estado().Bola.X, configuracao_.Lado_Aprendiz);
}

ResultadoTreino PartidaTreino::Passo(const void *acao, const void *acao_adversario) {
    if (!partida_) {
        throw std::logic_error("reset the environment before its first step");
    }
    const CorEquipe aprendiz = configuracao_.Lado_Aprendiz;
    const CorEquipe adversario = Lado_Adversario();
    // These commands wait in Jogada until chama_por_acoes copies them during the session step.
    Comandos_Da_Acao(acao, configuracao_.Acao, aprendiz, por_acoes_[aprendiz].Jogada);
    if (Autojogo()) {
        if (acao_adversario == nullptr) {
            throw std::invalid_argument("self-play needs the opponent's action too");
        }
        Comandos_Da_Acao(acao_adversario, configuracao_.Acao, adversario,
                         por_acoes_[adversario].Jogada);
    }
    // Goals and ball position before the step; the differences after it give this step's goals and
    // progress.
    const int32_t a_favor = gols(aprendiz);
    const int32_t contra = gols(adversario);
    const int16_t bola_antes = bola_x_do_aprendiz();

    verifica(passo_da_partida());

    ResultadoTreino resultado;
    const int32_t marcados = gols(aprendiz) - a_favor;
    const int32_t sofridos = gols(adversario) - contra;
    // If both sides scored in one step, the learner's goal decides Gol as +1, while the reward
    // still nets both.
    resultado.Gol = static_cast<int8_t>(marcados > 0 ? 1 : (sofridos > 0 ? -1 : 0));
    const PesosRecompensa &pesos = configuracao_.Recompensa;
    // For example, no goal and a 130-unit advance under the default weights gives 0.1*130/kXMax.
    resultado.Recompensa =
        pesos.Gol * (marcados - sofridos) +
        pesos.Progresso * (bola_x_do_aprendiz() - bola_antes) / static_cast<double>(campo::kXMax);
    // Counts calls to Passo only; the referee's placement step below adds nothing to it.
    ++passos_;
    resultado.Terminado = resultado.Gol != 0;
    // With the default limit of 3000, the 3000th step without a goal is truncated.
    resultado.Truncado = !resultado.Terminado && passos_ >= configuracao_.Limite_Passos;
    // A call is pressed at once: the step placed by it is the referee's,
    // and the next observation already shows the set piece.
    if (!resultado.Terminado && !resultado.Truncado && partida_->Partida().Chamada_Pendente()) {
        // Happens after the reward is computed, so any ball movement from the placement earns
        // nothing.
        const RelatorioPasso colocacao = passo_da_partida();
        verifica(colocacao);
        resultado.Chamada = partida_->Partida().Chamada_Do_Passo();
        // The set piece the placement step opened with.
        resultado.Bola_Parada = colocacao.Situacao_Inicial;
    }
    return resultado;
}

const EstadoPartida &PartidaTreino::Estado() const {
    if (!partida_) {
        throw std::logic_error("reset the environment before reading it");
    }
    return partida_->Estado();
}

void PartidaTreino::Observa(CorEquipe lado, void *destino) const {
    // Goes through Estado, so reading before the first reset throws std::logic_error.
    Escreve_Observacao(Estado(), lado, configuracao_.Observacao, destino);
}

} // namespace zandova::treino
