#include "match/elf_inspection.h"
#include "test_support.h"
#include "zandova/match.h"
#include "zandova/strategy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include <unistd.h>

namespace zandova {
namespace {

namespace fs = std::filesystem;

struct Colocacao {
    int16_t angulo, x, y;
};

// Through the real dlopen path: the first step places all six robots at
// the sample strategies' kick-off places and the ball on the centre spot.
TEST(BibliotecasReais, PrimeiroPassoColocaOsSeisRobos) {
    const fs::path bin = teste::Diretorio_Binarios();
    BibliotecasPartida bibliotecas(bin / kBibliotecaAzulPadrao, bin / kBibliotecaAmarelaPadrao);
    teste::ObservadorGravador janela;
    TCampo campo(bibliotecas.Funcoes(), &janela);
    campo.Pressiona(Comando::Carregar);

    ASSERT_TRUE(campo.Estado.Estrategias_Carregadas);
    EXPECT_TRUE(janela.Erros.empty());
    const Colocacao azul[3] = {{325, -45, 383}, {325, 500, 600}, {10, 275, 250}};
    const Colocacao amarelo[3] = {{90, 1242, 450}, {270, 802, 450}, {90, 1102, 225}};
    for (int n = 1; n <= 3; ++n) {
        const TMovimento &a = campo.Estado.Equipe_Azul.Robo(n).Movimento;
        EXPECT_EQ(a.Angulo, azul[n - 1].angulo);
        EXPECT_EQ(a.X, azul[n - 1].x);
        EXPECT_EQ(a.Y, azul[n - 1].y);
        EXPECT_EQ(a.Velocidade, 0);
        const TMovimento &b = campo.Estado.Equipe_Amarelo.Robo(n).Movimento;
        EXPECT_EQ(b.Angulo, amarelo[n - 1].angulo);
        EXPECT_EQ(b.X, amarelo[n - 1].x);
        EXPECT_EQ(b.Y, amarelo[n - 1].y);
    }
    EXPECT_EQ(campo.Estado.Bola.X, 650);
    EXPECT_EQ(campo.Estado.Bola.Y, 450);
    EXPECT_EQ(campo.Estado.Situacao, Inicio);
}

// The yellow library finds blue in its second parameter and itself in the
// third; both write only their own commands.
TEST(BibliotecasReais, AmostrasDependemSoDaSituacao) {
    const fs::path bin = teste::Diretorio_Binarios();
    BibliotecasPartida bibliotecas(bin / kBibliotecaAzulPadrao, bin / kBibliotecaAmarelaPadrao);
    TEstadoEquipe comandos{};
    comandos[1] = {7, 8, 9, 10};
    TEstadoEquipe azul{};
    TEstadoEquipe amarelo{};
    TEstadoObjeto bola{1, 2, 3, 4};
    const TEstadoEquipe antes = comandos;
    for (uint8_t situacao : {uint8_t{Saida}, uint8_t{Em_Espera}, uint8_t{200}}) {
        bibliotecas.Azul.Acoes_Robos()(&comandos, &azul, &amarelo, &bola, situacao);
        EXPECT_EQ(0, std::memcmp(&comandos, &antes, sizeof comandos));
    }
    bibliotecas.Azul.Acoes_Robos()(&comandos, &azul, &amarelo, &bola, Em_Jogo);
    EXPECT_EQ(comandos[1].Velocidade, 8);
    EXPECT_EQ(comandos[2].Velocidade, 150);
    EXPECT_EQ(comandos[3].Velocidade, 200);
    EXPECT_EQ(comandos[2].Angulo, 0);

    TEstadoEquipe amarelos{};
    bibliotecas.Amarela.Acoes_Robos()(&amarelos, &azul, &amarelo, &bola, Em_Jogo);
    EXPECT_EQ(amarelos[1].Velocidade, 2000);
    EXPECT_EQ(amarelos[1].Angulo, 180);
    EXPECT_EQ(amarelos[2].Velocidade, 0);
}

class BibliotecaInvalida : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zandova-binding-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Erro(const fs::path &caminho) {
        try {
            BibliotecaEstrategia biblioteca(caminho);
        } catch (const ErroEstrategia &erro) {
            return erro.what();
        }
        return "";
    }
    fs::path dir_;
};

TEST_F(BibliotecaInvalida, CadaFalhaNomeiaOArquivoEOMotivo) {
    const fs::path ausente = dir_ / "Ausente.so";
    EXPECT_NE(Erro(ausente).find("Ausente.so: file not found"), std::string::npos);

    EXPECT_NE(Erro(dir_).find("is a directory"), std::string::npos);

    const fs::path vazio = dir_ / "Vazio.so";
    std::ofstream(vazio).close();
    EXPECT_NE(Erro(vazio).find("Vazio.so: empty file"), std::string::npos);

    const fs::path texto = dir_ / "Texto.so";
    std::ofstream(texto) << "not a library\n";
    EXPECT_NE(Erro(texto).find("Texto.so: cannot be loaded as a shared library"),
              std::string::npos);

    // A real shared library that lacks Acoes_Robos: the test program's own
    // C library will do.
    const fs::path sem_simbolo = teste::Diretorio_Binarios() / "Tatica1.so";
    EXPECT_EQ(Erro(sem_simbolo), "");
    const std::string erro_libm = Erro("/lib/x86_64-linux-gnu/libm.so.6");
    EXPECT_NE(erro_libm.find("does not export Acoes_Robos"), std::string::npos) << erro_libm;
}

// Loading is per object: the file a match already has loaded is loaded
// again as a private copy, each told its own colour, with its own static
// state. The sample from one file plays blue and yellow side by side.
TEST(BibliotecasReais, MesmoArquivoDuasInstancias) {
    const fs::path tatica1 = teste::Diretorio_Binarios() / kBibliotecaAzulPadrao;
    BibliotecasPartida bibliotecas(tatica1, tatica1);
    EXPECT_NE(bibliotecas.Azul.Acoes_Robos(), bibliotecas.Amarela.Acoes_Robos());
    EXPECT_TRUE(bibliotecas.Amarela.Copia_Privada());
    EXPECT_EQ(bibliotecas.Amarela.Caminho(), tatica1);
    TEstadoEquipe azul{};
    TEstadoEquipe amarelo{};
    const TEstadoEquipe entradas{};
    const TEstadoObjeto bola{};
    bibliotecas.Azul.Acoes_Robos()(&azul, &entradas, &entradas, &bola, Inicio);
    bibliotecas.Amarela.Acoes_Robos()(&amarelo, &entradas, &entradas, &bola, Inicio);
    EXPECT_EQ(azul[1].X, -45);
    EXPECT_EQ(amarelo[1].X, 1242);
    // A third instance, told nothing, plays the colour its file was built
    // for.
    BibliotecaEstrategia terceira(tatica1);
    TEstadoEquipe comandos{};
    terceira.Acoes_Robos()(&comandos, &entradas, &entradas, &bola, Inicio);
    EXPECT_EQ(comandos[1].X, -45);
    ASSERT_NE(terceira.Define_Lado(), nullptr);
}

TEST(BibliotecasReais, ArquivoReconstruidoNoLugar) {
    const fs::path copia =
        fs::temp_directory_path() / ("zandova-versao-" + std::to_string(::getpid()) + ".so");
    fs::copy_file(teste::Diretorio_Binarios() / kBibliotecaAzulPadrao, copia,
                  fs::copy_options::overwrite_existing);
    {
        BibliotecaEstrategia biblioteca(copia);
        EXPECT_FALSE(biblioteca.Alterada_No_Disco());
        // As a linker writes its output: a new file put in the old one's
        // place (writing over a loaded library would change its code under
        // it).
        fs::copy_file(teste::Diretorio_Binarios() / "Hostil_Base.so", copia.string() + ".novo");
        fs::rename(copia.string() + ".novo", copia);
        EXPECT_TRUE(biblioteca.Alterada_No_Disco());
        // Loaded again while the old one is still loaded: the new file.
        BibliotecaEstrategia nova(copia);
        TEstadoEquipe comandos{};
        const TEstadoEquipe entradas{};
        const TEstadoObjeto bola{};
        nova.Acoes_Robos()(&comandos, &entradas, &entradas, &bola, Inicio);
        EXPECT_EQ(comandos[1].X, 60);
    }
    fs::remove(copia);
}

TEST(ArquivoElf, MaquinaESimbolos) {
    const fs::path tatica1 = teste::Diretorio_Binarios() / kBibliotecaAzulPadrao;
    EXPECT_FALSE(elf::Maquina_Estrangeira(tatica1).has_value());
    const std::vector<std::string> simbolos = elf::Simbolos_Exportados(tatica1);
    EXPECT_NE(std::find(simbolos.begin(), simbolos.end(), "Acoes_Robos"), simbolos.end());
    EXPECT_NE(std::find(simbolos.begin(), simbolos.end(), "Define_Lado"), simbolos.end());
    // The sample hides everything else.
    EXPECT_EQ(std::find(simbolos.begin(), simbolos.end(), "kColocacoesAzuis"), simbolos.end());
    EXPECT_TRUE(elf::Simbolos_Exportados(teste::Diretorio_Binarios()).empty());
    EXPECT_FALSE(elf::Maquina_Estrangeira("/nonexistent").has_value());
#if defined(__x86_64__)
    EXPECT_EQ(elf::Maquina_Local(), "x86-64, 64-bit");
#endif
}

TEST(DiretorioExecutavel, EAbsoluto) { EXPECT_TRUE(Diretorio_Executavel().is_absolute()); }

// A match needs both strategies: a missing one is refused when the match is
// made, not met as a crash at its first step.
TEST(PartidaSemEstrategia, RecusadaNaCriacao) {
    const Estrategia parada = Estrategia::De_Funcao(teste::Estrategia_Parada);
    for (const auto &[estrategias, equipe] :
         {std::pair{Estrategias{{}, parada}, "blue"}, std::pair{Estrategias{parada, {}}, "yellow"},
          std::pair{Estrategias_De_Funcoes(nullptr, nullptr), "blue"}}) {
        try {
            TCampo campo(estrategias);
            ADD_FAILURE() << "a match without the " << equipe << " strategy was made";
        } catch (const ErroEstrategia &erro) {
            EXPECT_NE(std::string(erro.what()).find(equipe), std::string::npos) << erro.what();
        }
    }
}

} // namespace
} // namespace zandova
