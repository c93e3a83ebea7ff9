#include "app/field_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace zandova::janela {

VistaCampo::VistaCampo(QWidget *parent) : QWidget(parent), superficie_([this] { update(); }) {
    setObjectName("Vista_Campo");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void VistaCampo::paintEvent(QPaintEvent *evento) {
    QPainter pintor(this);
    pintor.drawImage(evento->rect(), superficie_.Imagem(), evento->rect());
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
    emit Redimensionada();
}

} // namespace zandova::janela
