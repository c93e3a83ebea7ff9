#include "window/field_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace zandova::janela {

VistaCampo::VistaCampo(QWidget *parent)
    : QWidget(parent), superficie_([this](const QRect &alterados) { update(alterados); }),
      sobreposicao_(
          [this](const QRect &alterados) {
              if (mostra_sobreposicao_) {
                  update(alterados);
              }
          },
          SuperficieQt::Fundo::Transparente) {
    setObjectName("Vista_Campo");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Only the pixels that changed since the last paint are copied: a step
// changes the squares of the robots and the ball, not the whole field.
void VistaCampo::paintEvent(QPaintEvent *evento) {
    QPainter pintor(this);
    for (const QRect &parte : evento->region()) {
        pintor.drawImage(parte, superficie_.Imagem(), parte);
        if (mostra_sobreposicao_) {
            pintor.drawImage(parte, sobreposicao_.Imagem(), parte);
        }
    }
}

void VistaCampo::Mostra_Sobreposicao(bool mostra) {
    if (mostra != mostra_sobreposicao_) {
        mostra_sobreposicao_ = mostra;
        update();
    }
}

// A widget that is shown for the first time gets its pending resize event
// even when its size is the one the picture already has: only a real change
// of size counts.
void VistaCampo::resizeEvent(QResizeEvent *evento) {
    QWidget::resizeEvent(evento);
    if (evento->size() == superficie_.Imagem().size()) {
        return;
    }
    superficie_.Redimensiona(evento->size());
    sobreposicao_.Redimensiona(evento->size());
    sobreposicao_.Limpa();
    emit Redimensionada();
}

} // namespace zandova::janela
