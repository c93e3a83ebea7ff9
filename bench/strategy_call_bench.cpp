// What the strategy calls cost on top of the rules: the private call frame
// of every call (the copies and the check after it), the fault guard of
// calls made in this process, and the round trip to strategies isolated in
// host processes (wall time: the host's work is another process's).
#include "bench_registry.h"
#include "bench_states.h"

#include "match/call_frame.h"
#include "sample_strategies_in_process.h"
#include "session/fault_guard.h"
#include "zandova/isolated_strategy.h"
#include "zandova/strategy_drawing.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace zandova::bench {

namespace {

const Estrategias kAmostra = Estrategias_De_Funcoes(Acoes_Robos_Tatica1, Acoes_Robos_Tatica2);

// The frame's part of a step, both teams, as the match does it around the
// calls: the records copied in, the frame checked, the commands copied
// back. The strategies themselves are left out.
void Quadro_Do_Passo(benchmark::State &state) {
    const std::vector<EstadoPartida> &estados = Estados_Agitados();
    QuadroChamada quadro;
    std::size_t i = 0;
    for (auto _ : state) {
        EstadoPartida &e = const_cast<EstadoPartida &>(estados[i]);
        for (TEstadoEquipe *comandos : {&e.Comandos_Azul, &e.Comandos_Amarelo}) {
            quadro.Prepara(*comandos, e.Estado_Azul, e.Estado_Amarelo, e.Estado_Bola);
            benchmark::DoNotOptimize(quadro.Comandos());
            benchmark::ClobberMemory();
            benchmark::DoNotOptimize(
                quadro.Verifica_Escritas(e.Estado_Azul, e.Estado_Amarelo, e.Estado_Bola));
            *comandos = quadro.Comandos_Escritos();
        }
        i = i + 1 == estados.size() ? 0 : i + 1;
    }
}

// A play step as the runner plays it by default: in this process, each
// call watched by the fault guard.
void Passo_Vigiado(benchmark::State &state) {
    GuardaFalhas::Configuracao configuracao;
    configuracao.Programa = "zandova-bench";
    GuardaFalhas guarda(configuracao);
    const Estrategias vigiadas = {guarda.Protege(kAmostra.Azul, CorEquipe::Azul, "Tatica1"),
                                  guarda.Protege(kAmostra.Amarela, CorEquipe::Amarelo, "Tatica2")};
    Passo_De_Jogo(state, vigiadas);
}

// A play step with both sample strategies in host processes (--isolate).
void Passo_Isolado(benchmark::State &state) {
    const auto dir = Diretorio_Executavel();
    EstrategiaIsolada azul(dir / kBibliotecaAzulPadrao, CorEquipe::Azul);
    EstrategiaIsolada amarela(dir / kBibliotecaAmarelaPadrao, CorEquipe::Amarelo);
    Passo_De_Jogo(state, {azul.Como_Estrategia(), amarela.Como_Estrategia()});
    if (!azul.Respondendo() || !amarela.Respondendo()) {
        state.SkipWithError("a strategy host stopped answering");
    }
}

// The sample strategy that also draws twenty shapes and three notes a call,
// as an explained strategy does (its targets, the ball's path, roles): what
// the drawing costs a step beyond the same strategy that draws nothing.
struct AmostraDesenhista {
    TAcoes_Robos Acoes;
    ColetorDesenho Coletor;
    static bool Chama(void *contexto, TEstadoEquipe *c, const TEstadoEquipe *az,
                      const TEstadoEquipe *am, const TEstadoObjeto *b, uint8_t s) {
        auto &eu = *static_cast<AmostraDesenhista *>(contexto);
        eu.Coletor.Abre_Chamada();
        eu.Acoes(c, az, am, b, s);
        const TDesenhoZandova *d = eu.Coletor.Tabela();
        for (int k = 1; k <= 5; ++k) {
            Zandova_Circulo(d, "bola", Cor_Laranja, 0, static_cast<int16_t>(b->X + 10 * k), b->Y,
                            12);
        }
        static const char *const kPapeis[3] = {"goleiro", "defensor", "atacante"};
        for (int n = 0; n < 3; ++n) {
            const TEstadoObjeto &robo = az->Robos[n];
            Zandova_Cruz(d, "alvos", Cor_Vermelha, static_cast<uint8_t>(n + 1), b->X, b->Y);
            Zandova_Linha(d, "alvos", Cor_Vermelha, static_cast<uint8_t>(n + 1), robo.X, robo.Y,
                          b->X, b->Y);
            Zandova_Circulo(d, "papeis", Cor_Ciano, static_cast<uint8_t>(n + 1), robo.X, robo.Y,
                            70);
            Zandova_Texto(d, "papeis", Cor_Branca, static_cast<uint8_t>(n + 1),
                          static_cast<int16_t>(robo.X + 40), static_cast<int16_t>(robo.Y + 40),
                          kPapeis[n]);
            Zandova_Nota(d, static_cast<uint8_t>(n + 1), kPapeis[n]);
        }
        Zandova_Linha(d, "chute", Cor_Vermelha, 3, b->X, b->Y, 1300, 450);
        Zandova_Circulo(d, "chute", Cor_Amarela, 3, b->X, b->Y, 40);
        Zandova_Texto(d, "bola", Cor_Laranja, 0, 650, 870, "bola a 900 u/s");
        eu.Coletor.Fecha_Chamada();
        return true;
    }
    static const DesenhoEquipe *Desenho(void *contexto) {
        return &static_cast<AmostraDesenhista *>(contexto)->Coletor.Desenho();
    }
};

// The play step of the sample strategies, blue drawing twenty shapes a
// call; compare with Processa_Jogada/jogo/amostra.
void Passo_Desenhando(benchmark::State &state) {
    AmostraDesenhista azul{Acoes_Robos_Tatica1, {}};
    Passo_De_Jogo(state, {{AmostraDesenhista::Chama, &azul, nullptr, AmostraDesenhista::Desenho},
                          kAmostra.Amarela});
    if (azul.Coletor.Desenho().N_Formas != 20) {
        state.SkipWithError("the strategy did not draw its twenty shapes");
    }
}

// The play step with the ladder's strongest level as blue (loaded from
// beside this program) against the sample: what its own calls cost beyond
// the sample's.
void Passo_Nivel_Mais_Forte(benchmark::State &state) {
    try {
        const BibliotecaEstrategia forte(Diretorio_Executavel() / Arquivo_Do_Nivel(kNiveisDaEscada),
                                         CorEquipe::Azul);
        Passo_De_Jogo(state, {forte.Como_Estrategia(), kAmostra.Amarela});
    } catch (const ErroEstrategia &erro) {
        state.SkipWithError(erro.what());
    }
}

} // namespace

void Registra_Chamadas() {
    benchmark::RegisterBenchmark("Chamadas/quadro_do_passo", Quadro_Do_Passo);
    benchmark::RegisterBenchmark("Processa_Jogada/jogo/amostra/vigiada", Passo_Vigiado);
    benchmark::RegisterBenchmark("Processa_Jogada/jogo/amostra/desenhando_20", Passo_Desenhando);
    benchmark::RegisterBenchmark("Processa_Jogada/jogo/nivel_mais_forte", Passo_Nivel_Mais_Forte);
    benchmark::RegisterBenchmark("Processa_Jogada/jogo/amostra/isolada", Passo_Isolado)
        ->UseRealTime();
}

} // namespace zandova::bench
