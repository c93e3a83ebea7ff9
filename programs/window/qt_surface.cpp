#include "window/qt_surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace zandova::janela {

namespace {

// The height of a strategy's text and notes, in pixels.
constexpr int kAlturaTexto = 11;

QColor Qt_De(Cor cor) { return QColor(cor.Vermelho, cor.Verde, cor.Azul); }
QPointF Qt_De(Ponto p) { return QPointF(p.X, p.Y); }
QRectF Caixa(Ponto canto1, Ponto canto2) {
    return QRectF(Qt_De(canto1), Qt_De(canto2)).normalized();
}

// The box of a point set (QRectF's union would skip the empty boxes of the
// points themselves).
QRectF Caixa(std::span<const Ponto> pontos) {
    if (pontos.empty()) {
        return {};
    }
    const auto [x_min, x_max] = std::ranges::minmax(pontos, {}, &Ponto::X);
    const auto [y_min, y_max] = std::ranges::minmax(pontos, {}, &Ponto::Y);
    return Caixa({x_min.X, y_min.Y}, {x_max.X, y_max.Y});
}

// The angle, in degrees counterclockwise from +x with field y up, of the
// point of the ellipse inscribed in caixa that lies on the ray from its
// centre through p. QPainterPath measures ellipse angles this way (as the
// parameter of the ellipse, not as the ray's own angle).
double Angulo_Na_Elipse(const QRectF &caixa, Ponto p) {
    const QPointF centro = caixa.center();
    const double dx = (p.X - centro.x()) / (caixa.width() / 2);
    const double dy = (p.Y - centro.y()) / (caixa.height() / 2);
    return std::atan2(dy, dx) * (180.0 / std::numbers::pi);
}

} // namespace

SuperficieQt::SuperficieQt(std::function<void(const QRect &)> alterada)
    : alterada_(std::move(alterada)) {}

SuperficieQt::SuperficieQt(std::function<void(const QRect &)> alterada, Fundo fundo)
    : SuperficieQt(std::move(alterada)) {
    fundo_ = fundo;
}

void SuperficieQt::Limpa() {
    if (!imagem_.isNull()) {
        imagem_.fill(Qt::transparent);
        alterada_(imagem_.rect());
    }
}

void SuperficieQt::Redimensiona(const QSize &tamanho) {
    const bool transparente = fundo_ == Fundo::Transparente;
    QImage nova(tamanho.expandedTo(QSize(0, 0)),
                transparente ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (transparente) {
        nova.fill(Qt::transparent);
    } else {
        nova.fill(Qt_De(kVerdeCampo));
    }
    if (!imagem_.isNull() && !nova.isNull()) {
        QPainter pintor(&nova);
        pintor.drawImage(0, 0, imagem_);
    }
    imagem_ = std::move(nova);
    alterada_(imagem_.rect());
}

QTransform SuperficieQt::Transformacao() const {
    const MapeamentoVista &m = Mapeamento();
    // Field y grows upwards, rows grow downwards.
    return QTransform(m.Escala, 0, 0, -m.Escala, -m.Origem_X * m.Escala,
                      m.Origem_Y * m.Escala - m.Topo);
}

QRect SuperficieQt::Pixels_Do_Quadrado(Ponto canto1, Ponto canto2) const {
    const MapeamentoVista &m = Mapeamento();
    const int esquerda = static_cast<int>(std::floor(m.Coluna(std::min(canto1.X, canto2.X))));
    const int direita = static_cast<int>(std::ceil(m.Coluna(std::max(canto1.X, canto2.X))));
    const int topo = static_cast<int>(std::floor(m.Linha(std::max(canto1.Y, canto2.Y))));
    const int base = static_cast<int>(std::ceil(m.Linha(std::min(canto1.Y, canto2.Y))));
    return QRect(QPoint(esquerda, topo), QPoint(direita - 1, base - 1));
}

void SuperficieQt::Desenha(const QRectF &limites, const std::function<void(QPainter &)> &desenho,
                           bool com_preenchimento) {
    if (!Mapeamento().Valido || imagem_.isNull()) {
        return;
    }
    QPainter pintor(&imagem_);
    pintor.setRenderHint(QPainter::Antialiasing, suaviza_);
    pintor.setTransform(Transformacao());
    // Round ends and joins, as wide lines were always drawn; the width is in
    // field units and scales with the transformation, but never below one
    // pixel: Qt would draw a thinner pen faintly, and an outline drawn again
    // over itself would then change colour.
    const double largura =
        std::max(static_cast<double>(largura_caneta_), 1.0 / Mapeamento().Escala);
    pintor.setPen(QPen(caneta_, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pintor.setBrush(com_preenchimento ? QBrush(preenchimento_) : QBrush(Qt::NoBrush));
    desenho(pintor);
    pintor.end();
    // The pen reaches half its width beyond the shape, and smoothing one
    // pixel more.
    const double margem = largura / 2;
    const QRectF tinta = limites.adjusted(-margem, -margem, margem, margem);
    alterada_(Transformacao().mapRect(tinta).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void SuperficieQt::Preenche_Superficie() {
    if (imagem_.isNull()) {
        return;
    }
    imagem_.fill(preenchimento_);
    suaviza_ = true;
    alterada_(imagem_.rect());
}

void SuperficieQt::Define_Cor_Caneta(Cor cor) { caneta_ = Qt_De(cor); }
void SuperficieQt::Define_Largura_Caneta(int largura) { largura_caneta_ = largura; }
void SuperficieQt::Define_Cor_Preenchimento(Cor cor) { preenchimento_ = Qt_De(cor); }

// Text keeps its size in pixels whatever the scale: it is written with no
// transformation at the point's pixel, in a small sans-serif font.
void SuperficieQt::Escreve(Ponto onde, std::string_view texto) {
    if (!Mapeamento().Valido || imagem_.isNull() || texto.empty()) {
        return;
    }
    QPainter pintor(&imagem_);
    pintor.setRenderHint(QPainter::TextAntialiasing, false);
    QFont fonte("DejaVu Sans");
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setPixelSize(kAlturaTexto);
    pintor.setFont(fonte);
    pintor.setPen(caneta_);
    const QPointF ponto = Transformacao().map(Qt_De(onde));
    const QString qtexto = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
    const QRect caixa = pintor.fontMetrics()
                            .boundingRect(qtexto)
                            .translated(ponto.toPoint())
                            .translated(0, pintor.fontMetrics().ascent());
    pintor.drawText(ponto + QPointF(0, pintor.fontMetrics().ascent()), qtexto);
    pintor.end();
    alterada_(caixa.adjusted(-2, -2, 2, 2));
}

void SuperficieQt::Linha(Ponto de, Ponto ate) {
    const Ponto pontos[] = {de, ate};
    Desenha(
        Caixa(pontos), [&](QPainter &p) { p.drawLine(Qt_De(de), Qt_De(ate)); }, false);
}

void SuperficieQt::Polilinha(std::span<const Ponto> pontos) {
    QPolygonF linha;
    for (const Ponto &ponto : pontos) {
        linha << Qt_De(ponto);
    }
    Desenha(
        Caixa(pontos), [&](QPainter &p) { p.drawPolyline(linha); }, false);
}

void SuperficieQt::Retangulo(Ponto canto1, Ponto canto2) {
    const QRectF caixa = Caixa(canto1, canto2);
    Desenha(
        caixa, [&](QPainter &p) { p.drawRect(caixa); }, true);
}

void SuperficieQt::Elipse(Ponto canto1, Ponto canto2) {
    const QRectF caixa = Caixa(canto1, canto2);
    Desenha(
        caixa, [&](QPainter &p) { p.drawEllipse(caixa); }, true);
}

void SuperficieQt::Poligono(std::span<const Ponto> vertices) {
    QPolygonF poligono;
    for (const Ponto &vertice : vertices) {
        poligono << Qt_De(vertice);
    }
    Desenha(
        Caixa(vertices), [&](QPainter &p) { p.drawPolygon(poligono); }, true);
}

void SuperficieQt::Arco(Ponto canto1, Ponto canto2, Ponto inicio, Ponto fim) {
    const QRectF caixa = Caixa(canto1, canto2);
    const double a_inicio = Angulo_Na_Elipse(caixa, inicio);
    double varredura = Angulo_Na_Elipse(caixa, fim) - a_inicio;
    if (varredura <= 0) {
        varredura += 360;
    }
    // QPainterPath takes y downwards: in field units (y up) its angles turn
    // the other way, so both change sign.
    QPainterPath caminho;
    caminho.arcMoveTo(caixa, -a_inicio);
    caminho.arcTo(caixa, -a_inicio, -varredura);
    Desenha(
        caixa, [&](QPainter &p) { p.drawPath(caminho); }, false);
}

int SuperficieQt::Novo_Fundo() {
    const int fundo = proximo_fundo_++;
    fundos_[fundo] = QImage();
    return fundo;
}

void SuperficieQt::Descarta_Fundo(int fundo) { fundos_.erase(fundo); }

void SuperficieQt::Guarda_Campo() {
    campo_ = imagem_;
    suaviza_ = false;
}

// The copy keeps the pixels as they are: putting it back over the same
// pixels restores them exactly.
void SuperficieQt::Salva_Fundo(int fundo, Ponto canto1, Ponto canto2) {
    if (!Mapeamento().Valido || imagem_.isNull()) {
        return;
    }
    // Until the field is painted at a new size the picture itself stands in.
    const QImage &origem = campo_.size() == imagem_.size() ? campo_ : imagem_;
    fundos_[fundo] = origem.copy(Pixels_Do_Quadrado(canto1, canto2));
}

void SuperficieQt::Restaura_Fundo(int fundo, Ponto canto1, Ponto canto2) {
    const auto copia = fundos_.find(fundo);
    if (!Mapeamento().Valido || imagem_.isNull() || copia == fundos_.end() ||
        copia->second.isNull()) {
        return;
    }
    const QRect destino = Pixels_Do_Quadrado(canto1, canto2);
    QPainter pintor(&imagem_);
    pintor.setCompositionMode(QPainter::CompositionMode_Source);
    if (copia->second.size() == destino.size()) {
        pintor.drawImage(destino.topLeft(), copia->second);
    } else {
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        pintor.drawImage(QRectF(destino), copia->second);
    }
    pintor.end();
    alterada_(destino);
}

} // namespace zandova::janela
