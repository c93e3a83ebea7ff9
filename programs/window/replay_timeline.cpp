/*
 * Draws the replay's timeline: a horizontal track that maps the steps from primeiro_ to ultimo_
 * linearly onto pixels. The track is filled up to the step shown, with coloured marks at recorded
 * events and a cursor at that step. Coluna_Do_Passo and Passo_Na_Coluna convert between step and
 * column over the same track, so a left click or drag emits Passo_Escolhido for the step under the
 * pointer. Set the interval before the step, since Define_Passo clamps to it. Hovering near a mark
 * shows its time and text.
 */
#include "window/replay_timeline.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace zandova::janela {

namespace {

constexpr int kMargem = 6;       // pixels left and right of the track
constexpr int kAlturaTrilho = 6; // pixels
constexpr int kAlturaMarco = 18; // pixels
constexpr int kAlcanceDica = 3;  // pixels from a mark that still show its text

} // namespace

// Gol is red, Chamada_Arbitro purple, and Bola_Parada falls through to the green default.
QColor Cor_Do_Marco(TipoMarco tipo) {
    switch (tipo) {
    case TipoMarco::Gol:
        return QColor(210, 0, 0);
    case TipoMarco::Chamada_Arbitro:
        return QColor(128, 0, 192);
    case TipoMarco::Bola_Parada:
        break;
    }
    return QColor(0, 128, 0);
}

LinhaDoTempo::LinhaDoTempo(QWidget *parent) : QWidget(parent) {
    setObjectName("Reproducao_Linha_Do_Tempo");
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Six pixels more than a mark's height leaves 3 above and 3 below the centred marks.
    setMinimumHeight(kAlturaMarco + 6);
}

QSize LinhaDoTempo::sizeHint() const { return {400, kAlturaMarco + 6}; }

void LinhaDoTempo::Define_Intervalo(long primeiro, long ultimo) {
    primeiro_ = primeiro;
    // An ultimo below primeiro collapses to a one-step range, and the step shown is clamped again
    // so it stays inside the new range.
    ultimo_ = std::max(primeiro, ultimo);
    passo_ = std::clamp(passo_, primeiro_, ultimo_);
    update();
}

void LinhaDoTempo::Define_Marcos(std::vector<Marco> marcos) {
    marcos_ = std::move(marcos);
    update();
}

void LinhaDoTempo::Define_Passo(long passo) {
    passo_ = std::clamp(passo, primeiro_, ultimo_);
    update();
}

QRect LinhaDoTempo::Trilho() const {
    // The track is centred vertically and is at least 1 pixel wide even when the widget is
    // narrower than both margins.
    return {kMargem, (height() - kAlturaTrilho) / 2, std::max(1, width() - 2 * kMargem),
            kAlturaTrilho};
}

int LinhaDoTempo::Coluna_Do_Passo(long passo) const {
    const QRect trilho = Trilho();
    // A one-step range would divide by zero, so every step goes to the left edge.
    if (ultimo_ == primeiro_) {
        return trilho.left();
    }
    // Example: range 0 to 1000 on a track 401 pixels wide puts step 500 at fraction 0.5, which is
    // left + 200.
    const double fracao = static_cast<double>(passo - primeiro_) / (ultimo_ - primeiro_);
    return trilho.left() + static_cast<int>(std::lround(fracao * (trilho.width() - 1)));
}

long LinhaDoTempo::Passo_Na_Coluna(int x) const {
    const QRect trilho = Trilho();
    // Clamping makes clicks in the margins pick the first or last step; the floor of 1 keeps the
    // divisor non-zero.
    const double fracao = std::clamp(
        static_cast<double>(x - trilho.left()) / std::max(1, trilho.width() - 1), 0.0, 1.0);
    return primeiro_ + std::lround(fracao * static_cast<double>(ultimo_ - primeiro_));
}

void LinhaDoTempo::paintEvent(QPaintEvent *) {
    QPainter pintor(this);
    pintor.fillRect(rect(), palette().window());
    const QRect trilho = Trilho();
    pintor.fillRect(trilho, QColor(200, 200, 200));
    pintor.setPen(QColor(120, 120, 120));
    pintor.drawRect(trilho.adjusted(0, 0, -1, -1));
    // Played part of the match.
    pintor.fillRect(QRect(trilho.left(), trilho.top(), Coluna_Do_Passo(passo_) - trilho.left(),
                          trilho.height()),
                    QColor(90, 140, 220));
    // Marks are 18 pixels tall, taller than the 6-pixel track, and 3 pixels wide, centred on their
    // step's column.
    const int topo = (height() - kAlturaMarco) / 2;
    for (const Marco &marco : marcos_) {
        pintor.fillRect(QRect(Coluna_Do_Passo(marco.Passo) - 1, topo, 3, kAlturaMarco),
                        Cor_Do_Marco(marco.Tipo));
    }
    const int cursor = Coluna_Do_Passo(passo_);
    pintor.setPen(QPen(Qt::black, 1));
    pintor.setBrush(Qt::white);
    // The cursor spans the widget's height from y 1 and is drawn over the marks, so it stays
    // visible on top of them.
    pintor.drawRect(QRect(cursor - 3, 1, 6, height() - 3));
}

void LinhaDoTempo::mousePressEvent(QMouseEvent *evento) {
    if (evento->button() == Qt::LeftButton) {
        emit Passo_Escolhido(Passo_Na_Coluna(static_cast<int>(evento->position().x())));
    }
}

void LinhaDoTempo::mouseMoveEvent(QMouseEvent *evento) {
    // This checks buttons(), the held state, instead of button(), so a move with the left button
    // down scrubs the replay.
    if (evento->buttons() & Qt::LeftButton) {
        emit Passo_Escolhido(Passo_Na_Coluna(static_cast<int>(evento->position().x())));
    }
}

// The text of the mark under the pointer.
bool LinhaDoTempo::event(QEvent *evento) {
    if (evento->type() == QEvent::ToolTip) {
        const auto *ajuda = static_cast<QHelpEvent *>(evento);
        QStringList textos;
        for (const Marco &marco : marcos_) {
            // A mark within 3 pixels of the pointer counts; nearby marks are all listed, one per
            // line.
            if (std::abs(Coluna_Do_Passo(marco.Passo) - ajuda->pos().x()) <= kAlcanceDica) {
                textos << QString::fromStdString(Texto_Tempo_Partida(marco.Tempo) + " " +
                                                 marco.Texto);
            }
        }
        if (textos.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(ajuda->globalPos(), textos.join('\n'), this);
        }
        // Returning true marks the tooltip as handled, so QWidget's own tooltip is never shown
        // here.
        return true;
    }
    return QWidget::event(evento);
}

} // namespace zandova::janela
