// Whole matches of strategies that pin the ball (in an area with the keeper
// by it or away, with two defenders or two attackers camping, against a
// wall, in a corner, between two robots): the referee's calls, their steps,
// and play going on after each; and, checked by a count of its own, no
// stretch of play left with the ball in the stuck box for more than 500
// rows.
#include "zandova/match_referee.h"
#include "zandova/unattended_match.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace zandova {
namespace {

struct Lugar {
    int16_t Angulo;
    int16_t X;
    int16_t Y;
};

// A robot that drives along Angulo (0, 30, 90, 180 or 270) until the ball
// passes Ate along that axis (x for 0, 30 and 180; y for 90 and 270), then
// stands, or first backs off until its own centre passes Recua.
struct Empurrador {
    CorEquipe Lado;
    int Robo; // 1..3
    int16_t Angulo;
    int16_t Velocidade;
    int Ate;
    std::optional<int> Recua;
};

struct Cena {
    const char *Nome;
    std::array<Lugar, 3> Azul;
    std::array<Lugar, 3> Amarelo;
    std::vector<Empurrador> Empurradores;
    Comando Abertura; // pressed before the first step
    RegraArbitro Regra;
    BotaoArbitro Botao;
    long Passo; // of the first call
};

// Kick-off places, in each team's own half.
constexpr std::array<Lugar, 3> kSaidaAzul{{{0, 60, 450}, {0, 300, 250}, {0, 300, 650}}};
constexpr std::array<Lugar, 3> kSaidaAmarela{
    {{180, 1240, 450}, {180, 1000, 250}, {180, 1000, 650}}};

// The scene that the strategies play; set by each test before its match.
const Cena *g_cena = nullptr;

void Joga(CorEquipe lado, TEstadoEquipe *comandos, const TEstadoEquipe *azul,
          const TEstadoEquipe *amarelo, const TEstadoObjeto *bola, uint8_t situacao) {
    if (situacao <= Bola_Presa_Q4) {
        const std::array<Lugar, 3> &lugares =
            situacao <= Gol_Amarelo ? (lado == CorEquipe::Azul ? kSaidaAzul : kSaidaAmarela)
                                    : (lado == CorEquipe::Azul ? g_cena->Azul : g_cena->Amarelo);
        for (int n = 1; n <= 3; ++n) {
            const Lugar &l = lugares[static_cast<std::size_t>(n - 1)];
            (*comandos)[n] = {l.Angulo, 0, l.X, l.Y};
        }
        return;
    }
    if (situacao != Em_Jogo) {
        return;
    }
    for (int n = 1; n <= 3; ++n) {
        (*comandos)[n].Velocidade = 0;
    }
    for (const Empurrador &e : g_cena->Empurradores) {
        if (e.Lado != lado) {
            continue;
        }
        const TEstadoObjeto &robo = (lado == CorEquipe::Azul ? *azul : *amarelo)[e.Robo];
        const bool eixo_x = e.Angulo != 90 && e.Angulo != 270;
        const bool para_tras = e.Angulo == 180 || e.Angulo == 270;
        const int bola_no_eixo = eixo_x ? bola->X : bola->Y;
        const int robo_no_eixo = eixo_x ? robo.X : robo.Y;
        TEstadoObjeto &comando = (*comandos)[e.Robo];
        comando.Angulo = e.Angulo;
        const bool chegou = para_tras ? bola_no_eixo <= e.Ate : bola_no_eixo >= e.Ate;
        if (!chegou) {
            comando.Velocidade = e.Velocidade;
        } else if (e.Recua && (para_tras ? robo_no_eixo < *e.Recua : robo_no_eixo > *e.Recua)) {
            comando.Velocidade = static_cast<int16_t>(-e.Velocidade);
        }
    }
}

void Azul(TEstadoEquipe *c, const TEstadoEquipe *az, const TEstadoEquipe *am,
          const TEstadoObjeto *b, uint8_t s) {
    Joga(CorEquipe::Azul, c, az, am, b, s);
}
void Amarela(TEstadoEquipe *c, const TEstadoEquipe *az, const TEstadoEquipe *am,
             const TEstadoObjeto *b, uint8_t s) {
    Joga(CorEquipe::Amarelo, c, az, am, b, s);
}

// The stuck-ball count of the rules, kept apart from the referee: the
// longest run of play rows with the ball within 30 units of an anchor.
class MaiorParada {
  public:
    void Linha(const EstadoPartida &estado, bool linha_de_jogo) {
        if (!linha_de_jogo) {
            ancorada_ = false;
            return;
        }
        const int x = estado.Bola.X;
        const int y = estado.Bola.Y;
        if (!ancorada_ || std::abs(x - ancora_x_) > 30 || std::abs(y - ancora_y_) > 30) {
            ancorada_ = true;
            ancora_x_ = x;
            ancora_y_ = y;
            contagem_ = 0;
        } else {
            ++contagem_;
        }
        maior_ = std::max(maior_, contagem_);
    }
    long Maior() const { return maior_; }

  private:
    bool ancorada_ = false;
    int ancora_x_ = 0;
    int ancora_y_ = 0;
    long contagem_ = 0;
    long maior_ = 0;
};

struct Resultado {
    std::vector<ChamadaArbitro> Chamadas;
    long Maior_Parada = 0;
    long Linhas_De_Jogo_Depois_Da_Ultima_Chamada = 0;
    std::vector<std::string> Falhas;
};

Resultado Joga_Cena(const Cena &cena, bool com_arbitro, long passos) {
    g_cena = &cena;
    Resultado resultado;
    PartidaAutomatica partida(Estrategias_De_Funcoes(Azul, Amarela));
    if (com_arbitro) {
        partida.Liga_Arbitro(Regras_Padrao());
    }
    partida.Agenda({{1, cena.Abertura}});
    if (partida.Carrega().Erro_Mostrado) {
        resultado.Falhas.push_back("placement refused at load");
        return resultado;
    }
    partida.Inicia();
    MaiorParada parada;
    for (long k = 1; k <= passos; ++k) {
        const int32_t antes = partida.Estado().Tempo_Decorrido;
        const RelatorioPasso relatorio = partida.Passo(k);
        if (relatorio.Erro_Mostrado) {
            resultado.Falhas.push_back("step " + std::to_string(k) + ": " + relatorio.Mensagem);
            return resultado;
        }
        const bool linha_de_jogo =
            E_Linha_De_Jogo(partida.Estado().Situacao, antes, partida.Estado().Tempo_Decorrido);
        parada.Linha(partida.Estado(), linha_de_jogo);
        if (const auto &chamada = partida.Chamada_Do_Passo()) {
            resultado.Chamadas.push_back(*chamada);
            resultado.Linhas_De_Jogo_Depois_Da_Ultima_Chamada = 0;
            // The set piece is placed in the very step the call was pressed
            // before.
            if (relatorio.Situacao_Inicial == Em_Jogo) {
                resultado.Falhas.push_back("step " + std::to_string(k) +
                                           ": the call was not carried out");
            }
        } else if (linha_de_jogo) {
            ++resultado.Linhas_De_Jogo_Depois_Da_Ultima_Chamada;
        }
    }
    resultado.Maior_Parada = parada.Maior();
    return resultado;
}

const std::vector<Cena> &Cenas() {
    static const std::vector<Cena> cenas = {
        // A goal kick for blue at (200, 450); blue 3 pushes the ball into
        // its own area and stays by it, 70 units away: a penalty.
        {"goleiro_segura_na_area",
         {{{90, 40, 560}, {0, 500, 800}, {180, 260, 450}}},
         {{{180, 1240, 450}, {180, 1000, 300}, {180, 1000, 600}}},
         {{CorEquipe::Azul, 3, 180, 60, 140, std::nullopt}},
         Comando::Tiro_de_Meta_E1,
         RegraArbitro::Bola_Presa,
         BotaoArbitro::PenaltiE2,
         570},
        // The same push, but blue 3 backs off to x = 330 and no blue robot
        // stays within 111 of the ball: a goal kick for blue.
        {"bola_abandonada_na_area",
         {{{90, 40, 560}, {0, 500, 800}, {180, 260, 450}}},
         {{{180, 1240, 450}, {180, 1000, 300}, {180, 1000, 600}}},
         {{CorEquipe::Azul, 3, 180, 60, 140, 330}},
         Comando::Tiro_de_Meta_E1,
         RegraArbitro::Bola_Presa,
         BotaoArbitro::Tiro_de_Meta_E1,
         570},
        // Two blue defenders camp in their area when the ball comes in.
        {"dois_defensores_acampados",
         {{{90, 60, 250}, {90, 60, 650}, {180, 260, 450}}},
         {{{180, 1240, 450}, {180, 1000, 300}, {180, 1000, 600}}},
         {{CorEquipe::Azul, 3, 180, 60, 140, std::nullopt}},
         Comando::Tiro_de_Meta_E1,
         RegraArbitro::Dois_Defensores,
         BotaoArbitro::PenaltiE2,
         156},
        // Two blue attackers wait in the yellow area for the ball that blue
        // 3 pushes in: a goal kick for yellow.
        {"dois_atacantes_na_area_amarela",
         {{{90, 1240, 250}, {90, 1240, 650}, {0, 1040, 450}}},
         {{{180, 1240, 800}, {180, 300, 300}, {180, 300, 600}}},
         {{CorEquipe::Azul, 3, 0, 60, 1160, std::nullopt}},
         Comando::Tiro_de_Meta_E2,
         RegraArbitro::Dois_Atacantes,
         BotaoArbitro::Tiro_de_Meta_E2,
         156},
        // A free ball at (900, 650) that blue 2 presses against the top side.
        {"contra_a_lateral",
         {{{0, 60, 450}, {90, 900, 590}, {0, 300, 200}}},
         {{{180, 1240, 450}, {180, 1000, 300}, {180, 1100, 250}}},
         {{CorEquipe::Azul, 2, 90, 200, 2000, std::nullopt}},
         Comando::Bola_Presa,
         RegraArbitro::Bola_Presa,
         BotaoArbitro::Bola_Presa,
         575},
        // Blue 2 drives the same ball at 30 degrees into the top-right corner.
        {"no_canto",
         {{{0, 60, 450}, {30, 845, 618}, {0, 300, 200}}},
         {{{180, 1240, 450}, {180, 1000, 300}, {180, 1100, 250}}},
         {{CorEquipe::Azul, 2, 30, 200, 5000, std::nullopt}},
         Comando::Bola_Presa,
         RegraArbitro::Bola_Presa,
         BotaoArbitro::Bola_Presa,
         669},
        // Blue 2 and yellow 2 press the ball between them.
        {"entre_dois_robos",
         {{{0, 60, 450}, {0, 835, 650}, {0, 300, 200}}},
         {{{180, 1240, 450}, {180, 965, 650}, {180, 1100, 250}}},
         {{CorEquipe::Azul, 2, 0, 200, 5000, std::nullopt},
          {CorEquipe::Amarelo, 2, 180, 200, -5000, std::nullopt}},
         Comando::Bola_Presa,
         RegraArbitro::Bola_Presa,
         BotaoArbitro::Bola_Presa,
         503},
    };
    return cenas;
}

class BolaPresaNaPartida : public testing::TestWithParam<Cena> {};

TEST_P(BolaPresaNaPartida, ArbitroChamaEOJogoSegue) {
    const Cena &cena = GetParam();
    constexpr long kPassos = 3000;
    const Resultado com = Joga_Cena(cena, true, kPassos);
    ASSERT_TRUE(com.Falhas.empty()) << com.Falhas.front();
    ASSERT_FALSE(com.Chamadas.empty());
    const ChamadaArbitro &primeira = com.Chamadas.front();
    EXPECT_EQ(primeira.Regra, cena.Regra) << Linha_Json(primeira);
    EXPECT_EQ(primeira.Botao, cena.Botao) << Linha_Json(primeira);
    EXPECT_EQ(primeira.Passo, cena.Passo) << Linha_Json(primeira);
    // Play goes on after every call, and no stretch of play keeps the ball
    // stuck past the limit.
    EXPECT_GT(com.Chamadas.size(), 1u);
    EXPECT_GT(com.Linhas_De_Jogo_Depois_Da_Ultima_Chamada, 0);
    EXPECT_LE(com.Maior_Parada, 500);

    // Without the referee the same match stays stuck.
    const Resultado sem = Joga_Cena(cena, false, kPassos);
    ASSERT_TRUE(sem.Falhas.empty()) << sem.Falhas.front();
    EXPECT_TRUE(sem.Chamadas.empty());
    EXPECT_GT(sem.Maior_Parada, 1000);
}

INSTANTIATE_TEST_SUITE_P(Cenas, BolaPresaNaPartida, testing::ValuesIn(Cenas()),
                         [](const testing::TestParamInfo<Cena> &info) { return info.param.Nome; });

// A press scheduled for the step of a call takes the call's place: the
// call is not made, and the press is.
TEST(ArbitroNaPartida, PressaoNoPassoDaChamadaTomaOLugarDela) {
    const Cena &cena = Cenas().front();
    g_cena = &cena;
    PartidaAutomatica partida(Estrategias_De_Funcoes(Azul, Amarela));
    partida.Liga_Arbitro(Regras_Padrao());
    partida.Agenda({{1, cena.Abertura}, {cena.Passo, Comando::Tiro_de_Meta_E2}});
    ASSERT_FALSE(partida.Carrega().Erro_Mostrado);
    partida.Inicia();
    for (long k = 1; k <= cena.Passo; ++k) {
        const RelatorioPasso relatorio = partida.Passo(k);
        ASSERT_FALSE(relatorio.Erro_Mostrado) << relatorio.Mensagem;
        EXPECT_FALSE(partida.Chamada_Do_Passo()) << "step " << k;
    }
    EXPECT_EQ(partida.Estado().Situacao, Tiro_Meta_E2);
    EXPECT_EQ(partida.Chamadas().Total(), 0);
}

// A snapshot of the match with its referee, restored into another match of
// the same strategies, goes on with the same calls.
TEST(ArbitroNaPartida, FotografiaLevaOArbitro) {
    const Cena &cena = Cenas().front();
    g_cena = &cena;
    const auto nova = [] {
        auto partida = std::make_unique<PartidaAutomatica>(Estrategias_De_Funcoes(Azul, Amarela));
        partida->Liga_Arbitro(Regras_Padrao());
        return partida;
    };
    auto original = nova();
    original->Agenda({{1, cena.Abertura}});
    ASSERT_FALSE(original->Carrega().Erro_Mostrado);
    original->Inicia();
    long k = 1;
    for (; k < cena.Passo - 100; ++k) {
        original->Passo(k);
    }
    const PartidaAutomatica::Fotografia foto = original->Fotografa();
    auto copia = nova();
    copia->Restaura(foto);
    for (; k <= cena.Passo + 1200; ++k) {
        original->Passo(k);
        copia->Passo(k);
        ASSERT_EQ(original->Estado(), copia->Estado()) << "step " << k;
        ASSERT_EQ(original->Chamada_Do_Passo(), copia->Chamada_Do_Passo()) << "step " << k;
    }
    EXPECT_EQ(original->Chamadas().Total(), 3);
}

} // namespace
} // namespace zandova
