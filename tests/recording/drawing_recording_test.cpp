// The strategies' drawings in the match file: kept step by step and read
// back equal, a file without them as before, damaged drawings refused, and
// the size they add.
#include "analysis/html_report.h"
#include "analysis/match_analysis.h"
#include "core/test_support.h"
#include "recording/drawing_codec.h"
#include "recording/match_file.h"
#include "recording/zstd_frame.h"
#include "session/match_session.h"
#include "session/strategy_loading.h"

#include <gtest/gtest.h>

#include <random>

namespace zandova {
namespace {

using teste::Diretorio_Binarios;

const CargaEstrategia kNesteProcesso{CargaEstrategia::Onde::Neste_Processo, {}};

// A strategy as the recorder sees it, with its drawings hidden until a
// step: the file must hold nothing before the first drawing.
struct Escondida {
    Estrategia Interna;
    const long *Passo = nullptr;
    long Desde = 0;
    static bool Chama(void *c, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                      const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola, uint8_t Situacao) {
        const auto &e = *static_cast<Escondida *>(c);
        return e.Interna.Chama(e.Interna.Contexto, Comandos, Azul, Amarelo, Bola, Situacao);
    }
    static const DesenhoEquipe *Desenho(void *c) {
        const auto &e = *static_cast<Escondida *>(c);
        return *e.Passo >= e.Desde ? e.Interna.Desenho_Atual() : nullptr;
    }
    Estrategia Como_Estrategia() {
        return {Chama, this, nullptr, Interna.Desenho != nullptr ? Desenho : nullptr};
    }
};

struct Gravada {
    std::string Bytes;
    std::vector<desenhos::DesenhosPasso> Desenhos; // as the session had them
};

// An unattended match recorded as the runner records it, the drawings of
// each step kept beside.
Gravada grava(const char *azul, const char *amarela, long passos, long desenhos_desde = 0) {
    EstrategiasCarregadas carregadas = Carrega_Estrategias(
        Diretorio_Binarios() / azul, Diretorio_Binarios() / amarela, kNesteProcesso);
    long passo = 0;
    Escondida escondida_azul{carregadas[CorEquipe::Azul]->Como_Estrategia(), &passo,
                             desenhos_desde};
    Escondida escondida_amarela{carregadas[CorEquipe::Amarelo]->Como_Estrategia(), &passo,
                                desenhos_desde};
    SessaoPartida sessao({escondida_azul.Como_Estrategia(), escondida_amarela.Como_Estrategia()},
                         DescricaoPartida{passos, {}, Regras_Padrao()});
    CabecalhoGravacao cabecalho;
    cabecalho.Versao_Motor = arquivo_partida::Versao_Motor();
    EscritorGravacao escritor(cabecalho);
    Gravada gravada;
    const auto anota = [&](const RelatorioPasso &relatorio) {
        escritor.Desenhos(sessao.Partida().Campo().Estrategias_Da_Partida());
        escritor.Linha(Linha_Do_Passo(sessao.Estado(), relatorio));
        desenhos::DesenhosPasso esperado{};
        for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            if (const DesenhoEquipe *d = sessao.Desenho(lado);
                d != nullptr && passo >= desenhos_desde) {
                esperado[lado] = *d;
                esperado[lado].Avisos = 0;
            }
        }
        gravada.Desenhos.push_back(esperado);
    };
    anota(sessao.Carrega());
    sessao.Inicia();
    for (passo = 1; passo <= passos; ++passo) {
        anota(sessao.Avanca());
    }
    gravada.Bytes = escritor.Bytes();
    return gravada;
}

uint32_t versao(const std::string &bytes) { return static_cast<uint8_t>(bytes.at(8)); }

// Across blocks, from a first drawing in the middle of the second block,
// with one block still filling: every step reads back as it was drawn,
// also out of order.
TEST(DesenhosGravados, LidosDeVoltaIguaisPassoAPasso) {
    const Gravada gravada = grava("Explicada.so", "DesenhistaAbusiva.so", 2600, 1500);
    ASSERT_EQ(versao(gravada.Bytes), 3u);
    LeitorGravacao leitor = LeitorGravacao::De_Bytes(gravada.Bytes, "desenhos");
    ASSERT_TRUE(leitor.Tem_Desenhos());
    ASSERT_EQ(leitor.Linhas(), static_cast<long>(gravada.Desenhos.size()));
    long diferentes = 0;
    for (long passo : {2599L, 0L, 1499L, 1500L, 1024L, 2048L}) {
        EXPECT_EQ(leitor.Desenhos(passo), gravada.Desenhos[static_cast<std::size_t>(passo)])
            << "step " << passo;
    }
    for (long passo = 0; passo < leitor.Linhas(); ++passo) {
        const desenhos::DesenhosPasso &lido = leitor.Desenhos(passo);
        ASSERT_EQ(lido, gravada.Desenhos[static_cast<std::size_t>(passo)]) << "step " << passo;
        diferentes += passo > 0 && !(lido == gravada.Desenhos[static_cast<std::size_t>(passo - 1)]);
    }
    // The drawings changed along the match (the ball moves): the test saw
    // more than one drawing.
    EXPECT_GT(diferentes, 100);
    EXPECT_TRUE(leitor.Desenhos(1499)[CorEquipe::Azul].Vazio());
    EXPECT_EQ(leitor.Desenhos(1500)[CorEquipe::Azul].N_Formas, 20);
    // The abusive strategy's drawings are the sound ones it was left with.
    EXPECT_EQ(leitor.Desenhos(2000)[CorEquipe::Amarelo].N_Formas, desenho::kMaxFormas);
}

// Strategies that do not draw (or drew nothing) make the file of before.
TEST(DesenhosGravados, SemDesenhosOArquivoEOMesmoDeAntes) {
    const Gravada sem = grava("Tatica1.so", "Tatica2.so", 300);
    EXPECT_EQ(versao(sem.Bytes), 2u);
    const Gravada escondidos = grava("Desenhista.so", "Tatica2.so", 300, 1'000'000);
    EXPECT_EQ(versao(escondidos.Bytes), 2u);
    LeitorGravacao leitor = LeitorGravacao::De_Bytes(sem.Bytes, "sem");
    EXPECT_FALSE(leitor.Tem_Desenhos());
    EXPECT_TRUE(leitor.Desenhos(100)[CorEquipe::Azul].Vazio());
    EXPECT_THROW(leitor.Desenhos(301), ErroGravacao);
}

// A damaged block of drawings is named when it is read, never shown.
TEST(DesenhosGravados, BlocoDanificadoERecusado) {
    const Gravada gravada = grava("Desenhista.so", "Tatica2.so", 1100);
    // The drawings' blocks lie between the rows' and the events: a byte
    // changed just before the events' frame is in the last one.
    std::string bytes = gravada.Bytes;
    LeitorGravacao intacto = LeitorGravacao::De_Bytes(bytes, "intacto");
    const std::size_t eventos = bytes.rfind(std::string("\x28\xb5\x2f\xfd", 4));
    ASSERT_NE(eventos, std::string::npos);
    bytes[eventos - 5] = static_cast<char>(bytes[eventos - 5] ^ 0x20);
    LeitorGravacao danificado = LeitorGravacao::De_Bytes(bytes, "danificado");
    EXPECT_NO_THROW(danificado.Desenhos(10));
    EXPECT_THROW(danificado.Desenhos(1050), ErroGravacao);
    EXPECT_EQ(danificado.Numeros(1050), intacto.Numeros(1050));
}

// Whatever the frame holds once decompressed, reading it either refuses it
// or gives sound drawings: random bytes, and real blocks with bytes
// changed.
TEST(DesenhosGravados, BytesQuaisquerNaoQuebramALeitura) {
    std::mt19937 aleatorio(20261218);
    const std::vector<desenhos::Posicoes> posicoes(64);
    std::vector<desenhos::DesenhosPasso> passos(64);
    for (std::size_t i = 0; i < passos.size(); ++i) {
        DesenhoEquipe &d = passos[i][CorEquipe::Amarelo];
        d.Acrescenta({TipoForma::Linha, Cor_Verde, 1, 0, int16_t(i), 2, 3, 4, 0, 0}, "a");
        d.Acrescenta_Texto({TipoForma::Texto, Cor_Azul, 0, 0, 5, int16_t(i % 3), 0, 0}, "b",
                           i % 2 ? "par" : "ímpar");
        d.Define_Nota(2, "nota");
    }
    const std::string bom = desenhos::Codifica(passos, posicoes, 3);
    ASSERT_EQ(desenhos::Decodifica(bom, posicoes, "bom"), passos);
    const std::string dados = zstd::Descomprime(bom, "bom", 0, 1 << 20);
    int recusados = 0;
    for (int tentativa = 0; tentativa < 3000; ++tentativa) {
        std::string estragado = dados;
        if (tentativa % 3 == 0) {
            estragado.resize(aleatorio() % (dados.size() + 50));
        }
        for (int n = 0; n < 1 + tentativa % 8; ++n) {
            if (!estragado.empty()) {
                estragado[aleatorio() % estragado.size()] = static_cast<char>(aleatorio());
            }
        }
        try {
            for (const desenhos::DesenhosPasso &passo :
                 desenhos::Decodifica(zstd::Comprime(estragado, 1), posicoes, "estragado")) {
                for (const DesenhoEquipe &d : passo) {
                    DesenhoEquipe saneado = d;
                    saneado.Saneia();
                    ASSERT_EQ(saneado, d);
                }
            }
        } catch (const ErroGravacao &) {
            ++recusados;
        }
    }
    EXPECT_GT(recusados, 0);
}

// The report of a match whose strategies drew shows, as each of the first
// shots began, the field with what they drew then; one without shows none.
TEST(DesenhosGravados, RelatorioMostraOsDesenhosNosChutes) {
    const Gravada gravada = grava("Explicada.so", "AgitadaAmarela.so", 3000);
    LeitorGravacao leitor = LeitorGravacao::De_Bytes(gravada.Bytes, "relatorio");
    const AnalisePartida analise = Analisa(leitor);
    ASSERT_FALSE(analise.Chutes.empty());
    ASSERT_EQ(analise.Momentos_Desenhados.size(),
              std::min(analise.Chutes.size(), kMaisMomentosDesenhados));
    for (const MomentoDesenhado &m : analise.Momentos_Desenhados) {
        EXPECT_EQ(m.Desenhos, gravada.Desenhos[static_cast<std::size_t>(m.Passo)]);
        EXPECT_EQ(m.Estado.Tempo_Decorrido, (m.Passo - 1) * 20);
    }
    const std::string html = Relatorio_Html(analise, leitor.Cabecalho());
    EXPECT_NE(html.find("O que as estratégias desenharam"), std::string::npos);
    EXPECT_NE(html.find(">acompanhar</text>"), std::string::npos);
    EXPECT_NE(html.find("stroke=\"#e61e1e\""), std::string::npos); // Cor_Vermelha

    const Gravada sem = grava("Tatica1.so", "AgitadaAmarela.so", 3000);
    LeitorGravacao leitor_sem = LeitorGravacao::De_Bytes(sem.Bytes, "sem");
    const AnalisePartida analise_sem = Analisa(leitor_sem);
    EXPECT_TRUE(analise_sem.Momentos_Desenhados.empty());
    EXPECT_EQ(Relatorio_Html(analise_sem, leitor_sem.Cabecalho()).find("desenharam"),
              std::string::npos);
}

// Five minutes of the explained strategy, twenty shapes a call, against
// the same match unrecorded drawings: at most twice the size.
TEST(DesenhosGravados, VinteFormasPorPassoNoMaximoDobramOArquivo) {
    const Gravada com = grava("Explicada.so", "Tatica2.so", 15000);
    const Gravada sem = grava("Explicada.so", "Tatica2.so", 15000, 1'000'000);
    ASSERT_EQ(versao(com.Bytes), 3u);
    EXPECT_EQ(com.Desenhos[5000][CorEquipe::Azul].N_Formas, 20);
    RecordProperty("bytes_with_drawings", std::to_string(com.Bytes.size()));
    RecordProperty("bytes_without", std::to_string(sem.Bytes.size()));
    EXPECT_LE(com.Bytes.size(), 2 * sem.Bytes.size());
}

} // namespace
} // namespace zandova
