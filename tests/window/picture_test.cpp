// The picture of the window: the field where the mapping puts it, the
// robots and the ball over it, and no trail where a robot has been.
#include "window_fixture.h"

#include "view/object_drawing.h"
#include "window/field_view.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace zandova::teste_janela {

namespace {

const QColor kVerde(0, 128, 0);

// A white line passes through the pixel or one of its neighbours: thin
// lines are blended into the grass at small scales.
bool Linha_Branca_Perto(const QImage &figura, janela::JanelaPrincipal &campo, double x, double y) {
    const QColor centro = Cor_No_Campo(figura, campo, x, y);
    const double um_pixel = 1.0 / Calcula_Mapeamento(campo.Geometria()).Escala;
    for (const double dx : {-um_pixel, 0.0, um_pixel}) {
        for (const double dy : {-um_pixel, 0.0, um_pixel}) {
            const QColor cor = Cor_No_Campo(figura, campo, x + dx, y + dy);
            // White has red and blue, the grass neither; a line thinner than
            // a pixel leaves at least half of its white in one of them.
            if (cor.red() >= 100 && cor.blue() >= 100) {
                return true;
            }
        }
    }
    qWarning() << "no white line near" << x << y << "colour" << centro;
    return false;
}

// How many pixels of two pictures of the same size differ.
int Pixels_Diferentes(const QImage &a, const QImage &b) {
    int diferentes = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            diferentes += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return diferentes;
}

} // namespace

class TesteFigura : public QObject {
    Q_OBJECT

  private slots:
    void campo_e_objetos_data();
    void campo_e_objetos();
    void sem_rastro_data();
    void sem_rastro();
    void desenho_passo_a_passo_igual_ao_desenho_inteiro_data();
    void desenho_passo_a_passo_igual_ao_desenho_inteiro();
    void tela_mostra_a_figura_data();
    void tela_mostra_a_figura();
    void colocacao_que_interrompe_um_robo_rapido_data();
    void colocacao_que_interrompe_um_robo_rapido();
};

void TesteFigura::campo_e_objetos_data() {
    QTest::addColumn<QSize>("antes");
    QTest::addColumn<QSize>("depois");
    QTest::newRow("janela inicial") << QSize() << QSize();
    QTest::newRow("uma unidade por pixel") << QSize(1650, 1112) << QSize();
    QTest::newRow("larga demais") << QSize(1000, 400) << QSize();
    QTest::newRow("redimensionada com as estratégias carregadas") << QSize() << QSize(900, 700);
}

void TesteFigura::campo_e_objetos() {
    QFETCH(QSize, antes);
    QFETCH(QSize, depois);
    std::unique_ptr<janela::JanelaPrincipal> janela = Nova_Janela();
    QVERIFY(janela != nullptr);
    janela::JanelaPrincipal &campo = *janela;
    if (antes.isValid()) {
        Redimensiona_Cliente(campo, antes);
    }
    Clica(campo, "Botao_Inicializar");
    QVERIFY(campo.Partida().Estado.Estrategias_Carregadas);
    if (depois.isValid()) {
        Redimensiona_Cliente(campo, depois);
    }
    const QImage figura = campo.grab().toImage();

    // Grass inside the field, in a goal and in the margin around it.
    for (const QPointF p : {QPointF(325, 700), QPointF(1000, 820), QPointF(-50, 450),
                            QPointF(-150, 100), QPointF(700, 450)}) {
        QCOMPARE(Cor_No_Campo(figura, campo, p.x(), p.y()), kVerde);
    }
    // The boundary line on all four sides, the halfway line, the centre
    // circle, an area line, the arcs at their tips, a corner face, a goal's back.
    for (const QPointF p :
         {QPointF(400, 898), QPointF(400, 0), QPointF(2, 800), QPointF(1300, 100),
          QPointF(650, 200), QPointF(738, 538), QPointF(525, 450), QPointF(650, 325),
          QPointF(150, 300), QPointF(200, 450), QPointF(1100, 450), QPointF(39, 41),
          QPointF(-100, 450), QPointF(1400, 450)}) {
        QVERIFY2(Linha_Branca_Perto(figura, campo, p.x(), p.y()),
                 qPrintable(QString("(%1, %2)").arg(p.x()).arg(p.y())));
    }
    // The robots in their colours, the ball black, where the sample
    // strategies place them for the kick-off.
    QCOMPARE(Cor_No_Campo(figura, campo, 500, 600), QColor(0, 0, 255));
    QCOMPARE(Cor_No_Campo(figura, campo, 275, 250), QColor(0, 0, 255));
    QCOMPARE(Cor_No_Campo(figura, campo, 802, 450), QColor(255, 255, 0));
    QCOMPARE(Cor_No_Campo(figura, campo, 1242, 450), QColor(255, 255, 0));
    QCOMPARE(Cor_No_Campo(figura, campo, 650, 450), QColor(0, 0, 0));
}

void TesteFigura::sem_rastro_data() {
    QTest::addColumn<QSize>("cliente");
    QTest::newRow("janela inicial") << QSize();
    QTest::newRow("uma unidade por pixel") << QSize(1650, 1112);
}

// Yellow robot 1 drives from its goal towards x = 0 once play starts. When
// it has left its square, the square shows exactly the bare field again.
void TesteFigura::sem_rastro() {
    QFETCH(QSize, cliente);
    std::unique_ptr<janela::JanelaPrincipal> janela = Nova_Janela();
    QVERIFY(janela != nullptr);
    janela::JanelaPrincipal &campo = *janela;
    if (cliente.isValid()) {
        Redimensiona_Cliente(campo, cliente);
    }
    const QImage campo_vazio = campo.grab().toImage();
    Clica(campo, "Botao_Inicializar");
    const TMovimento &robo = campo.Partida().Estado.Equipe_Amarelo.Robo(1).Movimento;
    QCOMPARE(robo.X, int16_t{1242});
    const QRect quadrado = Pixels_No_Campo(campo, robo.X, robo.Y, kMeioFundoRobo);
    QVERIFY(campo.grab().toImage().copy(quadrado) != campo_vazio.copy(quadrado));

    Clica(campo, "Botao_Iniciar");
    // Ten seconds of play at most.
    const bool saiu = Avanca_Ate(
        campo, [&] { return robo.X < 1242 - 2 * kMeioFundoRobo; }, 500);
    Clica(campo, "Botao_Paralizar");
    QVERIFY2(saiu, "yellow robot 1 never left its place");
    QCOMPARE(campo.grab().toImage().copy(quadrado), campo_vazio.copy(quadrado));
    // And it is drawn where it is now.
    QCOMPARE(Cor_No_Campo(campo.grab().toImage(), campo, robo.X, robo.Y), QColor(255, 255, 0));
}

void TesteFigura::desenho_passo_a_passo_igual_ao_desenho_inteiro_data() {
    QTest::addColumn<int>("passos");
    QTest::newRow("saída") << 25;
    QTest::newRow("robôs e bola em contato") << 150;
    QTest::newRow("dez segundos") << 500;
}

// After many steps drawn one over the other (robots pushing the ball and
// each other), the field shows exactly what a fresh painting of the same
// match shows. The fresh painting is made by resizing the window while
// "Encerrar partida?" holds the match on hold, so its steps change nothing.
void TesteFigura::desenho_passo_a_passo_igual_ao_desenho_inteiro() {
    QFETCH(int, passos);
    std::unique_ptr<janela::JanelaPrincipal> janela = Nova_Janela();
    QVERIFY(janela != nullptr);
    janela::JanelaPrincipal &campo = *janela;
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    QVERIFY(Avanca_Passos(campo, passos));
    Clica(campo, "Botao_Paralizar");
    const QImage passo_a_passo = campo.Vista().Superficie().Imagem();

    Respondedor respondedor({"NÃO"});
    QImage inteiro;
    const QSize cliente = campo.centralWidget()->size();
    respondedor.Enquanto_Aberta = [&](QWidget *) {
        Redimensiona_Cliente(campo, cliente + QSize(37, 23));
        Redimensiona_Cliente(campo, cliente);
        inteiro = campo.Vista().Superficie().Imagem();
    };
    Clica(campo, "Botao_Finalizar");
    QCOMPARE(respondedor.Vistas.size(), 1);
    QCOMPARE(inteiro.size(), passo_a_passo.size());
    QCOMPARE(Pixels_Diferentes(inteiro, passo_a_passo), 0);
}

void TesteFigura::tela_mostra_a_figura_data() {
    QTest::addColumn<QSize>("cliente");
    QTest::newRow("janela inicial") << QSize();
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
}

// The screen is given only the pixels that changed: after a match in play,
// what it shows of the drawing area is exactly the off-screen picture (a
// changed area reported too small would leave robots' old places there).
void TesteFigura::tela_mostra_a_figura() {
    QFETCH(QSize, cliente);
    std::unique_ptr<janela::JanelaPrincipal> janela = Nova_Janela();
    QVERIFY(janela != nullptr);
    janela::JanelaPrincipal &campo = *janela;
    if (cliente.isValid()) {
        Redimensiona_Cliente(campo, cliente);
    }
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    QVERIFY(Avanca_Passos(campo, 150));
    Clica(campo, "Botao_Paralizar");
    QApplication::processEvents(); // the last changes reach the screen

    janela::VistaCampo &vista = campo.Vista();
    const QPoint na_tela = vista.mapToGlobal(QPoint(0, 0));
    const QImage tela = vista.screen()
                            ->grabWindow(0, na_tela.x(), na_tela.y(), vista.width(), vista.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    const QImage figura = vista.Superficie().Imagem().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(tela.size(), figura.size());
    QCOMPARE(Pixels_Diferentes(tela, figura), 0);
}

// The fresh painting of the match as it stands, made by resizing the window
// while "Encerrar partida?" holds the match on hold (its steps then change
// nothing), compared with the picture the steps drew one over the other.
int Diferenca_Da_Pintura_Nova(janela::JanelaPrincipal &campo) {
    const QImage passo_a_passo = campo.Vista().Superficie().Imagem();
    Respondedor respondedor({"NÃO"});
    QImage inteiro;
    const QSize cliente = campo.centralWidget()->size();
    respondedor.Enquanto_Aberta = [&](QWidget *) {
        Redimensiona_Cliente(campo, cliente + QSize(37, 23));
        Redimensiona_Cliente(campo, cliente);
        inteiro = campo.Vista().Superficie().Imagem();
    };
    Clica(campo, "Botao_Finalizar");
    if (respondedor.Vistas.size() != 1 || inteiro.size() != passo_a_passo.size()) {
        return -1;
    }
    return Pixels_Diferentes(inteiro, passo_a_passo);
}

void TesteFigura::colocacao_que_interrompe_um_robo_rapido_data() {
    QTest::addColumn<QSize>("cliente");
    QTest::addColumn<bool>("gol");
    QTest::newRow("falta, janela inicial") << QSize() << false;
    QTest::newRow("falta, uma unidade por pixel") << QSize(1650, 1112) << false;
    QTest::newRow("gol, janela inicial") << QSize() << true;
    QTest::newRow("gol, uma unidade por pixel") << QSize(1650, 1112) << true;
}

// Yellow robot 1 drives at full speed when a set piece (or a goal and the
// kick-off after it) puts it back in its place. The rules keep its pose from
// before its last move as the previous one; the field must be restored where
// the robot was drawn, so that the picture after the placement is exactly a
// fresh painting of the same state, with no sliver of the robot or the ball
// left behind.
void TesteFigura::colocacao_que_interrompe_um_robo_rapido() {
    QFETCH(QSize, cliente);
    QFETCH(bool, gol);
    std::unique_ptr<janela::JanelaPrincipal> janela = Nova_Janela();
    QVERIFY(janela != nullptr);
    janela::JanelaPrincipal &campo = *janela;
    if (cliente.isValid()) {
        Redimensiona_Cliente(campo, cliente);
    }
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    const TMovimento &robo = campo.Partida().Estado.Equipe_Amarelo.Robo(1).Movimento;
    // Twenty seconds of play at most.
    const bool rapido = Avanca_Ate(
        campo, [&] { return robo.Velocidade >= 400; }, 1000);
    Clica(campo, "Botao_Paralizar");
    QVERIFY2(rapido, "yellow robot 1 never sped up");
    QVERIFY(robo.Velocidade > 0);

    // The steps are run here, as the timer runs them, one at a time.
    TCampo &partida = campo.Partida();
    if (gol) {
        // The ball about to enter the yellow goal: blue scores in the next
        // step, and the step after places both teams for the kick-off.
        partida.Estado.Bola.Posiciona(1290, 450, Em_Jogo);
        partida.Estado.Bola.Direcao = 0;
        partida.Estado.Bola.Velocidade = 1500;
        QVERIFY(partida.Executa_Jogada().Relogio_Avancou);
        QCOMPARE(partida.Estado.Situacao, uint8_t{Gol_Azul});
    } else {
        Clica(campo, "FaltaE1");
        QCOMPARE(partida.Estado.Situacao, uint8_t{Falta_E1});
    }
    QVERIFY(partida.Executa_Jogada().Relogio_Avancou);
    QVERIFY(partida.Estado.Partida_Paralisada);
    QCOMPARE(robo.Velocidade, int16_t{0});
    QCOMPARE(Diferenca_Da_Pintura_Nova(campo), 0);
}

int Executa_Teste_Figura(int argc, char **argv) {
    TesteFigura teste;
    return QTest::qExec(&teste, argc, argv);
}

} // namespace zandova::teste_janela

#include "picture_test.moc"
