/*
 * Builds the replay's control strip: a vertical stack with the timeline on top and, under it, one
 * row holding tool buttons that carry the given actions, a speed box filled from kVelocidades, a
 * label for the step shown and a close button. The buttons take their text, enabled state and
 * triggering from the actions, so the panel keeps no replay state of its own. Mostra_Passo writes
 * one step into both the label and the timeline.
 */
#include "window/replay_panel.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zandova::janela {

namespace {

// Speeds under 1 are shown as the reciprocal of a fraction: 0.25 gives "1/4×" and 0.5 gives
// "1/2×". Others are truncated to an integer, so 16.0 gives "16×".
QString Texto_Velocidade(double velocidade) {
    if (velocidade < 1.0) {
        return QString("1/%1×").arg(static_cast<int>(1.0 / velocidade));
    }
    return QString("%1×").arg(static_cast<int>(velocidade));
}

} // namespace

PainelReproducao::PainelReproducao(const AcoesReproducao &acoes, QWidget *parent)
    : QWidget(parent) {
    setObjectName("Painel_Reproducao");
    auto *pilha = new QVBoxLayout(this);
    pilha->setContentsMargins(4, 2, 4, 2);
    pilha->setSpacing(2);
    linha_do_tempo_ = new LinhaDoTempo(this);
    pilha->addWidget(linha_do_tempo_);

    auto *botoes = new QHBoxLayout;
    botoes->setSpacing(2);
    const std::pair<const char *, QAction *> lista[] = {
        {"Reproducao_Evento_Anterior", acoes.Evento_Anterior},
        {"Reproducao_Passo_Atras", acoes.Passo_Atras},
        {"Reproducao_Tocar", acoes.Tocar},
        {"Reproducao_Passo_Frente", acoes.Passo_Frente},
        {"Reproducao_Proximo_Evento", acoes.Proximo_Evento},
    };
    for (const auto &[nome, acao] : lista) {
        auto *botao = new QToolButton(this);
        botao->setObjectName(nome);
        botao->setDefaultAction(acao);
        botao->setAutoRaise(true);
        // With no focus, clicking a button leaves keyboard focus where it was, so the actions'
        // keys keep reaching the window.
        botao->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(botao);
    }
    velocidade_ = new QComboBox(this);
    velocidade_->setObjectName("Reproducao_Velocidade");
    velocidade_->setToolTip("Velocidade da reprodução");
    velocidade_->setFocusPolicy(Qt::NoFocus);
    for (const double v : kVelocidades) {
        velocidade_->addItem(Texto_Velocidade(v));
    }
    // Entry 2 of kVelocidades is 1.0, so the box starts at the match's own pace; its indices line
    // up with kVelocidades because the items were added in that order.
    velocidade_->setCurrentIndex(kVelocidadeNormal);
    botoes->addWidget(velocidade_);
    passo_ = new QLabel(this);
    passo_->setObjectName("Reproducao_Passo");
    // Stretch 1 gives the label the row's spare width, which pushes the close button to the right
    // end.
    botoes->addWidget(passo_, 1);
    auto *fechar = new QToolButton(this);
    fechar->setObjectName("Reproducao_Fechar");
    fechar->setDefaultAction(acoes.Fechar);
    fechar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    fechar->setFocusPolicy(Qt::NoFocus);
    botoes->addWidget(fechar);
    pilha->addLayout(botoes);
}

void PainelReproducao::Mostra_Passo(long passo, long ultimo, int32_t tempo_ms) {
    passo_->setText(QString("Passo %1 de %2 · %3")
                        .arg(passo)
                        .arg(ultimo)
                        .arg(QString::fromStdString(Texto_Tempo_Partida(tempo_ms))));
    // The timeline clamps the step to its own interval, so it can sit at an end while the label
    // shows the step passed in.
    linha_do_tempo_->Define_Passo(passo);
}

QString PainelReproducao::Texto_Passo() const { return passo_->text(); }

} // namespace zandova::janela
