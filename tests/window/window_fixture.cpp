/*
 * Helpers for the window tests. They build a window whose strategies are counting wrappers around
 * the default libraries, which are loaded once. They hold the window's timer with an event filter
 * so that tests decide when each tick happens, and they press buttons or menu actions found by
 * object name. They also map field coordinates to window pixels and answer modal boxes through a
 * Respondedor that polls every 5 ms. Nova_Janela resets the shared counters g_chamadas and
 * g_situacao_com_erro. Tique_Do_QTimer only sends a tick after Retem_Cronometro has installed the
 * filter.
 */
#include "window_fixture.h"

#include "view/view_mapping.h"
#include "window/field_view.h"
#include "zandova/strategy.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimerEvent>
#include <QToolButton>

#include <cmath>

namespace zandova::teste_janela {

// Counts every call to either wrapped strategy, blue and yellow together; Nova_Janela sets it back
// to 0.
int g_chamadas = 0;
// Because situacao is a uint8_t, it is promoted to 0..255 for the comparison, so -1, as set by
// Nova_Janela, never matches.
int g_situacao_com_erro = -1;

namespace {

const BibliotecasPartida &Bibliotecas() {
    // Function-local static: both libraries are loaded on the first call and then shared by every
    // window in the process.
    static const BibliotecasPartida bibliotecas(
        std::filesystem::path(ZANDOVA_BIN_DIR) / kBibliotecaAzulPadrao,
        std::filesystem::path(ZANDOVA_BIN_DIR) / kBibliotecaAmarelaPadrao);
    return bibliotecas;
}

void Azul_Contada(TEstadoEquipe *comandos, const TEstadoEquipe *azul, const TEstadoEquipe *amarelo,
                  const TEstadoObjeto *bola, uint8_t situacao) {
    ++g_chamadas;
    Bibliotecas().Azul.Acoes_Robos()(comandos, azul, amarelo, bola, situacao);
    // This runs after the library has written its commands, so robot index 2's target (700, 450)
    // replaces whatever the strategy chose.
    if (situacao == g_situacao_com_erro) {
        (*comandos)[2].X = 700;
        (*comandos)[2].Y = 450;
    }
}

void Amarela_Contada(TEstadoEquipe *comandos, const TEstadoEquipe *azul,
                     const TEstadoEquipe *amarelo, const TEstadoObjeto *bola, uint8_t situacao) {
    ++g_chamadas;
    Bibliotecas().Amarela.Acoes_Robos()(comandos, azul, amarelo, bola, situacao);
}

// Swallows the timer events of the QTimer it watches, but for one let
// through on purpose.
class RetencaoCronometro : public QObject {
  public:
    // Parented to the timer so it is destroyed with it; the object name is how Tique_Do_QTimer
    // finds it again.
    explicit RetencaoCronometro(QTimer *cronometro) : QObject(cronometro) {
        setObjectName("Retencao_Cronometro");
        cronometro->installEventFilter(this);
    }
    bool Deixa_Passar = false;

  protected:
    bool eventFilter(QObject *, QEvent *evento) override {
        // Returning true swallows every timer event while Deixa_Passar is false; all other event
        // types pass through.
        return evento->type() == QEvent::Timer && !Deixa_Passar;
    }
};

QTimer *Cronometro_De(janela::JanelaPrincipal &campo) {
    return campo.findChild<QTimer *>("Cronometro", Qt::FindDirectChildrenOnly);
}

void Ativa(janela::JanelaPrincipal &campo) {
    // Waits only when the window is not already active; a failed QVERIFY returns from this
    // function early.
    if (!campo.isActiveWindow()) {
        campo.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&campo));
    }
}

} // namespace

Estrategias Estrategias_Da_Amostra() {
    return Estrategias_De_Funcoes(Azul_Contada, Amarela_Contada);
}

std::unique_ptr<janela::JanelaPrincipal> Nova_Janela() {
    // Reset before the window is built so that the strategy call counts start from zero for each
    // test.
    g_chamadas = 0;
    g_situacao_com_erro = -1;
    auto campo = std::make_unique<janela::JanelaPrincipal>(Estrategias_Da_Amostra());
    Retem_Cronometro(*campo);
    campo->show();
    // Returns nullptr if the window is never exposed, and callers must check for it.
    if (!QTest::qWaitForWindowExposed(campo.get())) {
        return nullptr;
    }
    Ativa(*campo);
    return campo;
}

void Clica(janela::JanelaPrincipal &campo, const char *botao) {
    Ativa(campo);
    QToolButton *alvo = campo.findChild<QToolButton *>(botao);
    QVERIFY2(alvo != nullptr, botao);
    QTest::mouseClick(alvo, Qt::LeftButton);
}

void Escolhe(janela::JanelaPrincipal &campo, const char *item) {
    Ativa(campo);
    QAction *acao = campo.findChild<QAction *>(item);
    QVERIFY2(acao != nullptr, item);
    acao->trigger();
}

void Redimensiona_Cliente(janela::JanelaPrincipal &campo, QSize cliente) {
    // The menu bar's height is added so that the central widget gets exactly the requested size;
    // QTRY_COMPARE waits for the layout to apply it.
    campo.resize(cliente.width(), cliente.height() + campo.menuBar()->height());
    QTRY_COMPARE(campo.centralWidget()->size(), cliente);
}

void Retem_Cronometro(janela::JanelaPrincipal &campo) {
    QTimer *cronometro = Cronometro_De(campo);
    QVERIFY(cronometro != nullptr);
    new RetencaoCronometro(cronometro);
}

bool Tique_Do_QTimer(janela::JanelaPrincipal &campo) {
    QTimer *cronometro = Cronometro_De(campo);
    auto *retencao = cronometro != nullptr
                         ? static_cast<RetencaoCronometro *>(
                               cronometro->findChild<QObject *>("Retencao_Cronometro"))
                         : nullptr;
    // An idle QTimer's id is the invalid one, which an event for it carries
    // too: it would take that event for its own timeout.
    if (retencao == nullptr || !cronometro->isActive()) {
        return false;
    }
    // The filter is opened only around the synchronous sendEvent, so this one tick reaches the
    // timer and queued ones stay blocked.
    retencao->Deixa_Passar = true;
    QTimerEvent tique(cronometro->timerId());
    QCoreApplication::sendEvent(cronometro, &tique);
    retencao->Deixa_Passar = false;
    return true;
}

// Changes only Bola_Presa.Linhas from the default rules, applies them, then triggers the referee
// menu item; the rules are returned so the test can compare against them.
RegrasArbitro Liga_Arbitro_Apressado(janela::JanelaPrincipal &campo) {
    RegrasArbitro regras = Regras_Padrao();
    regras.Bola_Presa.Linhas = 50;
    campo.Define_Regras_Arbitro(regras);
    Escolhe(campo, "ItemMenu_Arbitro");
    return regras;
}

bool Avanca_Passos(janela::JanelaPrincipal &campo, int n) {
    // Each step counts as 20 of Tempo_Decorrido; for n=25 the target is the current time plus 500,
    // with at most 60 ticks allowed.
    const int32_t alvo = campo.Partida().Estado.Tempo_Decorrido + 20 * n;
    return Avanca_Ate(
        campo, [&] { return campo.Partida().Estado.Tempo_Decorrido >= alvo; }, 2 * n + 10);
}

bool Avanca_Ate(janela::JanelaPrincipal &campo, const std::function<bool()> &condicao, int limite) {
    // Stops when the condition holds, after limite ticks, or when the timer is off; the final
    // check tells whether the target was reached.
    for (int tique = 0; tique < limite && !condicao(); ++tique) {
        if (campo.Avanca_Cronometro(1) == 0) {
            break; // the timer is off: no tick would come
        }
    }
    return condicao();
}

QColor Cor_No_Campo(const QImage &figura, janela::JanelaPrincipal &campo, double x, double y) {
    const MapeamentoVista m = Calcula_Mapeamento(campo.Geometria());
    const QPoint origem = campo.Vista().mapTo(&campo, QPoint(0, 0));
    // The mapped column and row are floored, then offset by the view's origin in window
    // coordinates, so an image grabbed from the whole window is indexed correctly.
    return figura.pixelColor(origem.x() + static_cast<int>(std::floor(m.Coluna(x))),
                             origem.y() + static_cast<int>(std::floor(m.Linha(y))));
}

QRect Pixels_No_Campo(janela::JanelaPrincipal &campo, int x, int y, int meio) {
    const QRect na_vista =
        campo.Vista().Superficie().Pixels_Do_Quadrado({x - meio, y - meio}, {x + meio, y + meio});
    return na_vista.translated(campo.Vista().mapTo(&campo, QPoint(0, 0)));
}

Respondedor::Respondedor(QStringList respostas) : respostas_(std::move(respostas)) {
    connect(&relogio_, &QTimer::timeout, this, &Respondedor::Verifica);
    // Polling is needed because a modal box runs its own event loop, which blocks the code that
    // opened it.
    relogio_.start(5);
}

void Respondedor::Verifica() {
    QWidget *caixa = QApplication::activeModalWidget();
    // ocupado_ prevents re-entry while a click or Enquanto_Aberta spins the event loop and the
    // timer fires again.
    if (ocupado_ || caixa == nullptr || !caixa->isVisible()) {
        return;
    }
    ocupado_ = true;
    CaixaVista vista;
    vista.Classe = caixa->metaObject()->className();
    vista.Titulo = caixa->windowTitle();
    auto *mensagem = qobject_cast<QMessageBox *>(caixa);
    if (mensagem != nullptr) {
        vista.Texto = mensagem->text();
        vista.Detalhes = mensagem->detailedText();
        vista.Icone = mensagem->icon();
        vista.Botoes = mensagem->standardButtons();
    } else if (const QLabel *pergunta = caixa->findChild<QLabel *>("Pergunta")) {
        vista.Texto = pergunta->text();
    }
    Vistas.append(vista);
    if (Enquanto_Aberta) {
        Enquanto_Aberta(caixa);
    }
    // Queued answers are used in order. Once they run out, message boxes get "OK" and other boxes
    // get "<fechar>", which leads to close() unless a button carries that text.
    const QString resposta = !respostas_.isEmpty() ? respostas_.takeFirst()
                             : mensagem != nullptr ? QString("OK")
                                                   : QString("<fechar>");
    QAbstractButton *botao = nullptr;
    if (mensagem != nullptr && resposta == "OK") {
        botao = mensagem->button(QMessageBox::Ok);
    } else {
        // If several buttons share the answer text, the last one found is clicked.
        for (QPushButton *candidato : caixa->findChildren<QPushButton *>()) {
            if (candidato->text() == resposta) {
                botao = candidato;
            }
        }
    }
    if (botao != nullptr) {
        QTest::mouseClick(botao, Qt::LeftButton);
    } else {
        caixa->close();
    }
    ocupado_ = false;
}

} // namespace zandova::teste_janela
