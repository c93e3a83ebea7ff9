#include "app/options.h"

#include <optional>

namespace zandova::janela {

OpcoesPrograma Le_Opcoes(const std::vector<std::string> &argumentos) {
    OpcoesPrograma opcoes;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        std::string nome = argumentos[i];
        std::optional<std::string> valor;
        if (const std::size_t igual = nome.find('=');
            nome.rfind("--", 0) == 0 && igual != std::string::npos) {
            valor = nome.substr(igual + 1);
            nome = nome.substr(0, igual);
        }
        if (nome == "--help" || nome == "-h") {
            opcoes.Ajuda = true;
            continue;
        }
        if (nome != "--blue" && nome != "--yellow") {
            opcoes.Para_Qt.push_back(argumentos[i]);
            continue;
        }
        if (!valor) {
            if (i + 1 >= argumentos.size()) {
                throw ErroUso(nome + " needs a library path");
            }
            valor = argumentos[++i];
        }
        if (valor->empty()) {
            throw ErroUso(nome + " needs a library path");
        }
        (nome == "--blue" ? opcoes.Azul : opcoes.Amarela) = *valor;
    }
    return opcoes;
}

} // namespace zandova::janela
