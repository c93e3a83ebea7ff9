// The program's command line and start-up failures: what it says before any
// window exists.
#include "window/options.h"
#include "zandova/strategy.h"

#include <QProcess>
#include <QTest>

namespace zandova::teste_janela {

// Two kinds of check on startup behaviour. opcoes calls Le_Opcoes in the same process and inspects
// the parsed result or its ErroUso. linha_de_comando starts the built program as a child process
// and looks only at its exit code and printed text.
class TestePrograma : public QObject {
    Q_OBJECT

  private slots:
    void opcoes_data();
    void opcoes();
    void linha_de_comando_data();
    void linha_de_comando();
};

// Each row gives the arguments, the expected blue and yellow values, the arguments left for Qt,
// and the exact error text. An empty error means parsing must succeed. The value may follow as the
// next argument ("--blue a.so") or after "=" ("--yellow=b.so").
void TestePrograma::opcoes_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("azul");
    QTest::addColumn<QString>("amarela");
    QTest::addColumn<QStringList>("para_qt");
    QTest::addColumn<QString>("erro");
    QTest::newRow("nada") << QStringList{} << ""
                          << "" << QStringList{} << "";
    QTest::newRow("as duas") << QStringList{"--blue", "a.so", "--yellow=b.so"} << "a.so"
                             << "b.so" << QStringList{} << "";
    // Qt's own options pass through untouched and in order in Para_Qt, while the strategy option
    // among them is still read.
    QTest::newRow("opções do Qt ficam para o Qt")
        << QStringList{"-platform", "offscreen", "--yellow", "b.so"} << ""
        << "b.so" << QStringList{"-platform", "offscreen"} << "";
    QTest::newRow("sem valor") << QStringList{"--blue"} << ""
                               << "" << QStringList{} << "--blue needs a library path or nivel:N";
    // An "=" with nothing after it is rejected with the same text as an option given no value at
    // all.
    QTest::newRow("valor vazio") << QStringList{"--yellow="} << ""
                                 << "" << QStringList{}
                                 << "--yellow needs a library path or nivel:N";
    // The expected path comes from Biblioteca_Do_Nivel itself, so the row holds wherever the
    // ladder libraries live. The result is dereferenced, so "nivel:2" must resolve.
    QTest::newRow("nível da escada")
        << QStringList{"--blue", "nivel:2"}
        << QString::fromStdString(Biblioteca_Do_Nivel("nivel:2")->string()) << "" << QStringList{}
        << "";
    QTest::newRow("nível que não há")
        << QStringList{"--yellow", "nivel:7"} << ""
        << "" << QStringList{}
        << "--yellow: nivel:7: no such level of the ladder (nivel:1 to nivel:4)";
    QTest::newRow("partida sem arquivo") << QStringList{"--replay"} << ""
                                         << "" << QStringList{} << "--replay needs a match file";
}

// The QStringList is converted to the std::vector<std::string> that Le_Opcoes takes. A row
// expecting an error fails if parsing returns. A row expecting success fails if ErroUso is thrown,
// because its non-empty what() then differs from the empty erro.
void TestePrograma::opcoes() {
    QFETCH(QStringList, argumentos);
    QFETCH(QString, azul);
    QFETCH(QString, amarela);
    QFETCH(QStringList, para_qt);
    QFETCH(QString, erro);
    std::vector<std::string> lista;
    for (const QString &argumento : argumentos) {
        lista.push_back(argumento.toStdString());
    }
    try {
        const janela::OpcoesPrograma opcoes = janela::Le_Opcoes(lista);
        QVERIFY2(erro.isEmpty(), "an error was expected");
        QCOMPARE(QString::fromStdString(opcoes.Azul), azul);
        QCOMPARE(QString::fromStdString(opcoes.Amarela), amarela);
        QStringList resto;
        for (const std::string &argumento : opcoes.Para_Qt) {
            resto << QString::fromStdString(argumento);
        }
        QCOMPARE(resto, para_qt);
    } catch (const janela::ErroUso &e) {
        QCOMPARE(QString(e.what()), erro);
    }
}

// Exit codes by kind: 0 for help, 1 for a library that cannot be used, 2 for a usage mistake, 4
// for a match file that cannot be opened. The expected text only has to appear somewhere in the
// output, so "--yellow needs a library path" matches the longer message.
void TestePrograma::linha_de_comando_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("saida");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("ajuda") << QStringList{"--help"} << 0 << "usage: zandova [--blue LIB]";
    QTest::newRow("biblioteca ausente") << QStringList{"--blue", "/nonexistent/Tatica9.so"} << 1
                                        << "zandova: /nonexistent/Tatica9.so: file not found";
    QTest::newRow("biblioteca que não é biblioteca")
        << QStringList{"--yellow", "/"} << 1 << "is a directory, not a strategy library";
    QTest::newRow("opção sem valor")
        << QStringList{"--yellow"} << 2 << "zandova: --yellow needs a library path";
    QTest::newRow("partida que não abre")
        << QStringList{"--replay", "/nonexistent/partida.zandova"} << 4
        << "zandova: /nonexistent/partida.zandova: cannot open the match file";
    QTest::newRow("opção desconhecida")
        << QStringList{"--bleu", "x.so"} << 2 << "zandova: unknown option '--bleu'";
}

// The binary is taken from ZANDOVA_BIN_DIR. A run longer than 20 s fails the test, and a crash
// fails the NormalExit check before the code is read. Standard output and standard error are
// joined, so the message may be on either stream.
void TestePrograma::linha_de_comando() {
    QFETCH(QStringList, argumentos);
    QFETCH(int, saida);
    QFETCH(QString, esperado);
    QProcess programa;
    programa.start(QString(ZANDOVA_BIN_DIR) + "/zandova", argumentos);
    QVERIFY(programa.waitForFinished(20000));
    QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programa.exitCode(), saida);
    const QString texto = QString::fromUtf8(programa.readAllStandardOutput()) +
                          QString::fromUtf8(programa.readAllStandardError());
    QVERIFY2(texto.contains(esperado), qPrintable(texto));
}

// The value is QTest's failure count for this class, which main adds to the others.
int Executa_Teste_Programa(int argc, char **argv) {
    TestePrograma teste;
    return QTest::qExec(&teste, argc, argv);
}

} // namespace zandova::teste_janela

#include "program_test.moc"
