/*
 * Builds the about box and two yes/no dialogs, all of fixed size, with children placed at
 * hand-picked coordinates rather than by layouts. Confirmacao places the question picture, the
 * wrapped question and the SIM and NÃO buttons from the area it is given. TForm3 and TForm4 only
 * pick the question and the area and connect SIM to accept and NÃO to reject, so exec reports
 * acceptance only for SIM.
 */
#include "window/dialogs.h"

#include "window/pictures.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zandova::janela {

namespace {

constexpr QSize kAreaSobre(281, 202);
constexpr QSize kAreaEncerrar(138, 97);
constexpr QSize kAreaFechar(145, 97);
constexpr int kLadoFigura = 32;

// Bold lines are also made 1.2 times the label's normal point size.
QLabel *Linha_Centrada(const QString &texto, QWidget *pai, bool negrito = false) {
    auto *linha = new QLabel(texto, pai);
    linha->setAlignment(Qt::AlignCenter);
    linha->setWordWrap(true);
    if (negrito) {
        QFont fonte = linha->font();
        fonte.setBold(true);
        fonte.setPointSizeF(fonte.pointSizeF() * 1.2);
        linha->setFont(fonte);
    }
    return linha;
}

} // namespace

TForm2::TForm2(QWidget *parent) : QDialog(parent) {
    setObjectName("Form2");
    setWindowTitle("Sobre Zandova v0.8");
    setFixedSize(kAreaSobre);

    // The panel covers the whole fixed area and carries the layout itself; the dialog has none.
    auto *painel = new QFrame(this);
    painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    painel->setGeometry(0, 0, kAreaSobre.width(), kAreaSobre.height());
    auto *linhas = new QVBoxLayout(painel);
    linhas->setContentsMargins(8, 8, 8, 8);
    linhas->addWidget(Linha_Centrada("Zandova v0.8", painel, true));
    linhas->addWidget(
        Linha_Centrada("Simulador de Futebol de Micro Robôs versão Beta 0.8", painel));
    linhas->addStretch();
    linhas->addWidget(Linha_Centrada("Desenvolvido pela", painel));
    linhas->addWidget(Linha_Centrada("Equipe Zandova", painel, true));
    linhas->addStretch();
    linhas->addWidget(Linha_Centrada("16/02/1998", painel));
}

Confirmacao::Confirmacao(const QString &pergunta, QSize area, QWidget *parent)
    : QDialog(parent), sim_(new QPushButton("SIM", this)), nao_(new QPushButton("NÃO", this)) {
    setWindowTitle("Confirmação");
    setFixedSize(area);

    auto *figura = new QLabel(this);
    figura->setPixmap(Figura_Pergunta(kLadoFigura));
    figura->setGeometry(8, 8, kLadoFigura, kLadoFigura);

    auto *texto = new QLabel(pergunta, this);
    texto->setObjectName("Pergunta");
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // The text starts 6 pixels right of the picture and ends 4 pixels from the right edge; in the
    // 138-wide dialog it runs from x 46 for 88 pixels.
    texto->setGeometry(8 + kLadoFigura + 6, 4, area.width() - kLadoFigura - 18, 40);

    // Neither answer is the default: Enter must not end a match or the program.
    const int largura_botao = (area.width() - 24) / 2;
    for (QPushButton *botao : {sim_, nao_}) {
        botao->setAutoDefault(false);
        botao->setDefault(false);
    }
    // Both buttons sit 8 pixels from the bottom and sides. At 138 × 97 each is (138 − 24) / 2 = 57
    // wide, with SIM at x 8 and NÃO at x 73, both at y 64.
    sim_->setGeometry(8, area.height() - 33, largura_botao, 25);
    nao_->setGeometry(area.width() - 8 - largura_botao, area.height() - 33, largura_botao, 25);
}

TForm3::TForm3(QWidget *parent) : Confirmacao("Encerrar partida?", kAreaEncerrar, parent) {
    setObjectName("Form3");
    connect(Botao_Sim(), &QPushButton::clicked, this, &TForm3::TForm3_SpeedButton1Click);
    connect(Botao_Nao(), &QPushButton::clicked, this, &TForm3::TForm3_SpeedButton2Click);
}

TForm4::TForm4(QWidget *parent) : Confirmacao("Fechar Simulador?", kAreaFechar, parent) {
    setObjectName("Form4");
    connect(Botao_Sim(), &QPushButton::clicked, this, &TForm4::TForm4_Button1Click);
    connect(Botao_Nao(), &QPushButton::clicked, this, &TForm4::TForm4_Button2Click);
}

} // namespace zandova::janela
