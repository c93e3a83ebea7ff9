// The referee's ruleset: its file (read, written, refused with a message
// that names the file, the line and the key), its bounds and the fuzz
// builder.
#include "zandova/referee/ruleset.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace zandova {
namespace {

// Every parameter away from its default.
RegrasArbitro Regras_Diferentes() {
    RegrasArbitro regras;
    regras.Versao = 42;
    // The braces follow the file's key order (enabled, box, rows, defender_reach). Box 0, rows
    // 1000000 and reach 2000 sit at the ends of their ranges, so the round trip also covers the
    // bounds.
    regras.Bola_Presa = {false, 0, 1000000, 2000};
    // Three robots is the top of the robots range (1..3), so this R2 sits at its upper bound while
    // R3 stays low.
    regras.Dois_Defensores = {true, 3, 1};
    regras.Dois_Atacantes = {false, 1, 250};
    // Areas go blue_x_max, yellow_x_min, y_min, y_max. 649 and 651 are the largest blue and
    // smallest yellow values the bounds allow, and y_min 0 with y_max 900 are the widest band.
    regras.Areas = {649, 651, 0, 900};
    return regras;
}

class ArquivoDeRegras : public testing::Test {
  protected:
    void SetUp() override {
        // The directory is named after the running test, so each test gets its own folder under
        // the gtest temp dir, and TearDown removes it with everything written into it.
        diretorio_ = std::filesystem::path(testing::TempDir()) /
                     ("referee_ruleset_" +
                      std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(diretorio_);
    }
    void TearDown() override { std::filesystem::remove_all(diretorio_); }

    std::filesystem::path Escreve(const std::string &texto) {
        const std::filesystem::path arquivo = diretorio_ / "rules.toml";
        // Binary mode writes the text byte for byte. The temporary stream is flushed and closed at
        // the end of this statement, before the path is returned, so a following Le_Regras reads
        // the whole text. Each call overwrites the same rules.toml.
        std::ofstream(arquivo, std::ios::binary) << texto;
        return arquivo;
    }

    std::filesystem::path diretorio_;
};

// The defaults as a file: this text is what a recording embeds for
// version 1.
TEST_F(ArquivoDeRegras, PadraoEscritoPorExtenso) {
    // The exact text pins key order, the section comments, blank lines and number formatting. Any
    // change to Escreve_Regras output changes what a version 1 recording embeds.
    EXPECT_EQ(Escreve_Regras(Regras_Padrao()), "version = 1\n"
                                               "\n"
                                               "[stuck_ball] # R1\n"
                                               "enabled = true\n"
                                               "box = 30\n"
                                               "rows = 500\n"
                                               "defender_reach = 111\n"
                                               "\n"
                                               "[two_defenders] # R2\n"
                                               "enabled = true\n"
                                               "robots = 2\n"
                                               "rows = 100\n"
                                               "\n"
                                               "[two_attackers] # R3\n"
                                               "enabled = true\n"
                                               "robots = 2\n"
                                               "rows = 100\n"
                                               "\n"
                                               "[areas]\n"
                                               "blue_x_max = 150\n"
                                               "yellow_x_min = 1150\n"
                                               "y_min = 150\n"
                                               "y_max = 750\n");
}

TEST_F(ArquivoDeRegras, IdaEVoltaPeloArquivo) {
    // Each ruleset goes through disk: it is written as text, saved, and read back. On a mismatch,
    // the text of what was read is printed.
    for (const RegrasArbitro &regras : {Regras_Padrao(), Regras_Diferentes()}) {
        const RegrasArbitro lidas = Le_Regras(Escreve(Escreve_Regras(regras)));
        EXPECT_EQ(lidas, regras) << Escreve_Regras(lidas);
    }
    // This guards the loop above: if the two sets were equal, the round trip would only test one
    // case.
    EXPECT_NE(Regras_Diferentes(), Regras_Padrao());
}

// Rulesets drawn by the fuzz builder are within bounds and read back equal.
TEST_F(ArquivoDeRegras, IdaEVoltaDeRegrasSorteadas) {
    // The fixed seed makes the 300 draws the same on every run, so a failure can be reproduced.
    std::mt19937 gerador(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int sorteio = 0; sorteio < 300; ++sorteio) {
        // The order list in the builder test has 15 parameters at four bytes each, which is 60
        // bytes, so every parameter here draws from its own bytes.
        std::vector<uint8_t> bytes(60);
        for (uint8_t &b : bytes) {
            b = static_cast<uint8_t>(byte(gerador));
        }
        const RegrasArbitro regras = Regras_De_Bytes(bytes);
        // Fora_Dos_Limites gives an empty optional when everything is in bounds. Otherwise it
        // holds the message printed here.
        ASSERT_FALSE(Fora_Dos_Limites(regras)) << *Fora_Dos_Limites(regras);
        // Le_Regras_Texto reads from a string. "sorteio" is only the name that would head an error
        // message.
        ASSERT_EQ(Le_Regras_Texto(Escreve_Regras(regras), "sorteio"), regras)
            << Escreve_Regras(regras);
    }
}

// Keys and tables left out keep the default; an empty file is version 1.
TEST_F(ArquivoDeRegras, ChavesAusentesFicamComOPadrao) {
    // Only the two keys the file names move away from Regras_Padrao. Every other key, and the
    // version, keep the default.
    RegrasArbitro esperadas = Regras_Padrao();
    esperadas.Bola_Presa.Linhas = 250;
    esperadas.Areas.Y_Max = 700;
    EXPECT_EQ(Le_Regras(Escreve("# shorter stuck ball\n"
                                "[stuck_ball]\n"
                                "rows = 250\n"
                                "[areas]\n"
                                "y_max = 700\n")),
              esperadas);
    EXPECT_EQ(Le_Regras(Escreve("")), Regras_Padrao());
    // Dotted keys are the same keys.
    EXPECT_EQ(Le_Regras_Texto("stuck_ball.rows = 250\nareas.y_max = 700\n", "rules.toml"),
              esperadas);
}

// One rejected file: nome becomes the gtest case name, texto is the file content, and mensagem is
// the whole expected what().
struct CasoArquivoRuim {
    const char *nome;
    const char *texto;
    const char *mensagem;
};

const CasoArquivoRuim kArquivosRuins[] = {
    {"fora_da_faixa", "version = 1\n[stuck_ball]\nenabled = true\nbox = 30\n\n# none\nrows = 0\n",
     "rules.toml:7: stuck_ball.rows: 0 is out of range (1..1000000)"},
    {"acima_da_faixa", "[two_defenders]\nrobots = 4\n",
     "rules.toml:2: two_defenders.robots: 4 is out of range (1..3)"},
    {"alem_de_32_bits", "[stuck_ball]\ndefender_reach = 99999999999\n",
     "rules.toml:2: stuck_ball.defender_reach: 99999999999 is out of range (0..2000)"},
    {"negativo", "[areas]\ny_min = -1\n", "rules.toml:2: areas.y_min: -1 is out of range (0..450)"},
    {"area_azul_passa_do_meio", "[areas]\nblue_x_max = 650\n",
     "rules.toml:2: areas.blue_x_max: 650 is out of range (0..649)"},
    {"versao_zero", "version = 0\n", "rules.toml:1: version: 0 is out of range (1..1000000)"},
    {"texto_no_lugar_de_numero", "[two_defenders]\nrobots = \"two\"\n",
     "rules.toml:2: two_defenders.robots: expected an integer, found a string"},
    {"fracao", "[two_attackers]\nrows = 100.5\n",
     "rules.toml:2: two_attackers.rows: expected an integer, found a floating-point number"},
    {"numero_no_lugar_de_flag", "[stuck_ball]\nenabled = 1\n",
     "rules.toml:2: stuck_ball.enabled: expected a boolean, found an integer"},
    {"tabela_no_lugar_de_versao", "[version]\n",
     "rules.toml:1: version: expected an integer, found a table"},
    {"numero_no_lugar_de_tabela", "stuck_ball = 3\n",
     "rules.toml:1: stuck_ball: expected a table, found an integer"},
    {"lista_de_tabelas", "[[areas]]\ny_min = 100\n",
     "rules.toml:1: areas: expected a table, found an array"},
    {"chave_desconhecida", "[stuck_ball]\nrows = 500\nspeed = 3\n",
     "rules.toml:3: stuck_ball.speed: unknown key (known: enabled, box, rows, defender_reach)"},
    {"chave_desconhecida_na_raiz", "version = 1\nstrict = true\n",
     "rules.toml:2: strict: unknown key (known: version)"},
    {"tabela_desconhecida", "version = 1\n\n[penalties]\nrows = 3\n",
     "rules.toml:3: penalties: unknown table (known: stuck_ball, two_defenders, two_attackers, "
     "areas)"},
};

// The suite is instantiated from kArquivosRuins below.
class ArquivoRuim : public testing::TestWithParam<CasoArquivoRuim> {};

TEST_P(ArquivoRuim, DizArquivoLinhaChaveEPorque) {
    const CasoArquivoRuim &caso = GetParam();
    try {
        const RegrasArbitro regras = Le_Regras_Texto(caso.texto, "rules.toml");
        // Reaching this line means the text was accepted. The accepted ruleset is printed to show
        // what the reader made of it.
        FAIL() << "accepted:\n" << Escreve_Regras(regras);
    } catch (const ErroRegras &erro) {
        EXPECT_STREQ(erro.what(), caso.mensagem);
        // Arquivo() holds the name given to Le_Regras_Texto, the same one that heads what().
        EXPECT_EQ(erro.Arquivo(), "rules.toml");
    }
}

// The lambda names each instance after nome, so every nome must be unique and made of identifier
// characters.
INSTANTIATE_TEST_SUITE_P(Regras, ArquivoRuim, testing::ValuesIn(kArquivosRuins),
                         [](const testing::TestParamInfo<CasoArquivoRuim> &info) {
                             return std::string(info.param.nome);
                         });

// A syntax error names its line, and the key when the line has one (toml++
// words the reason).
TEST(ArquivoComErroDeSintaxe, DizLinhaEChave) {
    // chave is the key path the error should carry, or an empty string when the broken line has no
    // key.
    struct Caso {
        const char *texto;
        int linha;
        const char *chave;
    };
    // The cases are a doubled '=', a duplicate key (reported on its second line, 3), an unclosed
    // table header (the key is the table), and a line with no '='.
    const Caso casos[] = {
        {"version = 1\n[stuck_ball]\nbox = 30\nrows = = 5\n", 4, "stuck_ball.rows"},
        {"[areas]\ny_min = 100\ny_min = 200\n", 3, "areas.y_min"},
        {"version = 1\n[two_defenders\nrobots = 2\n", 2, "two_defenders"},
        {"version = 1\nrobots 2\n", 2, ""},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        try {
            Le_Regras_Texto(caso.texto, "rules.toml");
            ADD_FAILURE() << "accepted";
        } catch (const ErroRegras &erro) {
            EXPECT_EQ(erro.Linha(), caso.linha);
            EXPECT_EQ(erro.Chave(), caso.chave);
            // Only the prefix is fixed, because toml++ words the reason after "syntax error: ".
            // The size check below only demands that some reason follows.
            const std::string inicio = "rules.toml:" + std::to_string(caso.linha) + ": " +
                                       (*caso.chave ? std::string(caso.chave) + ": " : "") +
                                       "syntax error: ";
            EXPECT_TRUE(std::string(erro.what()).starts_with(inicio)) << erro.what();
            EXPECT_GT(std::string(erro.what()).size(), inicio.size()) << erro.what();
        }
    }
}

// Reading from disk: the path as given heads the message.
TEST_F(ArquivoDeRegras, ArquivoRuimNoDiscoDizOCaminho) {
    // -5 is below box's minimum of 0.
    const std::filesystem::path arquivo = Escreve("[stuck_ball]\nbox = -5\n");
    try {
        Le_Regras(arquivo);
        FAIL() << "accepted";
    } catch (const ErroRegras &erro) {
        // The message is headed by arquivo.string(), the path exactly as given to Le_Regras.
        EXPECT_EQ(std::string(erro.what()),
                  arquivo.string() + ":2: stuck_ball.box: -5 is out of range (0..1300)");
    }
}

TEST_F(ArquivoDeRegras, ArquivoQueNaoSeLe) {
    struct Caso {
        std::filesystem::path arquivo;
        std::string motivo;
    };
    // A FIFO would block a plain open, /dev/zero never ends, and a huge
    // file would be read whole: each is refused before it is read.
    const std::filesystem::path fifo = diretorio_ / "fifo.toml";
    // mkfifo creates a named pipe. A blocking open of it for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path enorme = diretorio_ / "enorme.toml";
    {
        std::ofstream(enorme) << "";
        // The size is one byte past 1 << 20 = 1048576, the limit named in the message, so the file
        // is refused by size alone. resize_file extends the file without writing the bytes.
        std::filesystem::resize_file(enorme, (1 << 20) + 1);
    }
    const Caso casos[] = {
        {diretorio_ / "missing.toml", "cannot read the ruleset: no such file"},
        {diretorio_, "cannot read the ruleset: it is a directory"},
        {fifo, "cannot read the ruleset: not a regular file"},
        {"/dev/zero", "cannot read the ruleset: not a regular file"},
        {enorme, "cannot read the ruleset: it is larger than 1048576 bytes"},
    };
    for (const Caso &caso : casos) {
        try {
            Le_Regras(caso.arquivo);
            ADD_FAILURE() << "read " << caso.arquivo;
        } catch (const ErroRegras &erro) {
            EXPECT_EQ(std::string(erro.what()), caso.arquivo.string() + ": " + caso.motivo);
            EXPECT_EQ(erro.Linha(), 0);
        }
    }
}

TEST(LimitesDasRegras, ApontaOPrimeiroParametroFora) {
    EXPECT_FALSE(Fora_Dos_Limites(Regras_Padrao()));
    EXPECT_FALSE(Fora_Dos_Limites(Regras_Diferentes()));
    RegrasArbitro regras = Regras_Padrao();
    regras.Areas.Amarelo_X_Min = 650;
    // Two parameters are out of bounds now, with areas set first. The report still names box, so
    // checking follows parameter order (stuck_ball before areas), not the order of assignment.
    regras.Bola_Presa.Caixa = 1301;
    EXPECT_EQ(Fora_Dos_Limites(regras), "stuck_ball.box: 1301 is out of range (0..1300)");
    regras.Bola_Presa.Caixa = 1300;
    // Once box is brought back to its maximum of 1300, the yellow fault surfaces: 650 is one below
    // its minimum of 651.
    EXPECT_EQ(Fora_Dos_Limites(regras), "areas.yellow_x_min: 650 is out of range (651..1300)");
}

// No bytes give every minimum with the rules off; four bytes per parameter
// holding (Maximo - Minimo) give every maximum with the rules on.
TEST(RegrasDeBytes, AlcancaOsDoisExtremos) {
    // With no bytes, every parameter takes its Minimo and every flag is off. This shows the
    // per-parameter minima: version 1, rows 1, robots 1, yellow_x_min 651, y_max 450.
    const RegrasArbitro minimas = Regras_De_Bytes({});
    RegrasArbitro esperadas_minimas;
    esperadas_minimas.Versao = 1;
    esperadas_minimas.Bola_Presa = {false, 0, 1, 0};
    esperadas_minimas.Dois_Defensores = {false, 1, 1};
    esperadas_minimas.Dois_Atacantes = {false, 1, 1};
    esperadas_minimas.Areas = {0, 651, 0, 450};
    EXPECT_EQ(minimas, esperadas_minimas);

    // This is the order in which Regras_De_Bytes consumes parameters: version, then each rule's
    // flag ({0, 1}) and numbers, then the four area bounds. It matches the file's key order.
    const LimitesParametro ordem[] = {
        kLimitesVersao, {0, 1},           kLimitesCaixa,       kLimitesLinhas, kLimitesAlcance,
        {0, 1},         kLimitesRobos,    kLimitesLinhas,      {0, 1},         kLimitesRobos,
        kLimitesLinhas, kLimitesAzulXMax, kLimitesAmareloXMin, kLimitesYMin,   kLimitesYMax};
    std::vector<uint8_t> bytes;
    for (const LimitesParametro &limites : ordem) {
        // Each parameter gets its amplitude, low byte first, over four bytes. For example, rows
        // 1..1000000 gives 999999, and a flag gives 1.
        const auto amplitude = static_cast<uint32_t>(limites.Maximo - limites.Minimo);
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(amplitude >> (8 * i)));
        }
    }
    RegrasArbitro esperadas_maximas;
    // Each expected value is Minimo plus amplitude, so every number is at its Maximo and every
    // flag is on.
    esperadas_maximas.Versao = 1000000;
    esperadas_maximas.Bola_Presa = {true, 1300, 1000000, 2000};
    esperadas_maximas.Dois_Defensores = {true, 3, 1000000};
    esperadas_maximas.Dois_Atacantes = {true, 3, 1000000};
    esperadas_maximas.Areas = {649, 1300, 450, 900};
    EXPECT_EQ(Regras_De_Bytes(bytes), esperadas_maximas);
}

} // namespace
} // namespace zandova
