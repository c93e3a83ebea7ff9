// The real window driven as an operator drives it: buttons, menu items,
// message boxes and dialogs answered as they open.
#include "window_fixture.h"

#include "recording/operator_recorder.h"
#include "window/dialogs.h"
#include "window/field_view.h"
#include "zandova/rules.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace zandova::teste_janela {

// Qt Test runs the private slots in declaration order, with init before and cleanup after each, so
// every case gets a fresh main window; each _data slot supplies the rows of the slot after it.
class TesteComandos : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void inicio();
    void dialogos_data();
    void dialogos();
    void botoes_data();
    void botoes();
    void itens_de_menu_data();
    void itens_de_menu();
    void carregar_iniciar_paralisar_recomecar();
    void um_passo_com_a_partida_paralisada();
    void carregar_so_com_a_janela_ativa();
    void avisos_data();
    void avisos();
    void bolas_paradas_data();
    void bolas_paradas();
    void bola_parada_no_passo_seguinte();
    void encerrar_data();
    void encerrar();
    void sair_data();
    void sair();
    void sobre();
    void erro_de_colocacao_ao_carregar();
    void erro_de_colocacao_no_cronometro_nao_deixa_outro_passo();
    void exposicao_so_mostra_redimensionar_roda_um_passo();

  private:
    // Owned per case and reset in cleanup, so no window state carries over to the next case.
    std::unique_ptr<janela::JanelaPrincipal> campo_;
};

void TesteComandos::init() {
    campo_ = Nova_Janela();
    // A null window fails the case before any step of it runs.
    QVERIFY(campo_ != nullptr);
}

void TesteComandos::cleanup() { campo_.reset(); }

void TesteComandos::inicio() {
    janela::JanelaPrincipal &campo = *campo_;
    QCOMPARE(QApplication::applicationName(), QString("Zandova"));
    QCOMPARE(campo.windowTitle(), QString("Zandova"));
    QVERIFY(!campo.windowIcon().isNull());
    // A 602 by 404 client area: a 41-high tool bar at the top and a 21-high info bar at the
    // bottom.
    QCOMPARE(campo.centralWidget()->size(), QSize(602, 404));
    QCOMPARE(campo.findChild<QWidget *>("Barra_Ferramentas")->geometry(), QRect(0, 0, 602, 41));
    QCOMPARE(campo.findChild<QWidget *>("Barra_Informacoes")->geometry(),
             QRect(0, 404 - 21, 602, 21));
    QCOMPARE(campo.Texto_Painel(0), QString());
    QCOMPARE(campo.Texto_Painel(1), QString("Azul 0 x 0 Amarelo"));
    QCOMPARE(campo.Texto_Painel(2), QString("Tempo 0:00"));
    // The first painting lays the panels out in ninths of the width.
    QCOMPARE(campo.Largura_Painel(0), 602 / 9 * 4);
    // 602 / 9 is 66 in integer division, so the panels are 264, 198 and 132 wide.
    QCOMPARE(campo.Largura_Painel(1), 602 / 9 * 3);
    QCOMPARE(campo.Largura_Painel(2), 602 / 9 * 2);
    // A 20 ms precise timer, stopped until the match starts; one tick adds 20 to Tempo_Decorrido.
    QCOMPARE(campo.Cronometro().interval(), 20);
    QCOMPARE(campo.Cronometro().timerType(), Qt::PreciseTimer);
    QVERIFY(!campo.Cronometro().isActive());
    QCOMPARE(campo.Partida().Estado.Situacao, uint8_t{Inicio});
    QVERIFY(campo.Partida().Estado.Partida_Paralisada);
    QCOMPARE(campo.Partida().Estado.Bola.X, int16_t{650});

    const QLabel *autor = campo.findChild<QLabel *>("AutorLabel");
    QVERIFY(autor != nullptr);
    QCOMPARE(autor->text(), QString("Zandova 1998"));
    QCOMPARE(autor->geometry(), QRect(504, 24, 87, 13));
    QVERIFY(autor->font().bold());

    // The dialogs were created after the main window, in order.
    const QList<QDialog *> dialogos = campo.findChildren<QDialog *>();
    QStringList nomes;
    for (const QDialog *dialogo : dialogos) {
        nomes << dialogo->objectName();
    }
    // Form2 is the about box, Form3 and Form4 the two confirmations.
    QCOMPARE(nomes, QStringList({"Form2", "Form3", "Form4"}));
}

// One row per dialog: object name, title, fixed client size and texts that must be among its
// labels.
void TesteComandos::dialogos_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QStringList>("textos");
    QTest::newRow("sobre") << "Form2"
                           << "Sobre Zandova v0.8" << QSize(281, 202)
                           << QStringList{"Zandova v0.8",
                                          "Simulador de Futebol de Micro Robôs versão Beta 0.8",
                                          "Equipe Zandova", "16/02/1998"};
    QTest::newRow("encerrar") << "Form3"
                              << "Confirmação" << QSize(138, 97)
                              << QStringList{"Encerrar partida?"};
    QTest::newRow("fechar") << "Form4"
                            << "Confirmação" << QSize(145, 97) << QStringList{"Fechar Simulador?"};
}

void TesteComandos::dialogos() {
    QFETCH(QString, nome);
    QFETCH(QString, titulo);
    QFETCH(QSize, area);
    QFETCH(QStringList, textos);
    const QDialog *dialogo = campo_->findChild<QDialog *>(nome);
    QVERIFY(dialogo != nullptr);
    QCOMPARE(dialogo->windowTitle(), titulo);
    // Equal minimum and maximum sizes keep the dialog from being resized.
    QCOMPARE(dialogo->minimumSize(), area);
    QCOMPARE(dialogo->maximumSize(), area);
    QStringList mostrados;
    for (const QLabel *rotulo : dialogo->findChildren<QLabel *>()) {
        mostrados << rotulo->text();
    }
    for (const QString &texto : textos) {
        QVERIFY2(mostrados.contains(texto), qPrintable(texto));
    }
    // No invented addresses in the about box.
    for (const QString &texto : mostrados) {
        QVERIFY2(!texto.contains('@') && !texto.contains("www") && !texto.contains("http"),
                 qPrintable(texto));
    }
    QStringList botoes;
    for (const QPushButton *botao : dialogo->findChildren<QPushButton *>()) {
        botoes << botao->text();
    }
    // The about box has no push buttons; both confirmations offer SIM and NÃO, in that order.
    QCOMPARE(botoes, nome == "Form2" ? QStringList() : QStringList({"SIM", "NÃO"}));
}

// x is each button's left edge in the tool bar, curta its tooltip and longa its status text.
void TesteComandos::botoes_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("curta");
    QTest::addColumn<QString>("longa");
    const struct {
        const char *nome;
        int x;
        const char *curta;
        const char *longa;
    } botoes[] = {
        {"Botao_Inicializar", 8, "Carregar Estratégias", "Carregar estratégias das equipes"},
        {"Botao_Iniciar", 40, "Iniciar", "Iniciar partida"},
        {"Botao_Paralizar", 64, "Paralisar", "Paralisar partida"},
        {"Botao_Continuar", 88, "Recomeçar", "Recomeçar partida"},
        {"Botao_Finalizar", 112, "Encerrar", "Encerrar partida"},
        {"Tiro_de_Meta_E1", 144, "Tiro de Meta para Azul", "Tiro de Meta para Azul"},
        {"FaltaE1", 168, "Falta para Azul", "Falta para Azul"},
        {"PenaltiE1", 192, "Pênalti para Azul", "Pênalti para Azul"},
        {"Tiro_de_Meta_E2", 224, "Tiro de Meta para Amarelo", "Tiro de Meta para Amarelo"},
        {"FaltaE2", 248, "Falta para Amarelo", "Falta para Amarelo"},
        {"PenaltiE2", 272, "Pênalti para Amarelo", "Pênalti para Amarelo"},
        {"Bola_Presa", 304, "Bola Presa", "Bola Presa"},
        {"Botao_Robos", 360, "Robôs", "Configurar características dos robôs"},
        {"Botao_Informacoes", 384, "Análise", "Análise da partida"},
        {"Botao_Bola", 408, "Bola", "Configurar características da bola"},
        {"Botao_Sair", 456, "Sair", "Fechar simulador"},
    };
    for (const auto &botao : botoes) {
        // Each row is named after the button's object name.
        QTest::newRow(botao.nome) << botao.nome << botao.x << QString::fromUtf8(botao.curta)
                                  << QString::fromUtf8(botao.longa);
    }
}

// Each button at its place with its picture; the short hint is its tooltip
// and the long one shows in status panel 0 when the pointer rests on it.
void TesteComandos::botoes() {
    QFETCH(QString, nome);
    QFETCH(int, x);
    QFETCH(QString, curta);
    QFETCH(QString, longa);
    QToolButton *botao = campo_->findChild<QToolButton *>(nome);
    QVERIFY(botao != nullptr);
    QCOMPARE(botao->parentWidget()->objectName(), QString("Barra_Ferramentas"));
    // Every button is 25 by 25 at y 8 of the tool bar.
    QCOMPARE(botao->geometry(), QRect(x, 8, 25, 25));
    QVERIFY(!botao->icon().isNull());
    QCOMPARE(botao->toolTip(), curta);
    QCOMPARE(botao->toolTipDuration(), 3500);
    // Sixteen tool buttons in all, one per row above.
    QCOMPARE(botao->parentWidget()->findChildren<QToolButton *>().size(), 16);

    // Panel 0 gets a marker first, so the later compare proves that the hover wrote it.
    campo_->findChild<QLabel *>("Painel_0")->setText("antes");
    QTest::mouseMove(botao, QPoint(12, 12));
    // QTRY_COMPARE waits, since the status text arrives through events after the move.
    QTRY_COMPARE(campo_->Texto_Painel(0), longa);
}

// Rows: menu title, item text and status tip; the about item has an empty tip.
void TesteComandos::itens_de_menu_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dica");
    QTest::newRow("carregar") << "&Comandos"
                              << "&Carregar Estratégias"
                              << "Carregar estratégias das equipes";
    QTest::newRow("iniciar") << "&Comandos"
                             << "&Iniciar"
                             << "Iniciar partida";
    QTest::newRow("paralisar") << "&Comandos"
                               << "&Paralisar"
                               << "Paralisar partida";
    QTest::newRow("recomeçar") << "&Comandos"
                               << "&Recomeçar"
                               << "Recomeçar partida";
    QTest::newRow("um passo") << "&Comandos"
                              << "&Avançar um passo"
                              << "Com a partida paralisada, jogar um único passo";
    QTest::newRow("encerrar") << "&Comandos"
                              << "&Encerrar"
                              << "Encerrar partida";
    QTest::newRow("sair") << "&Comandos"
                          << "&Sair"
                          << "Fechar simulador";
    QTest::newRow("robôs") << "&Configuração"
                           << "&Robôs"
                           << "Configurar características dos robôs";
    QTest::newRow("bola") << "&Configuração"
                          << "&Bola"
                          << "Configurar características da bola";
    QTest::newRow("sobre") << "&Ajuda"
                           << "&Sobre..."
                           << "";
}

// The menu as it reads, and each item's hint in panel 0 while the pointer
// is on the item of the open menu.
void TesteComandos::itens_de_menu() {
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, dica);
    QStringList titulos;
    QMenu *aberto = nullptr;
    // Collect every menu bar title and keep the menu under test.
    for (QAction *acao : campo_->menuBar()->actions()) {
        titulos << acao->text();
        if (acao->text() == menu) {
            aberto = acao->menu();
        }
    }
    QCOMPARE(titulos, QStringList({"&Comandos", "&Configuração", "&Exibir", "&Análise", "&Ajuda"}));
    QVERIFY(aberto != nullptr);
    QStringList itens;
    QAction *alvo = nullptr;
    for (QAction *acao : aberto->actions()) {
        // Separators are listed as "-" so the order check sees them.
        itens << (acao->isSeparator() ? "-" : acao->text());
        // Only the added step command has a key (F10, as a debugger's).
        QCOMPARE(acao->shortcut(), acao->objectName() == "ItemMenu_Um_Passo"
                                       ? QKeySequence(Qt::Key_F10)
                                       : QKeySequence());
        if (acao->text() == item) {
            alvo = acao;
        }
    }
    // The full Comandos layout is checked on every Comandos row.
    if (menu == "&Comandos") {
        QCOMPARE(itens,
                 QStringList({"&Carregar Estratégias", "-", "&Iniciar", "&Paralisar", "&Recomeçar",
                              "&Avançar um passo", "&Encerrar", "-", "&Sair"}));
    }
    QVERIFY(alvo != nullptr);
    QCOMPARE(alvo->statusTip(), dica);

    campo_->findChild<QLabel *>("Painel_0")->setText("antes");
    // Opened as a popup so that hovering an item raises its status tip.
    aberto->popup(campo_->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(aberto));
    QTest::mouseMove(aberto, aberto->actionGeometry(alvo).center());
    QTRY_COMPARE(campo_->Texto_Painel(0), dica);
    // Closed so the popup does not outlast the row.
    aberto->hide();
}

void TesteComandos::carregar_iniciar_paralisar_recomecar() {
    janela::JanelaPrincipal &campo = *campo_;
    // Answers and records any box that opens; none may open here, as the last line checks.
    Respondedor respondedor;
    Clica(campo, "Botao_Inicializar");
    QVERIFY(campo.Partida().Estado.Estrategias_Carregadas);
    // Loading places the teams before the start.
    QCOMPARE(campo.Partida().Estado.Equipe_Amarelo.Robo(1).Movimento.X, int16_t{1242});
    QCOMPARE(campo.Partida().Estado.Equipe_Azul.Robo(2).Movimento.Y, int16_t{600});
    QVERIFY(!campo.Cronometro().isActive());

    // After the start the score panel still reads 0 x 0, though Gols_Azul was set to 3.
    campo.Partida().Estado.Gols_Azul = 3;
    Clica(campo, "Botao_Iniciar");
    QCOMPARE(campo.Partida().Estado.Situacao, uint8_t{Em_Jogo});
    // Starting starts the window's own timer, every 20 ms, and a timeout of
    // that QTimer runs a step of the match.
    QVERIFY(campo.Cronometro().isActive());
    QCOMPARE(campo.Cronometro().interval(), 20);
    QCOMPARE(campo.Texto_Painel(1), QString("Azul 0 x 0 Amarelo"));
    const int32_t iniciado = campo.Partida().Estado.Tempo_Decorrido;
    // Tique_Do_QTimer fires the real timer once; that one tick adds 20 to the match time.
    QVERIFY(Tique_Do_QTimer(campo));
    QCOMPARE(campo.Partida().Estado.Tempo_Decorrido, iniciado + 20);
    QVERIFY(Avanca_Passos(campo, 55));
    // After the steps the clock panel shows the match's own time text.
    QCOMPARE(campo.Texto_Painel(2), QString::fromStdString(campo.Partida().Texto_Tempo()));
    QVERIFY(campo.Texto_Painel(2).startsWith("Time 0:0"));

    Clica(campo, "Botao_Paralizar");
    QVERIFY(campo.Partida().Estado.Partida_Paralisada);
    QVERIFY(!campo.Cronometro().isActive());
    const int32_t parado = campo.Partida().Estado.Tempo_Decorrido;
    // A stopped timer gives no tick: the match stands.
    QCOMPARE(campo.Avanca_Cronometro(5), 0);
    QVERIFY(!Tique_Do_QTimer(campo));
    QCOMPARE(campo.Partida().Estado.Tempo_Decorrido, parado);

    // The menu item resumes just as the button would, restarting the timer.
    Escolhe(campo, "ItemMenu_Continuar");
    QCOMPARE(campo.Partida().Estado.Situacao, uint8_t{Em_Jogo});
    QVERIFY(campo.Cronometro().isActive());
    QVERIFY(Avanca_Passos(campo, 2));
    QVERIFY(campo.Partida().Estado.Tempo_Decorrido > parado);
    QVERIFY(respondedor.Vistas.isEmpty());
}

// Paused, F10 plays exactly one timer step and the match stays paused,
// each step recorded as the timer's; running or not started, it plays
// nothing and says why. With the referee on, its set piece is followed a
// step at a time too: the resume after the placement is paused again.
void TesteComandos::um_passo_com_a_partida_paralisada() {
    janela::JanelaPrincipal &campo = *campo_;
    // Before loading, the step command only puts its hint in panel 0.
    Escolhe(campo, "ItemMenu_Um_Passo");
    QCOMPARE(campo.Texto_Painel(0),
             QString::fromUtf8("Paralise a partida para avançar um passo de cada vez"));
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    QVERIFY(Avanca_Passos(campo, 10));
    const int32_t rodando = campo.Partida().Estado.Tempo_Decorrido;
    // While running, F10 does not advance the clock.
    QTest::keyClick(&campo, Qt::Key_F10);
    QCOMPARE(campo.Partida().Estado.Tempo_Decorrido, rodando);

    Clica(campo, "Botao_Paralizar");
    const int32_t parado = campo.Partida().Estado.Tempo_Decorrido;
    // Each F10 step must add exactly one line to the recording.
    const std::size_t linhas = campo.Gravador().Gravacao()->Linhas();
    for (int n = 1; n <= 3; ++n) {
        QTest::keyClick(&campo, Qt::Key_F10);
        QCOMPARE(campo.Partida().Estado.Tempo_Decorrido, parado + 20 * n);
        QVERIFY(campo.Partida().Estado.Partida_Paralisada);
        QVERIFY(!campo.Cronometro().isActive());
        QCOMPARE(campo.Gravador().Gravacao()->Linhas(), linhas + static_cast<std::size_t>(n));
    }
    // After three steps the panel shows the step number, time over 20: a pause at 1000 ms gives
    // "Passo 53".
    QCOMPARE(campo.Texto_Painel(0), QString("Passo %1").arg((parado + 60) / 20));

    // The referee calls a free ball: its placement, then play, each a step.
    (void)Liga_Arbitro_Apressado(campo);
    bool chamou = false;
    // Up to 400 single steps until the referee calls a free ball in one of the four quarters; the
    // match must stay paused after each.
    for (int n = 0; n < 400 && !chamou; ++n) {
        Escolhe(campo, "ItemMenu_Um_Passo");
        const uint8_t s = campo.Partida().Estado.Situacao;
        chamou = s >= Bola_Presa_Q1 && s <= Bola_Presa_Q4;
        QVERIFY(campo.Partida().Estado.Partida_Paralisada);
    }
    QVERIFY(chamou);
    // The call is announced in panel 0.
    QVERIFY(campo.Texto_Painel(0).startsWith(QString::fromUtf8("Árbitro: bola presa")));
    Escolhe(campo, "ItemMenu_Um_Passo"); // the placement
    QVERIFY(campo.Partida().Estado.Partida_Paralisada);
    QVERIFY(!campo.Cronometro().isActive());
    const int32_t colocado = campo.Partida().Estado.Tempo_Decorrido;
    Escolhe(campo, "ItemMenu_Um_Passo"); // play again, one step
    QCOMPARE(campo.Partida().Estado.Situacao, uint8_t{Em_Jogo});
    // One play step adds 20 ms and leaves the match paused again.
    QCOMPARE(campo.Partida().Estado.Tempo_Decorrido, colocado + 20);
    QVERIFY(campo.Partida().Estado.Partida_Paralisada);
}

// A menu command while another window is active must do nothing: no load and no strategy call.
void TesteComandos::carregar_so_com_a_janela_ativa() {
    janela::JanelaPrincipal &campo = *campo_;
    QWidget outra;
    outra.show();
    outra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&outra));
    QVERIFY(!campo.isActiveWindow());
    campo.findChild<QAction *>("ItemMenu_Inicializar")->trigger();
    QVERIFY(!campo.Partida().Estado.Estrategias_Carregadas);
    QCOMPARE(g_chamadas, 0);
    Clica(campo, "Botao_Inicializar");
    QVERIFY(campo.Partida().Estado.Estrategias_Carregadas);
}

// Rows: buttons clicked to set up, the button under test, the warning text, and whether the box is
// shown on hold.
void TesteComandos::avisos_data() {
    QTest::addColumn<QStringList>("antes");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("aviso");
    // Whether the warning is shown on hold (Situacao 15, timer off) and
    // play goes on after it.
    QTest::addColumn<bool>("em_espera");
    const QString nao_carregadas = "As estratégias não foram carregadas";
    QTest::newRow("carregar com a partida iniciada")
        << QStringList{"Botao_Inicializar", "Botao_Iniciar"} << "Botao_Inicializar"
        << "A partida já foi iniciada" << false;
    // Without strategies the start is refused with no hold.
    QTest::newRow("iniciar sem estratégias")
        << QStringList{} << "Botao_Iniciar" << nao_carregadas << false;
    QTest::newRow("iniciar com a partida iniciada")
        << QStringList{"Botao_Inicializar", "Botao_Iniciar"} << "Botao_Iniciar"
        << "A partida já foi iniciada" << true;
    QTest::newRow("paralisar antes de iniciar")
        << QStringList{"Botao_Inicializar"} << "Botao_Paralizar"
        << "O jogo ainda não foi iniciado" << false;
    QTest::newRow("paralisar duas vezes")
        << QStringList{"Botao_Inicializar", "Botao_Iniciar", "Botao_Paralizar"} << "Botao_Paralizar"
        << "A partida já foi paralisada" << false;
    QTest::newRow("recomeçar sem estratégias")
        << QStringList{} << "Botao_Continuar" << nao_carregadas << false;
    QTest::newRow("recomeçar antes de iniciar")
        << QStringList{"Botao_Inicializar"} << "Botao_Continuar"
        << "A partida ainda não foi iniciada" << false;
    QTest::newRow("recomeçar em jogo")
        << QStringList{"Botao_Inicializar", "Botao_Iniciar"} << "Botao_Continuar"
        << "A partida não está paralisada" << true;
    QTest::newRow("encerrar sem estratégias")
        << QStringList{} << "Botao_Finalizar" << nao_carregadas << false;
}

void TesteComandos::avisos() {
    QFETCH(QStringList, antes);
    QFETCH(QString, botao);
    QFETCH(QString, aviso);
    QFETCH(bool, em_espera);
    janela::JanelaPrincipal &campo = *campo_;
    for (const QString &preparo : antes) {
        Clica(campo, qPrintable(preparo));
    }
    // The flags before the click; a warning must leave all three unchanged.
    const bool carregadas = campo.Partida().Estado.Estrategias_Carregadas;
    const bool iniciada = campo.Partida().Estado.Partida_Iniciada;
    const bool paralisada = campo.Partida().Estado.Partida_Paralisada;

    Respondedor respondedor;
    int situacao_com_a_caixa = -1;
    bool cronometro_com_a_caixa = true;
    // Runs while the box is open, to capture the situation and the timer at that moment.
    respondedor.Enquanto_Aberta = [&](QWidget *) {
        situacao_com_a_caixa = campo.Partida().Estado.Situacao;
        cronometro_com_a_caixa = campo.Cronometro().isActive();
    };
    Clica(campo, qPrintable(botao));

    // Exactly one box: a Warning with only OK and the row's text.
    QCOMPARE(respondedor.Vistas.size(), 1);
    const CaixaVista &vista = respondedor.Vistas.first();
    QCOMPARE(vista.Classe, QString("QMessageBox"));
    QCOMPARE(vista.Titulo, QString("Warning"));
    QCOMPARE(vista.Icone, QMessageBox::Warning);
    QCOMPARE(vista.Botoes, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(vista.Texto, aviso);
    QCOMPARE(campo.Partida().Estado.Estrategias_Carregadas, carregadas);
    QCOMPARE(campo.Partida().Estado.Partida_Iniciada, iniciada);
    QCOMPARE(campo.Partida().Estado.Partida_Paralisada, paralisada);
    // Rows in play: the box holds the match in Em_Espera with the timer off, and after OK play
    // resumes with the timer on.
    if (em_espera) {
        QCOMPARE(situacao_com_a_caixa, int{Em_Espera});
        QVERIFY(!cronometro_com_a_caixa);
        QCOMPARE(campo.Partida().Estado.Situacao, uint8_t{Em_Jogo});
        QVERIFY(campo.Cronometro().isActive());
    }
}

// Each set-piece button paired with the situation it sets.
void TesteComandos::bolas_paradas_data() {
    QTest::addColumn<QString>("botao");
    QTest::addColumn<int>("situacao");
    QTest::newRow("tiro de meta azul") << "Tiro_de_Meta_E1" << int{Tiro_Meta_E1};
    QTest::newRow("falta azul") << "FaltaE1" << int{Falta_E1};
    QTest::newRow("pênalti azul") << "PenaltiE1" << int{Penalti_E1};
    QTest::newRow("tiro de meta amarelo") << "Tiro_de_Meta_E2" << int{Tiro_Meta_E2};
    QTest::newRow("falta amarelo") << "FaltaE2" << int{Falta_E2};
    QTest::newRow("pênalti amarelo") << "PenaltiE2" << int{Penalti_E2};
    // The ball last published on the centre spot: the upper right quarter.
    QTest::newRow("bola presa") << "Bola_Presa" << int{Bola_Presa_Q4};
}

// Before the start a set-piece button does nothing; in a paused match it
// only sets the situation.
void TesteComandos::bolas_paradas() {
    QFETCH(QString, botao);
    QFETCH(int, situacao);
    janela::JanelaPrincipal &campo = *campo_;
    Clica(campo, "Botao_Inicializar");
    Clica(campo, qPrintable(botao));
    // Loaded but not started: the button leaves Situacao at Inicio.
    QCOMPARE(campo.Partida().Estado.Situacao, uint8_t{Inicio});

    Clica(campo, "Botao_Iniciar");
    Clica(campo, "Botao_Paralizar");
    // The published ball is set to the centre so that Bola_Presa's quarter is known.
    campo.Partida().Estado.Estado_Bola.X = 650;
    campo.Partida().Estado.Estado_Bola.Y = 450;
    Clica(campo, qPrintable(botao));
    QCOMPARE(int{campo.Partida().Estado.Situacao}, situacao);
    QVERIFY(!campo.Cronometro().isActive());
}

// The free kick for blue is carried out by the next timer step: ball on its
// spot, both teams placed, the match paused.
void TesteComandos::bola_parada_no_passo_seguinte() {
    janela::JanelaPrincipal &campo = *campo_;
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    QVERIFY(Avanca_Passos(campo, 3));
    Clica(campo, "FaltaE1");
    // One tick carries out the placement, and then the timer is off.
    QCOMPARE(campo.Avanca_Cronometro(1), 1);
    QVERIFY(!campo.Cronometro().isActive());
    QVERIFY(campo.Partida().Estado.Partida_Paralisada);
    QCOMPARE(campo.Partida().Estado.Bola.X, int16_t{900});
    QCOMPARE(campo.Partida().Estado.Bola.Y, int16_t{450});
    QCOMPARE(campo.Partida().Estado.Equipe_Amarelo.Robo(2).Movimento.X, int16_t{1100});
    QCOMPARE(campo.Partida().Estado.Equipe_Azul.Robo(3).Movimento.Y, int16_t{650});
}

// Rows: the answer given to "Encerrar partida?", with "<fechar>" closing the box without a button.
void TesteComandos::encerrar_data() {
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<bool>("encerra");
    QTest::newRow("SIM") << "SIM" << true;
    QTest::newRow("NÃO") << "NÃO" << false;
    QTest::newRow("caixa fechada") << "<fechar>" << false;
}

void TesteComandos::encerrar() {
    QFETCH(QString, resposta);
    QFETCH(bool, encerra);
    janela::JanelaPrincipal &campo = *campo_;
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    QVERIFY(Avanca_Passos(campo, 3));
    // A score put on the panel by hand that ending must leave in place, as checked below.
    campo.Mostra_Placar("Azul 2 x 1 Amarelo");

    Respondedor respondedor({resposta});
    int situacao_com_a_caixa = -1;
    bool cronometro_com_a_caixa = true;
    respondedor.Enquanto_Aberta = [&](QWidget *) {
        situacao_com_a_caixa = campo.Partida().Estado.Situacao;
        cronometro_com_a_caixa = campo.Cronometro().isActive();
    };
    Clica(campo, "Botao_Finalizar");
    QCOMPARE(respondedor.Vistas.size(), 1);
    QCOMPARE(respondedor.Vistas.first().Classe, QString("zandova::janela::TForm3"));
    QCOMPARE(respondedor.Vistas.first().Texto, QString("Encerrar partida?"));
    // While the box asks, the match is on hold and the timer stopped.
    QCOMPARE(situacao_com_a_caixa, int{Em_Espera});
    QVERIFY(!cronometro_com_a_caixa);

    if (encerra) {
        // Ending unloads the strategies and goes back to Inicio with the clock panel at zero.
        QVERIFY(!campo.Partida().Estado.Estrategias_Carregadas);
        QVERIFY(!campo.Partida().Estado.Partida_Iniciada);
        QCOMPARE(campo.Partida().Estado.Situacao, uint8_t{Inicio});
        QVERIFY(!campo.Cronometro().isActive());
        QCOMPARE(campo.Texto_Painel(2), QString("Tempo 0:00"));
        QCOMPARE(campo.Texto_Painel(1), QString("Azul 2 x 1 Amarelo"));
        // Robots and ball are gone from the field.
        const QImage figura = campo.grab().toImage();
        const TBola &bola = campo.Partida().Estado.Bola;
        // Field green where the ball and a robot stood shows they are no longer drawn.
        QCOMPARE(Cor_No_Campo(figura, campo, bola.X + 10, bola.Y + 10), QColor(0, 128, 0));
        const TMovimento &azul = campo.Partida().Estado.Equipe_Azul.Robo(3).Movimento;
        QCOMPARE(Cor_No_Campo(figura, campo, azul.X, azul.Y), QColor(0, 128, 0));
    } else {
        QVERIFY(campo.Partida().Estado.Estrategias_Carregadas);
        QCOMPARE(campo.Partida().Estado.Situacao, uint8_t{Em_Jogo});
        QVERIFY(campo.Cronometro().isActive());
    }
}

// Rows: whether the close comes from the title bar, the answer, and whether the window closes.
void TesteComandos::sair_data() {
    QTest::addColumn<bool>("pela_barra_de_titulo");
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<bool>("fecha");
    QTest::newRow("botão, NÃO") << false << "NÃO" << false;
    QTest::newRow("botão, caixa fechada") << false << "<fechar>" << false;
    QTest::newRow("barra de título, NÃO") << true << "NÃO" << false;
    QTest::newRow("botão, SIM") << false << "SIM" << true;
}

// Quitting during a paused match: "NÃO" turns the timer on although the
// match stays paused; "SIM" closes the window.
void TesteComandos::sair() {
    QFETCH(bool, pela_barra_de_titulo);
    QFETCH(QString, resposta);
    QFETCH(bool, fecha);
    janela::JanelaPrincipal &campo = *campo_;
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    Clica(campo, "Botao_Paralizar");

    Respondedor respondedor({resposta});
    bool cronometro_com_a_caixa = true;
    respondedor.Enquanto_Aberta = [&](QWidget *) {
        cronometro_com_a_caixa = campo.Cronometro().isActive();
    };
    if (pela_barra_de_titulo) {
        // close() goes through the same confirmation as the Sair button.
        campo.close();
    } else {
        Clica(campo, "Botao_Sair");
    }
    QCOMPARE(respondedor.Vistas.size(), 1);
    QCOMPARE(respondedor.Vistas.first().Classe, QString("zandova::janela::TForm4"));
    QCOMPARE(respondedor.Vistas.first().Texto, QString("Fechar Simulador?"));
    QVERIFY(!cronometro_com_a_caixa);
    QCOMPARE(campo.isVisible(), !fecha);
    if (fecha) {
        // After SIM the match is no longer started.
        QVERIFY(!campo.Partida().Estado.Partida_Iniciada);
    } else {
        // After NÃO the match stays paused while the timer runs again.
        QVERIFY(campo.Partida().Estado.Partida_Paralisada);
        QVERIFY(campo.Cronometro().isActive());
    }
}

void TesteComandos::sobre() {
    janela::JanelaPrincipal &campo = *campo_;
    Respondedor respondedor;
    // Before the match the about item opens its box.
    Escolhe(campo, "Item_Sobre");
    QCOMPARE(respondedor.Vistas.size(), 1);
    QCOMPARE(respondedor.Vistas.first().Classe, QString("zandova::janela::TForm2"));
    QCOMPARE(respondedor.Vistas.first().Titulo, QString("Sobre Zandova v0.8"));

    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    // During a running match the about item opens nothing; 50 ms leaves time for a box to appear.
    Escolhe(campo, "Item_Sobre");
    QTest::qWait(50);
    QCOMPARE(respondedor.Vistas.size(), 1);
}

// The error box first, then the warning; the strategies stay unloaded.
void TesteComandos::erro_de_colocacao_ao_carregar() {
    janela::JanelaPrincipal &campo = *campo_;
    // With g_situacao_com_erro at Inicio, the placement made during loading is refused.
    g_situacao_com_erro = Inicio;
    Respondedor respondedor;
    Clica(campo, "Botao_Inicializar");
    QCOMPARE(respondedor.Vistas.size(), 2);
    QCOMPARE(respondedor.Vistas[0].Icone, QMessageBox::Critical);
    QCOMPARE(respondedor.Vistas[0].Botoes, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(respondedor.Vistas[0].Texto,
             QString("Erro interno: robô posicionado fora da área permitida"));
    // The details give team, robot, situation, step, request and the broken rule: the rightmost
    // corner at x 752 lies past the area's right edge at 650.
    QCOMPARE(respondedor.Vistas[0].Detalhes,
             QString("Equipe: azul\nRobô: 2\nSituação: Inicio (0)\nPasso: 0\n"
                     "Pedido: x 700, y 450, ângulo 325\nRegra: o canto mais à direita (752, 459) "
                     "fica à direita da área azul de Inicio (x -100..650, y 0..900): x 752 "
                     "contra 650"));
    QCOMPARE(respondedor.Vistas[1].Titulo, QString("Warning"));
    QCOMPARE(respondedor.Vistas[1].Texto, QString("As estratégias não foram carregadas"));
    QVERIFY(!campo.Partida().Estado.Estrategias_Carregadas);
}

// A goal leaves the kick-off placement to the next timer step, with the
// timer on. A bad placement there opens the error box inside the step:
// while it is open no tick, repaint or resize runs another step. Then
// "Fechar Simulador?" answered "NÃO" lets the match go on.
void TesteComandos::erro_de_colocacao_no_cronometro_nao_deixa_outro_passo() {
    janela::JanelaPrincipal &campo = *campo_;
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    QVERIFY(Avanca_Passos(campo, 2));

    // Set before the tick, so the kick-off placement after the goal fails.
    g_situacao_com_erro = Gol_Azul;
    // Answers in order: OK to the error box, then NÃO to the "Fechar Simulador?" box that follows.
    Respondedor respondedor({"OK", "NÃO"});
    int chamadas_ao_abrir = -1;
    int chamadas_ao_responder = -1;
    bool cronometro_com_a_caixa = true;
    int tiques_com_a_caixa = -1;
    bool passo_com_a_caixa = false;
    bool redimensionado_com_a_caixa = true;
    respondedor.Enquanto_Aberta = [&](QWidget *caixa) {
        // The second box is the close confirmation; clearing g_situacao_com_erro lets the next
        // placement succeed.
        if (qobject_cast<QMessageBox *>(caixa) == nullptr) {
            g_situacao_com_erro = -1; // the strategy mends its placement
            return;
        }
        // Inside the error box: record the calls, the timer and the step flag, then try ticks, a
        // resize and a repaint, none of which may reach the strategies.
        chamadas_ao_abrir = g_chamadas;
        cronometro_com_a_caixa = campo.Cronometro().isActive();
        passo_com_a_caixa = campo.Partida().Passo_Em_Andamento();
        tiques_com_a_caixa = campo.Avanca_Cronometro(10);
        Redimensiona_Cliente(campo, QSize(700, 450));
        campo.Vista().repaint();
        QTest::qWait(100); // what the resize posted has its turn too
        chamadas_ao_responder = g_chamadas;
        redimensionado_com_a_caixa = !campo.Redimensionamento_Pendente();
    };
    const int32_t tempo = campo.Partida().Estado.Tempo_Decorrido;
    campo.Partida().Estado.Situacao = Gol_Azul;
    QCOMPARE(campo.Avanca_Cronometro(1), 1);
    // Wait until both boxes have been seen.
    QTRY_COMPARE(respondedor.Vistas.size(), 2);

    QCOMPARE(respondedor.Vistas[0].Icone, QMessageBox::Critical);
    QCOMPARE(respondedor.Vistas[0].Texto,
             QString("Erro interno: robô posicionado fora da área permitida"));
    QVERIFY(passo_com_a_caixa);
    QVERIFY(!cronometro_com_a_caixa);
    // No tick ran while the box was open, and no strategy call was made.
    QCOMPARE(tiques_com_a_caixa, 0);
    QCOMPARE(chamadas_ao_responder, chamadas_ao_abrir);
    // The resize was still pending while the box was open.
    QVERIFY(!redimensionado_com_a_caixa);
    QCOMPARE(respondedor.Vistas[1].Classe, QString("zandova::janela::TForm4"));
    QVERIFY(campo.isVisible());
    // The resize made while the box was open was carried out once the step
    // was over.
    QCOMPARE(campo.Vista().Superficie().Imagem().size(), QSize(700, 450 - 41 - 21));
    // After "NÃO" that resize repainted the field, and the step of the
    // repaint repeated the kick-off placement, now valid, and paused. Neither
    // step advanced the clock.
    QCOMPARE(campo.Partida().Estado.Tempo_Decorrido, tempo);
    QVERIFY(!campo.Cronometro().isActive());
    QVERIFY(campo.Partida().Estado.Partida_Paralisada);
    // Blue robot 2 now stands at x 400, the mended kick-off placement.
    QCOMPARE(campo.Partida().Estado.Equipe_Azul.Robo(2).Movimento.X, int16_t{400});
    QCOMPARE(respondedor.Vistas.size(), 2);
}

// Showing the field again copies the picture; a real resize repaints the
// field and runs exactly one step, and a resize to the same size none.
void TesteComandos::exposicao_so_mostra_redimensionar_roda_um_passo() {
    janela::JanelaPrincipal &campo = *campo_;
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    Clica(campo, "Botao_Paralizar");
    // Counting strategy calls measures how many steps a show or a resize ran.
    const int chamadas = g_chamadas;
    campo.Vista().repaint();
    campo.hide();
    campo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&campo));
    QTest::qWait(50);
    // Hiding and showing again calls no strategy.
    QCOMPARE(g_chamadas, chamadas);

    Redimensiona_Cliente(campo, QSize(800, 500));
    QTest::qWait(50);
    // The resize adds two strategy calls.
    QCOMPARE(g_chamadas, chamadas + 2);
    // Panels laid out again for 800: 88 per ninth, so panel 0 is 352 wide.
    QCOMPARE(campo.Largura_Painel(0), 800 / 9 * 4);
    Redimensiona_Cliente(campo, QSize(800, 500));
    QTest::qWait(50);
    // The same size again adds no call.
    QCOMPARE(g_chamadas, chamadas + 2);
}

// Runs this object's slots; qExec returns nonzero if any case failed.
int Executa_Teste_Comandos(int argc, char **argv) {
    TesteComandos teste;
    return QTest::qExec(&teste, argc, argv);
}

} // namespace zandova::teste_janela

#include "commands_test.moc"
