// The drawing area of the main window: it shows the off-screen picture of
// the field and nothing else. Showing it again (an expose) only copies the
// picture; painting the field is the match's business.
#pragma once

#include "window/qt_surface.h"

#include <QWidget>

namespace zandova::janela {

class VistaCampo : public QWidget {
    Q_OBJECT
  public:
    explicit VistaCampo(QWidget *parent = nullptr);

    SuperficieQt &Superficie() { return superficie_; }
    const SuperficieQt &Superficie() const { return superficie_; }

  signals:
    // The area changed size and its picture was made anew at the new size;
    // the field has yet to be painted on it.
    void Redimensionada();

  protected:
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

  private:
    SuperficieQt superficie_;
};

} // namespace zandova::janela
