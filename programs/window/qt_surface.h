// The field's drawing surface on an off-screen picture, painted with
// QPainter through the view mapping. The window only shows the picture.
#pragma once

#include "view/drawing_surface.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QTransform>

#include <functional>
#include <map>

class QPainter;

namespace zandova::janela {

class SuperficieQt final : public SuperficieDesenho {
  public:
    // alterada is told, after every change of the picture, the pixels that
    // changed (a rectangle that covers them).
    explicit SuperficieQt(std::function<void(const QRect &)> alterada);
    // A surface laid over another: its picture starts transparent, and
    // Limpa makes it so again.
    enum class Fundo : uint8_t { Opaco, Transparente };
    SuperficieQt(std::function<void(const QRect &)> alterada, Fundo fundo);
    void Limpa();

    const QImage &Imagem() const { return imagem_; }
    // A new picture of the given size. What the old one showed stays in its
    // top-left corner until the field is painted again.
    void Redimensiona(const QSize &tamanho);

    void Preenche_Superficie() override;
    void Guarda_Campo() override;
    void Define_Cor_Caneta(Cor cor) override;
    void Define_Largura_Caneta(int largura) override;
    void Define_Cor_Preenchimento(Cor cor) override;
    void Linha(Ponto de, Ponto ate) override;
    void Polilinha(std::span<const Ponto> pontos) override;
    void Retangulo(Ponto canto1, Ponto canto2) override;
    void Elipse(Ponto canto1, Ponto canto2) override;
    void Poligono(std::span<const Ponto> vertices) override;
    void Arco(Ponto canto1, Ponto canto2, Ponto inicio, Ponto fim) override;
    void Escreve(Ponto onde, std::string_view texto) override;
    int Novo_Fundo() override;
    void Descarta_Fundo(int fundo) override;
    void Salva_Fundo(int fundo, Ponto canto1, Ponto canto2) override;
    void Restaura_Fundo(int fundo, Ponto canto1, Ponto canto2) override;

    // The pixels that a field square covers: every pixel that a shape
    // inside the square can touch.
    QRect Pixels_Do_Quadrado(Ponto canto1, Ponto canto2) const;
    // Field units to pixels of the picture.
    QTransform Transformacao() const;

  private:
    // Runs desenho with a painter set up for field units, pen and fill;
    // nothing when the mapping is invalid. limites: the shape's box in field
    // units, without the pen.
    void Desenha(const QRectF &limites, const std::function<void(QPainter &)> &desenho,
                 bool com_preenchimento);

    std::function<void(const QRect &)> alterada_;
    Fundo fundo_ = Fundo::Opaco;
    QImage imagem_;
    QColor caneta_{Qt::black};
    int largura_caneta_ = 1;
    QColor preenchimento_{Qt::white};
    // The bare field as last painted: backgrounds are copied from it.
    QImage campo_;
    // The field's lines are smoothed. Robots and ball are not: the ball is
    // drawn again over itself every step, and smoothed edges would thicken
    // with each drawing.
    bool suaviza_ = true;
    std::map<int, QImage> fundos_;
    int proximo_fundo_ = 0;
};

} // namespace zandova::janela
