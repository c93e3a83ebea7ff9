/*
 * A strategy that explains itself: three roles (goalkeeper, defender,
 * attacker), and over the field what each robot is going for and why.
 *
 * It draws, in every call:
 *   layer "alvos":   each robot's target (a cross) and the line to it;
 *   layer "papeis":  each robot's role, written beside it and as its note,
 *                    and a ring around it in the role's colour;
 *   layer "bola":    where the ball will be in 0.2 .. 1.0 s if nothing
 *                    touches it (five circles on its path);
 *   layer "chute":   the line from the ball to the point of the goal the
 *                    attacker aims at, and the ring behind the ball where
 *                    the attacker lines up.
 * Twenty shapes a call. A simulator without debug drawing never calls
 * Define_Desenho: the pointer stays NULL and the Zandova_* helpers draw
 * nothing, so the same library plays there too.
 *
 * Build from the repository's root:
 *   cc -std=c11 -O2 -shared -fPIC -I include -o explicada.so docs/explained_strategy.c -lm
 * and watch it with the drawings on (window: Exibir > Desenhos das estratégias):
 *   zandova --blue ./explicada.so
 */
#include "zandova_strategy.h"

#include <math.h>
#include <stdio.h>

static uint8_t lado = Lado_Azul;
static const TDesenhoZandova *desenho; /* NULL: nothing is drawn */

void Define_Lado(uint8_t Lado) { lado = Lado; }
void Define_Desenho(const TDesenhoZandova *Desenho) { desenho = Desenho; }

/* Blue's places; yellow's are mirrored. Valid in every placement. */
static const int16_t kLugares[3][2] = {{60, 450}, {180, 250}, {180, 650}};

/* x as blue sees it: both teams think of their own goal at x = 0. */
static int espelha(int x) { return lado == Lado_Azul ? x : 1300 - x; }

static int16_t rumo_para(const TEstadoObjeto *robo, int x, int y) {
    double graus = atan2(y - robo->Y, x - robo->X) * 180.0 / 3.14159265358979;
    return (int16_t)(graus < 0 ? graus + 360.0 : graus);
}

static int limita(int v, int menor, int maior) { return v < menor ? menor : v > maior ? maior : v; }

/* Where the ball will be after t seconds if nothing touches it (a straight
 * line at its speed: good enough to show where it is heading). */
static void bola_em(const TEstadoObjeto *bola, double t, int *x, int *y) {
    const double rad = bola->Angulo * 3.14159265358979 / 180.0;
    *x = limita((int)lround(bola->X + cos(rad) * bola->Velocidade * t), 0, 1300);
    *y = limita((int)lround(bola->Y + sin(rad) * bola->Velocidade * t), 0, 900);
}

/* Drives a robot towards a point, slowing down near it; draws why. A robot
 * turns quickly only at low speed (docs/physics.md): far off its heading it
 * slows to turn first. */
static void vai_para(TEstadoObjeto *comando, const TEstadoObjeto *robo, int n, int x, int y,
                     int velocidade, uint8_t cor) {
    const double distancia = hypot(x - robo->X, y - robo->Y);
    comando->Angulo = rumo_para(robo, x, y);
    int erro = comando->Angulo - robo->Angulo;
    erro = ((erro % 360) + 540) % 360 - 180;
    if (erro < 0) {
        erro = -erro;
    }
    comando->Velocidade = (int16_t)(distancia < 30    ? 0
                                    : erro > 30       ? 120
                                    : distancia < 150 ? 300
                                                      : velocidade);
    Zandova_Cruz(desenho, "alvos", cor, (uint8_t)n, (int16_t)x, (int16_t)y);
    Zandova_Linha(desenho, "alvos", cor, (uint8_t)n, robo->X, robo->Y, (int16_t)x, (int16_t)y);
}

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    const TEstadoEquipe *meus = lado == Lado_Azul ? Azul : Amarelo;
    if (Situacao <= Bola_Presa_Q4) {
        for (int n = 0; n < 3; ++n) {
            Comandos->Robos[n].Angulo = lado == Lado_Azul ? 0 : 180;
            Comandos->Robos[n].Velocidade = 0;
            Comandos->Robos[n].X = (int16_t)espelha(kLugares[n][0]);
            Comandos->Robos[n].Y = kLugares[n][1];
            Zandova_Nota(desenho, (uint8_t)(n + 1), "posicionar");
        }
        return;
    }
    if (Situacao != Em_Jogo) {
        return;
    }

    /* The ball's path, as far as a second ahead. */
    int px = Bola->X, py = Bola->Y;
    for (int k = 1; k <= 5; ++k) {
        bola_em(Bola, 0.2 * k, &px, &py);
        Zandova_Circulo(desenho, "bola", Cor_Laranja, 0, (int16_t)px, (int16_t)py, 12);
    }

    /* Goalkeeper: on its goal line, level with where the ball will be in
     * half a second, within the goal's width. */
    int gx, gy;
    bola_em(Bola, 0.5, &gx, &gy);
    vai_para(&Comandos->Robos[0], &meus->Robos[0], 1, espelha(60), limita(gy, 330, 570), 800,
             Cor_Ciano);
    Zandova_Nota(desenho, 1, "acompanhar");

    /* Attacker: behind the ball on the line from the goal it attacks, then
     * through the ball. It aims at the half of the goal farther from the
     * goalkeeper across. */
    const TEstadoEquipe *deles = lado == Lado_Azul ? Amarelo : Azul;
    const int alvo_x = espelha(1300);
    const int alvo_y = deles->Robos[0].Y > 450 ? 390 : 510;
    const double dx = alvo_x - Bola->X, dy = alvo_y - Bola->Y;
    const double d = hypot(dx, dy) > 1 ? hypot(dx, dy) : 1;
    const int atras_x = limita((int)lround(Bola->X - dx / d * 80), 45, 1255);
    const int atras_y = limita((int)lround(Bola->Y - dy / d * 80), 45, 855);
    const TEstadoObjeto *atacante = &meus->Robos[2];
    /* Lined up when the ball lies ahead of the robot, roughly on the line
     * to the goal (the cosine of the angle between the two directions). */
    const double rx = Bola->X - atacante->X, ry = Bola->Y - atacante->Y;
    const double r = hypot(rx, ry) > 1 ? hypot(rx, ry) : 1;
    const double alinhado = (rx * dx + ry * dy) / (r * d);
    Zandova_Circulo(desenho, "chute", Cor_Amarela, 3, (int16_t)atras_x, (int16_t)atras_y, 40);
    if (alinhado > 0.85 || (r < 90 && alinhado > 0.5)) {
        vai_para(&Comandos->Robos[2], atacante, 3, Bola->X, Bola->Y, 1200, Cor_Vermelha);
        if (Comandos->Robos[2].Velocidade > 0) {
            Comandos->Robos[2].Velocidade = 1200; /* through the ball, no slowing down */
        }
        Zandova_Nota(desenho, 3, "chutar");
    } else {
        vai_para(&Comandos->Robos[2], atacante, 3, atras_x, atras_y, 900, Cor_Amarela);
        Zandova_Nota(desenho, 3, "alinhar");
    }
    Zandova_Linha(desenho, "chute", Cor_Vermelha, 3, Bola->X, Bola->Y, (int16_t)alvo_x,
                  (int16_t)alvo_y);

    /* Defender: between the ball and its own goal, never past the middle
     * and never in its own area, where the goalkeeper is (two defenders
     * there give the other team a penalty). */
    const int meio = espelha(600);
    const int fora_da_area = espelha(260);
    int defesa_x = (Bola->X + espelha(0)) / 2;
    defesa_x = lado == Lado_Azul ? limita(defesa_x, fora_da_area, meio)
                                 : limita(defesa_x, meio, fora_da_area);
    vai_para(&Comandos->Robos[1], &meus->Robos[1], 2, defesa_x, Bola->Y, 900, Cor_Branca);
    Zandova_Nota(desenho, 2, "cobrir");

    /* Each robot's role beside it, and the situation in a corner. */
    static const char *const kPapeis[3] = {"goleiro", "defensor", "atacante"};
    static const uint8_t kCores[3] = {Cor_Ciano, Cor_Branca, Cor_Vermelha};
    for (int n = 0; n < 3; ++n) {
        Zandova_Circulo(desenho, "papeis", kCores[n], (uint8_t)(n + 1), meus->Robos[n].X,
                        meus->Robos[n].Y, 70);
        Zandova_Texto(desenho, "papeis", Cor_Branca, (uint8_t)(n + 1),
                      (int16_t)(meus->Robos[n].X + 40), (int16_t)(meus->Robos[n].Y + 40),
                      kPapeis[n]);
    }
    char linha[ZANDOVA_DESENHO_MAX_TEXTO];
    snprintf(linha, sizeof linha, "bola a %d u/s", Bola->Velocidade);
    Zandova_Texto(desenho, "bola", Cor_Laranja, 0, (int16_t)espelha(650), 870, linha);
}
