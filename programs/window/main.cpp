// zandova: the simulator's window. The two strategy libraries are loaded
// (each into a host process of its own) before anything of Qt exists, so
// that a missing or broken library is reported on the terminal and no
// window opens.
#include "recording/match_file.h"
#include "window/display_check.h"
#include "window/main_window.h"
#include "window/options.h"
#include "window/replay_controller.h"
#include "window/strategy_source.h"
#include "zandova/referee/ruleset.h"
#include "zandova/strategy.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>

using namespace zandova;

int main(int argc, char **argv) {
    janela::OpcoesPrograma opcoes;
    try {
        // Every argument after the program name goes to the option parser. A usage error prints
        // its message and the usage text, then exits with the usage code.
        opcoes = janela::Le_Opcoes(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const janela::ErroUso &erro) {
        std::cerr << "zandova: " << erro.what() << '\n' << janela::kUso;
        return janela::kSaidaUso;
    }
    if (opcoes.Ajuda) {
        std::cout << janela::kUso;
        return 0;
    }

    std::unique_ptr<janela::FonteEstrategias> estrategias;
    try {
        // Libraries named on the command line replace the defaults. The per-call limit is read as
        // milliseconds.
        estrategias = std::make_unique<janela::FonteEstrategias>(
            Caminho_Biblioteca(opcoes.Azul, kBibliotecaAzulPadrao),
            Caminho_Biblioteca(opcoes.Amarela, kBibliotecaAmarelaPadrao),
            std::chrono::milliseconds(opcoes.Limite_Chamada));
    } catch (const ErroEstrategia &erro) {
        // The strategy error may span several lines, and each line gets the program prefix on the
        // terminal.
        std::istringstream linhas(erro.what());
        for (std::string linha; std::getline(linhas, linha);) {
            std::cerr << "zandova: " << linha << '\n';
        }
        return janela::kSaidaBiblioteca;
    }

    // The display check gets the options meant for Qt and a reader of environment variables. A
    // returned reason means no window can open.
    if (const auto motivo = janela::Motivo_Sem_Tela(
            opcoes.Para_Qt, [](const char *nome) -> const char * { return std::getenv(nome); })) {
        std::cerr << "zandova: " << *motivo << '\n';
        return janela::kSaidaSemTela;
    }

    // The default rules stand unless a rules file was named.
    RegrasArbitro regras = Regras_Padrao();
    if (!opcoes.Regras.empty()) {
        try {
            regras = Le_Regras(opcoes.Regras);
        } catch (const ErroRegras &erro) {
            std::cerr << "zandova: " << erro.what() << '\n';
            return janela::kSaidaRegras;
        }
    }
    // A match file that cannot be read is said here, before any window.
    if (!opcoes.Reproducao.empty()) {
        try {
            // The reader is built only so that an unreadable file fails here, before Qt. It is
            // dropped at once, and the window opens the file again later.
            LeitorGravacao gravacao(opcoes.Reproducao);
        } catch (const ErroGravacao &erro) {
            std::cerr << "zandova: " << erro.what() << '\n';
            return janela::kSaidaArquivo;
        }
    }

    // Qt gets a new argv: the program name plus the strings in opcoes.Para_Qt, which must outlive
    // the application. With two Qt options, argc_qt is 3 and the vector holds 4 entries, the last
    // a null pointer.
    std::vector<char *> argv_qt{argv[0]};
    for (std::string &argumento : opcoes.Para_Qt) {
        argv_qt.push_back(argumento.data());
    }
    int argc_qt = static_cast<int>(argv_qt.size());
    argv_qt.push_back(nullptr);
    QApplication aplicacao(argc_qt, argv_qt.data());
    QApplication::setApplicationName("Zandova");
    // Qt took the options it knows; anything left is nobody's.
    if (const QStringList resto = QApplication::arguments().mid(1); !resto.isEmpty()) {
        std::cerr << "zandova: unknown option '" << resto.first().toStdString() << "'\n"
                  << janela::kUso;
        return janela::kSaidaUso;
    }

    // estrategias is declared before campo, so the source it points to outlives the window.
    janela::JanelaPrincipal campo(estrategias->Funcoes());
    campo.Usa_Fonte_Estrategias(estrategias.get());
    campo.Define_Regras_Arbitro(regras);
    campo.Define_Bibliotecas(estrategias->Isolada(CorEquipe::Azul).Caminho(),
                             estrategias->Isolada(CorEquipe::Amarelo).Caminho());
    campo.show();
    // A file that passed the early check can still fail to open here. The program then exits with
    // the file code, with the window already shown.
    if (!opcoes.Reproducao.empty() &&
        !campo.Reproducao().Abre(QString::fromStdString(opcoes.Reproducao))) {
        return janela::kSaidaArquivo;
    }
    return QApplication::exec();
}
