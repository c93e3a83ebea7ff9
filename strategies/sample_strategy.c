/*
 * The sample strategy: a fixed placement of the three robots for every
 * situation and a fixed command during play, from a blue and a yellow
 * table. Define_Lado picks the table, so that one build plays either
 * colour; until it is called the build's own colour plays: Tatica1.so is
 * built blue (-DTATICA_AZUL), Tatica2.so yellow (-DTATICA_AMARELA).
 * Besides its colour it keeps no state: it reads only Situacao.
 */
#include "zandova_strategy.h"

#include <stddef.h>

typedef struct {
    int16_t angulo;
    int16_t x;
    int16_t y;
} Colocacao;

/* Placements for situations 0..13, robots 1..3; situation 1 is never used. */
static const Colocacao kColocacoesAzuis[14][3] = {
    {{325, -45, 383}, {325, 500, 600}, {10, 275, 250}}, /* 0 */
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},                  /* 1: not written */
    {{325, -45, 383}, {325, 400, 600}, {10, 275, 250}}, /* 2 */
    {{325, -45, 383}, {325, 400, 600}, {10, 300, 250}}, /* 3 */
    {{0, -45, 383}, {0, 700, 450}, {0, 700, 650}},      /* 4 */
    {{0, -45, 383}, {0, 200, 250}, {0, 200, 650}},      /* 5 */
    {{0, 80, 450}, {0, 600, 350}, {0, 800, 450}},       /* 6 */
    {{0, 80, 450}, {325, 700, 350}, {10, 700, 650}},    /* 7 */
    {{0, 80, 450}, {0, 500, 350}, {0, 800, 750}},       /* 8 */
    {{0, 80, 450}, {0, 500, 350}, {0, 400, 550}},       /* 9 */
    {{325, -45, 383}, {0, 200, 250}, {0, 400, 550}},    /* 10 */
    {{325, -45, 383}, {0, 200, 650}, {10, 400, 350}},   /* 11 */
    {{325, -45, 383}, {0, 600, 450}, {0, 700, 250}},    /* 12 */
    {{325, -45, 383}, {0, 600, 450}, {0, 700, 650}},    /* 13 */
};

static const Colocacao kColocacoesAmarelas[14][3] = {
    {{90, 1242, 450}, {270, 802, 450}, {90, 1102, 225}},    /* 0 */
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},                      /* 1: not written */
    {{90, 1242, 450}, {270, 802, 450}, {90, 1102, 225}},    /* 2 */
    {{90, 1242, 450}, {270, 802, 450}, {90, 1102, 225}},    /* 3 */
    {{180, 1242, 450}, {180, 1100, 250}, {180, 1100, 650}}, /* 4 */
    {{180, 1242, 450}, {180, 600, 450}, {180, 600, 650}},   /* 5 */
    {{180, 1220, 450}, {325, 450, 650}, {10, 700, 550}},    /* 6 */
    {{180, 1220, 450}, {180, 500, 450}, {180, 900, 550}},   /* 7 */
    {{180, 1220, 450}, {180, 800, 350}, {180, 900, 550}},   /* 8 */
    {{180, 1220, 450}, {180, 500, 150}, {180, 800, 550}},   /* 9 */
    {{90, 1242, 450}, {180, 600, 250}, {180, 700, 450}},    /* 10 */
    {{90, 1242, 450}, {180, 600, 650}, {180, 700, 450}},    /* 11 */
    {{90, 1242, 450}, {180, 1100, 250}, {180, 900, 550}},   /* 12 */
    {{90, 1242, 450}, {180, 1100, 650}, {180, 900, 350}},   /* 13 */
};

/* Blue: robot 1 stays in goal; robots 2 and 3 drive on at the heading of
 * their last placement. */
static void joga_azul(TEstadoEquipe *comandos) {
    comandos->Robos[1].Velocidade = 150;
    comandos->Robos[2].Velocidade = 200;
}

/* Yellow: robot 1 drives from its goal towards x = 0 (the simulator caps
 * the 2000 at the highest allowed speed); robots 2 and 3 keep speed 0. */
static void joga_amarelo(TEstadoEquipe *comandos) {
    comandos->Robos[0].Velocidade = 2000;
    comandos->Robos[0].Angulo = 180;
}

#if defined(TATICA_AZUL)
static uint8_t lado = Lado_Azul;
#elif defined(TATICA_AMARELA)
static uint8_t lado = Lado_Amarelo;
#else
#error "build with -DTATICA_AZUL or -DTATICA_AMARELA (the colour it plays until told)"
#endif

void Define_Lado(uint8_t Lado) { lado = Lado == Lado_Amarelo ? Lado_Amarelo : Lado_Azul; }

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    /* A private copy of the ball, never looked at: the output depends on the
     * situation only. */
    TEstadoObjeto bola = *Bola;
    (void)bola;
    (void)Azul;
    (void)Amarelo;

    if (Situacao == Em_Jogo) {
        if (lado == Lado_Azul) {
            joga_azul(Comandos);
        } else {
            joga_amarelo(Comandos);
        }
        return;
    }
    if (Situacao == Saida || Situacao > Bola_Presa_Q4) {
        return; /* nothing to place: the previous commands stay */
    }
    for (size_t n = 0; n < 3; ++n) {
        const Colocacao *c =
            lado == Lado_Azul ? &kColocacoesAzuis[Situacao][n] : &kColocacoesAmarelas[Situacao][n];
        Comandos->Robos[n].Angulo = c->angulo;
        Comandos->Robos[n].Velocidade = 0;
        Comandos->Robos[n].X = c->x;
        Comandos->Robos[n].Y = c->y;
    }
}
