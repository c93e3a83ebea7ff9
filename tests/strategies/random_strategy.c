/* The hash-driven strategy (see random_strategy.h). Built into the tests as
 * a function, and as a library with ALEATORIA_LADO and ALEATORIA_SEMENTE
 * defined, which then exports Acoes_Robos. */
#include "random_strategy.h"

/* The places, in field units. x 110 keeps any heading's corners within
 * x 57..163: inside the blue box of the free kick for yellow (x <= 250) and
 * 2 units or more from the left side; 1190 mirrors it for yellow (box of
 * the free kick for blue, x >= 1050). Rows 140 apart keep two robots clear
 * of each other (74·√2 ≈ 104.7) even with the jitter; the rows at 390 and
 * 530 stay over 90 units from the goal-kick spots (200, 450) and
 * (1100, 450). */
enum { kPlaces = 6, kJitter = 10 };
static const int16_t kXAzul = 110;
static const int16_t kXAmarelo = 1190;
static const int16_t kYLugares[kPlaces] = {110, 250, 390, 530, 670, 810};

static uint32_t mistura(uint32_t h, uint32_t valor) {
    h ^= valor * 0x9E3779B1u;
    h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    return h ^ (h >> 16);
}

static uint32_t mistura_objeto(uint32_t h, const TEstadoObjeto *objeto) {
    h = mistura(h, (uint32_t)(uint16_t)objeto->Angulo |
                       ((uint32_t)(uint16_t)objeto->Velocidade << 16));
    return mistura(h, (uint32_t)(uint16_t)objeto->X | ((uint32_t)(uint16_t)objeto->Y << 16));
}

static int16_t palavra(uint32_t h) { return (int16_t)(uint16_t)(h >> 8); }

/* A value in 0..n-1 and a jitter in -kJitter..kJitter. */
static int entre(uint32_t h, int n) { return (int)(h % (uint32_t)n); }
static int16_t tremor(uint32_t h) { return (int16_t)(entre(h, 2 * kJitter + 1) - kJitter); }

static int16_t angulo(uint32_t h) {
    /* A quarter of the headings are arbitrary 16-bit values (the clamping
     * folds them, and every negative one becomes 0). */
    return (h & 3u) == 0 ? palavra(h) : (int16_t)entre(h >> 2, 361);
}

static int16_t velocidade(uint32_t h) {
    switch (h & 3u) {
    case 0:
        return palavra(h);
    case 1:
        return (int16_t)(entre(h >> 2, 6601) - 5000);
    case 2:
        return (int16_t)(entre(h >> 2, 3401) - 1700);
    default:
        return (int16_t)(entre(h >> 2, 401) - 200);
    }
}

static void coloca(uint32_t h, uint8_t lado, TEstadoEquipe *Comandos) {
    const int primeiro = entre(h, kPlaces);
    const int passo = 1 + entre(h >> 8, 2); /* 1 or 2: three distinct places */
    for (int n = 0; n < 3; ++n) {
        const uint32_t r = mistura(h, (uint32_t)n + 1u);
        TEstadoObjeto *c = &Comandos->Robos[n];
        c->Angulo = angulo(r);
        c->Velocidade = palavra(mistura(r, 7u));
        c->X = (int16_t)((lado == 0 ? kXAzul : kXAmarelo) + tremor(mistura(r, 11u)));
        c->Y = (int16_t)(kYLugares[(primeiro + passo * n) % kPlaces] + tremor(mistura(r, 13u)));
    }
}

/* Headings and speeds come mostly from a hash of coarse positions (the
 * robot's and the ball's, in cells of 256 units): a command then holds while
 * both stay in their cells, long enough for a robot to reach full speed and
 * strike the ball hard. The rest come from the hash of the whole state. */
enum { kCelula = 8 };

static uint32_t hash_lento(uint32_t semente, uint8_t Situacao, int n, const TEstadoObjeto *robo,
                           const TEstadoObjeto *Bola) {
    uint32_t h = mistura(semente, Situacao + 256u * (uint32_t)(n + 1));
    h = mistura(h, (uint32_t)(uint16_t)(robo->X >> kCelula) |
                       ((uint32_t)(uint16_t)(robo->Y >> kCelula) << 16));
    return mistura(h, (uint32_t)(uint16_t)(Bola->X >> kCelula) |
                          ((uint32_t)(uint16_t)(Bola->Y >> kCelula) << 16));
}

static void comanda(uint32_t semente, uint32_t h, uint8_t Situacao, const TEstadoEquipe *proprios,
                    const TEstadoObjeto *Bola, TEstadoEquipe *Comandos) {
    for (int n = 0; n < 3; ++n) {
        const uint32_t r = mistura(h, (uint32_t)n + 1u);
        const uint32_t fonte =
            (r & 3u) == 0 ? r : hash_lento(semente, Situacao, n, &proprios->Robos[n], Bola);
        TEstadoObjeto *c = &Comandos->Robos[n];
        c->Angulo = angulo(mistura(fonte, 3u));
        c->Velocidade = velocidade(mistura(fonte, 5u));
        /* Mostly the robot's own position, which passes the box check; an
         * eighth arbitrary, an eighth left as it was. */
        switch (entre(mistura(r, 17u), 8)) {
        case 0:
            c->X = palavra(mistura(r, 19u));
            c->Y = palavra(mistura(r, 23u));
            break;
        case 1:
            break;
        default:
            c->X = proprios->Robos[n].X;
            c->Y = proprios->Robos[n].Y;
            break;
        }
    }
}

void Acoes_Aleatorias(uint32_t semente, uint8_t lado, TEstadoEquipe *Comandos,
                      const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                      const TEstadoObjeto *Bola, uint8_t Situacao) {
    uint32_t h = mistura(semente, Situacao);
    for (int n = 0; n < 3; ++n) {
        h = mistura_objeto(h, &Azul->Robos[n]);
        h = mistura_objeto(h, &Amarelo->Robos[n]);
    }
    h = mistura_objeto(h, Bola);
    if (Situacao <= Bola_Presa_Q4) {
        coloca(h, lado, Comandos);
    } else {
        comanda(semente, h, Situacao, lado == 0 ? Azul : Amarelo, Bola, Comandos);
    }
}

#if defined(ALEATORIA_LADO) && defined(ALEATORIA_SEMENTE)
void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    Acoes_Aleatorias(ALEATORIA_SEMENTE, ALEATORIA_LADO, Comandos, Azul, Amarelo, Bola, Situacao);
}
#endif
