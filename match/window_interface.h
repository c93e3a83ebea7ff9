// What the match needs from the window that shows it. The core talks to
// the operator only through this interface; the Qt window implements it,
// and the headless runner and the tests implement it without a screen.
#pragma once

#include <string>

namespace zandova {

class SuperficieDesenho;

// Pixel sizes that the view mapping reads when it is applied.
struct GeometriaCliente {
    int Largura = 0; // client width
    int Altura = 0;  // client height
    int Altura_Barra_Ferramentas = 0;
    int Altura_Barra_Status = 0;
};

class JanelaPartida {
  public:
    virtual ~JanelaPartida() = default;

    // A command's warning: caption "Warning", warning icon, one OK button.
    virtual void Mostra_Aviso(const std::string &texto) = 0;
    // A placement error: the platform's standard error box with OK.
    virtual void Mostra_Erro(const std::string &texto) = 0;
    // "Encerrar partida?" answered "SIM" (true) or anything else (false).
    virtual bool Confirma_Encerrar_Partida() = 0;
    // "Fechar Simulador?" answered "SIM" (true) or anything else (false).
    virtual bool Confirma_Fechar_Simulador() = 0;
    // The about box.
    virtual void Mostra_Sobre() = 0;
    // The match timer Cronometro was switched on or off.
    virtual void Cronometro_Alterado(bool ligado) = 0;
    // Status bar panel 0 (hint), 1 (score) or 2 (clock).
    virtual void Mostra_Painel(int painel, const std::string &texto) = 0;
    virtual void Define_Larguras_Paineis(int largura0, int largura1, int largura2) = 0;
    // Asks the main window to close; the window answers with Finaliza_Jogo.
    virtual void Pede_Fechamento() = 0;
    // Whether the main window is the active window (the load command needs it).
    virtual bool Janela_Ativa() const = 0;
    // The drawing surface of the field, or nullptr when nothing is shown.
    virtual SuperficieDesenho *Superficie() = 0;
    virtual GeometriaCliente Geometria() const = 0;
};

} // namespace zandova
