/*
 * Zandova strategy interface: the one header a strategy library needs.
 *
 * A strategy is a shared library that exports Acoes_Robos with C linkage.
 * The simulator calls it once per 20 ms step, blue library first, then
 * yellow, with the same picture of the match. The library reads the
 * published records and writes only its own command record.
 *
 * Coordinates are absolute and the same for both teams (nothing is
 * mirrored): x runs from 0 (blue goal line) to 1300 (yellow goal line),
 * y from 0 (bottom side) to 900 (top side). Angles are whole degrees,
 * 0 along +x, 90 along +y. Speeds are field units per second.
 */
#ifndef ZANDOVA_STRATEGY_H
#define ZANDOVA_STRATEGY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Published state of a robot or the ball, or a command for one robot. */
typedef struct TEstadoObjeto {
    int16_t Angulo;     /* heading (robot) or direction of motion (ball) */
    int16_t Velocidade; /* speed; negative = robot driving backwards */
    int16_t X;          /* centre x */
    int16_t Y;          /* centre y */
} TEstadoObjeto;

/* One record per robot of a team. Robot n (1..3) is Robos[n - 1]; from
 * C++ the 1-based operator[] reads as the rules do: Comandos[1] is robot 1. */
typedef struct TEstadoEquipe {
    TEstadoObjeto Robos[3];
#ifdef __cplusplus
    TEstadoObjeto &operator[](int numero) { return Robos[numero - 1]; }
    const TEstadoObjeto &operator[](int numero) const { return Robos[numero - 1]; }
#endif
} TEstadoEquipe;

/* Game situation codes (the Situacao argument). */
enum {
    Inicio = 0,         /* kick-off placement before a match */
    Saida = 1,          /* kick-off placement (no command produces it) */
    Gol_Azul = 2,       /* kick-off placement after a goal by blue */
    Gol_Amarelo = 3,    /* kick-off placement after a goal by yellow */
    Falta_E1 = 4,       /* free kick for blue */
    Falta_E2 = 5,       /* free kick for yellow */
    Penalti_E1 = 6,     /* penalty kick for blue */
    Penalti_E2 = 7,     /* penalty kick for yellow */
    Tiro_Meta_E1 = 8,   /* goal kick for blue */
    Tiro_Meta_E2 = 9,   /* goal kick for yellow */
    Bola_Presa_Q1 = 10, /* free ball, lower left quarter */
    Bola_Presa_Q2 = 11, /* free ball, upper left quarter */
    Bola_Presa_Q3 = 12, /* free ball, lower right quarter */
    Bola_Presa_Q4 = 13, /* free ball, upper right quarter */
    Em_Jogo = 14,       /* ball in play */
    Em_Espera = 15      /* on hold while an operator dialog is open */
};

/*
 * Comandos: the calling team's commands (output). Fields left unwritten keep
 *           the value of the previous step.
 *           Situations 0..13: X, Y, Angulo = where to place robot n (at rest).
 *           Situation 14: Angulo, Velocidade = heading and speed to reach;
 *           X, Y must stay a valid position (the last placement will do).
 * Azul, Amarelo: blue and yellow robots, in this order for both libraries.
 * Bola: the ball. Situacao: one of the codes above.
 */
#if defined(__GNUC__)
__attribute__((visibility("default")))
#endif
void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao);

typedef void (*TAcoes_Robos)(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                             const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                             uint8_t Situacao);

/* Team codes, the argument of Define_Lado. */
enum {
    Lado_Azul = 0,   /* blue: defends x = 0, finds its robots in Azul */
    Lado_Amarelo = 1 /* yellow: defends x = 1300, finds its robots in Amarelo */
};

/*
 * Optional. A library that exports Define_Lado (with C linkage, like
 * Acoes_Robos) is told once which team it plays, after it is loaded and
 * before its first Acoes_Robos, so that one build can play either colour.
 * Each team gets its own instance of the library, also when both play the
 * same file: static variables are never shared between the two sides.
 */
#if defined(__GNUC__)
__attribute__((visibility("default")))
#endif
void Define_Lado(uint8_t Lado);

typedef void (*TDefine_Lado)(uint8_t Lado);

#ifdef __cplusplus
}
static_assert(sizeof(TEstadoObjeto) == 8, "TEstadoObjeto must be 8 bytes");
static_assert(sizeof(TEstadoEquipe) == 24, "TEstadoEquipe must be 24 bytes");
#else
_Static_assert(sizeof(TEstadoObjeto) == 8, "TEstadoObjeto must be 8 bytes");
_Static_assert(sizeof(TEstadoEquipe) == 24, "TEstadoEquipe must be 24 bytes");
#endif

#endif
