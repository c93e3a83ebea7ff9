// What the window tests share: the sample strategies of the build called
// through counters, a fresh active window, clicks on its buttons, and an
// answerer that replies to every modal box the window opens.
#pragma once

#include "window/main_window.h"
#include "zandova/match.h"

#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace zandova::teste_janela {

// Calls of Acoes_Robos (blue and yellow together) since the last reset.
extern int g_chamadas;
// The situation in which blue robot 2 asks for a place outside the blue
// box (x = 700 is in the yellow half); -1: never.
extern int g_situacao_com_erro;

// Tatica1.so and Tatica2.so of the build, called through the counter.
Estrategias Estrategias_Da_Amostra();

// A fresh window of the sample strategies, shown and active, its timer
// held.
std::unique_ptr<janela::JanelaPrincipal> Nova_Janela();
// The window's timer stays as the window sets it (on or off, every 20 ms),
// but its timeouts never reach it: the tests run its ticks themselves with
// Avanca_Cronometro, so that no step of the match hangs on the machine's
// pace, not even one slipped in while a box is answered.
void Retem_Cronometro(janela::JanelaPrincipal &campo);
// One timeout of the window's own QTimer, delivered to it as the event loop
// delivers one, past the hold; false (and nothing sent) while it is off.
bool Tique_Do_QTimer(janela::JanelaPrincipal &campo);
// Activates the window again (the offscreen platform gives the activation
// to no one when a box closes) and clicks the toolbar button of that name.
void Clica(janela::JanelaPrincipal &campo, const char *botao);
// Triggers a menu item, by the name of its action.
void Escolhe(janela::JanelaPrincipal &campo, const char *item);
// Resizes the window so that its client area below the menu bar has the
// given size.
void Redimensiona_Cliente(janela::JanelaPrincipal &campo, QSize cliente);
// Turns the window's referee on with a free ball called after 50 still rows
// (the sample strategies leave the ball still soon after the kick-off), so
// that calls come within seconds of play; returns the rules it uses.
RegrasArbitro Liga_Arbitro_Apressado(janela::JanelaPrincipal &campo);
// Runs timer ticks until the match clock has moved n steps on; false if
// the timer stopped first, or 2n + 10 ticks did not do it.
bool Avanca_Passos(janela::JanelaPrincipal &campo, int n);
// Runs timer ticks, one at a time, until the condition holds; false if the
// timer stopped first, or limite ticks did not do it.
bool Avanca_Ate(janela::JanelaPrincipal &campo, const std::function<bool()> &condicao, int limite);

// The colour of the grabbed window where the view mapping puts a field point.
QColor Cor_No_Campo(const QImage &figura, janela::JanelaPrincipal &campo, double x, double y);
// The pixels of the grabbed window under the field square centred on
// (x, y) with the given half side.
QRect Pixels_No_Campo(janela::JanelaPrincipal &campo, int x, int y, int meio);

struct CaixaVista {
    QString Classe; // "QMessageBox", "zandova::janela::TForm3"...
    QString Titulo;
    QString Texto;    // of a message box, or the question of a confirmation
    QString Detalhes; // a message box's detailed text
    QMessageBox::Icon Icone = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Botoes;
};

// Answers every modal box or dialog as it opens, in order: "OK", "SIM" or
// "NÃO" press that button, "<fechar>" closes the box from its title bar.
// When the list runs out, message boxes get "OK" and dialogs "<fechar>".
class Respondedor : public QObject {
    Q_OBJECT
  public:
    explicit Respondedor(QStringList respostas = {});

    QList<CaixaVista> Vistas;
    // Run while each box is open, before it is answered.
    std::function<void(QWidget *)> Enquanto_Aberta;

  private:
    void Verifica();

    QTimer relogio_;
    QStringList respostas_;
    bool ocupado_ = false;
};

} // namespace zandova::teste_janela
