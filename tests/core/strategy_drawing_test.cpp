// The strategies' debug drawing: what the table gathers in a call, its
// limits and warnings, the values made sound after another process or a
// file, and the contract with libraries built with and without it.
#include "core/test_support.h"
#include "session/match_session.h"
#include "session/strategy_loading.h"
#include "zandova/isolated_strategy.h"
#include "zandova/strategy.h"
#include "zandova/strategy_drawing.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <thread>

namespace zandova {
namespace {

using teste::Diretorio_Binarios;

// A call of a strategy that draws through t, as the simulator makes it.
template <typename F> const DesenhoEquipe &chamada(ColetorDesenho &coletor, F desenha) {
    coletor.Abre_Chamada();
    desenha(*coletor.Tabela());
    coletor.Fecha_Chamada();
    return coletor.Desenho();
}

TEST(DesenhoEstrategia, GuardaAsFormasNaOrdemComCamadasENotas) {
    ColetorDesenho coletor;
    const DesenhoEquipe &d = chamada(coletor, [](const TDesenhoZandova &t) {
        Zandova_Linha(&t, "alvos", Cor_Vermelha, 2, 1, 2, 3, 4);
        Zandova_Circulo(&t, "bola", Cor_Laranja, 0, 650, 450, 30);
        Zandova_Cruz(&t, "alvos", Cor_Ciano, 1, -5, 905);
        Zandova_Texto(&t, NULL, Cor_Branca, 3, 600, 880, "situação");
        Zandova_Nota(&t, 2, "interceptar");
    });
    ASSERT_EQ(d.N_Formas, 4);
    EXPECT_EQ(d.Avisos, 0u);
    EXPECT_EQ(d.N_Camadas, 3); // "alvos" once, "bola", ""
    const FormaDesenho &linha = d.Formas[0];
    EXPECT_EQ(linha.Tipo, TipoForma::Linha);
    EXPECT_EQ(linha.Cor, Cor_Vermelha);
    EXPECT_EQ(linha.Robo, 2);
    EXPECT_EQ((std::array{linha.X1, linha.Y1, linha.X2, linha.Y2}),
              (std::array<int16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(d.Camada(linha), "alvos");
    EXPECT_EQ(d.Formas[1].X2, 30); // the radius
    EXPECT_EQ(d.Camada(d.Formas[2]), "alvos");
    EXPECT_EQ(d.Formas[2].Camada, linha.Camada);
    EXPECT_EQ(d.Camada(d.Formas[3]), "");
    EXPECT_EQ(d.Texto(d.Formas[3]), "situação");
    EXPECT_EQ(d.Nota(1), "");
    EXPECT_EQ(d.Nota(2), "interceptar");

    // The next call starts with nothing drawn.
    const DesenhoEquipe &vazio = chamada(coletor, [](const TDesenhoZandova &) {});
    EXPECT_TRUE(vazio.Vazio());
    EXPECT_EQ(vazio, DesenhoEquipe{});
    EXPECT_EQ(vazio.N_Camadas, 0);
}

// Each misuse drops what it must, keeps the rest, and raises its warning.
TEST(DesenhoEstrategia, LimitesEArgumentosInvalidosAvisamSemQuebrar) {
    const std::string longo(100, 'x');
    struct Caso {
        const char *nome;
        void (*desenha)(const TDesenhoZandova &, const std::string &);
        int formas;
        uint32_t aviso;
    };
    const Caso casos[] = {
        {"too many shapes",
         [](const TDesenhoZandova &t, const std::string &) {
             for (int i = 0; i < 40; ++i) {
                 Zandova_Cruz(&t, "", Cor_Branca, 0, static_cast<int16_t>(i), 0);
             }
         },
         desenho::kMaxFormas, Aviso_Formas_Demais},
        {"too many layers",
         [](const TDesenhoZandova &t, const std::string &) {
             for (int i = 0; i < 10; ++i) {
                 Zandova_Cruz(&t, std::to_string(i).c_str(), Cor_Branca, 0, 0, 0);
             }
         },
         desenho::kMaxCamadas, Aviso_Camadas_Demais},
        {"long text",
         [](const TDesenhoZandova &t, const std::string &l) {
             Zandova_Texto(&t, "", 0, 0, 0, 0, l.c_str());
         },
         1, Aviso_Texto_Longo},
        {"long note",
         [](const TDesenhoZandova &t, const std::string &l) { Zandova_Nota(&t, 1, l.c_str()); }, 0,
         Aviso_Texto_Longo},
        {"long layer name",
         [](const TDesenhoZandova &t, const std::string &l) {
             Zandova_Cruz(&t, l.c_str(), 0, 0, 0, 0);
         },
         1, Aviso_Texto_Longo},
        {"colour outside the palette",
         [](const TDesenhoZandova &t, const std::string &) { Zandova_Cruz(&t, "", 10, 0, 0, 0); },
         0, Aviso_Argumento_Invalido},
        {"robot 4",
         [](const TDesenhoZandova &t, const std::string &) { Zandova_Cruz(&t, "", 0, 4, 0, 0); }, 0,
         Aviso_Argumento_Invalido},
        {"note for robot 0",
         [](const TDesenhoZandova &t, const std::string &) { Zandova_Nota(&t, 0, "x"); }, 0,
         Aviso_Argumento_Invalido},
        {"negative radius",
         [](const TDesenhoZandova &t, const std::string &) {
             Zandova_Circulo(&t, "", 0, 0, 0, 0, -1);
         },
         0, Aviso_Argumento_Invalido},
        {"NULL text and note",
         [](const TDesenhoZandova &t, const std::string &) {
             Zandova_Texto(&t, NULL, 0, 0, 0, 0, NULL);
             Zandova_Nota(&t, 1, NULL);
         },
         1, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ColetorDesenho coletor;
        const DesenhoEquipe &d =
            chamada(coletor, [&](const TDesenhoZandova &t) { caso.desenha(t, longo); });
        EXPECT_EQ(d.N_Formas, caso.formas);
        EXPECT_EQ(d.Avisos, caso.aviso);
        EXPECT_EQ(Textos_Dos_Avisos(d.Avisos).size(), caso.aviso == 0 ? 0u : 1u);
    }
}

TEST(DesenhoEstrategia, TextoCortadoNaFronteiraDeUmCaractereEBytesEstranhosViramInterrogacao) {
    bool cortado = false;
    // "ção" is 5 bytes: cut at 4, the last character does not fit whole.
    EXPECT_EQ(Texto_Limpo("ação", 4, &cortado), "aç");
    EXPECT_TRUE(cortado);
    EXPECT_EQ(Texto_Limpo("ação", 6, &cortado), "ação");
    EXPECT_FALSE(cortado);
    const struct {
        std::string entrada;
        std::string saida;
    } casos[] = {
        {"\xff\xfe", "??"},           // not UTF-8 at all
        {"\xc0\xaf", "??"},           // an overlong '/'
        {"\xed\xa0\x80", "???"},      // a surrogate
        {"\xf4\x90\x80\x80", "????"}, // above U+10FFFF
        {"a\nb\x1b[2Jc", "a?b?[2Jc"}, // control characters, a terminal's escape
        {"\xe2\x82", "??"},           // a character cut short
        {"é€😀", "é€😀"},
    };
    for (const auto &caso : casos) {
        EXPECT_EQ(Texto_Limpo(caso.entrada, 100), caso.saida) << caso.entrada;
    }
}

// Drawing outside the library's own call is ignored and warned at its next
// call: before any call, after a call returned, from another thread while
// a call runs.
TEST(DesenhoEstrategia, ForaDaChamadaEIgnoradoEAvisado) {
    ColetorDesenho coletor;
    const TDesenhoZandova &t = *coletor.Tabela();
    Zandova_Cruz(&t, "", 0, 0, 1, 1);
    const DesenhoEquipe &primeira = chamada(coletor, [](const TDesenhoZandova &) {});
    EXPECT_EQ(primeira.N_Formas, 0);
    EXPECT_EQ(primeira.Avisos, Aviso_Fora_Da_Chamada);

    Zandova_Nota(&t, 1, "depois");
    const DesenhoEquipe &segunda = chamada(coletor, [](const TDesenhoZandova &tabela) {
        std::thread outra([&] { Zandova_Cruz(&tabela, "", 0, 0, 2, 2); });
        outra.join();
        Zandova_Cruz(&tabela, "", 0, 0, 3, 3);
    });
    ASSERT_EQ(segunda.N_Formas, 1);
    EXPECT_EQ(segunda.Formas[0].X1, 3);
    EXPECT_EQ(segunda.Nota(1), "");
    EXPECT_EQ(segunda.Avisos, Aviso_Fora_Da_Chamada);

    // The warnings stay, for whoever looks after a later call.
    const DesenhoEquipe &terceira =
        chamada(coletor, [](const TDesenhoZandova &t) { Zandova_Cruz(&t, "", 0, 9, 0, 0); });
    EXPECT_EQ(terceira.N_Formas, 0);
    EXPECT_EQ(terceira.Avisos, Aviso_Fora_Da_Chamada | Aviso_Argumento_Invalido);
}

// What another process or a file hands over is made sound, whatever its
// bytes: counts within bounds, indexes naming parts in use, texts valid.
TEST(DesenhoEstrategia, SaneiaQualquerValor) {
    DesenhoEquipe bom;
    bom.Acrescenta_Texto({TipoForma::Texto, Cor_Verde, 1, 0, 5, 6, 0, 0}, "c", "ok");
    bom.Acrescenta({TipoForma::Linha, Cor_Azul, 0, 0, 1, 2, 3, 4, 0, 0}, "d");
    bom.Define_Nota(3, "nota");
    DesenhoEquipe copia = bom;
    copia.Saneia();
    EXPECT_EQ(copia, bom);

    struct Caso {
        const char *nome;
        void (*estraga)(DesenhoEquipe &);
        int formas;
    };
    const Caso casos[] = {
        {"counts beyond their bounds",
         [](DesenhoEquipe &d) {
             d.N_Formas = 255;
             d.N_Camadas = 255;
             d.Bytes_Textos = 65535;
         },
         // The zero shapes past the two are sound lines of layer 0.
         desenho::kMaxFormas},
        {"a layer index not in use", [](DesenhoEquipe &d) { d.Formas[1].Camada = 7; }, 1},
        {"a kind that does not exist",
         [](DesenhoEquipe &d) { d.Formas[0].Tipo = static_cast<TipoForma>(9); }, 1},
        {"a colour and a robot out of range",
         [](DesenhoEquipe &d) {
             d.Formas[0].Cor = 99;
             d.Formas[1].Robo = 5;
         },
         0},
        {"a text beyond the texts",
         [](DesenhoEquipe &d) {
             d.Formas[0].Inicio_Texto = 60000;
             d.Formas[0].Tamanho_Texto = 60000;
         },
         2},
        {"no terminating NUL anywhere",
         [](DesenhoEquipe &d) {
             for (auto *texto : {&d.Notas[0], &d.Notas[1], &d.Notas[2]}) {
                 texto->fill('z');
             }
             for (auto &camada : d.Camadas) {
                 camada.fill('\xff');
             }
         },
         2},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        DesenhoEquipe d = bom;
        caso.estraga(d);
        d.Saneia();
        EXPECT_EQ(d.N_Formas, caso.formas);
        EXPECT_LE(d.N_Camadas, desenho::kMaxCamadas);
        for (int i = 0; i < d.N_Formas; ++i) {
            const FormaDesenho &f = d.Formas[static_cast<std::size_t>(i)];
            EXPECT_LT(f.Camada, d.N_Camadas);
            EXPECT_LE(f.Inicio_Texto + f.Tamanho_Texto, d.Bytes_Textos);
            EXPECT_EQ(Texto_Limpo(d.Texto(f), desenho::kMaxTexto), d.Texto(f));
        }
        for (int r = 1; r <= 3; ++r) {
            EXPECT_LE(d.Nota(r).size(), static_cast<std::size_t>(desenho::kMaxTexto));
            EXPECT_EQ(Texto_Limpo(d.Nota(r), desenho::kMaxTexto), d.Nota(r));
        }
        // Sound values stay as they are.
        DesenhoEquipe outra = d;
        outra.Saneia();
        EXPECT_EQ(outra, d);
    }
}

std::filesystem::path biblioteca(const char *nome) { return Diretorio_Binarios() / nome; }

const TEstadoEquipe kAzul{{{0, 0, 100, 300}, {0, 0, 200, 450}, {0, 0, 100, 600}}};
const TEstadoEquipe kAmarelo{{{180, 0, 1200, 300}, {180, 0, 1100, 450}, {180, 0, 1200, 600}}};
const TEstadoObjeto kBola{30, 200, 650, 450};

// One call of a strategy as the match makes it.
TEstadoEquipe chama(const Estrategia &estrategia, uint8_t situacao) {
    TEstadoEquipe comandos = kAzul;
    EXPECT_TRUE(
        estrategia.Chama(estrategia.Contexto, &comandos, &kAzul, &kAmarelo, &kBola, situacao));
    return comandos;
}

// A library built with the drawing runs in a simulator without it (which
// never calls Define_Desenho) and plays alike; a library without it (the
// sample) runs in this one and is said not to draw.
TEST(DesenhoEstrategia, BibliotecasComESemDesenhoRodamNosDoisSimuladores) {
    const std::filesystem::path desenhista = biblioteca("Desenhista.so");
    BibliotecaEstrategia nova(desenhista, CorEquipe::Azul);
    ASSERT_TRUE(nova.Desenha());
    const Estrategia com_desenho = nova.Como_Estrategia();
    const TEstadoEquipe comandos = chama(com_desenho, Em_Jogo);
    const DesenhoEquipe *desenho = com_desenho.Desenho_Atual();
    ASSERT_NE(desenho, nullptr);
    EXPECT_EQ(desenho->N_Formas, 4);
    EXPECT_EQ(desenho->Nota(1), "goleiro");
    EXPECT_EQ(desenho->Formas[0].X1, kBola.X);

    // As an older simulator loads it: Define_Lado and Acoes_Robos only.
    void *antiga = dlopen(desenhista.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(antiga, nullptr) << dlerror();
    auto *define_lado = reinterpret_cast<TDefine_Lado>(dlsym(antiga, "Define_Lado"));
    auto *acoes = reinterpret_cast<TAcoes_Robos>(dlsym(antiga, "Acoes_Robos"));
    ASSERT_NE(acoes, nullptr);
    define_lado(Lado_Azul);
    TEstadoEquipe sem_desenho = kAzul;
    acoes(&sem_desenho, &kAzul, &kAmarelo, &kBola, Em_Jogo);
    EXPECT_EQ(std::memcmp(&sem_desenho, &comandos, sizeof comandos), 0);
    dlclose(antiga);

    BibliotecaEstrategia amostra(biblioteca("Tatica1.so"), CorEquipe::Azul);
    EXPECT_FALSE(amostra.Desenha());
    EXPECT_EQ(amostra.Como_Estrategia().Desenho, nullptr);
}

// In a host process the drawings cross over exactly as they are in this
// one; the abusive library's thread and misuse reach neither.
TEST(DesenhoEstrategia, IsoladaDesenhaOMesmoQueNoProcesso) {
    for (const char *nome : {"Desenhista.so", "DesenhistaAbusiva.so"}) {
        SCOPED_TRACE(nome);
        BibliotecaEstrategia aqui(biblioteca(nome), CorEquipe::Amarelo);
        EstrategiaIsolada isolada(biblioteca(nome), CorEquipe::Amarelo);
        const Estrategia local = aqui.Como_Estrategia();
        const Estrategia remota = isolada.Como_Estrategia();
        for (const uint8_t situacao : {uint8_t{Inicio}, uint8_t{Em_Jogo}, uint8_t{Em_Jogo}}) {
            chama(local, situacao);
            chama(remota, situacao);
            ASSERT_NE(local.Desenho_Atual(), nullptr);
            ASSERT_NE(remota.Desenho_Atual(), nullptr);
            DesenhoEquipe a = *local.Desenho_Atual();
            DesenhoEquipe b = *remota.Desenho_Atual();
            // The thread's warning comes whenever it happens to draw.
            a.Avisos &= ~Aviso_Fora_Da_Chamada;
            b.Avisos &= ~Aviso_Fora_Da_Chamada;
            EXPECT_EQ(a, b);
        }
    }
}

// A session names each warning once per team, with the team.
TEST(DesenhoEstrategia, SessaoAvisaCadaTipoUmaVezPorEquipe) {
    const CargaEstrategia carga{CargaEstrategia::Onde::Neste_Processo, {}};
    EstrategiasCarregadas carregadas =
        Carrega_Estrategias(biblioteca("DesenhistaAbusiva.so"), biblioteca("Desenhista.so"), carga);
    SessaoPartida sessao(Funcoes(carregadas), DescricaoPartida{200, {}, std::nullopt});
    sessao.Carrega();
    sessao.Inicia();
    // What the load step raised is told after a later step too.
    std::vector<std::string> avisos;
    for (int k = 0; k < 200; ++k) {
        sessao.Avanca();
        for (std::string &aviso : sessao.Avisos_Desenho()) {
            avisos.push_back(std::move(aviso));
        }
    }
    // Shapes, texts, layers, arguments, outside the call: five kinds.
    ASSERT_EQ(avisos.size(), 5u) << ::testing::PrintToString(avisos);
    for (const std::string &aviso : avisos) {
        EXPECT_TRUE(aviso.starts_with("blue strategy: debug drawing: ")) << aviso;
    }
    ASSERT_NE(sessao.Desenho(CorEquipe::Amarelo), nullptr);
    EXPECT_EQ(sessao.Desenho(CorEquipe::Amarelo)->Avisos, 0u);
    EXPECT_EQ(sessao.Desenho(CorEquipe::Azul)->N_Formas, desenho::kMaxFormas);
}

} // namespace
} // namespace zandova
