/*
 * Builds the dialog that shows a match's analysis and exports it. Figura_Analise has the view
 * paint the field on an off-screen surface, then draws one layer over it (heat map, paths or
 * shots) in field units through the surface's transform. The constructor moves the analysis and
 * header into members and draws every picture once from them: the summary, the possession bar,
 * three picture tabs, the robots' distances and the list of marks. Figura_Completa puts the
 * summary, the possession bar and the three layers into one image for the PNG. Exporta_Png and
 * Exporta_Html return an error's text or empty, and the button slots only show that text.
 */
#include "window/analysis_window.h"

#include "analysis/analysis_layers.h"
#include "analysis/html_report.h"
#include "view/match_view.h"
#include "window/qt_surface.h"
#include "window/replay_timeline.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zandova::janela {

namespace {

// The size of every picture of the field, both in the tabs and in each of the three panels of the
// exported image.
constexpr QSize kTamanhoFigura(495, 315); // the frame's 1650 x 1050 at 0.3
// Height of the possession bar, used as the widget's least height and as its band in the exported
// image.
constexpr int kAlturaPosse = 22;
const QColor kCorPosseAzul(112, 144, 255);
const QColor kCorPosseAmarela(255, 224, 64);
const QColor kCorPosseDividida(200, 200, 200);

QColor Qt_De(Cor cor, int alfa = 255) { return QColor(cor.Vermelho, cor.Verde, cor.Azul, alfa); }

// The painter already carries the field transform, so each cell is a square of side kLado placed
// from kXMin and kYMin in field units. Empty cells are skipped so the field shows through. The
// rest get an alpha from Opacidade_Calor measured against the busiest cell; an opacity of 0.5, for
// example, gives static_cast<int>(127.5) = 127.
void Desenha_Calor(QPainter &p, const MapaCalor &calor) {
    const long maximo = calor.Maximo();
    p.setPen(Qt::NoPen);
    for (int linha = 0; linha < MapaCalor::kLinhas; ++linha) {
        for (int coluna = 0; coluna < MapaCalor::kColunas; ++coluna) {
            const long n = calor.Em(coluna, linha);
            if (n == 0) {
                continue;
            }
            const double opacidade = Opacidade_Calor(n, maximo);
            p.setBrush(Qt_De(kCorCalor, static_cast<int>(255 * opacidade)));
            p.drawRect(QRectF(MapaCalor::kXMin + coluna * MapaCalor::kLado,
                              MapaCalor::kYMin + linha * MapaCalor::kLado, MapaCalor::kLado,
                              MapaCalor::kLado));
        }
    }
}

// One polyline per robot, coloured by its index in Robos. The robot table takes its text colour
// from the same index, so a row and its path match.
void Desenha_Percursos(QPainter &p, const AnalisePartida &a) {
    for (std::size_t i = 0; i < a.Robos.size(); ++i) {
        QPolygonF linha;
        for (const Ponto &ponto : Pontos_Desenhados(a.Robos[i].Percurso)) {
            linha << QPointF(ponto.X, ponto.Y);
        }
        p.setPen(QPen(Qt_De(kCoresPercurso[i], 200), 4));
        p.drawPolyline(linha);
    }
}

// Goals are a solid line of width 8, misses a dashed one of width 4. The disc of radius 14 is
// drawn after the line, so it covers the line's start at the shot's origin.
void Desenha_Chutes(QPainter &p, const AnalisePartida &a) {
    for (const Chute &c : a.Chutes) {
        const QColor cor = Qt_De(c.Equipe == CorEquipe::Azul ? kCorChuteAzul : kCorChuteAmarelo);
        QPen caneta(cor, c.Gol ? 8 : 4);
        if (!c.Gol) {
            caneta.setDashPattern({4, 2.5});
        }
        p.setPen(caneta);
        p.drawLine(QPointF(c.Origem.X, c.Origem.Y), QPointF(c.Alvo.X, c.Alvo.Y));
        p.setPen(QPen(Qt::black, 3));
        p.setBrush(cor);
        p.drawEllipse(QPointF(c.Origem.X, c.Origem.Y), 14, 14);
    }
}

// Grey is laid first and the two shares are painted over it from opposite ends, so whatever
// neither fraction covers stays grey. With a width of 400, 0.45 blue and 0.35 yellow, blue runs to
// left + 180, yellow starts at right - 140, and about 80 pixels in between stay grey.
void Desenha_Posse(QPainter &p, const QRect &area, const AnalisePartida &a) {
    const double azul = a.Fracao_Posse(CorEquipe::Azul);
    const double amarela = a.Fracao_Posse(CorEquipe::Amarelo);
    const int x_azul = area.left() + static_cast<int>(area.width() * azul);
    const int x_amarela = area.right() - static_cast<int>(area.width() * amarela);
    p.fillRect(area, kCorPosseDividida);
    p.fillRect(QRect(QPoint(area.left(), area.top()), QPoint(x_azul, area.bottom())),
               kCorPosseAzul);
    p.fillRect(QRect(QPoint(x_amarela, area.top()), area.bottomRight()), kCorPosseAmarela);
    p.setPen(Qt::black);
    // Pulled in one pixel at the right and bottom so the one-pixel outline stays inside the area.
    p.drawRect(area.adjusted(0, 0, -1, -1));
    p.drawText(area.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QString("Azul %1 %").arg(100.0 * azul, 0, 'f', 1));
    p.drawText(area.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight,
               QString("Amarelo %1 %").arg(100.0 * amarela, 0, 'f', 1));
}

// The possession bar: blue from the left, yellow from the right, the
// steps of equal distance between them.
class BarraPosse : public QWidget {
  public:
    // Keeps only a reference, so the analysis must outlive the bar; in the window it is the
    // dialog's own member.
    BarraPosse(const AnalisePartida &analise, QWidget *parent)
        : QWidget(parent), analise_(analise) {
        setObjectName("Barra_Posse");
        setMinimumHeight(kAlturaPosse);
    }

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        Desenha_Posse(p, rect(), analise_);
    }

  private:
    const AnalisePartida &analise_;
};

QLabel *Rotulo_Figura(const QImage &figura, const char *nome, QWidget *parent) {
    auto *rotulo = new QLabel(parent);
    rotulo->setObjectName(nome);
    rotulo->setPixmap(QPixmap::fromImage(figura));
    rotulo->setAlignment(Qt::AlignCenter);
    return rotulo;
}

} // namespace

// The surface's repaint callback does nothing because no widget shows it. The view paints the
// field first; the layer is then painted on the picture taken from the surface, under the
// surface's transform, so layers are given in field units. A camada outside the three cases leaves
// the bare field.
QImage Figura_Analise(const AnalisePartida &analise, CamadaAnalise camada, QSize tamanho) {
    SuperficieQt superficie([](const QRect &) {});
    superficie.Redimensiona(tamanho);
    VistaPartida vista(superficie);
    vista.Desenha_Campo({tamanho.width(), tamanho.height(), 0, 0});
    QImage figura = superficie.Imagem();
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(superficie.Transformacao());
    switch (camada) {
    case CamadaAnalise::Calor:
        Desenha_Calor(p, analise.Calor_Bola);
        break;
    case CamadaAnalise::Percursos:
        Desenha_Percursos(p, analise);
        break;
    case CamadaAnalise::Chutes:
        Desenha_Chutes(p, analise);
        break;
    }
    return figura;
}

// The arguments are moved into members before anything is built. Everything below therefore reads
// analise_ and cabecalho_, never the moved-from parameters; BarraPosse in particular holds a
// reference to analise_.
JanelaAnalise::JanelaAnalise(AnalisePartida analise, CabecalhoGravacao cabecalho,
                             const QString &origem, QWidget *parent)
    : QDialog(parent), analise_(std::move(analise)), cabecalho_(std::move(cabecalho)) {
    setObjectName("Janela_Analise");
    setWindowTitle("Análise da partida · " + origem);
    auto *pilha = new QVBoxLayout(this);

    auto *resumo = new QLabel(Resumo(), this);
    resumo->setObjectName("Resumo_Analise");
    pilha->addWidget(resumo);
    pilha->addWidget(new QLabel("Posse de bola (robô mais perto da bola no tempo de jogo):", this));
    pilha->addWidget(new BarraPosse(analise_, this));

    auto *abas = new QTabWidget(this);
    abas->setObjectName("Abas_Analise");
    // The pictures are drawn once here at kTamanhoFigura, and the tabs show fixed pixmaps that do
    // not follow the window's size.
    abas->addTab(Rotulo_Figura(Figura_Analise(analise_, CamadaAnalise::Calor, kTamanhoFigura),
                               "Figura_Calor", abas),
                 "Mapa de calor da bola");
    abas->addTab(Rotulo_Figura(Figura_Analise(analise_, CamadaAnalise::Percursos, kTamanhoFigura),
                               "Figura_Percursos", abas),
                 "Percursos");
    abas->addTab(Rotulo_Figura(Figura_Analise(analise_, CamadaAnalise::Chutes, kTamanhoFigura),
                               "Figura_Chutes", abas),
                 QString("Chutes (%1)").arg(analise_.Chutes.size()));
    pilha->addWidget(abas);

    auto *robos = new QTableWidget(static_cast<int>(analise_.Robos.size()), 2, this);
    robos->setObjectName("Tabela_Robos");
    robos->setHorizontalHeaderLabels({"Robô", "Distância percorrida"});
    robos->verticalHeader()->hide();
    for (std::size_t i = 0; i < analise_.Robos.size(); ++i) {
        const RoboAnalisado &robo = analise_.Robos[i];
        const int linha = static_cast<int>(i);
        auto *nome =
            new QTableWidgetItem(QString("%1 %2").arg(Nome_Equipe(robo.Lado)).arg(robo.Numero));
        // darker(130) divides the brightness by 1.3, so the name stays readable on a white row and
        // keeps its path's hue.
        nome->setForeground(Qt_De(kCoresPercurso[i]).darker(130));
        robos->setItem(linha, 0, nome);
        robos->setItem(linha, 1, new QTableWidgetItem(QString::number(robo.Distancia, 'f', 0)));
    }
    robos->horizontalHeader()->setStretchLastSection(true);
    robos->resizeRowsToContents();
    // rowHeight(0) is read after resizeRowsToContents, so the table is tall enough for its header,
    // six rows at their real height and 4 pixels more.
    robos->setMinimumHeight(robos->horizontalHeader()->height() + 6 * robos->rowHeight(0) + 4);

    auto *marcos = new QListWidget(this);
    marcos->setObjectName("Lista_Marcos");
    for (const Marco &m : analise_.Marcos) {
        auto *item = new QListWidgetItem(
            QString::fromStdString(Texto_Tempo_Partida(m.Tempo) + "  " + m.Texto), marcos);
        item->setForeground(Cor_Do_Marco(m.Tipo));
    }
    // The marks list is kept no taller than the table so the two sit side by side at one height.
    marcos->setMaximumHeight(robos->minimumHeight());
    auto *abaixo = new QHBoxLayout;
    abaixo->addWidget(robos);
    abaixo->addWidget(marcos);
    pilha->addLayout(abaixo);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The window speaks Portuguese; Qt's own button would read "Close".
    botoes->button(QDialogButtonBox::Close)->setText("Fechar");
    auto *png = botoes->addButton("Exportar PNG...", QDialogButtonBox::ActionRole);
    png->setObjectName("Exportar_Png");
    auto *html = botoes->addButton("Exportar HTML...", QDialogButtonBox::ActionRole);
    html->setObjectName("Exportar_Html");
    connect(png, &QPushButton::clicked, this, &JanelaAnalise::Exportar_Png);
    connect(html, &QPushButton::clicked, this, &JanelaAnalise::Exportar_Html);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::close);
    pilha->addWidget(botoes);
}

// A library with an empty name shows as "?". The match time is the number of game steps times
// regras::kPassoMs, narrowed to int32_t for Texto_Tempo_Partida.
QString JanelaAnalise::Resumo() const {
    const auto nome = [](const BibliotecaGravada &b) {
        return b.Nome.empty() ? QString("?") : QString::fromStdString(b.Nome);
    };
    return QString("Azul (%1) %2 x %3 Amarelo (%4) · %5 de jogo · %6 chutes")
        .arg(nome(cabecalho_.Azul))
        .arg(analise_.Gols_Azul)
        .arg(analise_.Gols_Amarelo)
        .arg(nome(cabecalho_.Amarela))
        .arg(QString::fromStdString(
            Texto_Tempo_Partida(static_cast<int32_t>(analise_.Passos_De_Jogo * regras::kPassoMs))))
        .arg(analise_.Chutes.size());
}

// Three panels sit side by side with margins of 10 around and between them: 3 × 495 + 4 × 10 =
// 1525 pixels wide. The height is 24 + 22 + 24 + 315 + 4 × 10 = 425, covering the summary, bar,
// panel titles and pictures.
QImage JanelaAnalise::Figura_Completa() const {
    constexpr int kMargem = 10;
    constexpr int kTitulo = 24;
    const int largura = 3 * kTamanhoFigura.width() + 4 * kMargem;
    const int altura = kTitulo + kAlturaPosse + kTitulo + kTamanhoFigura.height() + 4 * kMargem;
    QImage figura(largura, altura, QImage::Format_RGB32);
    figura.fill(Qt::white);
    QPainter p(&figura);
    p.setPen(Qt::black);
    p.drawText(QRect(kMargem, kMargem, largura - 2 * kMargem, kTitulo), Qt::AlignVCenter, Resumo());
    Desenha_Posse(p, QRect(kMargem, kMargem + kTitulo, largura - 2 * kMargem, kAlturaPosse),
                  analise_);
    const std::pair<CamadaAnalise, const char *> camadas[] = {
        {CamadaAnalise::Calor, "Mapa de calor da bola"},
        {CamadaAnalise::Percursos, "Percursos dos robôs"},
        {CamadaAnalise::Chutes, "Chutes"}};
    int x = kMargem;
    // Panels start 66 pixels down, below the summary, the bar and two margins. Their pictures
    // start at 90, and x steps through 10, 515 and 1020.
    const int topo = 2 * kMargem + kTitulo + kAlturaPosse;
    for (const auto &[camada, titulo] : camadas) {
        p.setPen(Qt::black);
        p.drawText(QRect(x, topo, kTamanhoFigura.width(), kTitulo), Qt::AlignCenter, titulo);
        p.drawImage(x, topo + kTitulo, Figura_Analise(analise_, camada, kTamanhoFigura));
        x += kTamanhoFigura.width() + kMargem;
    }
    return figura;
}

// Empty on success; any failure of QImage::save gives one message, with no reason.
QString JanelaAnalise::Exporta_Png(const QString &arquivo) const {
    return Figura_Completa().save(arquivo, "PNG") ? QString()
                                                  : "Não foi possível gravar " + arquivo;
}

QString JanelaAnalise::Exporta_Html(const QString &arquivo) const {
    QFile saida(arquivo);
    // Truncate so that a shorter report leaves nothing of an older, longer file behind.
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return "Não foi possível gravar " + arquivo + ": " + saida.errorString();
    }
    const std::string html = Relatorio_Html(analise_, cabecalho_);
    // A short write counts as failure: the number of bytes written must equal the report's size.
    if (saida.write(html.data(), static_cast<qint64>(html.size())) !=
        static_cast<qint64>(html.size())) {
        return "Não foi possível gravar " + arquivo + ": " + saida.errorString();
    }
    return {};
}

void JanelaAnalise::Exportar_Png() {
    const QString arquivo =
        QFileDialog::getSaveFileName(this, "Exportar PNG", "analise.png", "Figuras PNG (*.png)");
    // An empty name means the file dialog was cancelled, so nothing is written and nothing is
    // shown.
    if (!arquivo.isEmpty()) {
        if (const QString erro = Exporta_Png(arquivo); !erro.isEmpty()) {
            QMessageBox::warning(this, "Exportar PNG", erro);
        }
    }
}

void JanelaAnalise::Exportar_Html() {
    const QString arquivo = QFileDialog::getSaveFileName(this, "Exportar HTML", "analise.html",
                                                         "Relatórios HTML (*.html)");
    // As with the PNG export, a cancelled file dialog does nothing, and only a failed write shows
    // a warning.
    if (!arquivo.isEmpty()) {
        if (const QString erro = Exporta_Html(arquivo); !erro.isEmpty()) {
            QMessageBox::warning(this, "Exportar HTML", erro);
        }
    }
}

} // namespace zandova::janela
