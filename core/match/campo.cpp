/*
 * Drives one step of a match in TCampo. In placement situations the ball is set on its spot, then
 * the state is published and both strategies are called through a private frame. After that the
 * teams are placed or, in play, the robots and the ball move. Processa_Jogada does this and
 * reports in a RelatorioPasso; Executa_Jogada wraps it and advances the clock only when the step
 * ran without failure or refusal. Each observer notice is skipped when the observer is null, and
 * the Culpa functions turn a refused placement's two per-team flags into a verdict and its text.
 */
#include "ball/ball_events.h"
#include "ball/ball_step.h"
#include "match/call_frame.h"
#include "match/command_clamping.h"
#include "robots/placement.h"
#include "zandova/match.h"

namespace zandova {

namespace {

// Throws ErroEstrategia naming the team, so construction stops when a strategy fails Valida.
void exige_estrategia(const Estrategia &estrategia, const char *equipe) {
    if (!estrategia.Valida()) {
        throw ErroEstrategia(std::string("no strategy given for the ") + equipe + " team");
    }
}

} // namespace

TCampo::TCampo(Estrategias estrategias, ObservadorPartida *observador)
    : estrategias_(estrategias), observador_(observador),
      quadro_(std::make_unique<QuadroChamada>()) {
    // Blue is checked first, so when both strategies are missing the error names blue.
    exige_estrategia(estrategias_.Azul, "blue");
    exige_estrategia(estrategias_.Amarela, "yellow");
    Estado.Bola.Posiciona(campo::kCentroX, campo::kCentroY, Inicio);
}

TCampo::~TCampo() = default;

void TCampo::Liga_Cronometro(bool ligado) {
    Estado.Cronometro_Ligado = ligado;
    if (observador_ != nullptr) {
        observador_->Cronometro_Alterado(ligado);
    }
}

void TCampo::Pausa() {
    Estado.Partida_Paralisada = true;
    Liga_Cronometro(false);
}

RelatorioPasso TCampo::Processa_Jogada() {
    RelatorioPasso relatorio;
    relatorio.Situacao_Inicial = Estado.Situacao;
    relatorio.Situacao = Estado.Situacao;
    // A box opened inside a step runs a nested event loop: nothing that
    // loop delivers may start another step.
    if (em_passo_) {
        // A nested call returns with Executado still false and both situations equal, and
        // Executa_Jogada treats that as nothing done.
        return relatorio;
    }
    // Set before any strategy or observer runs and cleared only at the end of the step.
    em_passo_ = true;
    relatorio.Executado = true;

    // The ball comes to rest on the spot before the state is published.
    if (e_posicionamento(Estado.Situacao)) {
        const RegraSituacao &regra = kRegrasPosicionamento[Estado.Situacao];
        Estado.Bola.Posiciona(regra.Bola_X, regra.Bola_Y, Estado.Situacao);
    }
    Publica_Estado();
    // When a strategy fails, nothing is placed or moved; situations other than placement and
    // Em_Jogo only call the strategies.
    if (Chama_Estrategias(relatorio)) {
        if (e_posicionamento(Estado.Situacao)) {
            Posiciona_Equipes(relatorio);
        } else if (Estado.Situacao == Em_Jogo) {
            Joga_Passo(relatorio.Ocorrencia);
        }
    }
    // Read again because a goal counted in Joga_Passo changes Estado.Situacao.
    relatorio.Situacao = Estado.Situacao;
    em_passo_ = false;
    return relatorio;
}

// Published records are indexed 1 to 3, like Robo(n); the ball's Direcao goes into the angle field
// of its record.
void TCampo::Publica_Estado() {
    const TBola &bola = Estado.Bola;
    Estado.Estado_Bola = {bola.Direcao, bola.Velocidade, bola.X, bola.Y};
    for (int n = 1; n <= 3; ++n) {
        const TMovimento &azul = Estado.Equipe_Azul.Robo(n).Movimento;
        const TMovimento &amarelo = Estado.Equipe_Amarelo.Robo(n).Movimento;
        Estado.Estado_Azul[n] = {azul.Angulo, azul.Velocidade, azul.X, azul.Y};
        Estado.Estado_Amarelo[n] = {amarelo.Angulo, amarelo.Velocidade, amarelo.X, amarelo.Y};
    }
}

// Both libraries see identical inputs: nothing is republished in between.
// Each call gets a frame of copies; the command record comes back from it,
// so that what the strategy leaves unwritten keeps last step's value, and
// a write anywhere else is reported and forgotten. A strategy that fails
// to answer stops the step there, its command record untouched.
bool TCampo::Chama_Estrategias(RelatorioPasso &relatorio) {
    // One frame serves both calls, and Prepara overwrites it, so yellow starts from a frame
    // without blue's stray writes.
    const auto chama = [&](const Estrategia &estrategia, TEstadoEquipe &comandos, CorEquipe lado) {
        QuadroChamada &quadro = *quadro_;
        quadro.Prepara(comandos, Estado.Estado_Azul, Estado.Estado_Amarelo, Estado.Estado_Bola);
        const bool respondeu =
            estrategia.Chama(estrategia.Contexto, quadro.Comandos(), quadro.Azul(),
                             quadro.Amarelo(), quadro.Bola(), Estado.Situacao);
        // Compared with the published records, which still equal what went into the frame because
        // nothing republishes between the calls.
        const char *lugar =
            quadro.Verifica_Escritas(Estado.Estado_Azul, Estado.Estado_Amarelo, Estado.Estado_Bola);
        // The library's own Escrita_Fora hook is asked only when the frame found nothing, so a
        // report names at most one place.
        if (lugar == nullptr && estrategia.Escrita_Fora != nullptr) {
            lugar = estrategia.Escrita_Fora(estrategia.Contexto);
        }
        if (lugar != nullptr) {
            relatorio.Escrita_Fora[lado] = lugar;
            if (observador_ != nullptr) {
                observador_->Escrita_Fora_Do_Registro(lado, lugar);
            }
        }
        if (!respondeu) {
            relatorio.Falha_Estrategia = true;
            relatorio.Equipe_Com_Falha = lado;
            if (observador_ != nullptr) {
                observador_->Falha_Estrategia(relatorio);
            }
            // Returning before the copy back keeps last step's commands for this team; the &&
            // below then skips the yellow call when blue fails.
            return false;
        }
        comandos = quadro.Comandos_Escritos();
        // Each team's returned commands pass Valida_Comandos with the current situation before any
        // robot uses them.
        Valida_Comandos(Estado.Situacao, comandos);
        return true;
    };
    return chama(estrategias_.Azul, Estado.Comandos_Azul, CorEquipe::Azul) &&
           chama(estrategias_.Amarela, Estado.Comandos_Amarelo, CorEquipe::Amarelo);
}

// Checks and places all six robots, blue first. Only the first error is
// shown; after it the checks go on but nothing more is placed.
void TCampo::Posiciona_Equipes(RelatorioPasso &relatorio) {
    const RegraSituacao &regra = kRegrasPosicionamento[Estado.Situacao];
    // Pausa::Antes stops the match and the clock before any robot is checked; Depois_Placar does
    // so only after all checks.
    if (regra.Quando_Pausa == Pausa::Antes) {
        Pausa();
    }
    TOcorrencia &ocorrencia = relatorio.Ocorrencia;
    TOcorrencia objecao{};
    for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        const TArea_Permitida area = lado == CorEquipe::Azul ? regra.Area_Azul : regra.Area_Amarela;
        const TEstadoEquipe &comandos =
            lado == CorEquipe::Azul ? Estado.Comandos_Azul : Estado.Comandos_Amarelo;
        for (int n = 1; n <= 3; ++n) {
            TRobo &robo = Estado.Equipe(lado).Robo(n);
            robo.Valida_Posicao(Estado.Estado_Azul, Estado.Estado_Amarelo, Estado.Comandos_Azul,
                                Estado.Comandos_Amarelo, Estado.Estado_Bola, area, Estado.Situacao,
                                ocorrencia);
            // Only the first refusal fills the report and reaches the observer; a later robot's
            // check still overwrites ocorrencia, which is why objecao keeps a copy.
            if (ocorrencia.Codigo != codigo::Nenhum && !relatorio.Erro_Mostrado) {
                relatorio.Erro_Mostrado = true;
                relatorio.Equipe_Recusada = lado;
                relatorio.Robo_Recusado = static_cast<uint8_t>(n);
                objecao = ocorrencia;
                Mensagem_Erro(ocorrencia.Codigo, relatorio.Mensagem);
                if (observador_ != nullptr) {
                    observador_->Mostra_Erro(relatorio);
                }
            }
            if (!relatorio.Erro_Mostrado) {
                robo.Posiciona(comandos[n].X, comandos[n].Y, comandos[n].Angulo, Estado.Situacao);
            }
        }
    }
    if (relatorio.Erro_Mostrado) {
        // The report names the objection to the refused robot, not what
        // the checks of the robots after it left in the record.
        ocorrencia = objecao;
        // Each team's commands are judged alone against its own area and the ball, so
        // Culpa_Colocacao can tell one team's fault from an overlap between two placements that
        // pass alone.
        relatorio.Colocacao_Em_Falta = {
            Colocacao_Da_Equipe_Invalida(Estado.Comandos_Azul, Estado.Estado_Bola, regra.Area_Azul),
            Colocacao_Da_Equipe_Invalida(Estado.Comandos_Amarelo, Estado.Estado_Bola,
                                         regra.Area_Amarela)};
    }
    if (regra.Quando_Pausa == Pausa::Depois_Placar) {
        Pausa();
    }
}

// Example: blue true and yellow false give Azul; both false give Nenhuma, the overlap case.
CulpaColocacao Culpa_Colocacao(const RelatorioPasso &relatorio) {
    const auto [azul, amarela] = relatorio.Colocacao_Em_Falta.Valores;
    if (azul && amarela) {
        return CulpaColocacao::Ambas;
    }
    if (azul) {
        return CulpaColocacao::Azul;
    }
    return amarela ? CulpaColocacao::Amarela : CulpaColocacao::Nenhuma;
}

// Nenhuma and any value outside the enum fall through to neither.
const char *Nome_Culpa(CulpaColocacao culpa) {
    switch (culpa) {
    case CulpaColocacao::Azul:
        return "blue";
    case CulpaColocacao::Amarela:
        return "yellow";
    case CulpaColocacao::Ambas:
        return "both";
    case CulpaColocacao::Nenhuma:
        break;
    }
    return "neither";
}

// Same fall-through as Nome_Culpa; the single-team text reuses its colour name.
std::string Explica_Culpa(CulpaColocacao culpa) {
    switch (culpa) {
    case CulpaColocacao::Azul:
    case CulpaColocacao::Amarela:
        return std::string("at fault: the ") + Nome_Culpa(culpa) +
               " team (its own placement breaks the rules)";
    case CulpaColocacao::Ambas:
        return "at fault: both teams (each one's own placement breaks the rules)";
    case CulpaColocacao::Nenhuma:
        break;
    }
    return "at fault: neither team (both placements are sound on their own and overlap)";
}

// Robots move in the order blue 1, yellow 1, blue 2, yellow 2, blue 3,
// yellow 3; each sees the robots and the ball as earlier moves left them.
void TCampo::Joga_Passo(TOcorrencia &ocorrencia) {
    // Reset so that only a push in this step marks the ball's previous position as saved.
    EstadoPartida &e = Estado;
    e.Bola.Anterior_Salvo = false;
    for (int n = 1; n <= 3; ++n) {
        // Colour is the inner loop, so robot numbers alternate between the teams and neither team
        // moves all its robots first.
        for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            TRobo &robo = e.Equipe(lado).Robo(n);
            // The check predicts the move; the move takes the prediction.
            ResultadoMovimento previsto{};
            // Checked over the whole field rather than a placement area; the prediction filled
            // here is what Move_Robo takes.
            robo.Valida_Posicao(e.Estado_Azul, e.Estado_Amarelo, e.Comandos_Azul,
                                e.Comandos_Amarelo, e.Estado_Bola, kCampoInteiro, e.Situacao,
                                ocorrencia, &previsto);
            robo.Move_Robo(e.Comandos_Azul, e.Comandos_Amarelo, e.Estado_Azul, e.Estado_Amarelo,
                           e.Estado_Bola, kCampoInteiro, e.Situacao, ocorrencia, &previsto);
            const TEstadoEquipe &estado =
                lado == CorEquipe::Azul ? e.Estado_Azul : e.Estado_Amarelo;
            const TEstadoEquipe &comandos =
                lado == CorEquipe::Azul ? e.Comandos_Azul : e.Comandos_Amarelo;
            robo.Atualiza_Estado(estado[n], comandos[n]);
            // A pushed ball is committed at once; later commits of this step
            // keep the previous position saved here.
            if (ocorrencia.Codigo == codigo::Bola) {
                e.Bola.Atualiza_Estado(e.Estado_Bola);
                e.Bola.Anterior_Salvo = true;
            }
        }
    }
    // The ball moves once, after all six robots, from the state the pushes left.
    Movimenta_Bola(e.Bola, e.Estado_Azul, e.Estado_Amarelo, e.Estado_Bola, e.Situacao, ocorrencia);
    // Trata_Evento_Bola may change the situation and the score, and a change is read below as a
    // goal.
    const uint8_t situacao_antes = e.Situacao;
    Trata_Evento_Bola(e.Bola, e.Estado_Azul, e.Estado_Amarelo, e.Estado_Bola, e.Situacao,
                      e.Gols_Azul, e.Gols_Amarelo, ocorrencia);
    if (e.Situacao != situacao_antes && observador_ != nullptr) {
        // A goal was counted: the score shows it in this same step.
        observador_->Mostra_Placar(Texto_Placar());
    }
    // The last commit of the step, made after the ball events have set the ball's state.
    e.Bola.Atualiza_Estado(e.Estado_Bola);
}

RelatorioPasso TCampo::Executa_Jogada() {
    RelatorioPasso relatorio = Processa_Jogada();
    // A nested call or a failed strategy returns with no observer notice here and the clock
    // unchanged.
    if (!relatorio.Executado || relatorio.Falha_Estrategia) {
        return relatorio;
    }
    // A refused placement asks the observer to close and leaves the clock where it was.
    if (relatorio.Erro_Mostrado) {
        if (observador_ != nullptr) {
            observador_->Pede_Fechamento();
        }
        return relatorio;
    }
    // Also reached in situations that neither place teams nor play, since Processa_Jogada only
    // calls the strategies there.
    Atualiza_Tempo();
    relatorio.Relogio_Avancou = true;
    if (observador_ != nullptr) {
        observador_->Objetos_Movidos();
    }
    return relatorio;
}

// Codes not listed leave texto as it was.
void TCampo::Mensagem_Erro(uint8_t codigo_, std::string &texto) {
    switch (codigo_) {
    case codigo::Lateral_Superior:
        texto = "Erro interno: robô posicionado acima da lateral superior do campo";
        break;
    case codigo::Lateral_Inferior:
        texto = "Erro interno: robô posicionado abaixo da lateral inferior do campo";
        break;
    case codigo::Lateral_Esquerda:
        texto = "Erro interno: robô posicionado à esquerda da lateral esquerda do campo";
        break;
    case codigo::Lateral_Direita:
        texto = "Erro interno: robô posicionado à direita da lateral direita do campo";
        break;
    case codigo::Canto_Superior_Esquerdo:
        texto = "Erro interno: robô posicionado sobre o canto superior esquerdo do campo";
        break;
    case codigo::Canto_Superior_Direito:
        texto = "Erro interno: robô posicionado sobre o canto superior direito do campo";
        break;
    case codigo::Canto_Inferior_Esquerdo:
        texto = "Erro interno: robô posicionado sobre o canto inferior esquerdo do campo";
        break;
    case codigo::Canto_Inferior_Direito:
        texto = "Erro interno: robô posicionado sobre o canto inferior direito do campo";
        break;
    case codigo::Outro_Robo:
        texto = "Erro interno: robô sobreposto a outro robô";
        break;
    case codigo::Bola:
        texto = "Erro interno: robô sobreposto a bola";
        break;
    case codigo::Fora_Da_Area:
        texto = "Erro interno: robô posicionado fora da área permitida";
        break;
    case codigo::Area_Invalida:
        texto = "Erro interno: área válida de posicionamento fornecida é inválida";
        break;
    default:
        break;
    }
}

} // namespace zandova
