// The replay's timeline: the steps of the recording from left to right,
// marks where goals, set pieces and referee calls happened, and the step
// shown. Pressing or dragging on it picks a step.
#pragma once

#include "analysis/match_analysis.h"

#include <QWidget>

#include <vector>

namespace zandova::janela {

class LinhaDoTempo : public QWidget {
    Q_OBJECT
  public:
    explicit LinhaDoTempo(QWidget *parent = nullptr);

    void Define_Intervalo(long primeiro, long ultimo);
    void Define_Marcos(std::vector<Marco> marcos);
    void Define_Passo(long passo);
    long Passo() const { return passo_; }
    const std::vector<Marco> &Marcos() const { return marcos_; }

    // The step under a column of the widget, and the column of a step.
    long Passo_Na_Coluna(int x) const;
    int Coluna_Do_Passo(long passo) const;

    QSize sizeHint() const override;

  signals:
    void Passo_Escolhido(long passo);

  protected:
    void paintEvent(QPaintEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    bool event(QEvent *evento) override;

  private:
    QRect Trilho() const;

    long primeiro_ = 0;
    long ultimo_ = 0;
    long passo_ = 0;
    std::vector<Marco> marcos_;
};

// The colour of a mark on the timeline and in the analysis.
QColor Cor_Do_Marco(TipoMarco tipo);

} // namespace zandova::janela
