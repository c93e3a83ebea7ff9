// The operator's commands: the referee's side of the match.
#include "zandova/match.h"

#include <array>
#include <utility>

namespace zandova {

namespace {

// Warnings shared by several commands; the others are written where they are used.
constexpr const char *kAvisoNaoCarregadas = "As estratégias não foram carregadas";
constexpr const char *kAvisoJaIniciada = "A partida já foi iniciada";
constexpr const char *kAvisoNaoParalisada = "A partida não está paralisada";

// The external name of each command. Both lookups scan this table in order, so the array size must
// equal the number of entries listed.
constexpr std::array<std::pair<std::string_view, Comando>, 12> kNomesComandos{{
    {"Carregar", Comando::Carregar},
    {"Iniciar", Comando::Iniciar},
    {"Paralisar", Comando::Paralisar},
    {"Recomecar", Comando::Recomecar},
    {"Encerrar", Comando::Encerrar},
    {"FaltaE1", Comando::FaltaE1},
    {"FaltaE2", Comando::FaltaE2},
    {"PenaltiE1", Comando::PenaltiE1},
    {"PenaltiE2", Comando::PenaltiE2},
    {"Tiro_de_Meta_E1", Comando::Tiro_de_Meta_E1},
    {"Tiro_de_Meta_E2", Comando::Tiro_de_Meta_E2},
    {"Bola_Presa", Comando::Bola_Presa},
}};

} // namespace

// Exact, case-sensitive match against the table: "Iniciar" gives Comando::Iniciar, while "iniciar"
// gives nothing.
std::optional<Comando> Comando_Por_Nome(std::string_view nome) {
    for (const auto &[texto, comando] : kNomesComandos) {
        if (texto == nome) {
            return comando;
        }
    }
    return std::nullopt;
}

const char *Nome_Comando(Comando comando) {
    for (const auto &[texto, c] : kNomesComandos) {
        if (c == comando) {
            // The views come from string literals, so data() points at a terminated string.
            return texto.data();
        }
    }
    // A value not in the table yields an empty name rather than null.
    return "";
}

// Without an observer the warning is dropped, like every other display.
void TCampo::Aviso(const std::string &texto) {
    if (observador_ != nullptr) {
        observador_->Mostra_Aviso(texto);
    }
}

// Start and resume in the wrong state show their warning on hold: Situacao
// 15 while the box is open, so that a step run by a repaint meanwhile
// changes nothing, then back to play.
void TCampo::Aviso_Em_Espera(const std::string &texto) {
    Estado.Situacao = Em_Espera;
    Liga_Cronometro(false);
    Aviso(texto);
    // Play and the clock are restored unconditionally, whatever Situacao and clock state held
    // before.
    Estado.Situacao = Em_Jogo;
    Liga_Cronometro(true);
}

RelatorioPasso TCampo::ItemMenu_InicializarClick() {
    // An observer whose window is inactive makes the load do nothing and report no step; with no
    // observer the load always goes ahead.
    if (observador_ != nullptr && !observador_->Janela_Ativa()) {
        return {};
    }
    if (Estado.Partida_Iniciada) {
        Aviso(kAvisoJaIniciada);
        return {};
    }
    // Loading runs one step of play, and the strategies count as loaded only if that step ran and
    // was not interrupted.
    const RelatorioPasso relatorio = Processa_Jogada();
    if (relatorio.Executado && !relatorio.Interrompido()) {
        if (observador_ != nullptr) {
            observador_->Objetos_Movidos();
        }
        Estado.Estrategias_Carregadas = true;
    } else if (relatorio.Erro_Mostrado) {
        Aviso(kAvisoNaoCarregadas);
    }
    return relatorio;
}

void TCampo::ItemMenu_IniciarClick() {
    // Checks run in order, not loaded before already started, so an unloaded match never reaches
    // the start branch.
    if (!Estado.Estrategias_Carregadas) {
        Aviso(kAvisoNaoCarregadas);
    } else if (Estado.Partida_Iniciada) {
        Aviso_Em_Espera(kAvisoJaIniciada);
    } else {
        Estado.Partida_Iniciada = true;
        Estado.Partida_Paralisada = false;
        Estado.Situacao = Em_Jogo;
        Liga_Cronometro(true);
        Estado.Gols_Azul = 0;
        Estado.Gols_Amarelo = 0;
        // The clock is not reset here: only the end of a match resets it.
        if (observador_ != nullptr) {
            // Only the score panel is refreshed; the clock text stays as the last end of a match
            // left it.
            observador_->Mostra_Placar(Texto_Placar());
        }
    }
}

void TCampo::ItemMenu_ParalizarClick() {
    // Pausing is refused before the start and when the match is already paused; otherwise Pausa
    // does the work.
    if (!Estado.Partida_Iniciada) {
        Aviso("O jogo ainda não foi iniciado");
    } else if (Estado.Partida_Paralisada) {
        Aviso("A partida já foi paralisada");
    } else {
        Pausa();
    }
}

void TCampo::ItemMenu_ContinuarClick() {
    if (!Estado.Estrategias_Carregadas) {
        Aviso(kAvisoNaoCarregadas);
    } else if (!Estado.Partida_Iniciada) {
        Aviso("A partida ainda não foi iniciada");
    } else if (Estado.Partida_Paralisada) {
        Estado.Situacao = Em_Jogo;
        Estado.Partida_Paralisada = false;
        Liga_Cronometro(true);
    } else {
        Aviso_Em_Espera(kAvisoNaoParalisada);
    }
}

void TCampo::ItemMenu_FinalizarClick(const Resposta &encerrar) {
    if (!Estado.Estrategias_Carregadas) {
        Aviso(kAvisoNaoCarregadas);
        return;
    }
    // The clock stops and Situacao goes on hold before the question, so steps run while it is open
    // change nothing.
    Liga_Cronometro(false);
    Estado.Situacao = Em_Espera;
    if (encerrar()) {
        Estado.Estrategias_Carregadas = false;
        Estado.Partida_Iniciada = false;
        Estado.Partida_Paralisada = false;
        // Every flag returns to its pre-load value, so a new load is needed before the next start.
        Estado.Situacao = Inicio;
        Estado.Tempo_Decorrido = 0;
        Mostra_Tempo_Zerado();
        // The score and the goal counters keep their values until the next
        // start.
        if (observador_ != nullptr) {
            observador_->Partida_Encerrada();
        }
    } else {
        // Whatever the state was before the command, play goes on.
        Liga_Cronometro(true);
        Estado.Situacao = Em_Jogo;
    }
}

bool TCampo::Finaliza_Jogo(const Resposta &fechar) {
    // The clock is touched only for a started match, so closing before the start leaves it as it
    // was.
    if (Estado.Partida_Iniciada) {
        Liga_Cronometro(false);
    }
    // Confirming clears both match flags but leaves Situacao and the loaded flag as they are.
    if (fechar()) {
        Estado.Partida_Iniciada = false;
        Estado.Partida_Paralisada = false;
        return true;
    }
    if (Estado.Partida_Iniciada) {
        Liga_Cronometro(true);
    }
    return false;
}

// Set pieces only set the situation; the next step carries them out.
void TCampo::Tiro_de_Meta_E1Click() {
    // Set pieces are ignored before the start but accepted while paused, because only
    // Partida_Iniciada is checked.
    if (Estado.Partida_Iniciada) {
        Estado.Situacao = Tiro_Meta_E1;
    }
}
void TCampo::Tiro_de_Meta_E2Click() {
    if (Estado.Partida_Iniciada) {
        Estado.Situacao = Tiro_Meta_E2;
    }
}
void TCampo::FaltaE1Click() {
    if (Estado.Partida_Iniciada) {
        Estado.Situacao = Falta_E1;
    }
}
void TCampo::FaltaE2Click() {
    if (Estado.Partida_Iniciada) {
        Estado.Situacao = Falta_E2;
    }
}
void TCampo::PenaltiE1Click() {
    if (Estado.Partida_Iniciada) {
        Estado.Situacao = Penalti_E1;
    }
}
void TCampo::PenaltiE2Click() {
    if (Estado.Partida_Iniciada) {
        Estado.Situacao = Penalti_E2;
    }
}
// The quarter of the ball as last published.
void TCampo::Bola_PresaClick() {
    if (Estado.Partida_Iniciada) {
        // Reads Estado_Bola rather than Bola, and Quadrante_Bola_Presa turns that position into
        // the situation.
        Estado.Situacao = Quadrante_Bola_Presa(Estado.Estado_Bola.X, Estado.Estado_Bola.Y);
    }
}

RelatorioPasso TCampo::Pressiona(Comando comando, const Resposta &resposta) {
    // Only Encerrar uses resposta; Carregar returns the report of the step it ran, and every other
    // command returns an empty one.
    switch (comando) {
    case Comando::Carregar:
        return ItemMenu_InicializarClick();
    case Comando::Iniciar:
        ItemMenu_IniciarClick();
        break;
    case Comando::Paralisar:
        ItemMenu_ParalizarClick();
        break;
    case Comando::Recomecar:
        ItemMenu_ContinuarClick();
        break;
    case Comando::Encerrar:
        ItemMenu_FinalizarClick(resposta);
        break;
    case Comando::FaltaE1:
        FaltaE1Click();
        break;
    case Comando::FaltaE2:
        FaltaE2Click();
        break;
    case Comando::PenaltiE1:
        PenaltiE1Click();
        break;
    case Comando::PenaltiE2:
        PenaltiE2Click();
        break;
    case Comando::Tiro_de_Meta_E1:
        Tiro_de_Meta_E1Click();
        break;
    case Comando::Tiro_de_Meta_E2:
        Tiro_de_Meta_E2Click();
        break;
    case Comando::Bola_Presa:
        Bola_PresaClick();
        break;
    }
    // Only the load runs a step.
    return {};
}

} // namespace zandova
