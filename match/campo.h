// The match: its objects and records, the game state, the step and the
// operator's commands. A plain class of the core; everything it shows goes
// through the JanelaPartida it is given.
#pragma once

#include "match/occurrence.h"
#include "match/window_interface.h"
#include "match/world_model.h"
#include "zandova_strategy.h"

#include <cstdint>
#include <string>

namespace zandova {

// The two strategies' entry points (from the libraries, or in-process).
struct Estrategias {
    TAcoes_Robos Azul = nullptr;
    TAcoes_Robos Amarelo = nullptr;
};

class TCampo {
  public:
    // The window-independent part of the window's creation: objects, zeroed
    // records, Situacao 0, ball on the centre spot, timer off, status texts.
    // The first painting is the window's (Desenha_Campo).
    TCampo(Estrategias estrategias, JanelaPartida &janela);

    // The rest of the window's creation, once the window can show things:
    // timer off, status texts, first painting.
    void Cria_Campo();

    TCampo(const TCampo &) = delete;
    TCampo &operator=(const TCampo &) = delete;

    TEquipe Equipe_Azul{kLadoAzul};
    TEquipe Equipe_Amarelo{kLadoAmarelo};
    TBola Bola;

    TEstadoEquipe Estado_Azul{};
    TEstadoEquipe Estado_Amarelo{};
    TEstadoEquipe Comandos_Azul{};
    TEstadoEquipe Comandos_Amarelo{};
    TEstadoObjeto Estado_Bola{};

    bool Partida_Iniciada = false;
    bool Partida_Paralisada = true;
    bool Estrategias_Carregadas = false;
    uint8_t Situacao = Inicio;
    int32_t Tempo_Decorrido = 0;
    bool Campo_Redimensionado = false;
    // The field was painted since robots and ball were last drawn, which
    // wiped them: the next drawing erases nothing and redraws everything.
    bool Campo_Repintado = false;
    // The state of the timer Cronometro; the window's timer follows it.
    bool Cronometro_Ligado = false;

    TEquipe &Equipe(uint8_t lado) { return lado == kLadoAzul ? Equipe_Azul : Equipe_Amarelo; }

    // One simulation step; true when a placement error was shown.
    bool Processa_Jogada();
    // The timer's handler: a step, then the clock and the drawing.
    void Executa_Jogada();
    // The text of a placement error code; other codes leave texto as it was.
    static void Mensagem_Erro(uint8_t codigo, std::string &texto);

    // Operator commands.
    void ItemMenu_InicializarClick(); // load the strategies
    void ItemMenu_IniciarClick();     // start
    void ItemMenu_ParalizarClick();   // pause
    void ItemMenu_ContinuarClick();   // resume
    void ItemMenu_FinalizarClick();   // end the match
    void ItemMenu_SairClick();        // quit
    void Item_SobreClick();           // about
    void Tiro_de_Meta_E1Click();
    void Tiro_de_Meta_E2Click();
    void FaltaE1Click();
    void FaltaE2Click();
    void PenaltiE1Click();
    void PenaltiE2Click();
    void Bola_PresaClick();
    // Close request; true when the window may close.
    bool Finaliza_Jogo();

    // The clock advances by one step of 20 ms and is shown.
    void Atualiza_Tempo();
    // "Azul <n> x <m> Amarelo".
    static std::string Texto_Placar();
    // "Time m:ss".
    std::string Texto_Tempo() const;

    // Drawing (through the window's surface; nothing without one).
    void Ajusta_Escala();
    void Desenha_Campo();
    void Desenha_Objetos();
    void Redimensiona_Campo();

    JanelaPartida &Janela() { return janela_; }
    // Whether a step is running (a modal box inside it may be open).
    bool Passo_Em_Andamento() const { return em_passo_; }

  private:
    void Liga_Cronometro(bool ligado);
    void Pausa();
    void Publica_Estado();
    void Chama_Estrategias();
    bool Posiciona_Equipes(TOcorrencia &ocorrencia);
    void Joga_Passo(TOcorrencia &ocorrencia);
    void Aviso_Em_Espera(const std::string &texto);
    // The clock panel's text before any step ("Tempo 0:00").
    void Mostra_Tempo_Zerado();

    Estrategias estrategias_;
    JanelaPartida &janela_;
    bool em_passo_ = false;
    // The whole seconds of the clock text on the panel, or none when the
    // panel shows another text.
    static constexpr int32_t kPainelSemRelogio = -1;
    int32_t segundos_no_painel_ = kPainelSemRelogio;
};

} // namespace zandova
