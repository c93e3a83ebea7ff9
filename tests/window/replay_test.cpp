// Recorded matches in the window: a file opened on the field, sought by
// dragging on the timeline, stepped back, played at four times; the same
// picture as the live match at the same step; a match taken up at a step
// that goes on as the recorded one; Verificar catching an edited step; the
// analysis and its exports.
#include "window_fixture.h"

#include "recording/match_file.h"
#include "recording/operator_recorder.h"
#include "window/analysis_window.h"
#include "window/field_view.h"
#include "window/recordings_folder.h"
#include "window/replay_controller.h"
#include "window/replay_panel.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <chrono>

namespace zandova::teste_janela {

namespace {

// Full path of a built program or strategy library in ZANDOVA_BIN_DIR.
QString Binario(const char *nome) { return QString(ZANDOVA_BIN_DIR) + "/" + nome; }

// A match of the busy strategies recorded by the runner.
bool Grava_Com_Executor(const QString &arquivo, int passos, const QStringList &mais = {}) {
    // Runs the headless runner with the two busy libraries for the given number of steps,
    // recording to arquivo; extra arguments go after the fixed ones. It returns false if the run
    // takes over 30 s or ends with a non-zero code.
    QProcess executor;
    executor.start(Binario("zandova-match"),
                   QStringList{"--blue", Binario("AgitadaAzul.so"), "--yellow",
                               Binario("AgitadaAmarela.so"), "--steps", QString::number(passos),
                               "--record", arquivo} +
                       mais);
    return executor.waitForFinished(30000) && executor.exitCode() == 0;
}

// Unlike a plain pixel count, pictures of different sizes count as wholly different, so a
// comparison with 0 fails. For example, 10×5 against 10×6 returns 50.
int Pixels_Diferentes(const QImage &a, const QImage &b) {
    if (a.size() != b.size()) {
        return a.width() * a.height();
    }
    int diferentes = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            diferentes += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return diferentes;
}

// Opens the file afresh on each call and reduces the state recorded at row passo to its numbers,
// so a live state can be compared against it field by field.
NumerosEstado Numeros_Gravados(const QString &arquivo, long passo) {
    LeitorGravacao leitor(arquivo.toStdString());
    return Numeros_Do_Estado(leitor.Linha(passo).Estado);
}

// The key goes to the main window, where the replay shortcuts are expected to be caught.
void Tecla(janela::JanelaPrincipal &campo, Qt::Key tecla) { QTest::keyClick(&campo, tecla); }

} // namespace

// pasta_ lives for the whole class and is removed with it. partida_ is recorded once in
// initTestCase and then only read by the tests; verificar_acha_o_passo_editado writes its edited
// copy under a new name.
class TesteReproducao : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void abre_busca_volta_e_toca();
    void figura_igual_a_da_partida_ao_vivo();
    void passos_um_a_um_com_o_arbitro_jogam_de_novo();
    void continuar_daqui_segue_a_partida_gravada();
    void verificar_acha_o_passo_editado();
    void analise_e_exportacoes();

  private:
    QTemporaryDir pasta_;
    QString partida_;
};

void TesteReproducao::initTestCase() {
    QVERIFY(pasta_.isValid());
    partida_ = pasta_.filePath("agitada.zandova");
    // 3000 steps give rows 0 to 3000, hence the "3001 passos" later. The two --at presses put
    // events at steps 800 and 2000, which PageUp and PageDown jump between.
    QVERIFY(Grava_Com_Executor(partida_, 3000, {"--at", "800:FaltaE2", "--at", "2000:Bola_Presa"}));
}

void TesteReproducao::abre_busca_volta_e_toca() {
    // The clock playback follows here, moved by hand below; it outlives the
    // window.
    std::chrono::nanoseconds agora{};
    // Size, view size, state hash and score text are taken before opening, to prove that closing
    // the replay restores the live window exactly.
    std::unique_ptr<janela::JanelaPrincipal> janela = Nova_Janela();
    QVERIFY(janela != nullptr);
    janela::JanelaPrincipal &campo = *janela;
    const QSize tamanho = campo.size();
    const QSize vista = campo.Vista().size();
    const uint64_t ao_vivo = Hash(campo.Partida().Estado);
    const QString placar_ao_vivo = campo.Texto_Painel(1);
    janela::ControleReproducao &reproducao = campo.Reproducao();

    // A freshly opened recording shows step 0, and the match buttons are disabled while it is
    // open.
    QVERIFY(reproducao.Abre(partida_));
    QVERIFY(reproducao.Ativa());
    QCOMPARE(reproducao.Passo(), 0L);
    // The match's commands are off; the field keeps its size.
    for (const char *botao : {"Botao_Inicializar", "Botao_Iniciar", "FaltaE1", "Bola_Presa"}) {
        QVERIFY2(!campo.findChild<QToolButton *>(botao)->isEnabled(), botao);
    }
    janela::PainelReproducao *painel = reproducao.Painel();
    QVERIFY(painel != nullptr && painel->isVisible());
    QCOMPARE(campo.Vista().size(), vista);
    // The replay panel makes the window taller instead of shrinking the field view.
    QVERIFY(campo.height() > tamanho.height());

    // Seek by dragging along the timeline.
    janela::LinhaDoTempo &linha = painel->Linha_Do_Tempo();
    // The drag goes from the column of step 100, through a midpoint, to the column of step 1500.
    // The step reached is whatever that last column maps to, which may be up to 10 steps off 1500
    // because a column covers several steps.
    const QPoint comeco(linha.Coluna_Do_Passo(100), linha.height() / 2);
    const QPoint fim(linha.Coluna_Do_Passo(1500), linha.height() / 2);
    QTest::mousePress(&linha, Qt::LeftButton, {}, comeco);
    QTest::mouseMove(&linha, QPoint((comeco.x() + fim.x()) / 2, fim.y()));
    QTest::mouseMove(&linha, fim);
    QTest::mouseRelease(&linha, Qt::LeftButton, {}, fim);
    const long buscado = reproducao.Passo();
    QCOMPARE(buscado, linha.Passo_Na_Coluna(fim.x()));
    QVERIFY(std::abs(buscado - 1500) <= 10);
    LeitorGravacao leitor(partida_.toStdString());
    const EstadoPartida estado = leitor.Linha(buscado).Estado;
    // Elapsed milliseconds become minutes and zero-padded seconds: 61000 ms shows as "Time 1:01",
    // 30000 ms as "Time 0:30".
    QCOMPARE(campo.Texto_Painel(2),
             QString("Time %1:%2")
                 .arg(estado.Tempo_Decorrido / 60000)
                 .arg((estado.Tempo_Decorrido % 60000) / 1000, 2, 10, QChar('0')));
    QVERIFY(painel->Texto_Passo().startsWith(QString("Passo %1 de 3000").arg(buscado)));

    // One step back with its button, one forward with its key, to the next
    // event (the free kick at 800 lies behind, the free ball ahead).
    QTest::mouseClick(campo.findChild<QToolButton *>("Reproducao_Passo_Atras"), Qt::LeftButton);
    QCOMPARE(reproducao.Passo(), buscado - 1);
    Tecla(campo, Qt::Key_Right);
    QCOMPARE(reproducao.Passo(), buscado);
    Tecla(campo, Qt::Key_PageDown);
    QCOMPARE(reproducao.Passo(), 2000L);
    Tecla(campo, Qt::Key_PageUp);
    QCOMPARE(reproducao.Passo(), 800L);

    // Four times: "+" twice from 1x, then play. 100 steps of 20 ms at four
    // times take 500 ms of the clock: the steps follow it, never ahead of
    // it, whatever the ticks that came in between.
    reproducao.Usa_Relogio([&agora] { return agora; });
    Tecla(campo, Qt::Key_Plus);
    Tecla(campo, Qt::Key_Plus);
    QCOMPARE(painel->Velocidade().currentText(), QString("4×"));
    QCOMPARE(reproducao.Velocidade(), 4.0);
    const long antes = reproducao.Passo();
    Tecla(campo, Qt::Key_Space);
    QVERIFY(reproducao.Tocando());
    QCOMPARE(reproducao.Avanca_Tiques(3), 3);
    QCOMPARE(reproducao.Passo(), antes);
    agora += std::chrono::milliseconds(499);
    QCOMPARE(reproducao.Avanca_Tiques(1), 1);
    QCOMPARE(reproducao.Passo(), antes + 99);
    agora += std::chrono::microseconds(999);
    QCOMPARE(reproducao.Avanca_Tiques(1), 1);
    QCOMPARE(reproducao.Passo(), antes + 99);
    agora += std::chrono::microseconds(1);
    QCOMPARE(reproducao.Avanca_Tiques(1), 1);
    QCOMPARE(reproducao.Passo(), antes + 100);
    Tecla(campo, Qt::Key_Space);
    QVERIFY(!reproducao.Tocando());
    // Once paused, a tick does no work (returns 0) however much time has passed.
    agora += std::chrono::milliseconds(500);
    QCOMPARE(reproducao.Avanca_Tiques(1), 0);
    QCOMPARE(reproducao.Passo(), antes + 100);
    // A second reader opened on the same file gives the same numbers at the reached step as the
    // reader kept since the seek.
    QCOMPARE(Numeros_Do_Estado(leitor.Linha(reproducao.Passo()).Estado),
             Numeros_Gravados(partida_, reproducao.Passo()));

    // Closing the replay: the live window as it was.
    Tecla(campo, Qt::Key_Escape);
    QVERIFY(!reproducao.Ativa());
    QCOMPARE(campo.size(), tamanho);
    QCOMPARE(Hash(campo.Partida().Estado), ao_vivo);
    QCOMPARE(campo.Texto_Painel(1), placar_ao_vivo);
    // Escape ends the replay. The clock shows zero because no live match was played in this
    // window.
    QCOMPARE(campo.Texto_Painel(2), QString("Tempo 0:00"));
    QVERIFY(campo.findChild<QToolButton *>("Botao_Inicializar")->isEnabled());
    // After closing, the panel may be destroyed or only hidden; either passes.
    QVERIFY(campo.findChild<QWidget *>("Painel_Reproducao") == nullptr ||
            !campo.findChild<QWidget *>("Painel_Reproducao")->isVisible());
}

// The live match recorded by the window, opened and shown at the step the
// live match stands at: the same pixels.
void TesteReproducao::figura_igual_a_da_partida_ao_vivo() {
    std::unique_ptr<janela::JanelaPrincipal> janela = Nova_Janela();
    QVERIFY(janela != nullptr);
    janela::JanelaPrincipal &campo = *janela;
    // Tatica1 and Tatica2 replace the default libraries, and the saved file names them for
    // Verificar to load again.
    campo.Define_Bibliotecas(Binario("Tatica1.so").toStdString(),
                             Binario("Tatica2.so").toStdString());
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    QVERIFY(Avanca_Passos(campo, 120));
    Clica(campo, "Botao_Paralizar");
    // Each step adds 20 ms to the elapsed time, so elapsed/20 is the last step number. For
    // example, 2400 ms means step 120.
    const long passo = campo.Partida().Estado.Tempo_Decorrido / 20;
    // copy() gives the saved picture its own pixels, so later drawing into the surface cannot
    // change it.
    const QImage ao_vivo = campo.Vista().Superficie().Imagem().copy();
    const QString relogio = campo.Texto_Painel(2);

    const QString arquivo = pasta_.filePath("ao-vivo.zandova");
    // An empty string means the save succeeded.
    QCOMPARE(campo.Reproducao().Salva_Partida(arquivo), QString());
    QVERIFY(campo.Reproducao().Abre(arquivo));
    QCOMPARE(campo.Reproducao().Gravacao()->Ultimo_Passo(), passo);
    Tecla(campo, Qt::Key_End);
    QCOMPARE(campo.Reproducao().Passo(), passo);
    QCOMPARE(Pixels_Diferentes(campo.Vista().Superficie().Imagem(), ao_vivo), 0);
    QCOMPARE(campo.Texto_Painel(2), relogio);
    // Reached from elsewhere, the step looks the same.
    Tecla(campo, Qt::Key_Home);
    QVERIFY(Pixels_Diferentes(campo.Vista().Superficie().Imagem(), ao_vivo) > 0);
    campo.Reproducao().Vai_Para(passo / 2);
    Tecla(campo, Qt::Key_End);
    QCOMPARE(Pixels_Diferentes(campo.Vista().Superficie().Imagem(), ao_vivo), 0);
    // The window's own recording plays again exactly: the load, the start,
    // the timer steps and the pause, with the libraries it names.
    {
        // Respondedor catches the one message box. The count is passo+1 because rows run from 0 to
        // passo.
        Respondedor respondedor;
        Escolhe(campo, "Acao_Verificar");
        QCOMPARE(respondedor.Vistas.size(), 1);
        QCOMPARE(respondedor.Vistas[0].Texto,
                 QString("Todos os %1 passos conferem com a gravação.").arg(passo + 1));
    }
    Tecla(campo, Qt::Key_Escape);
    QCOMPARE(Pixels_Diferentes(campo.Vista().Superficie().Imagem(), ao_vivo), 0);
}

// Followed a step at a time (F10) through a referee's set piece, whose
// resume the window pauses again: the recording plays again exactly.
void TesteReproducao::passos_um_a_um_com_o_arbitro_jogam_de_novo() {
    // The hurried referee is on, and after 20 timed steps the match is paused and advanced by 200
    // single steps from the menu. colocou records whether any of them landed in a placement, so
    // the file must hold a referee call and its resume.
    std::unique_ptr<janela::JanelaPrincipal> janela = Nova_Janela();
    QVERIFY(janela != nullptr);
    janela::JanelaPrincipal &campo = *janela;
    campo.Define_Bibliotecas(Binario("Tatica1.so").toStdString(),
                             Binario("Tatica2.so").toStdString());
    (void)Liga_Arbitro_Apressado(campo);
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    QVERIFY(Avanca_Passos(campo, 20));
    Clica(campo, "Botao_Paralizar");
    bool colocou = false;
    for (int n = 0; n < 200; ++n) {
        Escolhe(campo, "ItemMenu_Um_Passo");
        colocou = colocou || e_posicionamento(campo.Partida().Estado.Situacao);
    }
    QVERIFY(colocou);
    const long passo = campo.Partida().Estado.Tempo_Decorrido / 20;
    const QString arquivo = pasta_.filePath("um-a-um.zandova");
    QCOMPARE(campo.Reproducao().Salva_Partida(arquivo), QString());
    QVERIFY(campo.Reproducao().Abre(arquivo));
    Respondedor respondedor;
    Escolhe(campo, "Acao_Verificar");
    QCOMPARE(respondedor.Vistas.size(), 1);
    QCOMPARE(respondedor.Vistas[0].Texto,
             QString("Todos os %1 passos conferem com a gravação.").arg(passo + 1));
}

// Taken up at step N and resumed, the match plays the recorded steps
// after N.
void TesteReproducao::continuar_daqui_segue_a_partida_gravada() {
    // Precondition on the recording: rows 1201 to 1500 are plain, unpaused play. This keeps the
    // comparison away from presses recorded elsewhere, such as those at 800 and 2000.
    constexpr long kPassoN = 1200;
    LeitorGravacao leitor(partida_.toStdString());
    for (long k = kPassoN + 1; k <= kPassoN + 300; ++k) {
        const LinhaGravada linha = leitor.Linha(k);
        QVERIFY2(linha.Situacao_Inicial == Em_Jogo && !linha.Estado.Partida_Paralisada,
                 "the recorded steps after N must be plain play");
    }
    std::unique_ptr<janela::JanelaPrincipal> janela = Nova_Janela();
    QVERIFY(janela != nullptr);
    janela::JanelaPrincipal &campo = *janela;
    QVERIFY(campo.Reproducao().Abre(partida_));
    campo.Reproducao().Vai_Para(kPassoN);
    // Taking up the match closes the replay and loads the state of step 1200 held, with the timer
    // off. The new recording starts its header at step 1200.
    Escolhe(campo, "Acao_Continuar_Daqui");
    QVERIFY(!campo.Reproducao().Ativa());
    QVERIFY(campo.Partida_Retida());
    QCOMPARE(Numeros_Do_Estado(campo.Partida().Estado), Numeros_Gravados(partida_, kPassoN));
    QVERIFY(!campo.Cronometro().isActive());
    QVERIFY(campo.Texto_Painel(0).contains("Partida retomada no passo 1200"));
    QCOMPARE(campo.Gravador().Gravacao()->Cabecalho().Primeiro_Passo, kPassoN);

    // Botao_Continuar releases the hold and starts the timer.
    Clica(campo, "Botao_Continuar");
    QVERIFY(!campo.Partida_Retida());
    QVERIFY(campo.Cronometro().isActive());
    QVERIFY(Avanca_Passos(campo, 150));
    Clica(campo, "Botao_Paralizar");
    const int32_t tempo_n = leitor.Linha(kPassoN).Estado.Tempo_Decorrido;
    // Steps since N come from the elapsed time at 20 ms each: 150 steps add 3000 ms, giving 1200 +
    // 3000/20 = 1350.
    const long passo = kPassoN + (campo.Partida().Estado.Tempo_Decorrido - tempo_n) / 20;
    QCOMPARE(passo, kPassoN + 150);
    // Paused by the operator here, not in the recording: all else the same.
    EstadoPartida jogado = campo.Partida().Estado;
    jogado.Partida_Paralisada = false;
    jogado.Cronometro_Ligado = true;
    QCOMPARE(Numeros_Do_Estado(jogado), Numeros_Gravados(partida_, passo));
}

// Builds a copy of the shared recording with the same header, events and rows, except that the
// ball's Y at step 777 is raised by 3. Each file is then opened in a fresh window and checked with
// Verificar for its message and icon.
void TesteReproducao::verificar_acha_o_passo_editado() {
    const QString editada = pasta_.filePath("editada.zandova");
    {
        LeitorGravacao leitor(partida_.toStdString());
        EscritorGravacao escritor(leitor.Cabecalho());
        for (const EventoGravado &evento : leitor.Eventos()) {
            escritor.Evento(evento);
        }
        for (long k = 0; k <= leitor.Ultimo_Passo(); ++k) {
            LinhaGravada linha = leitor.Linha(k);
            if (k == 777) {
                linha.Estado.Bola.Y = static_cast<int16_t>(linha.Estado.Bola.Y + 3);
            }
            escritor.Linha(linha);
        }
        // The writer saves here, inside its scope, before any window reads the file.
        escritor.Escreve(editada.toStdString());
    }
    struct Caso {
        QString arquivo;
        QString texto;
        QMessageBox::Icon icone;
    };
    const Caso casos[] = {
        {partida_, "Todos os 3001 passos conferem com a gravação.", QMessageBox::Information},
        {editada, "O passo 777 difere da gravação: bola_y is ", QMessageBox::Warning},
    };
    for (const Caso &caso : casos) {
        std::unique_ptr<janela::JanelaPrincipal> janela = Nova_Janela();
        QVERIFY(janela != nullptr);
        QVERIFY(janela->Reproducao().Abre(caso.arquivo));
        Respondedor respondedor;
        Escolhe(*janela, "Acao_Verificar");
        QCOMPARE(respondedor.Vistas.size(), 1);
        QVERIFY2(respondedor.Vistas[0].Texto.startsWith(caso.texto),
                 qPrintable(respondedor.Vistas[0].Texto));
        QCOMPARE(respondedor.Vistas[0].Icone, caso.icone);
    }
}

// Deleting every recording the folder lists leaves, with nothing opened, no match to analyse, and
// the button must say so in a message box.
void TesteReproducao::analise_e_exportacoes() {
    std::unique_ptr<janela::JanelaPrincipal> janela = Nova_Janela();
    QVERIFY(janela != nullptr);
    janela::JanelaPrincipal &campo = *janela;
    {
        // No match played yet and none open: the button says so.
        janela::PastaGravacoes &pasta = campo.Pasta();
        for (const QString &arquivo : pasta.Gravacoes()) {
            QFile::remove(arquivo);
        }
        Respondedor respondedor;
        Clica(campo, "Botao_Informacoes");
        QCOMPARE(respondedor.Vistas.size(), 1);
        QVERIFY(respondedor.Vistas[0].Texto.startsWith("Nenhuma partida para analisar"));
    }
    // With a file open, the same button opens the analysis of that file instead.
    QVERIFY(campo.Reproducao().Abre(partida_));
    Clica(campo, "Botao_Informacoes");
    janela::JanelaAnalise *analise = campo.Reproducao().Analise();
    QVERIFY(analise != nullptr && analise->isVisible());
    QVERIFY(analise->findChild<QLabel *>("Resumo_Analise")
                ->text()
                .startsWith("Azul (AgitadaAzul.so) "));
    QCOMPARE(analise->findChild<QTabWidget *>("Abas_Analise")->count(), 3);
    LeitorGravacao leitor(partida_.toStdString());
    // The window's play-step count must equal a fresh Analisa of the same file.
    QCOMPARE(analise->Analise().Passos_De_Jogo, Analisa(leitor).Passos_De_Jogo);

    const QString png = pasta_.filePath("analise.png");
    const QString html = pasta_.filePath("analise.html");
    // Both exports return an empty string on success. The PNG must have the full figure's size,
    // and the HTML must include the ball-possession section. A path that cannot be written returns
    // a message instead of an empty string.
    QCOMPARE(analise->Exporta_Png(png), QString());
    QCOMPARE(analise->Exporta_Html(html), QString());
    QImage figura(png);
    QCOMPARE(figura.size(), analise->Figura_Completa().size());
    QFile relatorio(html);
    QVERIFY(relatorio.open(QIODevice::ReadOnly));
    QVERIFY(relatorio.readAll().contains("<h2>Posse de bola</h2>"));
    QVERIFY(analise->Exporta_Png("/nonexistent/a.png").startsWith("Não foi possível gravar"));
}

// The value is QTest's failure count for this class, which main adds to the others.
int Executa_Teste_Reproducao(int argc, char **argv) {
    TesteReproducao teste;
    return QTest::qExec(&teste, argc, argv);
}

} // namespace zandova::teste_janela

#include "replay_test.moc"
