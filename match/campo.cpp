/*
 * Runs one step of a match. It publishes the state, calls both strategies, and then either places
 * the robots in a positioning situation or moves the robots and ball during play. After a
 * completed step it updates the time and redraws. Executa_Jogada is the entry point, and em_passo_
 * keeps a nested event loop from starting another step. Every check in a step works from the
 * published Estado arrays and the command arrays. The order blue 1, yellow 1 and so on decides
 * what each robot sees. When a positioning error is shown, the window is asked to close.
 */
#include "match/campo.h"

#include "ball/ball_events.h"
#include "ball/ball_step.h"
#include "match/command_clamping.h"
#include "match/situations.h"
#include "view/field_geometry.h"

namespace zandova {

TCampo::TCampo(Estrategias estrategias, JanelaPartida &janela)
    : estrategias_(estrategias), janela_(janela) {
    // The ball starts on the centre spot with Inicio as its situation.
    Bola.Posiciona(campo::kCentroX, campo::kCentroY, Inicio);
}

void TCampo::Cria_Campo() {
    // The timer is switched off, the panels show an empty message and a zero score, and the field
    // is painted with the resize flag cleared.
    Liga_Cronometro(false);
    janela_.Mostra_Painel(0, "");
    janela_.Mostra_Painel(1, "Azul 0 x 0 Amarelo");
    Mostra_Tempo_Zerado();
    Campo_Redimensionado = false;
    Desenha_Campo();
}

void TCampo::Liga_Cronometro(bool ligado) {
    Cronometro_Ligado = ligado;
    // The window is told of every call, even when the value does not change.
    janela_.Cronometro_Alterado(ligado);
}

void TCampo::Pausa() {
    Partida_Paralisada = true;
    Liga_Cronometro(false);
}

bool TCampo::Processa_Jogada() {
    // A modal box opened inside a step runs a nested event loop: nothing
    // that loop delivers may start another step.
    if (em_passo_) {
        return false;
    }
    em_passo_ = true;
    bool erro_mostrado = false;
    TOcorrencia ocorrencia{};

    // The ball comes to rest on the spot before the state is published.
    if (e_posicionamento(Situacao)) {
        // The ball is placed on the rule's spot before publishing, so both strategies see it
        // there.
        const RegraSituacao &regra = kRegrasPosicionamento[Situacao];
        Bola.Posiciona(regra.Bola_X, regra.Bola_Y, Situacao);
    }
    Publica_Estado();
    Chama_Estrategias();

    // Only Em_Jogo moves robots and ball. Other situations outside positioning only call the
    // strategies.
    if (e_posicionamento(Situacao)) {
        erro_mostrado = Posiciona_Equipes(ocorrencia);
    } else if (Situacao == Em_Jogo) {
        Joga_Passo(ocorrencia);
    }
    em_passo_ = false;
    return erro_mostrado;
}

void TCampo::Publica_Estado() {
    // The robots' values go into indices 1 to 3 of each team array, the same indices the commands
    // use.
    Estado_Bola = {Bola.Direcao, Bola.Velocidade, Bola.X, Bola.Y};
    for (int n = 1; n <= 3; ++n) {
        const TMovimento &azul = Equipe_Azul.Robo(n).Movimento;
        const TMovimento &amarelo = Equipe_Amarelo.Robo(n).Movimento;
        Estado_Azul[n] = {azul.Angulo, azul.Velocidade, azul.X, azul.Y};
        Estado_Amarelo[n] = {amarelo.Angulo, amarelo.Velocidade, amarelo.X, amarelo.Y};
    }
}

// Both libraries see identical inputs: nothing is republished in between.
void TCampo::Chama_Estrategias() {
    estrategias_.Azul(&Comandos_Azul, &Estado_Azul, &Estado_Amarelo, &Estado_Bola, Situacao);
    // Each team's commands go through Valida_Comandos right after its own call.
    Valida_Comandos(Situacao, Comandos_Azul);
    estrategias_.Amarelo(&Comandos_Amarelo, &Estado_Azul, &Estado_Amarelo, &Estado_Bola, Situacao);
    Valida_Comandos(Situacao, Comandos_Amarelo);
}

// Checks and places all six robots, blue first. Only the first error is
// shown; after it the checks go on but nothing more is placed.
bool TCampo::Posiciona_Equipes(TOcorrencia &ocorrencia) {
    const RegraSituacao &regra = kRegrasPosicionamento[Situacao];
    // A rule that pauses neither before nor after leaves the timer as it is.
    if (regra.Quando_Pausa == Pausa::Antes) {
        Pausa();
    }
    bool erro_mostrado = false;
    for (const uint8_t lado : {kLadoAzul, kLadoAmarelo}) {
        const TArea_Permitida area = lado == kLadoAzul ? regra.Area_Azul : regra.Area_Amarela;
        const TEstadoEquipe &comandos = lado == kLadoAzul ? Comandos_Azul : Comandos_Amarelo;
        for (int n = 1; n <= 3; ++n) {
            TRobo &robo = Equipe(lado).Robo(n);
            robo.Valida_Posicao(Estado_Azul, Estado_Amarelo, Comandos_Azul, Comandos_Amarelo,
                                Estado_Bola, area, Situacao, ocorrencia);
            // Only the first error shows a message. Later robots still run their checks but are
            // not placed.
            if (ocorrencia.Codigo != codigo::Nenhum && !erro_mostrado) {
                erro_mostrado = true;
                std::string texto;
                Mensagem_Erro(ocorrencia.Codigo, texto);
                janela_.Mostra_Erro(texto);
                Ajusta_Escala();
            }
            if (!erro_mostrado) {
                robo.Posiciona(comandos[n].X, comandos[n].Y, comandos[n].Angulo, Situacao);
            }
        }
    }
    if (regra.Quando_Pausa == Pausa::Depois_Placar) {
        Pausa();
    }
    return erro_mostrado;
}

// Robots move in the order blue 1, yellow 1, blue 2, yellow 2, blue 3,
// yellow 3; each sees the robots and the ball as earlier moves left them.
void TCampo::Joga_Passo(TOcorrencia &ocorrencia) {
    // This is cleared at the start, so the first push in this step saves the ball's previous
    // position.
    Bola.Anterior_Salvo = false;
    for (int n = 1; n <= 3; ++n) {
        for (const uint8_t lado : {kLadoAzul, kLadoAmarelo}) {
            TRobo &robo = Equipe(lado).Robo(n);
            robo.Valida_Posicao(Estado_Azul, Estado_Amarelo, Comandos_Azul, Comandos_Amarelo,
                                Estado_Bola, kCampoInteiro, Situacao, ocorrencia);
            robo.Move_Robo(Comandos_Azul, Comandos_Amarelo, Estado_Azul, Estado_Amarelo,
                           Estado_Bola, kCampoInteiro, Situacao, ocorrencia);
            const TEstadoEquipe &estado = lado == kLadoAzul ? Estado_Azul : Estado_Amarelo;
            const TEstadoEquipe &comandos = lado == kLadoAzul ? Comandos_Azul : Comandos_Amarelo;
            // Committing here lets the next robot's move see this robot where it now stands.
            robo.Atualiza_Estado(estado[n], comandos[n]);
            // A pushed ball is committed at once; later commits of this step
            // keep the previous position saved here.
            if (ocorrencia.Codigo == codigo::Bola) {
                Bola.Atualiza_Estado(Estado_Bola);
                Bola.Anterior_Salvo = true;
            }
        }
    }
    // The ball moves after all six robots. The situation is saved first, so any change made by the
    // ball's events can be detected.
    Movimenta_Bola(Bola, Estado_Azul, Estado_Amarelo, Estado_Bola, Situacao, ocorrencia);
    const uint8_t situacao_antes = Situacao;
    Trata_Evento_Bola(Bola, Estado_Azul, Estado_Amarelo, Estado_Bola, Situacao, ocorrencia);
    if (Situacao != situacao_antes) {
        // A goal was counted: the score panel shows it in this same step.
        janela_.Mostra_Painel(1, Texto_Placar());
    }
    // The ball's state is committed once more, after its own move and events.
    Bola.Atualiza_Estado(Estado_Bola);
}

void TCampo::Executa_Jogada() {
    // Without this check, a nested call would get false from Processa_Jogada and go on to advance
    // time and redraw in the middle of a step.
    if (em_passo_) {
        return;
    }
    // After a shown positioning error, time and drawing are skipped and the window is asked to
    // close.
    if (Processa_Jogada()) {
        janela_.Pede_Fechamento();
        return;
    }
    Atualiza_Tempo();
    Desenha_Objetos();
}

void TCampo::Mensagem_Erro(uint8_t codigo, std::string &texto) {
    // Codes without a case, such as 4 and 6, leave texto unchanged, so the caller's empty string
    // stays empty.
    switch (codigo) {
    case 1:
        texto = "Erro interno: robô posicionado acima da lateral superior do campo";
        break;
    case 2:
        texto = "Erro interno: robô posicionado abaixo da lateral inferior do campo";
        break;
    case 3:
        texto = "Erro interno: robô posicionado à esquerda da lateral esquerda do campo";
        break;
    case 5:
        texto = "Erro interno: robô posicionado à direita da lateral direita do campo";
        break;
    case 7:
        texto = "Erro interno: robô posicionado sobre o canto superior esquerdo do campo";
        break;
    case 8:
        texto = "Erro interno: robô posicionado sobre o canto superior direito do campo";
        break;
    case 9:
        texto = "Erro interno: robô posicionado sobre o canto inferior esquerdo do campo";
        break;
    case 10:
        texto = "Erro interno: robô posicionado sobre o canto inferior direito do campo";
        break;
    case 11:
        texto = "Erro interno: robô sobreposto a outro robô";
        break;
    case 12:
        texto = "Erro interno: robô sobreposto a bola";
        break;
    case 24:
        texto = "Erro interno: robô posicionado fora da área permitida";
        break;
    case 25:
        texto = "Erro interno: área válida de posicionamento fornecida é inválida";
        break;
    default:
        break;
    }
}

} // namespace zandova
