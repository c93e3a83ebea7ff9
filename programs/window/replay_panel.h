// The replay's controls under the field: the timeline, buttons for the
// previous event, one step back, play and pause, one step forward, the
// next event, the speed, the step shown and a button that closes the
// replay. The buttons carry the replay's actions (and so their keys).
#pragma once

#include "window/replay_timeline.h"

#include <QWidget>

#include <array>

class QAction;
class QComboBox;
class QLabel;

namespace zandova::janela {

// Replay speeds, times the match's own pace.
inline constexpr std::array<double, 7> kVelocidades{0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0};
inline constexpr int kVelocidadeNormal = 2; // 1x

struct AcoesReproducao {
    QAction *Evento_Anterior;
    QAction *Passo_Atras;
    QAction *Tocar;
    QAction *Passo_Frente;
    QAction *Proximo_Evento;
    QAction *Fechar;
};

class PainelReproducao : public QWidget {
    Q_OBJECT
  public:
    PainelReproducao(const AcoesReproducao &acoes, QWidget *parent);

    LinhaDoTempo &Linha_Do_Tempo() { return *linha_do_tempo_; }
    QComboBox &Velocidade() { return *velocidade_; }
    // "Passo 1200 de 15000 · 0:24".
    void Mostra_Passo(long passo, long ultimo, int32_t tempo_ms);
    QString Texto_Passo() const;

  private:
    LinhaDoTempo *linha_do_tempo_ = nullptr;
    QComboBox *velocidade_ = nullptr;
    QLabel *passo_ = nullptr;
};

} // namespace zandova::janela
