// The table of faults that every front end's tests play (crash, exit, no
// answer), read from hostile_faults.json, which the Python tests read too:
// one list of what a failing strategy does and how each front end names it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zandova::teste {

struct FalhaHostil {
    std::string Nome;  // "crash", "exit", "hang"
    std::string Como;  // the value of ZANDOVA_TESTE_FALHA
    int Saida = 0;     // the runner's exit status
    std::string Causa; // in English
    std::string Causa_Janela;
};

// A test's name shows the fault's, not its bytes.
inline void PrintTo(const FalhaHostil &falha, std::ostream *saida) { *saida << falha.Nome; }

struct TabelaFalhas {
    std::string Biblioteca; // without ".so"
    long Passo = 0;         // the timer step the library fails at
    long Limite_Chamada_Ms = 0;
    std::vector<FalhaHostil> Falhas;
};

inline const TabelaFalhas &Tabela_Falhas() {
    static const TabelaFalhas tabela = [] {
        std::ifstream arquivo(ZANDOVA_HOSTILE_FAULTS);
        if (!arquivo) {
            throw std::runtime_error("cannot read " ZANDOVA_HOSTILE_FAULTS);
        }
        const nlohmann::json json = nlohmann::json::parse(arquivo);
        TabelaFalhas t;
        t.Biblioteca = json.at("library");
        t.Passo = json.at("step");
        t.Limite_Chamada_Ms = json.at("call_limit_ms");
        for (const nlohmann::json &f : json.at("faults")) {
            t.Falhas.push_back({f.at("name"), f.at("ZANDOVA_TESTE_FALHA"), f.at("status"),
                                f.at("cause"), f.at("causa")});
        }
        return t;
    }();
    return tabela;
}

// The library fails while it lives: set from the constructor to the
// destructor (the hosts it starts inherit the environment).
class FalhaAtiva {
  public:
    explicit FalhaAtiva(const FalhaHostil &falha) {
        ::setenv("ZANDOVA_TESTE_FALHA", falha.Como.c_str(), 1);
        ::setenv("ZANDOVA_TESTE_PASSO", std::to_string(Tabela_Falhas().Passo).c_str(), 1);
    }
    ~FalhaAtiva() {
        ::unsetenv("ZANDOVA_TESTE_FALHA");
        ::unsetenv("ZANDOVA_TESTE_PASSO");
    }
    FalhaAtiva(const FalhaAtiva &) = delete;
    FalhaAtiva &operator=(const FalhaAtiva &) = delete;
};

} // namespace zandova::teste
