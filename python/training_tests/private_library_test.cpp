/*
 * Tests BibliotecaPrivada with TMPDIR pointed at a directory made for each test. They check that
 * private instances each keep their own static variables, that errors name the absolute original
 * and never the temporary copy, and that no copy is left in the temporary directory. They also
 * check that a temporary directory that cannot be used is reported.
 */
#include "python/training/private_library.h"
#include "python/training_tests/training_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace zandova::treino {
namespace {

namespace fs = std::filesystem;

// The counting strategy steers by its count of calls: the heading of
// robot 1 in play is 7 x count (mod 360).
int16_t chama_em_jogo(const Estrategia &estrategia) {
    // Commands, team and ball are all zero, and the same team state is passed for both teams. Only
    // the count of calls matters here.
    TEstadoEquipe comandos{};
    const TEstadoEquipe equipe{};
    const TEstadoObjeto bola{};
    estrategia.Chama(estrategia.Contexto, &comandos, &equipe, &equipe, &bola, Em_Jogo);
    return comandos[1].Angulo;
}

class BibliotecaPrivadaTeste : public testing::Test {
  protected:
    void SetUp() override {
        // Whether TMPDIR was set and its value are both kept, so TearDown can restore the variable
        // or unset it.
        const char *antes = std::getenv("TMPDIR");
        tmpdir_antes_ = antes != nullptr ? antes : "";
        havia_tmpdir_ = antes != nullptr;
        // The base directory is named after the test, so tests do not share one. It is removed
        // first to clear anything left from an earlier run.
        const fs::path base =
            fs::path(testing::TempDir()) /
            ("zandova-private-" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        temporario_ = base / "tmp";
        arquivos_ = base / "files";
        fs::remove_all(base);
        fs::create_directories(temporario_);
        fs::create_directories(arquivos_);
        // std::filesystem::temp_directory_path follows TMPDIR on POSIX, which puts the copies
        // where temporario_vazio can look.
        setenv("TMPDIR", temporario_.c_str(), 1);
    }
    void TearDown() override {
        if (havia_tmpdir_) {
            setenv("TMPDIR", tmpdir_antes_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        // Removing the parent deletes both tmp and files.
        fs::remove_all(temporario_.parent_path());
    }
    bool temporario_vazio() const { return fs::is_empty(temporario_); }

    const fs::path contador_ = teste::Diretorio_Binarios() / "ContadorAmarelo.so";
    fs::path temporario_;
    fs::path arquivos_;

  private:
    std::string tmpdir_antes_;
    bool havia_tmpdir_ = false;
};

TEST_F(BibliotecaPrivadaTeste, CadaInstanciaTemSuasVariaveisEstaticas) {
    BibliotecaEstrategia compartilhada1(contador_);
    BibliotecaEstrategia compartilhada2(contador_);
    BibliotecaPrivada privada1(contador_);
    BibliotecaPrivada privada2(contador_);
    // compartilhada1 and privada1 are each called three times. Their next call is the fourth,
    // giving 4 x 7 = 28, while the untouched instances return 1 x 7 = 7 on their first call.
    for (int i = 0; i < 3; ++i) {
        chama_em_jogo(compartilhada1.Como_Estrategia());
        chama_em_jogo(privada1.Como_Estrategia());
    }
    // Opened twice by its path, the library is two instances too (loading
    // makes a private copy of a file already loaded): each counts its own
    // calls, as each private copy does.
    EXPECT_EQ(chama_em_jogo(compartilhada2.Como_Estrategia()), 1 * 7);
    EXPECT_EQ(chama_em_jogo(compartilhada1.Como_Estrategia()), 4 * 7);
    EXPECT_EQ(chama_em_jogo(privada2.Como_Estrategia()), 1 * 7);
    EXPECT_EQ(chama_em_jogo(privada1.Como_Estrategia()), 4 * 7);
    EXPECT_EQ(privada1.Caminho(), contador_);
    // Every copy made while loading has already been removed.
    EXPECT_TRUE(temporario_vazio());
}

struct CasoErro {
    const char *nome;
    const char *conteudo; // nullptr: take the named file from the build
    const char *motivo;
};

TEST_F(BibliotecaPrivadaTeste, ErrosNomeiamOOriginalENadaFicaNoDisco) {
    // An empty content means no file is written, so missing.so does not exist.
    const CasoErro casos[] = {
        {"missing.so", "", "file not found"},
        {"notes.so", "not a library\n", "cannot be loaded as a shared library"},
        {"SemAcoesRobos.so", nullptr, "does not export Acoes_Robos"},
    };
    for (const CasoErro &caso : casos) {
        fs::path caminho;
        if (caso.conteudo == nullptr) {
            caminho = teste::Diretorio_Binarios() / caso.nome;
        } else {
            caminho = arquivos_ / caso.nome;
            fs::remove(caminho);
            if (*caso.conteudo != '\0') {
                std::ofstream(caminho) << caso.conteudo;
            }
        }
        try {
            BibliotecaPrivada biblioteca(caminho);
            ADD_FAILURE() << caso.nome << " was loaded";
        } catch (const ErroEstrategia &erro) {
            const std::string texto = erro.what();
            // The message must name the absolute original and must not show the copy's mkstemp
            // prefix.
            EXPECT_NE(texto.find(fs::absolute(caminho).string()), std::string::npos) << texto;
            EXPECT_NE(texto.find(caso.motivo), std::string::npos) << texto;
            EXPECT_EQ(texto.find("zandova-strategy-"), std::string::npos) << texto;
        }
        // No copy may be left behind, even when loading fails.
        EXPECT_TRUE(temporario_vazio()) << caso.nome;
    }
}

TEST_F(BibliotecaPrivadaTeste, DiretorioTemporarioInutilizavel) {
    // A TMPDIR that names no existing directory makes temp_directory_path fail, so the copy cannot
    // be made.
    setenv("TMPDIR", (temporario_ / "absent").c_str(), 1);
    try {
        BibliotecaPrivada biblioteca(contador_);
        ADD_FAILURE() << "loaded without a place for its copy";
    } catch (const ErroEstrategia &erro) {
        const std::string texto = erro.what();
        EXPECT_NE(texto.find(contador_.string()), std::string::npos) << texto;
        EXPECT_NE(texto.find("private copy"), std::string::npos) << texto;
    }
}

} // namespace
} // namespace zandova::treino
