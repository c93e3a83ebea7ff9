/*
 * Ladder level 2, "iniciante": a beginner's team.
 *
 * Robot 1 keeps goal: it stands on its goal line, turned along it, and
 * drives up and down to stay level with the ball, within the goal mouth.
 * Robots 2 and 3 both chase the ball: they drive straight at it, slowing
 * down to turn when it lies far off their heading (a robot turns quickly
 * only below 150 units/s, docs/physics.md). They never line up for a shot:
 * whichever way they meet the ball is the way it goes.
 *
 * Placements are fixed places per situation, thought of from blue's side
 * (own goal at x = 0) and mirrored for yellow; each lies inside the team's
 * box of its situation, clear of the ball's spot and of the places the
 * other levels of the ladder and the sample strategy ask for.
 *
 * State: only the colour given by Define_Lado and the drawing table.
 *
 * Build from the repository's root:
 *   cc -std=c11 -O2 -shared -fPIC -I include -o nivel2.so \
 *      strategies/ladder/nivel2_iniciante.c -lm
 */
#include "zandova_strategy.h"

#include <math.h>

static uint8_t lado = Lado_Azul;
static const TDesenhoZandova *desenho; /* NULL: nothing is drawn */

void Define_Lado(uint8_t Lado) { lado = Lado == Lado_Amarelo ? Lado_Amarelo : Lado_Azul; }
void Define_Desenho(const TDesenhoZandova *Desenho) { desenho = Desenho; }

#define PI 3.14159265358979

/* Both teams think of their own goal at x = 0: blue's x as it is, yellow's
 * mirrored. The same function maps back. */
static int espelha(int x) { return lado == Lado_Azul ? x : 1300 - x; }

/* A heading as blue sees it, mirrored for yellow (0 becomes 180). */
static int16_t rumo_espelhado(int graus) {
    int a = lado == Lado_Azul ? graus : 180 - graus;
    return (int16_t)(((a % 360) + 360) % 360);
}

static int limita(int v, int menor, int maior) { return v < menor ? menor : v > maior ? maior : v; }

/* The heading from a robot to a point, 0..359 (never negative: a negative
 * command would be taken as 0). */
static int rumo_para(const TEstadoObjeto *robo, int x, int y) {
    double graus = atan2(y - robo->Y, x - robo->X) * 180.0 / PI;
    int g = (int)lround(graus);
    return g < 0 ? g + 360 : g % 360;
}

/* The signed difference a - b, in -180..179. */
static int diferenca(int a, int b) { return ((a - b) % 360 + 540) % 360 - 180; }

/* Placements, from blue's side: {x, y} of robots 1..3, all facing the
 * other goal. Kick-off, our free kick, theirs, our penalty, theirs, our
 * goal kick, theirs. Free balls are placed around the ball's spot. */
enum { Saida_, Falta_Nossa, Falta_Deles, Penalti_Nosso, Penalti_Deles, Meta_Nossa, Meta_Deles };
static const int16_t kLugares[7][3][2] = {
    /* kick-off, ball (650, 450), box x <= 650 */
    {{60, 450}, {560, 450}, {420, 720}},
    /* our free kick, ball (900, 450), box x <= 750 */
    {{60, 450}, {700, 450}, {560, 720}},
    /* their free kick, ball (400, 450), box x <= 250 */
    {{60, 450}, {200, 290}, {200, 610}},
    /* our penalty, ball (900, 450), box x <= 850: the taker well back, for
     * a run-up (a kick is 1.3 times the speed the robot meets the ball at),
     * on the line from the ball to the upper half of the goal (a keeper in
     * the middle does not stand in the way), and clear of the places the
     * sample strategy takes */
    {{60, 450}, {726, 402}, {450, 200}},
    /* their penalty, ball (400, 450), whole field */
    {{60, 450}, {240, 230}, {240, 670}},
    /* our goal kick, ball (200, 450), whole field */
    {{60, 450}, {320, 230}, {320, 670}},
    /* their goal kick, ball (1100, 450), whole field */
    {{60, 450}, {640, 450}, {380, 450}},
};

static void coloca(TEstadoObjeto *comando, int x, int y, int angulo) {
    comando->X = (int16_t)espelha(x);
    comando->Y = (int16_t)y;
    comando->Angulo = rumo_espelhado(angulo);
    comando->Velocidade = 0;
}

static void posiciona(TEstadoEquipe *Comandos, const TEstadoObjeto *Bola, uint8_t Situacao) {
    int caso;
    const int nossa_e1 = lado == Lado_Azul; /* E1 is blue */
    switch (Situacao) {
    case Falta_E1:
        caso = nossa_e1 ? Falta_Nossa : Falta_Deles;
        break;
    case Falta_E2:
        caso = nossa_e1 ? Falta_Deles : Falta_Nossa;
        break;
    case Penalti_E1:
        caso = nossa_e1 ? Penalti_Nosso : Penalti_Deles;
        break;
    case Penalti_E2:
        caso = nossa_e1 ? Penalti_Deles : Penalti_Nosso;
        break;
    case Tiro_Meta_E1:
        caso = nossa_e1 ? Meta_Nossa : Meta_Deles;
        break;
    case Tiro_Meta_E2:
        caso = nossa_e1 ? Meta_Deles : Meta_Nossa;
        break;
    case Bola_Presa_Q1:
    case Bola_Presa_Q2:
    case Bola_Presa_Q3:
    case Bola_Presa_Q4: {
        /* A free ball: the goalkeeper home, one chaser 110 behind the ball
         * (from our side), the other back in the middle of our half, on the
         * far side of the field from the ball. */
        const int bx = espelha(Bola->X), by = Bola->Y;
        coloca(&Comandos->Robos[0], 60, 450, 0);
        coloca(&Comandos->Robos[1], bx - 110, by, 0);
        coloca(&Comandos->Robos[2], bx < 650 ? 250 : 460, by < 450 ? 700 : 200, 0);
        return;
    }
    default:
        caso = Saida_;
        break; /* Inicio, Saida, Gol_Azul, Gol_Amarelo */
    }
    for (int n = 0; n < 3; ++n) {
        coloca(&Comandos->Robos[n], kLugares[caso][n][0], kLugares[caso][n][1],
               caso == Penalti_Nosso && n == 1 ? 15 : 0);
    }
}

/* Another robot close ahead along direcao (within 130, less than 60
 * degrees off it) that the robot would run into: robots never push each
 * other, a robot driving into one just stands there. Returns 1 to steer
 * left of it, -1 right, 0 when the way is clear; *perto says it is within
 * 100, too close to get round. */
static int obstaculo(const TEstadoObjeto *robo, int direcao, const TEstadoEquipe *azul,
                     const TEstadoEquipe *amarelo, int *perto) {
    *perto = 0;
    for (int k = 0; k < 6; ++k) {
        const TEstadoObjeto *outro = k < 3 ? &azul->Robos[k] : &amarelo->Robos[k - 3];
        if (outro == robo) {
            continue;
        }
        const double d = hypot(outro->X - robo->X, outro->Y - robo->Y);
        if (d > 130) {
            continue;
        }
        const int lado_dele = diferenca(rumo_para(robo, outro->X, outro->Y), direcao);
        if (lado_dele > -60 && lado_dele < 60) {
            *perto = d < 100;
            return lado_dele < 0 ? 1 : -1;
        }
    }
    return 0;
}

/* Chaser: straight at the ball. Far off its heading it slows down to 120
 * and turns on the spot; roughly lined up it drives at 900. It keeps out
 * of our own area, where the goalkeeper is: two of ours there with the ball
 * give the other team a penalty. Of the two chasers the one farther from
 * the ball hangs back 140 short of it, on our side, so that they do not
 * block each other.
 *
 * A robot that reaches a still ball slowly only nudges it: a kick below 51
 * units/s moves the ball nothing (motion is in whole units), the robot stops
 * at every touch and never gets going again. So a slow robot right at the
 * ball backs off for a run-up; its own published speed, negative while it
 * backs, tells the next call to keep backing until it has room. */
static void persegue(TEstadoObjeto *comando, const TEstadoObjeto *robo, int n,
                     const TEstadoObjeto *bola, int atras, const TEstadoEquipe *azul,
                     const TEstadoEquipe *amarelo) {
    /* The supporter: behind the ball and towards the middle of the field,
     * out of the leading chaser's way. */
    int alvo_x = espelha(bola->X) - (atras ? 200 : 0);
    int alvo_y = atras ? (bola->Y < 450 ? bola->Y + 160 : bola->Y - 160) : bola->Y;
    /* The one rule of thumb a beginner knows: get on our side of the ball
     * before hitting it. From the wrong side, go round it to 90 behind. */
    const int ja_atras = espelha(robo->X) < espelha(bola->X) - 30;
    if (!atras && !ja_atras) {
        alvo_x -= 90;
        alvo_y += robo->Y > bola->Y ? 70 : -70;
    } else if (!atras) {
        /* And a rough aim: a point a little behind the ball on the line from
         * the middle of their goal, so that the robot meets the ball roughly
         * goalwards (a kick leaves along the robot's heading). */
        const double gx = 1300 - alvo_x, gy = 450 - alvo_y;
        const double g = hypot(gx, gy) > 1 ? hypot(gx, gy) : 1;
        alvo_x -= (int)lround(gx / g * 45);
        alvo_y -= (int)lround(gy / g * 45);
    }
    if (alvo_x < 210 && alvo_y > 100 && alvo_y < 800) {
        alvo_x = 210;
    }
    alvo_x = espelha(limita(alvo_x, 60, 1240));
    const double distancia = hypot(bola->X - robo->X, bola->Y - robo->Y);
    int rumo = rumo_para(robo, alvo_x, alvo_y);
    const int encostado =
        ja_atras && distancia < 85 && robo->Velocidade >= 0 && robo->Velocidade < 120;
    const int recuando = robo->Velocidade < 0 && distancia < 150;
    int perto;
    if (!atras && (encostado || recuando)) {
        const int atras_livre =
            obstaculo(robo, (robo->Angulo + 180) % 360, azul, amarelo, &perto) == 0 || !perto;
        /* Straight back, no turn near the ball; with a robot right behind,
         * turn aside on the spot instead. */
        comando->Angulo = (int16_t)(atras_livre ? robo->Angulo : (robo->Angulo + 60) % 360);
        comando->Velocidade = (int16_t)(atras_livre ? -400 : 0);
        Zandova_Nota(desenho, (uint8_t)n, "recuar");
        return;
    }
    const int desvio = obstaculo(robo, robo->Angulo, azul, amarelo, &perto);
    if (desvio != 0 && perto && robo->Velocidade < 100) {
        /* Stuck on a robot: back away and turn aside. */
        comando->Angulo = (int16_t)((robo->Angulo + desvio * 30 + 360) % 360);
        comando->Velocidade = -300;
        Zandova_Nota(desenho, (uint8_t)n, "desviar");
        return;
    }
    if (desvio != 0 && distancia > 120) {
        rumo = (rumo + desvio * 45 + 360) % 360;
    }
    int erro = diferenca(rumo, robo->Angulo);
    if (erro < 0) {
        erro = -erro;
    }
    const double ate_alvo = hypot(alvo_x - robo->X, alvo_y - robo->Y);
    comando->Angulo = (int16_t)rumo;
    comando->Velocidade = (int16_t)(erro > 50                  ? 120
                                    : erro > 20                ? 300
                                    : (atras && ate_alvo < 60) ? 0
                                                               : 900);
    Zandova_Linha(desenho, "alvos", Cor_Vermelha, (uint8_t)n, robo->X, robo->Y, (int16_t)alvo_x,
                  (int16_t)alvo_y);
    Zandova_Nota(desenho, (uint8_t)n, atras ? "apoiar" : "perseguir");
}

/* Goalkeeper: turned along the goal line (heading 90 or 270, whichever is
 * nearer), it drives forwards or backwards to the ball's y, kept within
 * the goal mouth. Off its line it first goes back to it. */
static void defende(TEstadoObjeto *comando, const TEstadoObjeto *robo, const TEstadoObjeto *bola) {
    const int linha_x = espelha(60);
    const int alvo_y = limita(bola->Y, 315, 585);
    const int fora = robo->X - linha_x;
    Zandova_Cruz(desenho, "alvos", Cor_Ciano, 1, (int16_t)linha_x, (int16_t)alvo_y);
    Zandova_Nota(desenho, 1, "goleiro");
    /* A ball left still in our area next to the keeper is a penalty for
     * the other team after ten seconds: the keeper drives at it to clear
     * it, as long as it lies in front of it (from behind it would push the
     * ball into our own goal). */
    const int bx = espelha(bola->X);
    if (bx < 175 && bx > espelha(robo->X) + 20 && bola->Y > 140 && bola->Y < 760 &&
        bola->Velocidade < 200) {
        const int rumo = rumo_para(robo, bola->X, bola->Y);
        int erro = diferenca(rumo, robo->Angulo);
        comando->Angulo = (int16_t)rumo;
        comando->Velocidade = (int16_t)(erro > 40 || erro < -40 ? 100 : 600);
        Zandova_Nota(desenho, 1, "afastar");
        return;
    }
    if (fora > 25 || fora < -25) {
        const int rumo = rumo_para(robo, linha_x, alvo_y);
        int erro = diferenca(rumo, robo->Angulo);
        if (erro < 0) {
            erro = -erro;
        }
        comando->Angulo = (int16_t)rumo;
        comando->Velocidade = (int16_t)(erro > 40 ? 100 : 500);
        return;
    }
    /* Along the line: which way is "forwards" for the robot as it stands. */
    const int para_cima = diferenca(robo->Angulo, 90);
    const int sentido = (para_cima > -45 && para_cima < 45)     ? 1
                        : (para_cima > 135 || para_cima < -135) ? -1
                                                                : 0;
    if (sentido == 0) {
        comando->Angulo = 90; /* across the line: turn first */
        comando->Velocidade = 0;
        return;
    }
    comando->Angulo = (int16_t)(sentido > 0 ? 90 : 270);
    const int falta = alvo_y - robo->Y;
    comando->Velocidade = (int16_t)(sentido * limita(falta * 8, -700, 700));
    if (comando->Velocidade > -30 && comando->Velocidade < 30) {
        comando->Velocidade = 0; /* 1..25 would never move it */
    }
}

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    const TEstadoEquipe *meus = lado == Lado_Azul ? Azul : Amarelo;
    if (Situacao <= Bola_Presa_Q4) {
        posiciona(Comandos, Bola, Situacao);
        return;
    }
    if (Situacao != Em_Jogo) {
        return;
    }
    defende(&Comandos->Robos[0], &meus->Robos[0], Bola);
    const double d2 = hypot(Bola->X - meus->Robos[1].X, Bola->Y - meus->Robos[1].Y);
    const double d3 = hypot(Bola->X - meus->Robos[2].X, Bola->Y - meus->Robos[2].Y);
    persegue(&Comandos->Robos[1], &meus->Robos[1], 2, Bola, d2 > d3 + 40, Azul, Amarelo);
    persegue(&Comandos->Robos[2], &meus->Robos[2], 3, Bola, d3 >= d2 + 40, Azul, Amarelo);
    /* X and Y in play are only checked: the middle of the field is valid
     * whatever the heading. */
    for (int n = 0; n < 3; ++n) {
        Comandos->Robos[n].X = 650;
        Comandos->Robos[n].Y = 450;
    }
}
