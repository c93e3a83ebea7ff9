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

#include <stddef.h>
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

/*
 * Optional: debug drawing. During its call a strategy may draw over the
 * field (lines, circles, crosses, texts) and leave a short note per robot
 * ("interceptar"), so that whoever watches sees why its robots move as they
 * do. The window shows them when asked to, the match file keeps them, and
 * they play no part in the match.
 *
 * A library that exports Define_Desenho (with C linkage) is handed a table
 * once, after Define_Lado and before its first Acoes_Robos. The table stays
 * valid while the library is loaded. A simulator without debug drawing
 * never calls Define_Desenho: keep the pointer NULL until then, and the
 * Zandova_* helpers below draw nothing with NULL. So one build runs in both.
 *
 *     static const TDesenhoZandova *desenho; // NULL: nothing is drawn
 *     void Define_Desenho(const TDesenhoZandova *d) { desenho = d; }
 *     ... in Acoes_Robos:
 *     Zandova_Cruz(desenho, "alvos", Cor_Vermelha, 2, alvo_x, alvo_y);
 *     Zandova_Nota(desenho, 2, "interceptar");
 *
 * Each call starts with nothing drawn: what a call draws replaces what the
 * team's previous call drew. Coordinates are field units, as everywhere.
 * Camada names the layer the shape belongs to (the window switches layers
 * on and off; NULL or "" is the layer ""). Robo ties a shape to robot 1..3
 * of the team, or to none (0).
 *
 * Limits per call; what passes them is dropped or cut, and the simulator
 * warns once: ZANDOVA_DESENHO_MAX_FORMAS shapes, texts and notes of
 * ZANDOVA_DESENHO_MAX_TEXTO bytes (UTF-8), ZANDOVA_DESENHO_MAX_CAMADAS
 * layer names of ZANDOVA_DESENHO_MAX_NOME_CAMADA bytes. A shape with a
 * colour outside the palette, a robot above 3 or a negative radius is
 * dropped. Drawing outside the library's own call (from another thread, or
 * after Acoes_Robos returned) is ignored and warned once.
 */
#define ZANDOVA_DESENHO_VERSAO 1
#define ZANDOVA_DESENHO_MAX_FORMAS 32
#define ZANDOVA_DESENHO_MAX_TEXTO 32
#define ZANDOVA_DESENHO_MAX_CAMADAS 8
#define ZANDOVA_DESENHO_MAX_NOME_CAMADA 16

/* The palette of debug drawing. */
enum {
    Cor_Branca = 0,
    Cor_Preta = 1,
    Cor_Vermelha = 2,
    Cor_Verde = 3,
    Cor_Azul = 4,
    Cor_Amarela = 5,
    Cor_Laranja = 6,
    Cor_Ciano = 7,
    Cor_Magenta = 8,
    Cor_Cinza = 9
};

/*
 * The table a simulator hands over. Versao and Tamanho say what it holds:
 * a later simulator adds functions at the end, and the helpers call a
 * function only when the table is long enough to hold it.
 */
typedef struct TDesenhoZandova {
    uint32_t Versao;  /* ZANDOVA_DESENHO_VERSAO of the simulator */
    uint32_t Tamanho; /* sizeof the table as the simulator knows it */
    void *Contexto;   /* the simulator's: pass it back unchanged */
    void (*Linha)(void *Contexto, const char *Camada, uint8_t Cor, uint8_t Robo, int16_t X1,
                  int16_t Y1, int16_t X2, int16_t Y2);
    void (*Circulo)(void *Contexto, const char *Camada, uint8_t Cor, uint8_t Robo, int16_t X,
                    int16_t Y, int16_t Raio);
    void (*Cruz)(void *Contexto, const char *Camada, uint8_t Cor, uint8_t Robo, int16_t X,
                 int16_t Y);
    void (*Texto)(void *Contexto, const char *Camada, uint8_t Cor, uint8_t Robo, int16_t X,
                  int16_t Y, const char *Texto);
    void (*Nota)(void *Contexto, uint8_t Robo, const char *Texto);
} TDesenhoZandova;

#if defined(__GNUC__)
__attribute__((visibility("default")))
#endif
void Define_Desenho(const TDesenhoZandova *Desenho);

typedef void (*TDefine_Desenho)(const TDesenhoZandova *Desenho);

/* Whether the table d holds the function campo. */
#define ZANDOVA_DESENHO_TEM(d, campo)                                                              \
    ((d) != 0 && (d)->Tamanho >= offsetof(TDesenhoZandova, campo) + sizeof((d)->campo) &&          \
     (d)->campo != 0)

static inline void Zandova_Linha(const TDesenhoZandova *d, const char *camada, uint8_t cor,
                                 uint8_t robo, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (ZANDOVA_DESENHO_TEM(d, Linha)) {
        d->Linha(d->Contexto, camada, cor, robo, x1, y1, x2, y2);
    }
}
static inline void Zandova_Circulo(const TDesenhoZandova *d, const char *camada, uint8_t cor,
                                   uint8_t robo, int16_t x, int16_t y, int16_t raio) {
    if (ZANDOVA_DESENHO_TEM(d, Circulo)) {
        d->Circulo(d->Contexto, camada, cor, robo, x, y, raio);
    }
}
static inline void Zandova_Cruz(const TDesenhoZandova *d, const char *camada, uint8_t cor,
                                uint8_t robo, int16_t x, int16_t y) {
    if (ZANDOVA_DESENHO_TEM(d, Cruz)) {
        d->Cruz(d->Contexto, camada, cor, robo, x, y);
    }
}
static inline void Zandova_Texto(const TDesenhoZandova *d, const char *camada, uint8_t cor,
                                 uint8_t robo, int16_t x, int16_t y, const char *texto) {
    if (ZANDOVA_DESENHO_TEM(d, Texto)) {
        d->Texto(d->Contexto, camada, cor, robo, x, y, texto);
    }
}
static inline void Zandova_Nota(const TDesenhoZandova *d, uint8_t robo, const char *texto) {
    if (ZANDOVA_DESENHO_TEM(d, Nota)) {
        d->Nota(d->Contexto, robo, texto);
    }
}

#ifdef __cplusplus
}
static_assert(sizeof(TEstadoObjeto) == 8, "TEstadoObjeto must be 8 bytes");
static_assert(sizeof(TEstadoEquipe) == 24, "TEstadoEquipe must be 24 bytes");
#else
_Static_assert(sizeof(TEstadoObjeto) == 8, "TEstadoObjeto must be 8 bytes");
_Static_assert(sizeof(TEstadoEquipe) == 24, "TEstadoEquipe must be 24 bytes");
#endif

#endif
