// One step and its parts, on the crowded states of a busy match, and the
// references the step is measured against: the floor that no engine can go
// below and the C library calls that the rules make.
#include "bench_registry.h"
#include "bench_states.h"

#include "ball/ball_events.h"
#include "ball/ball_step.h"
#include "ball/contact_geometry.h"
#include "busy_strategies.h"
#include "sample_strategies_in_process.h"
#include "world/numeric.h"
#include "zandova/match_referee.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace zandova::bench {

namespace {

const Estrategias kAmostra = Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2);

// The placement situations a step can meet (1 is never produced).
constexpr std::array<uint8_t, 13> kColocacoes = {
    Inicio,        Gol_Azul,      Gol_Amarelo,   Falta_E1,     Falta_E2,
    Penalti_E1,    Penalti_E2,    Tiro_Meta_E1,  Tiro_Meta_E2, Bola_Presa_Q1,
    Bola_Presa_Q2, Bola_Presa_Q3, Bola_Presa_Q4,
};

// A match that a benchmark drives one step at a time.
struct Bancada {
    explicit Bancada(Estrategias estrategias) : campo(estrategias) {
        campo.Estado.Estrategias_Carregadas = true;
        campo.Estado.Partida_Iniciada = true;
        campo.Estado.Partida_Paralisada = false;
    }
    TCampo campo;
};

// Every iteration puts the next crowded state back and runs one step on it:
// each step starts from a state of the busy match, never from what the
// benchmark's own steps made of it.
void Passo_Jogo(benchmark::State &state, Estrategias estrategias) {
    const std::vector<EstadoPartida> &estados = Estados_Agitados();
    Bancada bancada(estrategias);
    std::size_t i = 0;
    for (auto _ : state) {
        bancada.campo.Estado = estados[i];
        benchmark::DoNotOptimize(bancada.campo.Processa_Jogada());
        i = i + 1 == estados.size() ? 0 : i + 1;
    }
    state.counters["estados"] = static_cast<double>(estados.size());
}

void Passo_Colocacao(benchmark::State &state, Estrategias estrategias) {
    const std::vector<EstadoPartida> &estados = Estados_Agitados();
    Bancada bancada(estrategias);
    std::size_t i = 0;
    std::size_t s = 0;
    for (auto _ : state) {
        bancada.campo.Estado = estados[i];
        bancada.campo.Estado.Situacao = kColocacoes[s];
        if (bancada.campo.Processa_Jogada().Erro_Mostrado) {
            state.SkipWithError("placement refused");
            break;
        }
        i = i + 1 == estados.size() ? 0 : i + 1;
        s = s + 1 == kColocacoes.size() ? 0 : s + 1;
    }
}

// The same step followed by the automatic referee's look at the row, as a
// match with the referee on runs it: the difference from Passo_Jogo is the
// referee's cost per step.
void Passo_Jogo_Com_Arbitro(benchmark::State &state, Estrategias estrategias) {
    const std::vector<EstadoPartida> &estados = Estados_Agitados();
    Bancada bancada(estrategias);
    Arbitro arbitro(Regras_Padrao());
    std::size_t i = 0;
    long passo = 0;
    for (auto _ : state) {
        bancada.campo.Estado = estados[i];
        benchmark::DoNotOptimize(bancada.campo.Processa_Jogada());
        benchmark::DoNotOptimize(
            arbitro.Observa(Observacao_Da_Partida(bancada.campo.Estado, ++passo, true)));
        i = i + 1 == estados.size() ? 0 : i + 1;
    }
}

// The referee's look at one play row alone.
void Arbitro_Observa(benchmark::State &state) {
    const std::vector<EstadoPartida> &estados = Estados_Agitados();
    Arbitro arbitro(Regras_Padrao());
    std::size_t i = 0;
    long passo = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(arbitro.Observa(Observacao_Da_Partida(estados[i], ++passo, true)));
        i = i + 1 == estados.size() ? 0 : i + 1;
    }
}

// The floor: what every step does whatever the engine: the records
// published, both strategies called, the new poses committed.
void Chao(benchmark::State &state, Estrategias estrategias) {
    const std::vector<EstadoPartida> &estados = Estados_Agitados();
    Bancada bancada(estrategias);
    TCampo &c = bancada.campo;
    std::size_t i = 0;
    for (auto _ : state) {
        c.Estado = estados[i];
        c.Estado.Estado_Bola = {c.Estado.Bola.Direcao, c.Estado.Bola.Velocidade, c.Estado.Bola.X,
                                c.Estado.Bola.Y};
        for (int n = 1; n <= 3; ++n) {
            const TMovimento &a = c.Estado.Equipe_Azul.Robo(n).Movimento;
            const TMovimento &b = c.Estado.Equipe_Amarelo.Robo(n).Movimento;
            c.Estado.Estado_Azul[n] = {a.Angulo, a.Velocidade, a.X, a.Y};
            c.Estado.Estado_Amarelo[n] = {b.Angulo, b.Velocidade, b.X, b.Y};
        }
        estrategias.Azul.Chama(estrategias.Azul.Contexto, &c.Estado.Comandos_Azul,
                               &c.Estado.Estado_Azul, &c.Estado.Estado_Amarelo,
                               &c.Estado.Estado_Bola, c.Estado.Situacao);
        estrategias.Amarela.Chama(estrategias.Amarela.Contexto, &c.Estado.Comandos_Amarelo,
                                  &c.Estado.Estado_Azul, &c.Estado.Estado_Amarelo,
                                  &c.Estado.Estado_Bola, c.Estado.Situacao);
        for (int n = 1; n <= 3; ++n) {
            c.Estado.Equipe_Azul.Robo(n).Atualiza_Estado(c.Estado.Estado_Azul[n],
                                                         c.Estado.Comandos_Azul[n]);
            c.Estado.Equipe_Amarelo.Robo(n).Atualiza_Estado(c.Estado.Estado_Amarelo[n],
                                                            c.Estado.Comandos_Amarelo[n]);
        }
        c.Estado.Bola.Atualiza_Estado(c.Estado.Estado_Bola);
        benchmark::ClobberMemory();
        i = i + 1 == estados.size() ? 0 : i + 1;
    }
}

// Putting a state back alone, which the step and floor benchmarks include.
void Restaura(benchmark::State &state) {
    const std::vector<EstadoPartida> &estados = Estados_Agitados();
    Bancada bancada(kAmostra);
    std::size_t i = 0;
    for (auto _ : state) {
        bancada.campo.Estado = estados[i];
        benchmark::ClobberMemory();
        i = i + 1 == estados.size() ? 0 : i + 1;
    }
}

struct CasoMovimento {
    int16_t Angulo;
    int16_t Velocidade;
    int16_t Ac;
    int16_t Vc;
};

// Straight: no turn, speeding up. Turn: on the spot, a full 46-degree turn
// in one-degree pieces. Arc: turning at a crawl, as far as the limit allows.
constexpr CasoMovimento kReta{30, 800, 30, 1000};
constexpr CasoMovimento kGiro{30, 0, 120, 0};
constexpr CasoMovimento kArco{30, 140, 90, 140};

// Two robots a unit apart take turns: the motion keeps the last result for
// the same inputs (the step asks twice), and each call here must compute.
// The motion keeps its last result for the same pose and command: the
// robot alternates between two places one unit apart, so that every call
// works the motion out.
void Calcula_Movimento(benchmark::State &state, CasoMovimento caso) {
    TMovimento m;
    m.Posiciona(650, 450, caso.Angulo, Inicio);
    m.Velocidade = caso.Velocidade;
    int16_t ac = caso.Ac;
    int16_t vc = caso.Vc;
    int16_t deslocamento = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ac);
        benchmark::DoNotOptimize(vc);
        m.X = static_cast<int16_t>(650 + deslocamento);
        benchmark::DoNotOptimize(m.Calcula_Movimento(ac, vc));
        deslocamento ^= 1;
    }
}

void Passo_Bola(benchmark::State &state, CenaBola cena, uint8_t codigo_esperado) {
    TOcorrencia ocorrencia{};
    Movimenta_Bola(cena.Bola, cena.Azul, cena.Amarelo, cena.Estado(), Em_Jogo, ocorrencia);
    if (ocorrencia.Codigo != codigo_esperado) {
        state.SkipWithError(("the scene gives code " + std::to_string(ocorrencia.Codigo)).c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(cena);
        TOcorrencia o{};
        TEstadoObjeto bola = cena.Estado();
        uint8_t situacao = Em_Jogo;
        Movimenta_Bola(cena.Bola, cena.Azul, cena.Amarelo, bola, situacao, o);
        int32_t gols_azul = 0;
        int32_t gols_amarelo = 0;
        Trata_Evento_Bola(cena.Bola, cena.Azul, cena.Amarelo, bola, situacao, gols_azul,
                          gols_amarelo, o);
        benchmark::DoNotOptimize(bola);
    }
}

void Bola_Sobre_Robo_(benchmark::State &state) {
    const std::vector<EstadoPartida> &estados = Estados_Agitados();
    std::size_t i = 0;
    for (auto _ : state) {
        const EstadoPartida &f = estados[i];
        benchmark::DoNotOptimize(
            Bola_Sobre_Robo(f.Bola.X, f.Bola.Y, f.Estado_Azul, f.Estado_Amarelo));
        i = i + 1 == estados.size() ? 0 : i + 1;
    }
}

// One call of a C library function on the arguments the rules give it:
// whole degrees in radians, slopes, integer sums of squares.
template <typename Real, typename Funcao>
void Chamada(benchmark::State &state, const std::vector<Real> &argumentos, Funcao funcao) {
    // The arguments are read through a pointer the compiler cannot see
    // through: a copy handed to DoNotOptimize may be left unwritten, and
    // the call would then time whatever the stack held (a subnormal makes
    // sqrt ten times dearer).
    const Real *dados = argumentos.data();
    benchmark::DoNotOptimize(dados);
    std::size_t i = 0;
    for (auto _ : state) {
        Real resultado = funcao(dados[i]);
        benchmark::DoNotOptimize(resultado);
        i = i + 1 == argumentos.size() ? 0 : i + 1;
    }
}

constexpr auto kCos = [](double x) { return std::cos(x); };
constexpr auto kSin = [](double x) { return std::sin(x); };
constexpr auto kTan = [](double x) { return std::tan(x); };
constexpr auto kAtan = [](double x) { return std::atan(x); };
constexpr auto kSqrt = [](double x) { return std::sqrt(x); };
constexpr auto kNearbyint = [](double x) { return std::nearbyint(x); };
constexpr auto kCosl = [](long double x) { return std::cos(x); };
constexpr auto kSinl = [](long double x) { return std::sin(x); };

std::vector<double> radianos_de_graus() {
    std::vector<double> v;
    for (int a = -45; a < 405; ++a) {
        v.push_back(a * kRadianosPorGrau);
    }
    return v;
}

std::vector<long double> radianos_de_graus_estendidos() {
    std::vector<long double> v;
    for (int a = 0; a < 360; ++a) {
        v.push_back(static_cast<long double>(a) * kRadianosPorGrauEstendido);
    }
    return v;
}

std::vector<double> inclinacoes() {
    std::vector<double> v;
    for (int dy = -40; dy <= 40; dy += 3) {
        for (int dx = 1; dx <= 60; dx += 7) {
            v.push_back(static_cast<double>(dy) / dx);
        }
    }
    return v;
}

std::vector<double> somas_de_quadrados() {
    std::vector<double> v;
    for (int dx = -90; dx <= 90; dx += 7) {
        for (int dy = -90; dy <= 90; dy += 11) {
            v.push_back(static_cast<double>(dx * dx + dy * dy));
        }
    }
    return v;
}

std::vector<double> reais_a_arredondar() {
    std::vector<double> v;
    for (int i = -500; i <= 500; i += 3) {
        v.push_back(i * 0.37);
    }
    return v;
}

} // namespace

void Passo_De_Jogo(benchmark::State &state, Estrategias estrategias) {
    Passo_Jogo(state, estrategias);
}

void Registra_Passo() {
    benchmark::RegisterBenchmark("Processa_Jogada/jogo/amostra", Passo_Jogo, kAmostra);
    benchmark::RegisterBenchmark("Processa_Jogada/jogo/agitada", Passo_Jogo,
                                 Estrategias_Agitadas());
    benchmark::RegisterBenchmark("Processa_Jogada/jogo/amostra/arbitro", Passo_Jogo_Com_Arbitro,
                                 kAmostra);
    benchmark::RegisterBenchmark("Processa_Jogada/jogo/agitada/arbitro", Passo_Jogo_Com_Arbitro,
                                 Estrategias_Agitadas());
    benchmark::RegisterBenchmark("Arbitro/Observa", Arbitro_Observa);
    benchmark::RegisterBenchmark("Processa_Jogada/colocacao/amostra", Passo_Colocacao, kAmostra);
    benchmark::RegisterBenchmark("Processa_Jogada/colocacao/agitada", Passo_Colocacao,
                                 Estrategias_Agitadas());
    benchmark::RegisterBenchmark("Calcula_Movimento/reta", Calcula_Movimento, kReta);
    benchmark::RegisterBenchmark("Calcula_Movimento/giro", Calcula_Movimento, kGiro);
    benchmark::RegisterBenchmark("Calcula_Movimento/arco", Calcula_Movimento, kArco);
    benchmark::RegisterBenchmark("Passo_Bola/contato_robo", Passo_Bola, Cena_Contato_Robo(),
                                 codigo::Bola_Robo);
    benchmark::RegisterBenchmark("Passo_Bola/rebote_canto", Passo_Bola, Cena_Rebote_Canto(),
                                 codigo::Bola_Canto_Inferior_Esquerdo);
    benchmark::RegisterBenchmark("Bola_Sobre_Robo", Bola_Sobre_Robo_);

    benchmark::RegisterBenchmark("Referencia/chao/amostra", Chao, kAmostra);
    benchmark::RegisterBenchmark("Referencia/chao/agitada", Chao, Estrategias_Agitadas());
    benchmark::RegisterBenchmark("Referencia/restaura_estado", Restaura);

    static const std::vector<double> graus = radianos_de_graus();
    static const std::vector<long double> graus_estendidos = radianos_de_graus_estendidos();
    static const std::vector<double> tangentes = inclinacoes();
    static const std::vector<double> quadrados = somas_de_quadrados();
    static const std::vector<double> reais = reais_a_arredondar();
    benchmark::RegisterBenchmark("libm/cos", Chamada<double, decltype(kCos)>, graus, kCos);
    benchmark::RegisterBenchmark("libm/sin", Chamada<double, decltype(kSin)>, graus, kSin);
    benchmark::RegisterBenchmark("libm/tan", Chamada<double, decltype(kTan)>, graus, kTan);
    benchmark::RegisterBenchmark("libm/atan", Chamada<double, decltype(kAtan)>, tangentes, kAtan);
    benchmark::RegisterBenchmark("libm/sqrt", Chamada<double, decltype(kSqrt)>, quadrados, kSqrt);
    benchmark::RegisterBenchmark("libm/nearbyint", Chamada<double, decltype(kNearbyint)>, reais,
                                 kNearbyint);
    benchmark::RegisterBenchmark("libm/cosl", Chamada<long double, decltype(kCosl)>,
                                 graus_estendidos, kCosl);
    benchmark::RegisterBenchmark("libm/sinl", Chamada<long double, decltype(kSinl)>,
                                 graus_estendidos, kSinl);
}

} // namespace zandova::bench
