// A strategy in a host process: it answers as the library does in this
// process, and a crash, an exit, a hang or a library that cannot be loaded
// ends only the host, with the reason; the host can be started again.
#include "sample_strategies_in_process.h"
#include "test_support.h"
#include "zandova/isolated_strategy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>

namespace zandova {
namespace {

namespace fs = std::filesystem;

fs::path Biblioteca(const std::string &nome) {
    return teste::Diretorio_Binarios() / (nome + ".so");
}

EstrategiaIsolada::Configuracao Configuracao(int limite_ms) {
    EstrategiaIsolada::Configuracao configuracao;
    configuracao.Host = teste::Diretorio_Binarios() / kProgramaHost;
    configuracao.Limite_Chamada = std::chrono::milliseconds(limite_ms);
    return configuracao;
}

bool Chama(EstrategiaIsolada &isolada, TEstadoEquipe &comandos, uint8_t situacao) {
    const Estrategia e = isolada.Como_Estrategia();
    const TEstadoEquipe azul{};
    const TEstadoEquipe amarelo{};
    const TEstadoObjeto bola{};
    return e.Chama(e.Contexto, &comandos, &azul, &amarelo, &bola, situacao);
}

// The host answers every situation as the library answers in this process,
// told its colour: the yellow sample from the blue file.
TEST(EstrategiaIsolada, RespondeComoABiblioteca) {
    EstrategiaIsolada isolada(Biblioteca("Tatica1"), CorEquipe::Amarelo, Configuracao(1000));
    Define_Lado_Tatica2(Numero_Equipe(CorEquipe::Amarelo));
    for (uint8_t situacao = 0; situacao <= Em_Espera; ++situacao) {
        TEstadoEquipe no_host{{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}};
        TEstadoEquipe aqui = no_host;
        ASSERT_TRUE(Chama(isolada, no_host, situacao));
        const TEstadoEquipe azul{};
        const TEstadoEquipe amarelo{};
        const TEstadoObjeto bola{};
        Acoes_Robos_Tatica2(&aqui, &azul, &amarelo, &bola, situacao);
        EXPECT_EQ(0, std::memcmp(&aqui, &no_host, sizeof aqui)) << int{situacao};
    }
    EXPECT_TRUE(isolada.Respondendo());
    EXPECT_GT(isolada.Duracao_Ultima_Chamada_Ns(), 0);
}

struct CasoFalha {
    const char *biblioteca;
    FalhaEstrategia::Motivo motivo;
    int sinal;
};

class FalhaNoHost : public testing::TestWithParam<CasoFalha> {};

// The library fails at its 50th call: that call and every one after it
// answer false, the reason is kept, and a new host answers again.
TEST_P(FalhaNoHost, OMotivoFicaEOHostRecomeca) {
    const CasoFalha &caso = GetParam();
    EstrategiaIsolada isolada(Biblioteca(caso.biblioteca), CorEquipe::Azul, Configuracao(150));
    TEstadoEquipe comandos{};
    for (int chamada = 1; chamada < 50; ++chamada) {
        ASSERT_TRUE(Chama(isolada, comandos, Em_Jogo)) << chamada;
    }
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_FALSE(Chama(isolada, comandos, Em_Jogo));
    const auto duracao = std::chrono::steady_clock::now() - inicio;
    ASSERT_TRUE(isolada.Falha().has_value());
    EXPECT_EQ(isolada.Falha()->Tipo, caso.motivo);
    if (caso.motivo == FalhaEstrategia::Motivo::Sinal) {
        EXPECT_EQ(isolada.Falha()->Sinal, caso.sinal);
    } else if (caso.motivo == FalhaEstrategia::Motivo::Saida) {
        EXPECT_EQ(isolada.Falha()->Status, 0);
    } else {
        EXPECT_EQ(isolada.Falha()->Limite_Ms, 150);
        EXPECT_GE(duracao, std::chrono::milliseconds(150));
    }
    EXPECT_FALSE(isolada.Respondendo());
    EXPECT_FALSE(Chama(isolada, comandos, Em_Jogo));

    isolada.Reinicia();
    EXPECT_TRUE(isolada.Respondendo());
    EXPECT_FALSE(isolada.Falha().has_value());
    EXPECT_TRUE(Chama(isolada, comandos, Inicio));
    EXPECT_EQ(comandos[1].X, 60);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaNoHost,
    testing::Values(CasoFalha{"Hostil_Nulo", FalhaEstrategia::Motivo::Sinal, SIGSEGV},
                    CasoFalha{"Hostil_Aborta", FalhaEstrategia::Motivo::Sinal, SIGABRT},
                    CasoFalha{"Hostil_Sai", FalhaEstrategia::Motivo::Saida, 0},
                    CasoFalha{"Hostil_Laco", FalhaEstrategia::Motivo::Sem_Resposta, 0}),
    [](const testing::TestParamInfo<CasoFalha> &info) { return info.param.biblioteca; });

// A library that cannot be used is named with the reason the in-process
// loader gives, and so is a host that dies while loading or cannot start.
TEST(EstrategiaIsolada, ErrosDeCarga) {
    struct Caso {
        fs::path biblioteca;
        fs::path host;
        std::string motivo;
    };
    const fs::path host = teste::Diretorio_Binarios() / kProgramaHost;
    const Caso casos[] = {
        {"/nonexistent/Minha.so", host, "/nonexistent/Minha.so: file not found"},
        {Biblioteca("SemAcoesRobos"), host,
         Biblioteca("SemAcoesRobos").string() +
             ": the library does not export Acoes_Robos (with C linkage)"},
        {Biblioteca("Hostil_Lado_Nulo"), host,
         Biblioteca("Hostil_Lado_Nulo").string() +
             ": the strategy host ended while loading the library: crashed with SIGSEGV "
             "(Segmentation fault)"},
        {Biblioteca("Tatica1"), "/nonexistent/zandova-strategy-host",
         Biblioteca("Tatica1").string() +
             ": cannot start the strategy host /nonexistent/zandova-strategy-host (No such file "
             "or directory)"},
    };
    for (const Caso &caso : casos) {
        EstrategiaIsolada::Configuracao configuracao = Configuracao(1000);
        configuracao.Host = caso.host;
        try {
            EstrategiaIsolada isolada(caso.biblioteca, CorEquipe::Azul, configuracao);
            ADD_FAILURE() << caso.biblioteca << " was loaded";
        } catch (const ErroEstrategia &erro) {
            EXPECT_EQ(std::string(erro.what()), caso.motivo);
        }
    }
}

// A file rebuilt in place is seen as changed, and the new host loads it.
TEST(EstrategiaIsolada, ArquivoAlteradoEhRecarregado) {
    const fs::path copia =
        fs::temp_directory_path() / ("zandova-isolada-" + std::to_string(::getpid()) + ".so");
    fs::copy_file(Biblioteca("Tatica1"), copia, fs::copy_options::overwrite_existing);
    EstrategiaIsolada isolada(copia, CorEquipe::Azul, Configuracao(1000));
    TEstadoEquipe comandos{};
    ASSERT_TRUE(Chama(isolada, comandos, Inicio));
    EXPECT_EQ(comandos[1].X, -45);
    EXPECT_FALSE(isolada.Alterada_No_Disco());
    // As a linker writes its output: a new file put in the old one's place.
    fs::copy_file(Biblioteca("Hostil_Base"), copia.string() + ".novo");
    fs::rename(copia.string() + ".novo", copia);
    EXPECT_TRUE(isolada.Alterada_No_Disco());
    isolada.Reinicia();
    EXPECT_FALSE(isolada.Alterada_No_Disco());
    ASSERT_TRUE(Chama(isolada, comandos, Inicio));
    EXPECT_EQ(comandos[1].X, 60);
    fs::remove(copia);
}

} // namespace
} // namespace zandova
