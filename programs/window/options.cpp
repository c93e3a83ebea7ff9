/*
 * Turns the arguments after the program's name into an OpcoesPrograma. Each known option is
 * registered with the reader together with a callback that stores its value, and the reader then
 * walks the list once. Whatever the reader does not claim is kept, in its order, for Qt.
 */
#include "window/options.h"

#include "command_line/command_line.h"

namespace zandova::janela {

OpcoesPrograma Le_Opcoes(const std::vector<std::string> &argumentos) {
    OpcoesPrograma opcoes;
    linha::LeitorOpcoes leitor;
    // Both spellings of help only set Ajuda.
    leitor.Sem_Valor("--help", [&] { opcoes.Ajuda = true; });
    leitor.Sem_Valor("-h", [&] { opcoes.Ajuda = true; });
    leitor.Com_Caminho(
        "--blue", [&](const std::string &v) { opcoes.Azul = linha::Biblioteca("--blue", v); },
        "a library path or nivel:N");
    leitor.Com_Caminho(
        "--yellow",
        [&](const std::string &v) { opcoes.Amarela = linha::Biblioteca("--yellow", v); },
        "a library path or nivel:N");
    leitor.Com_Caminho("--rules", [&](const std::string &v) { opcoes.Regras = v; });
    leitor.Com_Caminho(
        "--replay", [&](const std::string &v) { opcoes.Reproducao = v; }, "a match file");
    leitor.Com_Valor("--call-limit", [&](const std::string &valor) {
        // The limit is checked against 1 to 3'600'000 ms, which is at most one hour, and the
        // option's name is passed along with the value.
        opcoes.Limite_Chamada = linha::Numero(valor, "--call-limit", 1, 3'600'000);
    });
    // Whatever is not ours goes to Qt (-platform, -style...).
    opcoes.Para_Qt = leitor.Le(argumentos, true);
    return opcoes;
}

} // namespace zandova::janela
