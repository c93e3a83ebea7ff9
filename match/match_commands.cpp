// The operator's commands: the referee's side of the match.
#include "match/campo.h"
#include "match/goal_counters.h"
#include "match/situations.h"

namespace zandova {

namespace {
constexpr const char *kAvisoNaoCarregadas = "As estratégias não foram carregadas";
constexpr const char *kAvisoJaIniciada = "A partida já foi iniciada";
constexpr const char *kAvisoNaoParalisada = "A partida não está paralisada";
} // namespace

// Start and resume in the wrong state show their warning on hold: Situacao
// 15 while the box is open, so that a step run by a repaint meanwhile
// changes nothing, then back to play.
void TCampo::Aviso_Em_Espera(const std::string &texto) {
    Situacao = Em_Espera;
    Liga_Cronometro(false);
    janela_.Mostra_Aviso(texto);
    Situacao = Em_Jogo;
    Liga_Cronometro(true);
}

void TCampo::ItemMenu_InicializarClick() {
    if (!janela_.Janela_Ativa()) {
        return;
    }
    if (Partida_Iniciada) {
        janela_.Mostra_Aviso(kAvisoJaIniciada);
        return;
    }
    Ajusta_Escala();
    if (!Processa_Jogada()) {
        Desenha_Objetos();
        Estrategias_Carregadas = true;
    } else {
        janela_.Mostra_Aviso(kAvisoNaoCarregadas);
    }
}

void TCampo::ItemMenu_IniciarClick() {
    if (!Estrategias_Carregadas) {
        janela_.Mostra_Aviso(kAvisoNaoCarregadas);
    } else if (Partida_Iniciada) {
        Aviso_Em_Espera(kAvisoJaIniciada);
    } else {
        Partida_Iniciada = true;
        Partida_Paralisada = false;
        Situacao = Em_Jogo;
        Liga_Cronometro(true);
        Gols_Azul = 0;
        Gols_Amarelo = 0;
        // The clock is not reset here: only the end of a match resets it.
        janela_.Mostra_Painel(1, Texto_Placar());
    }
}

void TCampo::ItemMenu_ParalizarClick() {
    if (!Partida_Iniciada) {
        janela_.Mostra_Aviso("O jogo ainda não foi iniciado");
    } else if (Partida_Paralisada) {
        janela_.Mostra_Aviso("A partida já foi paralisada");
    } else {
        Pausa();
    }
}

void TCampo::ItemMenu_ContinuarClick() {
    if (!Estrategias_Carregadas) {
        janela_.Mostra_Aviso(kAvisoNaoCarregadas);
    } else if (!Partida_Iniciada) {
        janela_.Mostra_Aviso("A partida ainda não foi iniciada");
    } else if (Partida_Paralisada) {
        Situacao = Em_Jogo;
        Partida_Paralisada = false;
        Liga_Cronometro(true);
    } else {
        Aviso_Em_Espera(kAvisoNaoParalisada);
    }
}

void TCampo::ItemMenu_FinalizarClick() {
    if (!Estrategias_Carregadas) {
        janela_.Mostra_Aviso(kAvisoNaoCarregadas);
        return;
    }
    Liga_Cronometro(false);
    Situacao = Em_Espera;
    if (janela_.Confirma_Encerrar_Partida()) {
        Estrategias_Carregadas = false;
        Partida_Iniciada = false;
        Partida_Paralisada = false;
        Situacao = Inicio;
        Tempo_Decorrido = 0;
        Mostra_Tempo_Zerado();
        for (int n = 1; n <= 3; ++n) {
            Equipe_Azul.Robo(n).Desenhado = false;
            Equipe_Amarelo.Robo(n).Desenhado = false;
        }
        Bola.Desenhado = false;
        // The score panel and the goal counters keep their values until the
        // next start.
        Desenha_Campo();
    } else {
        // Whatever the state was before the command, play goes on.
        Liga_Cronometro(true);
        Situacao = Em_Jogo;
    }
}

void TCampo::ItemMenu_SairClick() { janela_.Pede_Fechamento(); }

bool TCampo::Finaliza_Jogo() {
    if (Partida_Iniciada) {
        Liga_Cronometro(false);
    }
    if (janela_.Confirma_Fechar_Simulador()) {
        Partida_Iniciada = false;
        Partida_Paralisada = false;
        return true;
    }
    if (Partida_Iniciada) {
        Liga_Cronometro(true);
    }
    return false;
}

void TCampo::Item_SobreClick() {
    if (!Partida_Iniciada) {
        janela_.Mostra_Sobre();
    }
}

// Set pieces only set the situation; the next step carries them out.
void TCampo::Tiro_de_Meta_E1Click() {
    if (Partida_Iniciada) {
        Situacao = Tiro_Meta_E1;
    }
}
void TCampo::Tiro_de_Meta_E2Click() {
    if (Partida_Iniciada) {
        Situacao = Tiro_Meta_E2;
    }
}
void TCampo::FaltaE1Click() {
    if (Partida_Iniciada) {
        Situacao = Falta_E1;
    }
}
void TCampo::FaltaE2Click() {
    if (Partida_Iniciada) {
        Situacao = Falta_E2;
    }
}
void TCampo::PenaltiE1Click() {
    if (Partida_Iniciada) {
        Situacao = Penalti_E1;
    }
}
void TCampo::PenaltiE2Click() {
    if (Partida_Iniciada) {
        Situacao = Penalti_E2;
    }
}
// The quarter of the ball as last published.
void TCampo::Bola_PresaClick() {
    if (Partida_Iniciada) {
        Situacao = Quadrante_Bola_Presa(Estado_Bola.X, Estado_Bola.Y);
    }
}

} // namespace zandova
