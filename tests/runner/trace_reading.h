// The runner's CSV trace read back, for the tests that run the runner.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zandova::teste {

// One value per column per row.
struct Rastro {
    std::vector<std::string> colunas;
    std::vector<std::vector<long>> linhas;

    long Valor(std::size_t linha, const std::string &coluna) const {
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            if (colunas[i] == coluna) {
                return linhas.at(linha).at(i);
            }
        }
        ADD_FAILURE() << "no column " << coluna;
        return 0;
    }
};

// Every row must be whole numbers, as many as the header has columns.
inline Rastro Le_Rastro(const std::string &texto) {
    Rastro rastro;
    std::istringstream entrada(texto);
    std::string linha;
    std::getline(entrada, linha);
    std::istringstream cabecalho(linha);
    for (std::string coluna; std::getline(cabecalho, coluna, ',');) {
        rastro.colunas.push_back(coluna);
    }
    while (std::getline(entrada, linha)) {
        std::istringstream campos(linha);
        std::vector<long> valores;
        for (std::string campo; std::getline(campos, campo, ',');) {
            std::size_t fim = 0;
            valores.push_back(std::stol(campo, &fim));
            EXPECT_EQ(fim, campo.size()) << "not a number: " << campo;
        }
        EXPECT_EQ(valores.size(), rastro.colunas.size()) << linha;
        rastro.linhas.push_back(valores);
    }
    return rastro;
}

} // namespace zandova::teste
