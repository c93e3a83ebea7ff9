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
    // What is shown over the picture (the strategies' drawings), when asked
    // to: never part of the picture, so that the robots' copies of the
    // bare field stay bare.
    SuperficieQt &Sobreposicao() { return sobreposicao_; }
    void Mostra_Sobreposicao(bool mostra);
    bool Sobreposicao_Visivel() const { return mostra_sobreposicao_; }

  signals:
    // The area changed size and its picture was made anew at the new size;
    // the field has yet to be painted on it.
    void Redimensionada();

  protected:
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

  private:
    SuperficieQt superficie_;
    SuperficieQt sobreposicao_;
    bool mostra_sobreposicao_ = false;
};

} // namespace zandova::janela
