/*
 * Builds the program options by registering one handler per flag with linha::LeitorOpcoes and
 * letting it read the argument list. Each handler writes straight into opcoes. An empty value for
 * a path or file flag throws ErroUso.
 */
#include "app/options.h"

#include "tools/command_line.h"

namespace zandova::janela {

OpcoesPrograma Le_Opcoes(const std::vector<std::string> &argumentos) {
    OpcoesPrograma opcoes;
    linha::LeitorOpcoes leitor;
    leitor.Sem_Valor("--help", [&] { opcoes.Ajuda = true; });
    leitor.Sem_Valor("-h", [&] { opcoes.Ajuda = true; });
    // Makes the handler for one library flag. opcao is captured by value because the caller passes
    // a temporary string. destino is captured by reference and points into opcoes, which outlives
    // the reading.
    const auto biblioteca = [](const std::string &opcao, std::string &destino) {
        return [&destino, opcao](const std::string &valor) {
            if (valor.empty()) {
                throw ErroUso(opcao + " needs a library path");
            }
            destino = valor;
        };
    };
    leitor.Com_Valor("--blue", biblioteca("--blue", opcoes.Azul), "a library path");
    leitor.Com_Valor("--yellow", biblioteca("--yellow", opcoes.Amarela), "a library path");
    leitor.Com_Valor(
        "--rules",
        [&](const std::string &valor) {
            if (valor.empty()) {
                throw ErroUso("--rules needs a file name");
            }
            opcoes.Regras = valor;
        },
        "a file name");
    leitor.Com_Valor(
        "--replay",
        [&](const std::string &valor) {
            if (valor.empty()) {
                throw ErroUso("--replay needs a match file");
            }
            opcoes.Reproducao = valor;
        },
        "a match file");
    leitor.Com_Valor("--call-limit", [&](const std::string &valor) {
        // The call limit must be a number from 1 to 3,600,000, as checked by linha::Numero.
        opcoes.Limite_Chamada = linha::Numero(valor, "--call-limit", 1, 3'600'000);
    });
    // Whatever is not ours goes to Qt (-platform, -style...).
    opcoes.Para_Qt = leitor.Le(argumentos, true);
    return opcoes;
}

} // namespace zandova::janela
