// The window tests: run on the offscreen platform, no person needed.
#include <QApplication>
#include <QStandardPaths>

namespace zandova::teste_janela {
int Executa_Teste_Comandos(int argc, char **argv);
int Executa_Teste_Figura(int argc, char **argv);
int Executa_Teste_Programa(int argc, char **argv);
int Executa_Teste_Arbitro(int argc, char **argv);
int Executa_Teste_Reproducao(int argc, char **argv);
int Executa_Teste_Estrategias(int argc, char **argv);
int Executa_Teste_Desenhos(int argc, char **argv);
} // namespace zandova::teste_janela

int main(int argc, char **argv) {
    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName("Zandova");
    // The windows record their matches into a test folder, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    using namespace zandova::teste_janela;
    int falhas = 0;
    falhas += Executa_Teste_Comandos(argc, argv);
    falhas += Executa_Teste_Figura(argc, argv);
    falhas += Executa_Teste_Programa(argc, argv);
    falhas += Executa_Teste_Arbitro(argc, argv);
    falhas += Executa_Teste_Reproducao(argc, argv);
    falhas += Executa_Teste_Estrategias(argc, argv);
    falhas += Executa_Teste_Desenhos(argc, argv);
    return falhas == 0 ? 0 : 1;
}
