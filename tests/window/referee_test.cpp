// The automatic referee in the window: off at start, turned on from the
// Configuração menu, its call pressed like the button and explained in the
// status bar, play resuming after the set piece is placed.
#include "window_fixture.h"

#include "recording/operator_recorder.h"
#include "session/match_session.h"
#include "zandova/match_state.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace zandova::teste_janela {

namespace {

// The referee on, calling soon, and the match loaded and started.
RegrasArbitro Inicia_Com_Arbitro(janela::JanelaPrincipal &campo) {
    const RegrasArbitro regras = Liga_Arbitro_Apressado(campo);
    Clica(campo, "Botao_Inicializar");
    Clica(campo, "Botao_Iniciar");
    return regras;
}

} // namespace

class TesteArbitro : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void desligado_no_inicio();
    void chama_bola_presa_e_o_jogo_segue();
    void julga_como_a_partida_automatica();

  private:
    std::unique_ptr<janela::JanelaPrincipal> campo_;
};

void TesteArbitro::init() {
    campo_ = Nova_Janela();
    QVERIFY(campo_ != nullptr);
}

void TesteArbitro::cleanup() { campo_.reset(); }

void TesteArbitro::desligado_no_inicio() {
    QAction *item = campo_->findChild<QAction *>("ItemMenu_Arbitro");
    QVERIFY(item != nullptr);
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
    QVERIFY(!campo_->Arbitro_Ligado());
    QCOMPARE(item->text(), QString::fromUtf8("&Árbitro automático"));
    // In the Configuração menu, beside its other items.
    QMenu *configuracao = nullptr;
    for (QAction *menu : campo_->menuBar()->actions()) {
        if (menu->text() == QString::fromUtf8("&Configuração")) {
            configuracao = menu->menu();
        }
    }
    QVERIFY(configuracao != nullptr);
    QVERIFY(configuracao->actions().contains(item));
    QCOMPARE(configuracao->actions().first()->text(), QString::fromUtf8("&Robôs"));
}

// The sample strategies leave the ball still soon after the kick-off; with
// a referee that waits 50 rows the first call comes within seconds of play.
void TesteArbitro::chama_bola_presa_e_o_jogo_segue() {
    janela::JanelaPrincipal &campo = *campo_;
    (void)Inicia_Com_Arbitro(campo);
    QVERIFY(campo.Arbitro_Ligado());

    // The call is pressed as the operator presses Bola_Presa: the next step
    // places a free ball in the ball's quarter.
    // Thirty seconds of play at most.
    QVERIFY(Avanca_Ate(
        campo,
        [&] {
            const uint8_t s = campo.Partida().Estado.Situacao;
            return s >= Bola_Presa_Q1 && s <= Bola_Presa_Q4;
        },
        1500));
    const QString texto = campo.Texto_Painel(0);
    QVERIFY2(
        texto.startsWith(QString::fromUtf8("Árbitro: bola presa há 1 s, bola presa no quadrante ")),
        qPrintable(texto));
    const uint8_t quadrante = campo.Partida().Estado.Situacao - Bola_Presa_Q1 + 1;
    QVERIFY2(texto.endsWith(QString::number(quadrante)), qPrintable(texto));

    // Play resumes after the placement, as in the runner.
    QVERIFY(Avanca_Ate(
        campo, [&] { return campo.Partida().Estado.Situacao == Em_Jogo; }, 250));
    QVERIFY(campo.Cronometro().isActive());
    QVERIFY(!campo.Partida().Estado.Partida_Paralisada);
    const int32_t tempo = campo.Partida().Estado.Tempo_Decorrido;
    QVERIFY(Avanca_Passos(campo, 5));
    QVERIFY(campo.Partida().Estado.Tempo_Decorrido > tempo);

    // Off again: the window is back to the bare rules.
    Escolhe(campo, "ItemMenu_Arbitro");
    QVERIFY(!campo.Arbitro_Ligado());
}

// The referee beside the operator is the session's, and judges as an
// unattended match's does: with no press of the operator's, the window's
// match is, step by step, the same as the session's unattended match
// with that ruleset, calls and resumes after their placements included,
// up to the first goal (after which the window waits for the operator).
void TesteArbitro::julga_como_a_partida_automatica() {
    janela::JanelaPrincipal &campo = *campo_;
    const RegrasArbitro regras = Inicia_Com_Arbitro(campo);
    QVERIFY(campo.Arbitro_Ligado());

    DescricaoPartida descricao;
    descricao.Regras = regras;
    SessaoPartida automatica(Estrategias_Da_Amostra(), descricao);
    (void)automatica.Carrega();
    automatica.Inicia();
    QCOMPARE(Hash(campo.Partida().Estado), Hash(automatica.Estado()));
    long passos = 0;
    while (passos < 3000 &&
           campo.Partida().Estado.Gols_Azul + campo.Partida().Estado.Gols_Amarelo == 0) {
        QCOMPARE(campo.Avanca_Cronometro(1), 1);
        (void)automatica.Avanca();
        ++passos;
        // The window presses a call, and resumes after its placement, as
        // soon as the step is over; an unattended match just before the
        // next one: between the steps only the situation and the pause
        // may differ, never a robot, the ball, the score or the clock.
        const EstadoPartida &janela = campo.Partida().Estado;
        EstadoPartida sem_operador = automatica.Estado();
        sem_operador.Situacao = janela.Situacao;
        sem_operador.Partida_Paralisada = janela.Partida_Paralisada;
        sem_operador.Cronometro_Ligado = janela.Cronometro_Ligado;
        QVERIFY2(Hash(janela) == Hash(sem_operador), qPrintable(QString("step %1").arg(passos)));
    }
    QVERIFY2(automatica.Partida().Chamadas().Total() >= 3,
             qPrintable(QString::fromStdString(automatica.Partida().Chamadas().Resumo())));
    // The window's recording notes each call as the referee's press.
    const EscritorGravacao *gravacao = campo.Gravador().Gravacao();
    QVERIFY(gravacao != nullptr);
    long do_arbitro = 0;
    for (const EventoGravado &evento : gravacao->Eventos()) {
        do_arbitro += evento.Origem == OrigemEvento::Arbitro && evento.Botao != Comando::Recomecar;
    }
    QCOMPARE(do_arbitro, automatica.Partida().Chamadas().Total());
}

int Executa_Teste_Arbitro(int argc, char **argv) {
    TesteArbitro teste;
    return QTest::qExec(&teste, argc, argv);
}

} // namespace zandova::teste_janela

#include "referee_test.moc"
