// Every strategy call runs in a frame of copies: a write outside the
// command record (past its end, before its start, through a const record)
// changes nothing of the match, is reported with the place a person would
// write, and the next call finds the frame whole. What a strategy leaves
// unwritten keeps last step's value.
#include "match/call_frame.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zandova {
namespace {

using Escreve = void (*)(TEstadoEquipe *, const TEstadoEquipe *, const TEstadoEquipe *,
                         const TEstadoObjeto *);

// A record at an offset of whole records from p, written as a careless
// strategy would (through a cast, past the array).
void Poe(const void *p, long registros, int16_t valor) {
    char *alvo = reinterpret_cast<char *>(const_cast<void *>(p)) +
                 registros * static_cast<long>(sizeof(TEstadoObjeto));
    std::memcpy(alvo + sizeof(int16_t), &valor, sizeof valor); // Velocidade
}

struct CasoEscrita {
    const char *nome;
    Escreve escreve;
    const char *lugar; // nullptr: nothing outside the record
};

const CasoEscrita kCasos[] = {
    {"laco_de_1_a_3",
     [](TEstadoEquipe *c, const TEstadoEquipe *, const TEstadoEquipe *, const TEstadoObjeto *) {
         for (int n = 1; n <= 3; ++n) {
             Poe(c, n, 500);
         }
     },
     "Robos[3]"},
    {"operador_com_zero",
     [](TEstadoEquipe *c, const TEstadoEquipe *, const TEstadoEquipe *, const TEstadoObjeto *) {
         Poe(c, -1, 500);
     },
     "Robos[-1]"},
    {"tres_antes",
     [](TEstadoEquipe *c, const TEstadoEquipe *, const TEstadoEquipe *, const TEstadoObjeto *) {
         Poe(c, -3, 1);
     },
     "Robos[-3]"},
    {"cinco",
     [](TEstadoEquipe *c, const TEstadoEquipe *, const TEstadoEquipe *, const TEstadoObjeto *) {
         Poe(c, 5, 1);
     },
     "Robos[5]"},
    {"azul_constante",
     [](TEstadoEquipe *, const TEstadoEquipe *a, const TEstadoEquipe *, const TEstadoObjeto *) {
         Poe(a, 2, 7);
     },
     "Azul->Robos[2]"},
    {"antes_do_azul",
     [](TEstadoEquipe *, const TEstadoEquipe *a, const TEstadoEquipe *, const TEstadoObjeto *) {
         Poe(a, -1, 7);
     },
     "Azul->Robos[-1]"},
    {"amarelo_constante",
     [](TEstadoEquipe *, const TEstadoEquipe *, const TEstadoEquipe *m, const TEstadoObjeto *) {
         Poe(m, 1, 7);
     },
     "Amarelo->Robos[1]"},
    {"bola_constante",
     [](TEstadoEquipe *, const TEstadoEquipe *, const TEstadoEquipe *, const TEstadoObjeto *b) {
         Poe(b, 0, 490);
     },
     "Bola"},
    {"depois_da_bola",
     [](TEstadoEquipe *, const TEstadoEquipe *, const TEstadoEquipe *, const TEstadoObjeto *b) {
         Poe(b, 2, 490);
     },
     "Bola[2]"},
    {"primeiro_de_dois",
     [](TEstadoEquipe *c, const TEstadoEquipe *, const TEstadoEquipe *, const TEstadoObjeto *b) {
         Poe(b, 0, 490);
         Poe(c, 3, 1);
     },
     "Robos[3]"},
    {"so_o_registro",
     [](TEstadoEquipe *c, const TEstadoEquipe *, const TEstadoEquipe *, const TEstadoObjeto *) {
         Poe(c, 0, 100);
         Poe(c, 2, 100);
     },
     nullptr},
};

Escreve g_escreve = nullptr;
// What the yellow strategy, called after blue, was handed.
TEstadoEquipe g_azul_visto{};
TEstadoEquipe g_amarelo_visto{};
TEstadoObjeto g_bola_vista{};

void Azul_Escreve(TEstadoEquipe *c, const TEstadoEquipe *a, const TEstadoEquipe *m,
                  const TEstadoObjeto *b, uint8_t) {
    g_escreve(c, a, m, b);
}

void Amarela_Ve(TEstadoEquipe *, const TEstadoEquipe *a, const TEstadoEquipe *m,
                const TEstadoObjeto *b, uint8_t) {
    g_azul_visto = *a;
    g_amarelo_visto = *m;
    g_bola_vista = *b;
}

class EscritaNoQuadro : public testing::TestWithParam<CasoEscrita> {};

TEST_P(EscritaNoQuadro, SoACopiaMudaEOLugarEDito) {
    const CasoEscrita &caso = GetParam();
    g_escreve = caso.escreve;
    teste::PartidaTeste p(Estrategias_De_Funcoes(Azul_Escreve, Amarela_Ve));
    // On hold the step calls both strategies and nothing moves: everything
    // but the blue commands must come out as it went in.
    p.estado.Situacao = Em_Espera;
    p.estado.Bola.Velocidade = 0;
    p.estado.Equipe_Azul.Robo(2).Movimento.X = 321;
    p.estado.Comandos_Azul[2] = {10, 20, 30, 40};
    p.estado.Comandos_Amarelo[1] = {1, 2, 3, 4};
    const EstadoPartida antes = p.estado;

    for (int passo = 0; passo < 2; ++passo) {
        const RelatorioPasso relatorio = p.campo.Processa_Jogada();
        if (caso.lugar == nullptr) {
            EXPECT_EQ(relatorio.Escrita_Fora[CorEquipe::Azul], nullptr);
        } else {
            ASSERT_NE(relatorio.Escrita_Fora[CorEquipe::Azul], nullptr);
            EXPECT_STREQ(relatorio.Escrita_Fora[CorEquipe::Azul], caso.lugar);
        }
        EXPECT_EQ(relatorio.Escrita_Fora[CorEquipe::Amarelo], nullptr);
        EXPECT_FALSE(relatorio.Falha_Estrategia);
    }
    EXPECT_EQ(0, std::memcmp(&g_azul_visto, &p.estado.Estado_Azul, sizeof g_azul_visto));
    EXPECT_EQ(0, std::memcmp(&g_amarelo_visto, &p.estado.Estado_Amarelo, sizeof g_amarelo_visto));
    EXPECT_EQ(0, std::memcmp(&g_bola_vista, &p.estado.Estado_Bola, sizeof g_bola_vista));
    EXPECT_EQ(g_bola_vista.Velocidade, 0);

    EstadoPartida esperado = antes;
    esperado.Estado_Azul = p.estado.Estado_Azul; // published at the step
    esperado.Estado_Amarelo = p.estado.Estado_Amarelo;
    esperado.Estado_Bola = p.estado.Estado_Bola;
    // Only what the strategy wrote inside its record (robots 1 and 3 in
    // the last case), and robot 2's fields were never written: they keep
    // the values set before.
    esperado.Comandos_Azul = p.estado.Comandos_Azul;
    EXPECT_TRUE(p.estado == esperado);
    EXPECT_EQ(p.estado.Comandos_Azul[2].Angulo, 10);
    EXPECT_EQ(p.estado.Comandos_Azul[2].X, 30);
    EXPECT_EQ(p.estado.Comandos_Azul[2].Y, 40);
    if (caso.lugar == nullptr) {
        EXPECT_EQ(p.estado.Comandos_Azul[1].Velocidade, 100);
        EXPECT_EQ(p.estado.Comandos_Azul[3].Velocidade, 100);
    }
    // The observer heard it in the step.
    EXPECT_EQ(p.janela.Escritas_Fora.size(), caso.lugar == nullptr ? 0u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Casos, EscritaNoQuadro, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<CasoEscrita> &info) {
                             return info.param.nome;
                         });

// A frame checked in another process sends back the index of the record
// written: each index names one place, and the command record names none.
TEST(QuadroChamada, NomesDosRegistros) {
    EXPECT_STREQ(QuadroChamada::Nome_Registro(0), "Robos[-3]");
    EXPECT_STREQ(QuadroChamada::Nome_Registro(2), "Robos[-1]");
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(QuadroChamada::Nome_Registro(i), nullptr) << i;
    }
    EXPECT_STREQ(QuadroChamada::Nome_Registro(6), "Robos[3]");
    EXPECT_STREQ(QuadroChamada::Nome_Registro(12), "Azul->Robos[0]");
    EXPECT_STREQ(QuadroChamada::Nome_Registro(17), "Amarelo->Robos[2]");
    EXPECT_STREQ(QuadroChamada::Nome_Registro(18), "Bola");
    EXPECT_STREQ(QuadroChamada::Nome_Registro(21), "Bola[3]");
    EXPECT_EQ(QuadroChamada::Nome_Registro(-1), nullptr);
    EXPECT_EQ(QuadroChamada::Nome_Registro(22), nullptr);
}

} // namespace
} // namespace zandova
