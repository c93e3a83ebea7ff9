// The ladder of built-in opponents as its users name it: "nivel:N" in the
// programs, each level clean for zandova-check, and no level ever refused
// a placement or failing in the ladder's round robin (every opening, both
// colours, at a reduced length).
#include "core/test_support.h"
#include "zandova/strategy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zandova {
namespace {

std::string Programa(const char *nome) { return (teste::Diretorio_Binarios() / nome).string(); }

std::string Nome(int nivel) { return kPrefixoNivel + std::to_string(nivel); }

// The tournament's openings: the kick-off, and each set piece pressed
// before the first step.
const std::vector<std::string> kAberturas = {"kickoff",         "FaltaE1", "PenaltiE1",
                                             "Tiro_de_Meta_E1", "FaltaE2", "PenaltiE2",
                                             "Tiro_de_Meta_E2"};

TEST(Escada, NomesDosNiveisNosProgramas) {
    for (int nivel = 1; nivel <= kNiveisDaEscada; ++nivel) {
        SCOPED_TRACE(Nome(nivel));
        const std::optional<std::filesystem::path> arquivo = Biblioteca_Do_Nivel(Nome(nivel));
        ASSERT_TRUE(arquivo.has_value());
        EXPECT_TRUE(std::filesystem::exists(*arquivo)) << *arquivo;
        EXPECT_EQ(arquivo->filename(), Arquivo_Do_Nivel(nivel));
    }
    EXPECT_FALSE(Biblioteca_Do_Nivel("minha.so").has_value());
    EXPECT_FALSE(Biblioteca_Do_Nivel("./nivel:2").has_value());
    for (const char *ruim : {"nivel:", "nivel:0", "nivel:5", "nivel:2x", "nivel:-1", "nivel: 2"}) {
        EXPECT_THROW(Biblioteca_Do_Nivel(ruim), ErroEstrategia) << ruim;
        const teste::ResultadoProcesso r =
            teste::Executa({Programa("zandova-match"), "--yellow", ruim, "--steps", "1"});
        EXPECT_EQ(r.Codigo_Saida, 2) << ruim;
        EXPECT_NE(r.Erro.find(std::string("--yellow: ") + ruim + ": no such level of the ladder"),
                  std::string::npos)
            << r.Erro;
    }
    // The match file names the file a name stood for.
    const std::string arquivo = (std::filesystem::temp_directory_path() /
                                 ("zandova-escada-" + std::to_string(::getpid()) + ".zandova"))
                                    .string();
    const teste::ResultadoProcesso partida =
        teste::Executa({Programa("zandova-match"), "--blue", "nivel:3", "--yellow", "nivel:2",
                        "--steps", "100", "--record", arquivo});
    ASSERT_EQ(partida.Codigo_Saida, 0) << partida.Erro;
    const teste::ResultadoProcesso info =
        teste::Executa({Programa("zandova-replay"), "info", arquivo});
    EXPECT_NE(info.Saida.find("blue: " + Biblioteca_Do_Nivel("nivel:3")->string()),
              std::string::npos)
        << info.Saida;
    const teste::ResultadoProcesso verifica =
        teste::Executa({Programa("zandova-replay"), "verify", arquivo, "--yellow", "nivel:2"});
    EXPECT_EQ(verifica.Codigo_Saida, 0) << verifica.Erro;
    std::filesystem::remove(arquivo);
}

// Level 1 is the sample as it has always played: as yellow it commands a
// speed of 2000, which the simulator takes as 1600, and the check says so.
TEST(Escada, CadaNivelPassaNoZandovaCheck) {
    const teste::ResultadoProcesso amostra = teste::Executa({Programa("zandova-check"), Nome(1)});
    EXPECT_EQ(amostra.Codigo_Saida, 3);
    EXPECT_NE(amostra.Saida.find("Velocidade 2000: above 1600 (it becomes 1600)"),
              std::string::npos)
        << amostra.Saida;
    EXPECT_NE(amostra.Saida.find("\n2 problems"), std::string::npos) << amostra.Saida;
    for (int nivel = 2; nivel <= kNiveisDaEscada; ++nivel) {
        const teste::ResultadoProcesso r = teste::Executa({Programa("zandova-check"), Nome(nivel)});
        EXPECT_EQ(r.Codigo_Saida, 0) << Nome(nivel) << "\n" << r.Saida << r.Erro;
    }
}

// No level is refused a placement (zandova-match's 3) nor fails (6, 7, 8)
// in any match of the ladder's round robin.
TEST(Escada, RodizioSemColocacaoRecusadaNemFalha) {
    for (int a = 1; a <= kNiveisDaEscada; ++a) {
        for (int b = 1; b <= kNiveisDaEscada; ++b) {
            if (a == b) {
                continue;
            }
            for (const std::string &abertura : kAberturas) {
                const teste::ResultadoProcesso r =
                    teste::Executa({Programa("zandova-match"), "--blue", Nome(a), "--yellow",
                                    Nome(b), "--steps", "3000", "--at", "1:" + abertura});
                EXPECT_EQ(r.Codigo_Saida, 0)
                    << Nome(a) << " (blue) against " << Nome(b) << ", " << abertura << "\n"
                    << r.Erro;
            }
        }
    }
}

} // namespace
} // namespace zandova
