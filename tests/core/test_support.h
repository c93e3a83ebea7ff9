// Shared fixtures of the core tests: in-process strategies and a match
// that records what it shows.
#pragma once

#include "match/campo.h"
#include "match/headless_window.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zandova::teste {

// A strategy that writes nothing: the commands stay as the test set them.
void Estrategia_Parada(TEstadoEquipe *, const TEstadoEquipe *, const TEstadoEquipe *,
                       const TEstadoObjeto *, uint8_t);

// Where the build put the programs and the sample libraries.
std::filesystem::path Diretorio_Binarios();

// What a program run by a test did.
struct ResultadoProcesso {
    int Codigo_Saida = -1;
    std::string Saida;
    std::string Erro;
};

// Runs a program of the build (argumentos[0] is its path) without a shell,
// capturing its standard output and error.
ResultadoProcesso Executa(const std::vector<std::string> &argumentos);

// A match with in-process strategies and a headless window.
struct PartidaTeste {
    explicit PartidaTeste(Estrategias estrategias = {Estrategia_Parada, Estrategia_Parada})
        : campo(estrategias, janela) {}
    JanelaSemTela janela;
    TCampo campo;
};

} // namespace zandova::teste
