// The analysis on small matches made by hand, whose possession, distances,
// shots and timeline are known.
#include "analysis/html_report.h"
#include "analysis/match_analysis.h"
#include "analysis/shot_detection.h"
#include "analysis/tournament_analysis.h"
#include "recording_fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace zandova {
namespace {

// Blue 1..3, then yellow 1..3, all far from the play unless a test puts
// them near.
using Robos = std::array<Ponto, 6>;
const Robos kLonge = {{{40, 860}, {40, 800}, {40, 740}, {1260, 860}, {1260, 800}, {1260, 740}}};

struct Linha {
    uint8_t situacao_inicial = Em_Jogo;
    int32_t tempo = 0;
    Ponto bola;
    Robos robos = kLonge;
    int16_t velocidade = 0;
    int16_t direcao = 0;
    int32_t gols_azul = 0;
    int32_t gols_amarelo = 0;
};

LinhaGravada Monta(const Linha &l) {
    LinhaGravada linha;
    EstadoPartida &e = linha.Estado;
    e.Situacao = l.situacao_inicial;
    e.Tempo_Decorrido = l.tempo;
    e.Gols_Azul = l.gols_azul;
    e.Gols_Amarelo = l.gols_amarelo;
    e.Bola.X = static_cast<int16_t>(l.bola.X);
    e.Bola.Y = static_cast<int16_t>(l.bola.Y);
    e.Bola.Velocidade = l.velocidade;
    e.Bola.Direcao = l.direcao;
    for (int i = 0; i < 6; ++i) {
        TMovimento &m =
            e.Equipe(i < 3 ? CorEquipe::Azul : CorEquipe::Amarelo).Robo(i % 3 + 1).Movimento;
        m.X = static_cast<int16_t>(l.robos[static_cast<std::size_t>(i)].X);
        m.Y = static_cast<int16_t>(l.robos[static_cast<std::size_t>(i)].Y);
    }
    linha.Situacao_Inicial = l.situacao_inicial;
    return linha;
}

std::vector<LinhaGravada> Monta(const std::vector<Linha> &linhas) {
    std::vector<LinhaGravada> montadas;
    for (const Linha &l : linhas) {
        montadas.push_back(Monta(l));
    }
    return montadas;
}

Robos Com(Robos robos, std::size_t i, Ponto p) {
    robos[i] = p;
    return robos;
}

// Possession counts the play steps only; a tie is nobody's; the distance
// of a robot is what it covers in play steps, not where a placement puts it.
TEST(Analise, PosseEDistanciaContamSoOsPassosDeJogo) {
    const std::vector<Linha> linhas = {
        {Inicio, 0, {650, 450}, Com(kLonge, 0, {100, 100})},
        // Blue 1 nearest (10 units).
        {Em_Jogo, 20, {113, 104}, Com(kLonge, 0, {103, 104})},
        // Yellow 1 nearest.
        {Em_Jogo, 40, {1250, 850}, Com(kLonge, 0, {106, 108})},
        // A free kick's placement: blue 1 is put elsewhere, uncounted.
        {Falta_E1, 60, {900, 450}, Com(kLonge, 0, {500, 500})},
        // Blue 2 and yellow 2 at the same distance: a tie.
        {Em_Jogo,
         80,
         {650, 800},
         Com(Com(Com(kLonge, 0, {500, 510}), 1, {600, 800}), 4, {700, 800})},
        // The clock did not move: not play time.
        {Em_Jogo, 80, {650, 800}, Com(kLonge, 0, {500, 520})},
        // Blue 1 nearest again.
        {Em_Jogo, 100, {510, 530}, Com(kLonge, 0, {500, 530})},
    };
    const std::vector<LinhaGravada> montadas = Monta(linhas);
    const AnalisePartida a = Analisa(montadas, 0, {});
    EXPECT_EQ(a.Passos_De_Jogo, 4);
    EXPECT_EQ(a.Posse_Azul, 2);
    EXPECT_EQ(a.Posse_Amarela, 1);
    EXPECT_EQ(a.Posse_Dividida, 1);
    EXPECT_DOUBLE_EQ(a.Fracao_Posse(CorEquipe::Azul), 0.5);
    EXPECT_DOUBLE_EQ(a.Fracao_Posse(CorEquipe::Amarelo), 0.25);
    // 5 + 5 in play, the placement's jump left out, 10 + 10 after it (the
    // step whose clock stood still moved it 10 more, uncounted).
    EXPECT_DOUBLE_EQ(a.Robos[0].Distancia, 5.0 + 5.0 + 10.0 + 10.0);
    EXPECT_EQ(a.Robos[0].Percurso.size(), 4u);
    // Blue 2 goes to the tie and back: there in a play step (560), back in
    // the step whose clock stood still (uncounted).
    EXPECT_DOUBLE_EQ(a.Robos[1].Distancia, 560.0);
    // The ball's squares: four play steps, one in each of four squares.
    long contadas = 0;
    for (const long n : a.Calor_Bola.Contagem) {
        contadas += n;
    }
    EXPECT_EQ(contadas, 4);
    EXPECT_EQ(a.Calor_Bola.Em((113 + 100) / 50, 104 / 50), 1);
    EXPECT_EQ(a.Calor_Bola.Em((1250 + 100) / 50, 850 / 50), 1);
    ASSERT_EQ(a.Marcos.size(), 1u);
    EXPECT_EQ(a.Marcos[0].Passo, 3);
    EXPECT_EQ(a.Marcos[0].Texto, "Falta para Azul");
}

TEST(Analise, AlvoDoChute) {
    struct Caso {
        int x, y, direcao;
        CorEquipe lado;
        std::optional<Ponto> alvo;
    };
    const Caso casos[] = {
        {1000, 450, 0, CorEquipe::Azul, Ponto{1300, 450}},
        {1000, 450, 180, CorEquipe::Azul, std::nullopt},     // away from the goal
        {1000, 450, 90, CorEquipe::Azul, std::nullopt},      // along the goal line
        {1000, 450, 45, CorEquipe::Azul, std::nullopt},      // over the post: y 750
        {1000, 325, 45, CorEquipe::Azul, Ponto{1300, 625}},  // on the upper post
        {1000, 326, 45, CorEquipe::Azul, std::nullopt},      // a unit past it
        {1000, 575, -45, CorEquipe::Azul, Ponto{1300, 275}}, // on the lower post
        {1000, 300, 30, CorEquipe::Azul, Ponto{1300, 473}},
        {300, 450, 180, CorEquipe::Amarelo, Ponto{0, 450}},
        {300, 450, 0, CorEquipe::Amarelo, std::nullopt},
        {600, 450, 170, CorEquipe::Amarelo, Ponto{0, 556}},
        {600, 450, 530, CorEquipe::Amarelo, Ponto{0, 556}}, // the same direction, a turn more
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(Alvo_Do_Chute(c.x, c.y, c.direcao, c.lado), c.alvo)
            << c.x << "," << c.y << " at " << c.direcao << " for " << int(c.lado);
    }
}

// A blue shot that scores, a yellow one that slows below the threshold,
// a fast ball that misses the mouth, and a second yellow shot.
TEST(Analise, ChutesDeOndeVieramEComoAcabaram) {
    const std::vector<Linha> linhas = {
        {Inicio, 0, {990, 450}, Com(kLonge, 2, {960, 450})},
        {Em_Jogo, 20, {1000, 450}, Com(kLonge, 2, {965, 450}), 500, 0},
        {Em_Jogo, 40, {1010, 450}, Com(kLonge, 2, {970, 450}), 490, 0},
        {Em_Jogo, 60, {1320, 450}, kLonge, 480, 0, 1, 0},
        {Gol_Azul, 80, {650, 450}, kLonge, 0, 0, 1, 0},
        {Em_Jogo, 100, {600, 450}, kLonge, 600, 180, 1, 0},
        {Em_Jogo, 120, {590, 450}, kLonge, 399, 180, 1, 0},
        {Em_Jogo, 140, {600, 450}, kLonge, 800, 60, 1, 0},
        {Em_Jogo, 160, {600, 450}, kLonge, 800, 170, 1, 0},
        {Em_Jogo, 180, {590, 452}, kLonge, 780, 170, 1, 0},
    };
    const AnalisePartida a = Analisa(Monta(linhas), 100, {});
    ASSERT_EQ(a.Chutes.size(), 3u);
    const Chute &gol = a.Chutes[0];
    EXPECT_EQ(gol.Passo, 101);
    EXPECT_EQ(gol.Tempo, 20);
    EXPECT_EQ(gol.Equipe, CorEquipe::Azul);
    EXPECT_EQ(gol.Origem, (Ponto{990, 450}));
    EXPECT_EQ(gol.Alvo, (Ponto{1300, 450}));
    EXPECT_EQ(gol.Velocidade, 500);
    EXPECT_EQ(gol.Autor, 3);
    EXPECT_TRUE(gol.Gol);
    const Chute &lento = a.Chutes[1];
    EXPECT_EQ(lento.Passo, 105);
    EXPECT_EQ(lento.Equipe, CorEquipe::Amarelo);
    EXPECT_EQ(lento.Origem, (Ponto{650, 450}));
    EXPECT_EQ(lento.Autor, 0); // no yellow robot within reach
    EXPECT_FALSE(lento.Gol);
    EXPECT_EQ(a.Chutes[2].Passo, 108);
    EXPECT_EQ(a.Chutes[2].Alvo, (Ponto{0, 556}));

    ASSERT_EQ(a.Marcos.size(), 1u);
    EXPECT_EQ(a.Marcos[0].Tipo, TipoMarco::Gol);
    EXPECT_EQ(a.Marcos[0].Passo, 103);
    EXPECT_EQ(a.Marcos[0].Texto, "Gol do Azul (1 x 0)");

    ParametrosAnalise exigente;
    exigente.Velocidade_Minima_Chute = 601;
    const AnalisePartida so_os_rapidos = Analisa(Monta(linhas), 100, {}, exigente);
    ASSERT_EQ(so_os_rapidos.Chutes.size(), 1u);
    EXPECT_EQ(so_os_rapidos.Chutes[0].Passo, 108);
}

// The rules count a goal some steps after the ball crosses the line, once
// it is deep in the goal, where it may slow down and come off the back
// wall: the shot still scored.
TEST(Analise, ChuteQueEntraNoGolEContadoPassosDepois) {
    const std::vector<Linha> linhas = {
        {Inicio, 0, {1240, 431}, Com(kLonge, 2, {1220, 431})},
        {Em_Jogo, 20, {1265, 431}, Com(kLonge, 2, {1225, 431}), 575, 0},
        {Em_Jogo, 40, {1288, 431}, kLonge, 575, 0},
        {Em_Jogo, 60, {1310, 431}, kLonge, 300, 0},
        {Em_Jogo, 80, {1330, 431}, kLonge, 200, 180},
        {Em_Jogo, 100, {1322, 431}, kLonge, 150, 180, 1, 0},
    };
    const AnalisePartida a = Analisa(Monta(linhas), 2004, {});
    ASSERT_EQ(a.Chutes.size(), 1u);
    EXPECT_EQ(a.Chutes[0].Passo, 2005);
    EXPECT_EQ(a.Chutes[0].Autor, 3);
    EXPECT_TRUE(a.Chutes[0].Gol);
}

TEST(Analise, LinhaDoTempoTemGolsBolasParadasEChamadas) {
    const std::vector<Linha> linhas = {
        {Inicio, 0, {650, 450}},
        {Em_Jogo, 20, {650, 450}},
        {Bola_Presa_Q2, 40, {400, 650}},
        {Em_Jogo, 60, {400, 650}},
        {Em_Jogo, 80, {400, 650}, kLonge, 0, 0, 0, 1},
        {Penalti_E2, 100, {400, 450}, kLonge, 0, 0, 0, 1},
    };
    const std::vector<EventoGravado> eventos = {
        {2, TipoEvento::Pressao, Comando::Bola_Presa, true, OrigemEvento::Arbitro,
         Aninhamento::Nenhum, "Árbitro: bola presa há 10 s"},
        {5, TipoEvento::Pressao, Comando::PenaltiE2, true, OrigemEvento::Operador,
         Aninhamento::Nenhum, ""},
    };
    const AnalisePartida a = Analisa(Monta(linhas), 0, eventos);
    std::vector<std::pair<long, std::string>> marcos;
    for (const Marco &m : a.Marcos) {
        marcos.emplace_back(m.Passo, m.Texto);
    }
    EXPECT_EQ(marcos, (std::vector<std::pair<long, std::string>>{{2, "Bola presa no quadrante 2"},
                                                                 {2, "Árbitro: bola presa há 10 s"},
                                                                 {4, "Gol do Amarelo (0 x 1)"},
                                                                 {5, "Pênalti para Amarelo"}}));
}

void Escreve(const std::filesystem::path &arquivo, const std::string &texto) {
    std::ofstream(arquivo, std::ios::binary) << texto;
}

std::string Gravacao(const std::string &sha_azul, const std::string &sha_amarela,
                     const std::vector<Linha> &linhas) {
    CabecalhoGravacao c;
    c.Azul = {"a.so", "/t/a.so", sha_azul};
    c.Amarela = {"b.so", "/t/b.so", sha_amarela};
    EscritorGravacao escritor(c);
    for (const LinhaGravada &linha : Monta(linhas)) {
        escritor.Linha(linha);
    }
    return escritor.Bytes();
}

// Two matches of A against B, one each way round; lines that cannot be
// used are left out with a reason.
TEST(AnaliseTorneio, SomaPorEstrategia) {
    const std::string a(64, 'a');
    const std::string b(64, 'b');
    const teste::ArquivoTemporario p1("t1.zandova");
    const teste::ArquivoTemporario p2("t2.zandova");
    const teste::ArquivoTemporario resultados("resultados.jsonl");
    // A (blue) scores once and holds the ball near x = 100 for 2 steps.
    Escreve(p1.Caminho(),
            Gravacao(a, b,
                     {{Inicio, 0, {650, 450}},
                      {Em_Jogo, 20, {110, 450}, Com(kLonge, 0, {100, 450})},
                      {Em_Jogo, 40, {110, 450}, Com(kLonge, 0, {100, 450}), 0, 0, 1, 0}}));
    // B blue, A yellow: a draw, A holds the ball near x = 1200 for 1 step.
    Escreve(p2.Caminho(), Gravacao(b, a,
                                   {{Inicio, 0, {650, 450}},
                                    {Em_Jogo, 20, {1190, 450}, Com(kLonge, 3, {1200, 450})}}));
    const auto linha = [](const std::string &azul, const std::string &amarela,
                          const std::string &gravacao) {
        return R"({"blue":{"path":"/t/)" + std::string(azul == std::string(64, 'a') ? "a" : "b") +
               R"(.so","sha256":")" + azul + R"("},"yellow":{"path":"/t/)" +
               (amarela == std::string(64, 'a') ? "a" : "b") + R"(.so","sha256":")" + amarela +
               R"("},"opening":"kickoff","steps":2,"rules":null,"forfeit":null,"fault":null,)"
               R"("score":[0,0],"raw_score":[0,0],"recording":")" +
               gravacao + "\"}\n";
    };
    Escreve(resultados.Caminho(), linha(a, b, p1.Caminho().filename().string()) + "not json\n" +
                                      linha(b, a, p2.Caminho().string()) +
                                      R"({"blue":{"sha256":"x"}})" + "\n" +
                                      linha(a, a, p1.Caminho().string()) + "\n");
    const AnaliseTorneio t = Analisa_Torneio(resultados.Caminho());
    EXPECT_EQ(t.Linhas, 5);
    EXPECT_EQ(t.Partidas_Analisadas, 2);
    ASSERT_EQ(t.Avisos.size(), 3u);
    EXPECT_NE(t.Avisos[0].find(":2: not a JSON object"), std::string::npos) << t.Avisos[0];
    EXPECT_NE(t.Avisos[1].find(":4: no 'recording'"), std::string::npos) << t.Avisos[1];
    EXPECT_NE(t.Avisos[2].find("the recording's libraries are not the line's"), std::string::npos)
        << t.Avisos[2];
    ASSERT_EQ(t.Estrategias.size(), 2u);
    const EstrategiaNoTorneio &ea = t.Estrategias[0];
    const EstrategiaNoTorneio &eb = t.Estrategias[1];
    EXPECT_EQ(ea.Nome, "a.so");
    EXPECT_EQ(ea.Partidas, 2);
    EXPECT_EQ(ea.Vitorias, 1);
    EXPECT_EQ(ea.Empates, 1);
    EXPECT_EQ(ea.Gols_Pro, 1);
    EXPECT_EQ(ea.Passos_De_Jogo, 3);
    EXPECT_EQ(ea.Passos_Com_Posse, 3);
    EXPECT_EQ(eb.Derrotas, 1);
    EXPECT_EQ(eb.Gols_Contra, 1);
    EXPECT_EQ(eb.Passos_Com_Posse, 0);
    // Each strategy attacks to the right in all its matches: as yellow, its
    // match is mirrored, so the ball by A's own goal in both matches (x 110
    // as blue, x 1190 as yellow) lands in one column, and by B's goal in
    // the mirrored one.
    const int perto_de_a = (110 + 100) / 50;
    const int perto_de_b = MapaCalor::kColunas - 1 - perto_de_a;
    EXPECT_EQ(ea.Calor_Bola.Em(perto_de_a, 450 / 50), 3);
    EXPECT_EQ(eb.Calor_Bola.Em(perto_de_b, 450 / 50), 3);
    EXPECT_EQ(ea.Calor_Bola.Em(perto_de_b, 450 / 50), 0);
}

// A results line as zandova-tournament writes it, A (blue) against B.
std::string Linha_Resultado(const std::string &gravacao = "p.zandova") {
    return R"({"blue":{"path":"/t/a.so","sha256":")" + std::string(64, 'a') +
           R"("},"yellow":{"path":"/t/b.so","sha256":")" + std::string(64, 'b') +
           R"("},"opening":"kickoff","steps":2,"rules":null,"ruleset_version":1,)"
           R"("score":[1,0],"raw_score":[1,0],"forfeit":null,"steps_played":2,)"
           R"("calls":{"Bola_Presa":0},"fault":null,"duration_s":0.01,)"
           R"("finished_at":"2026-12-17T08:12:23+00:00","recording":")" +
           gravacao + "\"}";
}

std::string Troca(std::string texto, const std::string &de, const std::string &para) {
    const std::size_t onde = texto.find(de);
    EXPECT_NE(onde, std::string::npos) << de;
    return onde == std::string::npos ? texto : texto.replace(onde, de.size(), para);
}

// Each field of a results line is checked: a line with one that is missing,
// of the wrong type or out of range is left out with a warning that names
// the file, the line and the field.
TEST(AnaliseTorneio, CampoInvalidoNomeiaArquivoLinhaECampo) {
    const std::string boa = Linha_Resultado();
    const std::string falta_azul =
        R"("forfeit":"blue","steps_played":2,"calls":{"Bola_Presa":0},"fault":{"team":"blue",)";
    struct Caso {
        std::string de;
        std::string para;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"\"blue\":", "\"azul\":", "no object 'blue'"},
        {std::string(64, 'b'), "B", "'yellow.sha256' is not 64 hex digits"},
        {"\"path\":\"/t/a.so\"", "\"path\":7", "'blue.path' is not a string"},
        {"\"opening\":\"kickoff\"", "\"opening\":[]", "'opening' is missing or not a string"},
        {"\"steps\":2", "\"steps\":-3", "'steps' is not a whole number in 1..4194304"},
        {"\"steps\":2", "\"steps\":2.5", "'steps' is not a whole number in 1..4194304"},
        {"\"rules\":null", "\"rules\":{\"sha256\":\"zz\"}", "'rules.sha256' is not 64 hex digits"},
        {"\"score\":[1,0]", "\"score\":[-1,0]", "'score' is not a whole number in 0..100000"},
        {"\"score\":[1,0]", "\"score\":[1,4294967297]",
         "'score' is not a whole number in 0..100000"},
        {"\"raw_score\":[1,0]", "\"raw_score\":[1]", "'raw_score' is not [blue, yellow]"},
        {"\"raw_score\":[1,0]", "\"raw_score\":null", "no 'score' or 'raw_score' [blue, yellow]"},
        {"\"forfeit\":null", "\"forfeit\":\"red\"",
         "'forfeit' is not null, \"blue\", \"yellow\" or \"both\""},
        {"\"forfeit\":null", "\"forfeit\":\"yellow\"", "'forfeit' is not 'fault.team'"},
        {R"("score":[1,0],"raw_score":[1,0],"forfeit":null)",
         R"("score":[0,3],"raw_score":[0,3],"forfeit":"both")", "a double forfeit with a score"},
        {R"("forfeit":null,"steps_played":2,"calls":{"Bola_Presa":0},"fault":null,)",
         falta_azul + R"("cause":5},)", "'fault.cause' is missing or not a string"},
        {R"("forfeit":null,"steps_played":2,"calls":{"Bola_Presa":0},"fault":null,)",
         falta_azul + R"("cause":"x","step":-1},)", "'fault.step' is not a whole number in 0.."},
        {"\"steps_played\":2", "\"steps_played\":\"2\"", "'steps_played' is not a whole number"},
        {"\"Bola_Presa\":0", "\"Bola_Presa\":-4", "'calls.Bola_Presa' is not a whole number"},
        {"\"duration_s\":0.01", "\"duration_s\":-1", "'duration_s' is not a number of seconds"},
        {"\"finished_at\":\"", "\"finished_at\":1,\"z\":\"", "'finished_at' is not a string"},
        {"\"recording\":\"p.zandova\"", "\"recording\":\"\"", "'recording' is not a path"},
        {"\"fault\":null,", "\"fault\":null,\"stopped\":{\"cause\":\"x\"},", "no 'stopped.step'"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.para);
        const ResultadosLidos lidos = Le_Resultados(Troca(boa, "kickoff", "PenaltiE1") + "\n\n" +
                                                        Troca(boa, caso.de, caso.para) + "\n",
                                                    "copa.jsonl");
        EXPECT_EQ(lidos.Linhas, 2);
        ASSERT_EQ(lidos.Partidas.size(), 1u);
        EXPECT_EQ(lidos.Partidas[0].Linha, 1);
        ASSERT_EQ(lidos.Avisos.size(), 1u);
        EXPECT_EQ(lidos.Avisos[0].rfind("copa.jsonl:3: ", 0), 0u) << lidos.Avisos[0];
        EXPECT_NE(lidos.Avisos[0].find(caso.mensagem), std::string::npos) << lidos.Avisos[0];
    }
    // The line as the tournament writes it, and one of a fault, are read.
    const ResultadosLidos lidos = Le_Resultados(
        boa + "\n" +
            Troca(Troca(boa,
                        R"("forfeit":null,"steps_played":2,"calls":{"Bola_Presa":0},"fault":null,)",
                        falta_azul + R"("library":"/t/a.so","step":3,"cause":"signal SIGSEGV"},)"),
                  "kickoff", "FaltaE1"),
        "copa.jsonl");
    EXPECT_TRUE(lidos.Avisos.empty()) << lidos.Avisos.at(0);
    ASSERT_EQ(lidos.Partidas.size(), 2u);
    EXPECT_EQ(lidos.Partidas[1].Wo, "blue");
    EXPECT_EQ(lidos.Partidas[0].Placar, (std::array<int32_t, 2>{1, 0}));
    // A refused placement with neither team at fault stops the match with
    // no forfeit; with both at fault it is a double forfeit that keeps its
    // raw score and step.
    const std::string parada =
        Troca(Troca(boa, "\"fault\":null,", R"("fault":null,"stopped":{"step":1,"cause":"x"},)"),
              "kickoff", "PenaltiE2");
    const std::string ambas =
        Troca(Troca(boa,
                    R"("score":[1,0],"raw_score":[1,0],"forfeit":null,"steps_played":2,)"
                    R"("calls":{"Bola_Presa":0},"fault":null,)",
                    R"("score":null,"raw_score":[1,0],"forfeit":"both","steps_played":1,)"
                    R"("calls":{"Bola_Presa":0},"fault":{"team":"both","library":null,)"
                    R"("step":1,"cause":"x"},)"),
              "kickoff", "Bola_Presa");
    const ResultadosLidos recusas = Le_Resultados(parada + "\n" + ambas + "\n", "copa.jsonl");
    EXPECT_TRUE(recusas.Avisos.empty()) << recusas.Avisos.at(0);
    ASSERT_EQ(recusas.Partidas.size(), 2u);
    EXPECT_EQ(recusas.Partidas[0].Wo, "");
    EXPECT_EQ(recusas.Partidas[1].Wo, "both");
}

// Two lines of the same match: kept once when they agree, both left out
// (with a warning naming both lines) when they do not, since which one is
// right cannot be told.
TEST(AnaliseTorneio, LinhasRepetidasDaMesmaPartida) {
    const std::string boa = Linha_Resultado();
    struct Caso {
        const char *nome;
        std::string segunda;
        std::size_t partidas;
        std::vector<std::string> avisos;
    };
    const Caso casos[] = {
        {"outra partida (outra abertura)", Troca(boa, "kickoff", "FaltaE2"), 2, {}},
        {"outra partida (outras regras)",
         Troca(boa, "\"rules\":null", "\"rules\":{\"sha256\":\"" + std::string(64, 'c') + "\"}"),
         2,
         {}},
        {"a mesma, noutra hora",
         Troca(boa, "08:12:23", "09:00:00"),
         1,
         {"copa.jsonl:2: repeats line 1; counted once"}},
        {"outro placar",
         Troca(boa, "\"score\":[1,0]", "\"score\":[0,3]"),
         0,
         {"copa.jsonl:1: the same match as line 2 with another outcome or recording; both left "
          "out",
          "copa.jsonl:2: the same match as line 1 with another outcome or recording; both left "
          "out"}},
        {"outra gravação",
         Troca(boa, "p.zandova", "q.zandova"),
         0,
         {"copa.jsonl:1: the same match as line 2 with another outcome or recording; both left "
          "out",
          "copa.jsonl:2: the same match as line 1 with another outcome or recording; both left "
          "out"}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ResultadosLidos lidos = Le_Resultados(boa + "\n" + caso.segunda + "\n", "copa.jsonl");
        EXPECT_EQ(lidos.Partidas.size(), caso.partidas);
        EXPECT_EQ(lidos.Avisos, caso.avisos);
    }
}

// A recording that cannot be read, whatever is wrong with it, or whose
// score no match can have, leaves out its match with one warning naming
// it; the others are analysed.
TEST(AnaliseTorneio, GravacaoRuimPulaSoSuaPartida) {
    const std::string a(64, 'a');
    const std::string b(64, 'b');
    const teste::ArquivoTemporario boa("boa.zandova");
    Escreve(boa.Caminho(), Gravacao(a, b, {{Inicio, 0, {650, 450}}, {Em_Jogo, 20, {110, 450}}}));
    const teste::ArquivoTemporario ruim("ruim.zandova");
    const teste::ArquivoTemporario resultados("ruins.jsonl");
    struct Caso {
        const char *nome;
        std::function<void()> faz;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"vinte milhões de linhas",
         [&] {
             std::string bytes = teste::Arquivo_De_Vinte_Milhoes_De_Linhas();
             // The libraries the line names.
             Escreve(ruim.Caminho(), bytes);
         },
         "claims 20000000 rows"},
        {"uma pasta", [&] { std::filesystem::create_directory(ruim.Caminho()); },
         "it is a directory, not a regular file"},
        {"lixo", [&] { Escreve(ruim.Caminho(), std::string(5000, '\x1b')); },
         "not a zandova match file"},
        {"gols negativos",
         [&] {
             Escreve(ruim.Caminho(), Gravacao(a, b,
                                              {{Inicio, 0, {650, 450}},
                                               {Em_Jogo, 20, {110, 450}, kLonge, 0, 0, -3, 0}}));
         },
         "the recording's score (-3 x 0) is not a match's"},
        {"gols demais para os passos",
         [&] {
             Escreve(ruim.Caminho(), Gravacao(a, b,
                                              {{Inicio, 0, {650, 450}},
                                               {Em_Jogo, 20, {110, 450}, kLonge, 0, 0, 0, 7}}));
         },
         "the recording's score (0 x 7) is not a match's"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        std::error_code ignorado;
        std::filesystem::remove(ruim.Caminho(), ignorado);
        caso.faz();
        Escreve(
            resultados.Caminho(),
            Troca(Linha_Resultado(boa.Caminho().string()), "\"score\":[1,0]", "\"score\":[0,0]") +
                "\n" + Troca(Linha_Resultado(ruim.Caminho().string()), "kickoff", "FaltaE1") +
                "\n");
        const AnaliseTorneio t = Analisa_Torneio(resultados.Caminho());
        EXPECT_EQ(t.Partidas_Analisadas, 1);
        ASSERT_EQ(t.Avisos.size(), 1u);
        EXPECT_EQ(t.Avisos[0].rfind(
                      resultados.Caminho().string() + ":2: " + ruim.Caminho().string() + ": ", 0),
                  0u)
            << t.Avisos[0];
        EXPECT_NE(t.Avisos[0].find(caso.mensagem), std::string::npos) << t.Avisos[0];
    }
    std::error_code ignorado;
    std::filesystem::remove(ruim.Caminho(), ignorado);
}

// A results path that is a FIFO or a directory is refused at once, by
// name, rather than waited on or misread.
TEST(AnaliseTorneio, ResultadosQueNaoSaoArquivoRegular) {
    const teste::ArquivoTemporario fifo("resultados-fifo.jsonl");
    ASSERT_EQ(::mkfifo(fifo.Caminho().c_str(), 0600), 0);
    const teste::ArquivoTemporario pasta("resultados-pasta.jsonl");
    std::filesystem::create_directory(pasta.Caminho());
    const std::pair<const teste::ArquivoTemporario *, const char *> casos[] = {
        {&fifo, "it is a FIFO, not a regular file"},
        {&pasta, "it is a directory, not a regular file"},
    };
    for (const auto &[arquivo, mensagem] : casos) {
        try {
            (void)Analisa_Torneio(arquivo->Caminho());
            ADD_FAILURE() << "read " << arquivo->Caminho();
        } catch (const ErroGravacao &erro) {
            EXPECT_EQ(std::string(erro.what())
                          .rfind(arquivo->Caminho().string() +
                                     ": cannot read the results file: " + mensagem,
                                 0),
                      0u)
                << erro.what();
        }
    }
}

TEST(RelatorioHtml, MostraOQueAAnaliseAchou) {
    const std::vector<Linha> linhas = {
        {Inicio, 0, {990, 450}, Com(kLonge, 2, {960, 450})},
        {Em_Jogo, 20, {1000, 450}, Com(kLonge, 2, {965, 450}), 500, 0},
        {Em_Jogo, 40, {1320, 450}, kLonge, 480, 0, 1, 0},
    };
    const AnalisePartida a = Analisa(Monta(linhas), 0, {});
    CabecalhoGravacao c;
    c.Azul = {"<azul>.so", "/x", "ab"};
    const std::string html = Relatorio_Html(a, c);
    EXPECT_NE(html.find("&lt;azul&gt;.so"), std::string::npos);
    EXPECT_EQ(html.find("<azul>"), std::string::npos);
    EXPECT_NE(html.find("Placar: Azul 1 x 0 Amarelo"), std::string::npos);
    EXPECT_NE(html.find("<td>0:00</td><td>1</td><td>Azul</td><td>robô 3</td><td>(990, 450)</td>"
                        "<td>500</td><td>sim</td>"),
              std::string::npos);
    // Three pictures of the field, each with the field's painting.
    std::size_t figuras = 0;
    for (std::size_t p = html.find("<svg"); p != std::string::npos; p = html.find("<svg", p + 1)) {
        ++figuras;
    }
    EXPECT_EQ(figuras, 4u); // heat, paths, shots, timeline
    EXPECT_NE(html.find("<ellipse cx=\"650.00\" cy=\"450.00\" rx=\"125.00\""), std::string::npos);
}

} // namespace
} // namespace zandova
