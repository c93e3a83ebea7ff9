// zandova-check as its users run it: a clean library, one that places a
// robot wrongly in one situation for one colour only, one that crashes on
// a free ball, one whose play commands the simulator must change; text for
// people, JSON for scripts, and the exit status.
#include "core/test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace zandova {
namespace {

using teste::ResultadoProcesso;

std::string Biblioteca(const std::string &nome) {
    return (teste::Diretorio_Binarios() / (nome + ".so")).string();
}

ResultadoProcesso Verifica(std::vector<std::string> argumentos) {
    argumentos.insert(argumentos.begin(), {(teste::Diretorio_Binarios() / "zandova-check").string(),
                                           "--play-steps", "20", "--call-limit", "500"});
    return teste::Executa(argumentos);
}

// The report of a library; saida_com_problemas is the exit status when it
// is not clean (3; a fault's own when the library failed).
nlohmann::json Json(const std::string &nome, int saida_com_problemas = 3) {
    const ResultadoProcesso r = Verifica({"--json", Biblioteca(nome)});
    EXPECT_TRUE(r.Erro.empty()) << r.Erro;
    const nlohmann::json documento = nlohmann::json::parse(r.Saida);
    EXPECT_EQ(r.Codigo_Saida, documento.at("clean").get<bool>() ? 0 : saida_com_problemas);
    return documento;
}

// The four runs, in order: blue against the parked team and the sample,
// then yellow.
const std::vector<std::pair<std::string, std::string>> kRodadas = {
    {"blue", "parked"}, {"blue", "sample"}, {"yellow", "parked"}, {"yellow", "sample"}};

void Verifica_Rodadas(const nlohmann::json &documento) {
    ASSERT_EQ(documento.at("runs").size(), kRodadas.size());
    for (std::size_t i = 0; i < kRodadas.size(); ++i) {
        EXPECT_EQ(documento["runs"][i].at("team"), kRodadas[i].first);
        EXPECT_EQ(documento["runs"][i].at("opponent"), kRodadas[i].second);
    }
}

TEST(ZandovaCheck, BibliotecaLimpa) {
    const ResultadoProcesso texto = Verifica({Biblioteca("Hostil_Base")});
    EXPECT_EQ(texto.Codigo_Saida, 0) << texto.Saida << texto.Erro;
    EXPECT_EQ(texto.Saida.rfind(Biblioteca("Hostil_Base") + "\n", 0), 0u) << texto.Saida;
    EXPECT_NE(texto.Saida.find("  as blue against a parked team: clean\n"
                               "  as blue against the sample strategy: clean\n"
                               "  as yellow against a parked team: clean\n"
                               "  as yellow against the sample strategy: clean\n"),
              std::string::npos)
        << texto.Saida;
    EXPECT_TRUE(texto.Saida.ends_with("\nclean\n")) << texto.Saida;

    const nlohmann::json documento = Json("Hostil_Base");
    Verifica_Rodadas(documento);
    EXPECT_TRUE(documento.at("clean").get<bool>());
    EXPECT_EQ(documento.at("problems"), 0);
    for (const auto &rodada : documento["runs"]) {
        // Every placement situation with 20 play steps after each, on hold
        // at the end: every call answered.
        EXPECT_EQ(rodada.at("calls"), 13 * 21 + 2);
    }
    const double media = documento["call_time_us"].at("mean");
    const double pior = documento["call_time_us"].at("worst");
    EXPECT_GT(media, 0.0);
    EXPECT_GE(pior, media);
}

// As yellow, a free kick for blue puts robot 2 left of the yellow box: the
// two yellow runs report it, the blue ones are clean.
TEST(ZandovaCheck, ColocacaoInvalidaSoDeUmaCor) {
    const nlohmann::json documento = Json("Hostil_Colocacao_Amarela");
    Verifica_Rodadas(documento);
    EXPECT_EQ(documento.at("problems"), 2);
    for (std::size_t i = 0; i < kRodadas.size(); ++i) {
        const auto &problemas = documento["runs"][i].at("problems");
        if (kRodadas[i].first == "blue") {
            EXPECT_TRUE(problemas.empty()) << problemas;
            continue;
        }
        ASSERT_EQ(problemas.size(), 1u);
        const auto &p = problemas[0];
        EXPECT_EQ(p.at("kind"), "placement");
        EXPECT_EQ(p.at("situation"), "Falta_E1");
        EXPECT_EQ(p.at("situation_code"), Falta_E1);
        EXPECT_EQ(p.at("robot"), 2);
        EXPECT_EQ(p.at("x"), 1000);
        EXPECT_EQ(p.at("y"), 150);
        EXPECT_EQ(p.at("heading"), 180);
        EXPECT_EQ(p.at("code"), 24);
        EXPECT_NE(
            p.at("description")
                .get<std::string>()
                .find("its leftmost corner (963, 187) lies left of the yellow box of Falta_E1 "
                      "(x 1050..1400, y 0..900): x 963 against 1050"),
            std::string::npos)
            << p;
    }
}

// A crash on the first free ball ends each run there, and the next run
// starts a new host.
TEST(ZandovaCheck, FalhaNaBolaPresa) {
    const nlohmann::json documento = Json("Hostil_Bola_Presa", 6);
    Verifica_Rodadas(documento);
    for (const auto &rodada : documento["runs"]) {
        ASSERT_EQ(rodada.at("problems").size(), 1u) << rodada;
        const auto &p = rodada["problems"][0];
        EXPECT_EQ(p.at("kind"), "fault");
        EXPECT_EQ(p.at("situation"), "Bola_Presa_Q1");
        EXPECT_EQ(p.at("what"), "crashed with SIGSEGV (Segmentation fault)");
        // Nine placements with their play before the free ball, and the
        // call that crashed is not counted.
        EXPECT_EQ(rodada.at("calls"), 9 * 21);
    }
    const ResultadoProcesso texto = Verifica({Biblioteca("Hostil_Bola_Presa")});
    // A crash: the status zandova-match gives one.
    EXPECT_EQ(texto.Codigo_Saida, 6);
    EXPECT_NE(texto.Saida.find("    Bola_Presa_Q1 (10), step 189: crashed with SIGSEGV "
                               "(Segmentation fault)\n"),
              std::string::npos)
        << texto.Saida;
    EXPECT_TRUE(texto.Saida.ends_with("\n4 problems\n")) << texto.Saida;
}

// A library that prints on every call: its lines go to standard error, and
// standard output holds the JSON alone.
TEST(ZandovaCheck, JsonSemNadaDaBiblioteca) {
    const ResultadoProcesso r = Verifica({"--json", Biblioteca("Hostil_Imprime")});
    EXPECT_NE(r.Erro.find("strategy call "), std::string::npos);
    EXPECT_EQ(r.Saida.find("strategy call "), std::string::npos);
    EXPECT_TRUE(nlohmann::json::accept(r.Saida)) << r.Saida.substr(0, 200);
}

// The sample plays yellow with a speed of 2000, which the simulator makes
// 1600; its blue commands are in range. A write outside the record is found
// in the host's frame.
TEST(ZandovaCheck, ComandosDeJogoEEscritasFora) {
    const nlohmann::json amostra = Json("Tatica1");
    for (std::size_t i = 0; i < kRodadas.size(); ++i) {
        const auto &problemas = amostra["runs"][i].at("problems");
        if (kRodadas[i].first == "blue") {
            EXPECT_TRUE(problemas.empty()) << problemas;
            continue;
        }
        ASSERT_EQ(problemas.size(), 1u);
        EXPECT_EQ(problemas[0].at("kind"), "play_command");
        EXPECT_EQ(problemas[0].at("robot"), 1);
        EXPECT_EQ(problemas[0].at("field"), "Velocidade");
        EXPECT_EQ(problemas[0].at("value"), 2000);
    }
    const nlohmann::json um_baseado = Json("Hostil_Um_Baseado");
    for (const auto &rodada : um_baseado["runs"]) {
        ASSERT_EQ(rodada.at("problems").size(), 1u) << rodada;
        EXPECT_EQ(rodada["problems"][0].at("kind"), "write_outside");
        EXPECT_EQ(rodada["problems"][0].at("place"), "Robos[3]");
    }
}

TEST(ZandovaCheck, ErrosDeUsoEDeBiblioteca) {
    ResultadoProcesso r = Verifica({});
    EXPECT_EQ(r.Codigo_Saida, 2);
    EXPECT_EQ(r.Erro.rfind("zandova-check: no library given\nusage: zandova-check", 0), 0u)
        << r.Erro;
    r = Verifica({"/nonexistent/Minha.so"});
    EXPECT_EQ(r.Codigo_Saida, 1);
    EXPECT_EQ(r.Erro, "zandova-check: /nonexistent/Minha.so: file not found\n");
    r = Verifica({Biblioteca("Hostil_Sem_Extern_C")});
    EXPECT_EQ(r.Codigo_Saida, 1);
    EXPECT_NE(r.Erro.find("exports Acoes_Robos with C++ linkage"), std::string::npos) << r.Erro;
}

} // namespace
} // namespace zandova

namespace zandova {
namespace {

// The debug drawing's misuse is a problem of its own kind, each warning
// once a run; a library that draws within its limits has none. (Both play
// as the hash-driven strategy does, whose play commands are problems too.)
std::vector<std::string> desenhos(const nlohmann::json &rodada) {
    std::vector<std::string> textos;
    for (const nlohmann::json &problema : rodada.at("problems")) {
        if (problema.at("kind") == "drawing") {
            textos.push_back(problema.at("description").get<std::string>());
        }
    }
    return textos;
}

TEST(ZandovaCheck, DesenhoAbusivoEUmProblema) {
    // Each report kept whole while its runs are read.
    const nlohmann::json limpa = Json("Desenhista");
    for (const nlohmann::json &rodada : limpa.at("runs")) {
        EXPECT_TRUE(desenhos(rodada).empty()) << rodada.dump(2);
    }
    const nlohmann::json abusiva = Json("DesenhistaAbusiva");
    for (const nlohmann::json &rodada : abusiva.at("runs")) {
        const std::vector<std::string> textos = desenhos(rodada);
        ASSERT_EQ(textos.size(), 5u) << rodada.dump(2);
        for (const std::string &texto : textos) {
            EXPECT_NE(texto.find(": debug drawing: "), std::string::npos) << texto;
        }
    }
}

} // namespace
} // namespace zandova
