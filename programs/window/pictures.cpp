/*
 * Draws every picture the window uses in code, on a 16-unit square grid. Pinta scales a
 * transparent square pixmap so that a drawing written in 16×16 units fills it at any side, and
 * Icone gathers 16- and 32-pixel renderings of one drawing into an icon. The toolbar drawings live
 * in a static map keyed by button name, built on first use, and Figura_Botao looks names up there.
 * The question picture and the program icon are drawn directly. Small helpers hold the shapes that
 * several buttons share.
 */
#include "window/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>
#include <map>

namespace zandova::janela {

namespace {

// The team colours are pure blue and pure yellow. Letra also compares against the yellow one to
// choose black lettering.
const QColor kAzulEquipe(0, 0, 255);
const QColor kAmareloEquipe(255, 255, 0);
const QColor kVerde(0, 128, 0);
const QColor kTinta(32, 32, 32);

using Desenho = std::function<void(QPainter &)>;

// The scale maps 16 units onto lado pixels. With lado 32 each unit is two pixels, so a rectangle
// at (1.5, 1.5) of side 13 covers pixels 3 to 29. The transparent fill leaves everything outside
// the shapes see-through.
QPixmap Pinta(int lado, const Desenho &desenho) {
    QPixmap figura(lado, lado);
    figura.fill(Qt::transparent);
    QPainter pintor(&figura);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.scale(lado / 16.0, lado / 16.0);
    desenho(pintor);
    return figura;
}

QIcon Icone(const Desenho &desenho) {
    QIcon icone;
    // Both sizes come from the same drawing, so QIcon can pick the closer pixmap for the space at
    // hand instead of scaling one bitmap.
    for (const int lado : {16, 32}) {
        icone.addPixmap(Pinta(lado, desenho));
    }
    return icone;
}

// Draws a right-pointing triangle 9 units wide and 10 tall whose left edge is at x0. With x0 = 4
// it spans 4 to 13, roughly centred. With 6.5 it leaves room for Continuar's bar.
void Triangulo_Play(QPainter &p, QColor cor, double x0) {
    p.setPen(QPen(kTinta, 1));
    p.setBrush(cor);
    p.drawPolygon(QPolygonF({QPointF(x0, 3), QPointF(x0 + 9, 8), QPointF(x0, 13)}));
}

// A goal seen from above, the team's colour inside.
void Gol(QPainter &p, QColor cor) {
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(kVerde);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(cor);
    p.setPen(QPen(kTinta, 1));
    p.drawRect(QRectF(1.5, 5, 3.5, 6));
    p.setBrush(Qt::black);
    p.setPen(QPen(Qt::white, 0.8));
    p.drawEllipse(QPointF(9.5, 8), 2.5, 2.5);
}

// A letter in the team's colour on a disc.
void Letra(QPainter &p, QColor cor, const QString &letra) {
    p.setPen(QPen(kTinta, 1));
    p.setBrush(cor);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont fonte = p.font();
    fonte.setPixelSize(10);
    fonte.setBold(true);
    p.setFont(fonte);
    // The comparison is exact, so only kAmareloEquipe itself gets black lettering. Every other
    // colour, the blue included, gets white.
    p.setPen(cor == kAmareloEquipe ? Qt::black : Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, letra);
}

void Bola(QPainter &p, QPointF centro, double raio) {
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawEllipse(centro, raio, raio);
}

// Each lambda paints in 16-unit coordinates and leaves the pen and brush however it last set them.
// The function-local static map is built once, on the first call.
const std::map<QString, Desenho> &Desenhos() {
    static const std::map<QString, Desenho> desenhos = {
        {"Botao_Inicializar",
         [](QPainter &p) {
             // Two robots, one of each team, ready on the field.
             p.setPen(QPen(kTinta, 1));
             p.setBrush(kAzulEquipe);
             p.drawRect(QRectF(1.5, 4.5, 6, 6));
             p.setBrush(kAmareloEquipe);
             p.drawRect(QRectF(8.5, 4.5, 6, 6));
             p.setPen(QPen(QColor(0, 100, 0), 1.5));
             p.drawLine(QPointF(3, 13.5), QPointF(13, 13.5));
             p.drawLine(QPointF(10, 11.5), QPointF(13, 13.5));
         }},
        {"Botao_Iniciar", [](QPainter &p) { Triangulo_Play(p, QColor(0, 160, 0), 4); }},
        {"Botao_Paralizar",
         [](QPainter &p) {
             p.setPen(QPen(kTinta, 1));
             p.setBrush(QColor(230, 160, 0));
             p.drawRect(QRectF(3.5, 3, 3, 10));
             p.drawRect(QRectF(9.5, 3, 3, 10));
         }},
        {"Botao_Continuar",
         [](QPainter &p) {
             p.setPen(QPen(kTinta, 1));
             p.setBrush(QColor(0, 160, 0));
             p.drawRect(QRectF(2.5, 3, 2.5, 10));
             Triangulo_Play(p, QColor(0, 160, 0), 6.5);
         }},
        {"Botao_Finalizar",
         [](QPainter &p) {
             p.setPen(QPen(kTinta, 1));
             p.setBrush(QColor(200, 0, 0));
             p.drawRect(QRectF(3.5, 3.5, 9, 9));
         }},
        {"Tiro_de_Meta_E1", [](QPainter &p) { Gol(p, kAzulEquipe); }},
        {"FaltaE1", [](QPainter &p) { Letra(p, kAzulEquipe, "F"); }},
        {"PenaltiE1", [](QPainter &p) { Letra(p, kAzulEquipe, "P"); }},
        {"Tiro_de_Meta_E2", [](QPainter &p) { Gol(p, kAmareloEquipe); }},
        {"FaltaE2", [](QPainter &p) { Letra(p, kAmareloEquipe, "F"); }},
        {"PenaltiE2", [](QPainter &p) { Letra(p, kAmareloEquipe, "P"); }},
        {"Bola_Presa",
         [](QPainter &p) {
             // The ball in the middle of the four quarters.
             p.setPen(QPen(kTinta, 1));
             p.setBrush(kVerde);
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
             p.setPen(QPen(Qt::white, 1));
             p.drawLine(QPointF(8, 2), QPointF(8, 14));
             p.drawLine(QPointF(2, 8), QPointF(14, 8));
             Bola(p, QPointF(8, 8), 3);
         }},
        {"Botao_Robos",
         [](QPainter &p) {
             // save and restore keep the translation and the 30° turn about the centre (8, 8) from
             // reaching anything painted afterwards. The black dot marks the robot's front.
             p.save();
             p.translate(8, 8);
             p.rotate(-30);
             p.setPen(QPen(Qt::white, 1));
             p.setBrush(kAzulEquipe);
             p.drawRect(QRectF(-5.5, -5.5, 11, 11));
             p.setBrush(Qt::black);
             p.drawEllipse(QPointF(2.2, 0), 1.6, 1.6);
             p.restore();
         }},
        {"Botao_Informacoes",
         [](QPainter &p) {
             p.setPen(QPen(kTinta, 1));
             p.setBrush(QColor(70, 130, 220));
             p.drawRect(QRectF(2.5, 9.5, 3, 5));
             p.setBrush(QColor(220, 70, 70));
             p.drawRect(QRectF(6.5, 5.5, 3, 9));
             p.setBrush(QColor(90, 180, 90));
             p.drawRect(QRectF(10.5, 2.5, 3, 12));
         }},
        {"Botao_Bola", [](QPainter &p) { Bola(p, QPointF(8, 8), 6); }},
        {"Botao_Sair",
         [](QPainter &p) {
             // An open door with an arrow leaving it.
             p.setPen(QPen(kTinta, 1));
             p.setBrush(QColor(150, 100, 50));
             p.drawRect(QRectF(2.5, 1.5, 7, 13));
             p.setPen(QPen(QColor(200, 0, 0), 1.8, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(7, 8), QPointF(14, 8));
             p.drawLine(QPointF(11.5, 5.5), QPointF(14, 8));
             p.drawLine(QPointF(11.5, 10.5), QPointF(14, 8));
         }},
    };
    return desenhos;
}

} // namespace

QIcon Figura_Botao(const QString &nome) {
    // A name that is missing from the map gives a default-constructed, empty QIcon rather than an
    // error.
    const auto desenho = Desenhos().find(nome);
    return desenho == Desenhos().end() ? QIcon() : Icone(desenho->second);
}

// Unlike the buttons, this gives one pixmap of the requested side, drawn on the same 16-unit grid
// by Pinta.
QPixmap Figura_Pergunta(int lado) {
    return Pinta(lado, [](QPainter &p) {
        p.setPen(QPen(QColor(0, 0, 128), 1));
        p.setBrush(QColor(255, 255, 225));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        QFont fonte = p.font();
        fonte.setPixelSize(11);
        fonte.setBold(true);
        p.setFont(fonte);
        p.setPen(QColor(0, 0, 160));
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "?");
    });
}

// The field fills 12 of the 16 rows, and a white outline, halfway line and centre circle are drawn
// over it. One blue and one yellow square sit either side, with the ball on the centre spot.
QIcon Icone_Programa() {
    return Icone([](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kVerde);
        p.drawRect(QRectF(0, 2, 16, 12));
        p.setPen(QPen(Qt::white, 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 3, 13, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kAzulEquipe);
        p.drawRect(QRectF(3.5, 6.5, 2.5, 2.5));
        p.setBrush(kAmareloEquipe);
        p.drawRect(QRectF(10, 7, 2.5, 2.5));
        Bola(p, QPointF(8, 8), 1.3);
    });
}

} // namespace zandova::janela
