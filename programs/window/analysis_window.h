// The match analysis in a window of its own: possession, the ball's heat
// map, the robots' paths and distances, the shots, and the timeline, with
// the pictures drawn over the field as the window paints it; exported as
// a PNG picture or as the HTML report.
#pragma once

#include "analysis/match_analysis.h"

#include <QDialog>
#include <QImage>

namespace zandova::janela {

enum class CamadaAnalise { Calor, Percursos, Chutes };

// The field as the window paints it at this size, with one layer of the
// analysis over it.
QImage Figura_Analise(const AnalisePartida &analise, CamadaAnalise camada, QSize tamanho);

class JanelaAnalise : public QDialog {
    Q_OBJECT
  public:
    JanelaAnalise(AnalisePartida analise, CabecalhoGravacao cabecalho, const QString &origem,
                  QWidget *parent);

    const AnalisePartida &Analise() const { return analise_; }
    // Everything in one picture: the summary, the possession and the three
    // pictures of the field.
    QImage Figura_Completa() const;
    // The error's text, or empty.
    QString Exporta_Png(const QString &arquivo) const;
    QString Exporta_Html(const QString &arquivo) const;

  private:
    QString Resumo() const;
    void Exportar_Png();
    void Exportar_Html();

    AnalisePartida analise_;
    CabecalhoGravacao cabecalho_;
};

} // namespace zandova::janela
