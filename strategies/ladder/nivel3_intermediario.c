/*
 * Ladder level 3, "intermediario": an intermediate team with three roles.
 *
 * Robot 1, the goalkeeper, stays on its goal line, turned along it, level
 * with where the ball will cross the line: the ball's motion extrapolated
 * in a straight line (folded at the side walls), or the ball's own y when
 * it is not coming. A still ball in our area in front of it is cleared.
 *
 * Robot 2, the defender, stands on the line from the ball to the middle of
 * our goal, halfway, never inside our own area (two of ours in it with the
 * ball for two seconds is a penalty for the other team). When the ball
 * comes into our third, outside the area, it goes for it as the attacker
 * does.
 *
 * Robot 3, the attacker, lines up behind the ball on the line to the
 * opponent's goal (aiming at the half the opponent's keeper leaves open),
 * goes round the ball when it is on the wrong side of it, and only then
 * drives through the ball: a kick leaves along the robot's heading at 1.3
 * times its speed, so the heading at the touch is the shot.
 *
 * Placements: one table per kind of set piece, from blue's side and
 * mirrored for yellow; on our own free kick, penalty and goal kick the
 * attacker stands behind the ball with room for a run-up; on a free ball
 * it stands behind the ball on the line to the goal. Every place lies in
 * the team's box with a margin and clear of the ball's spot and of the
 * places the sample strategy and level 2 ask for in the same situation.
 *
 * State: only the colour given by Define_Lado and the drawing table.
 *
 * Build from the repository's root:
 *   cc -std=c11 -O2 -shared -fPIC -I include -o nivel3.so \
 *      strategies/ladder/nivel3_intermediario.c -lm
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
static int modulo(int v) { return v < 0 ? -v : v; }

/* Inside our own area (centre x <= 150 from our side, y 150..750), with a
 * margin: where only the goalkeeper may go. */
static int na_nossa_area(int x_nosso, int y) { return x_nosso < 215 && y > 105 && y < 795; }

/* ---------------------------------------------------------------- places */

enum { Saida_, Falta_Nossa, Falta_Deles, Penalti_Nosso, Penalti_Deles, Meta_Nossa, Meta_Deles };

/* {x, y, heading} of robots 1..3 from blue's side. */
static const int16_t kLugares[7][3][3] = {
    /* kick-off, ball (650, 450), box x <= 650: the attacker right behind */
    {{60, 450, 0}, {300, 450, 0}, {570, 450, 0}},
    /* our free kick, ball (900, 450), box x <= 750: the attacker at the
     * edge of the box, 187 behind the ball, a run-up */
    {{60, 450, 0}, {380, 450, 0}, {705, 450, 0}},
    /* their free kick, ball (400, 450), box x <= 250 */
    {{60, 450, 0}, {205, 310, 0}, {205, 590, 0}},
    /* our penalty, ball (900, 450), box x <= 850: the taker 180 back on
     * the line to the upper half of the goal, clear of the middle where a
     * keeper stands and of the places the sample takes */
    {{60, 450, 0}, {380, 200, 0}, {726, 402, 15}},
    /* their penalty, ball (400, 450), whole field */
    {{60, 450, 0}, {250, 230, 0}, {250, 670, 0}},
    /* our goal kick, ball (200, 450), whole field: the attacker behind the
     * ball (the ball is outside the area, so two of ours in it count for
     * nothing until it comes back), the keeper off to one side */
    {{60, 300, 90}, {400, 300, 0}, {115, 450, 0}},
    /* their goal kick, ball (1100, 450), whole field */
    {{60, 450, 0}, {350, 450, 0}, {620, 300, 0}},
};

static void coloca(TEstadoObjeto *comando, int x, int y, int angulo) {
    comando->X = (int16_t)espelha(x);
    comando->Y = (int16_t)y;
    comando->Angulo = rumo_espelhado(angulo);
    comando->Velocidade = 0;
}

static void posiciona(TEstadoEquipe *Comandos, const TEstadoObjeto *Bola, uint8_t Situacao) {
    int caso;
    const int somos_e1 = lado == Lado_Azul; /* E1 is blue */
    switch (Situacao) {
    case Falta_E1:
        caso = somos_e1 ? Falta_Nossa : Falta_Deles;
        break;
    case Falta_E2:
        caso = somos_e1 ? Falta_Deles : Falta_Nossa;
        break;
    case Penalti_E1:
        caso = somos_e1 ? Penalti_Nosso : Penalti_Deles;
        break;
    case Penalti_E2:
        caso = somos_e1 ? Penalti_Deles : Penalti_Nosso;
        break;
    case Tiro_Meta_E1:
        caso = somos_e1 ? Meta_Nossa : Meta_Deles;
        break;
    case Tiro_Meta_E2:
        caso = somos_e1 ? Meta_Deles : Meta_Nossa;
        break;
    case Bola_Presa_Q1:
    case Bola_Presa_Q2:
    case Bola_Presa_Q3:
    case Bola_Presa_Q4: {
        /* A free ball: the attacker 100 behind the ball, on the line to the
         * middle of their goal; the defender between the ball and our goal,
         * out of our area; the keeper home. */
        const int bx = espelha(Bola->X), by = Bola->Y;
        const double gx = 1300 - bx, gy = 450 - by, g = hypot(gx, gy);
        const int ax = (int)lround(bx - gx / g * 100), ay = (int)lround(by - gy / g * 100);
        coloca(&Comandos->Robos[0], 60, 450, 0);
        coloca(&Comandos->Robos[1], limita(bx - 300, 230, 600), (by + 450) / 2, 0);
        coloca(&Comandos->Robos[2], ax, ay, (int)lround(atan2(gy, gx) * 180.0 / PI));
        return;
    }
    default:
        caso = Saida_;
        break; /* Inicio, Saida, Gol_Azul, Gol_Amarelo */
    }
    for (int n = 0; n < 3; ++n) {
        coloca(&Comandos->Robos[n], kLugares[caso][n][0], kLugares[caso][n][1],
               kLugares[caso][n][2]);
    }
}

/* ------------------------------------------------------------------ play */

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

/* Drives a robot to a point (field coordinates). Far off its heading it
 * slows to 100 and turns on the spot (a robot turns 46 degrees a step only
 * below 150 units/s); it slows down as it arrives, steers round robots in
 * its way and backs off one it is stuck on. */
static void vai_para(TEstadoObjeto *comando, const TEstadoObjeto *robo, int x, int y, int maxima,
                     const TEstadoEquipe *azul, const TEstadoEquipe *amarelo) {
    const double distancia = hypot(x - robo->X, y - robo->Y);
    int rumo = rumo_para(robo, x, y);
    int perto;
    const int desvio = obstaculo(robo, robo->Angulo, azul, amarelo, &perto);
    if (desvio != 0 && perto && robo->Velocidade < 100 && distancia > 40) {
        comando->Angulo = (int16_t)((robo->Angulo + desvio * 30 + 360) % 360);
        comando->Velocidade = -300;
        return;
    }
    if (desvio != 0 && distancia > 110) {
        rumo = (rumo + desvio * 45 + 360) % 360;
    }
    const int erro = modulo(diferenca(rumo, robo->Angulo));
    int v = maxima;
    if (distancia < 200) {
        v = limita((int)(distancia * 4), 0, maxima);
    }
    if (distancia < 12) {
        v = 0;
    } else if (erro > 50) {
        v = 100;
    } else if (erro > 20 && v > 260) {
        v = 260;
    }
    if (v > 0 && v < 30) {
        v = 30; /* 1..25 would never move it */
    }
    comando->Angulo = (int16_t)rumo;
    comando->Velocidade = (int16_t)v;
}

/* Goes for the ball to send it towards their goal: line up behind the
 * ball on the line from the aim point, go round it first if it is between
 * us, then drive through it. A slow robot touching a still ball backs off
 * for a run-up (a kick below 51 units/s does not move the ball at all). */
static void ataca(TEstadoObjeto *comando, const TEstadoObjeto *robo, int n,
                  const TEstadoObjeto *bola, int mira_y, const TEstadoEquipe *azul,
                  const TEstadoEquipe *amarelo) {
    /* Everything here from our side: own goal at x = 0. */
    const int bx = espelha(bola->X), by = bola->Y;
    const int rx = espelha(robo->X), ry = robo->Y;
    double ux = 1300 - bx, uy = mira_y - by;
    const double u = hypot(ux, uy) > 1 ? hypot(ux, uy) : 1;
    ux /= u;
    uy /= u;
    /* Where the robot stands against the line: along it (negative behind
     * the ball) and across it. */
    const double ao_longo = (rx - bx) * ux + (ry - by) * uy;
    const double de_lado = -(rx - bx) * uy + (ry - by) * ux;
    const double distancia = hypot(rx - bx, ry - by);
    const int rumo_bola = rumo_para(robo, bola->X, bola->Y);
    const int erro_bola = modulo(diferenca(rumo_bola, robo->Angulo));
    const double cos_alinhado = -ao_longo / (distancia > 1 ? distancia : 1);

    const int encostado = distancia < 85 && robo->Velocidade >= 0 && robo->Velocidade < 120;
    const int recuando = robo->Velocidade < 0 && distancia < 160 && ao_longo < 0;
    if ((encostado && ao_longo < 0 && cos_alinhado > 0.8) || recuando) {
        int perto;
        const int atras_livre =
            obstaculo(robo, (robo->Angulo + 180) % 360, azul, amarelo, &perto) == 0 || !perto;
        comando->Angulo = (int16_t)(atras_livre ? robo->Angulo : (robo->Angulo + 60) % 360);
        comando->Velocidade = (int16_t)(atras_livre ? -500 : 0);
        Zandova_Nota(desenho, (uint8_t)n, "recuar");
        return;
    }
    if (ao_longo < -20 && cos_alinhado > 0.93 && erro_bola < 20 && !na_nossa_area(bx, by)) {
        /* Lined up: through the ball, fast. */
        comando->Angulo = (int16_t)rumo_bola;
        comando->Velocidade = 1300;
        Zandova_Linha(desenho, "chute", Cor_Vermelha, (uint8_t)n, bola->X, bola->Y,
                      (int16_t)espelha(1300), (int16_t)mira_y);
        Zandova_Nota(desenho, (uint8_t)n, "chutar");
        return;
    }
    if (ao_longo < -20 && cos_alinhado > 0.93 && !na_nossa_area(bx, by)) {
        /* On the line behind the ball but not facing it: turn on the spot
         * (46 degrees a step below 150 units/s). Driving on to the point
         * behind the ball would stop there with the wrong heading for good. */
        comando->Angulo = (int16_t)rumo_bola;
        comando->Velocidade = 0;
        Zandova_Nota(desenho, (uint8_t)n, "virar");
        return;
    }
    int alvo_x, alvo_y;
    if (ao_longo > -40 && modulo((int)de_lado) < 110) {
        /* On the wrong side, or beside it: round it, passing on our side of
         * the robot's own flank, 120 off the line. */
        const double s = de_lado >= 0 ? 1.0 : -1.0;
        alvo_x = (int)lround(bx - ux * 60 - uy * 120 * s);
        alvo_y = (int)lround(by - uy * 60 + ux * 120 * s);
        Zandova_Nota(desenho, (uint8_t)n, "contornar");
    } else {
        alvo_x = (int)lround(bx - ux * 95);
        alvo_y = (int)lround(by - uy * 95);
        Zandova_Nota(desenho, (uint8_t)n, "alinhar");
    }
    alvo_x = limita(alvo_x, 45, 1255);
    alvo_y = limita(alvo_y, 45, 855);
    if (na_nossa_area(alvo_x, alvo_y)) {
        alvo_x = 215;
    }
    Zandova_Cruz(desenho, "alvos", Cor_Amarela, (uint8_t)n, (int16_t)espelha(alvo_x),
                 (int16_t)alvo_y);
    vai_para(comando, robo, espelha(alvo_x), alvo_y, 1000, azul, amarelo);
    /* Close to the point behind the ball it needs no braking: it goes on
     * through the ball as soon as the line holds. */
}

/* The goalkeeper: on its goal line, turned along it, driving forwards or
 * backwards to where the ball will cross the line. */
static void defende_gol(TEstadoObjeto *comando, const TEstadoObjeto *robo,
                        const TEstadoObjeto *bola, const TEstadoEquipe *azul,
                        const TEstadoEquipe *amarelo) {
    const int linha = 60;
    const int bx = espelha(bola->X), by = bola->Y;
    const double rad = bola->Angulo * PI / 180.0;
    const double vx = (lado == Lado_Azul ? 1 : -1) * cos(rad) * bola->Velocidade;
    const double vy = sin(rad) * bola->Velocidade;
    int alvo_y = by;
    if (vx < -60 && bx > linha) {
        /* Straight line to our goal line, folded at the side walls. */
        double y = by + vy * (bx - linha) / -vx;
        y = fmod(fabs(y), 1800.0);
        if (y > 900) {
            y = 1800 - y;
        }
        alvo_y = (int)lround(y);
    }
    alvo_y = limita(alvo_y, 315, 585);
    Zandova_Cruz(desenho, "alvos", Cor_Ciano, 1, (int16_t)espelha(linha), (int16_t)alvo_y);
    Zandova_Nota(desenho, 1, "goleiro");

    const int rx = espelha(robo->X);
    if (bx < 175 && bx > rx + 20 && by > 140 && by < 760 && bola->Velocidade < 200) {
        /* A still ball in our area, in front of the keeper: clear it before
         * it becomes a penalty. */
        const int rumo = rumo_para(robo, bola->X, bola->Y);
        comando->Angulo = (int16_t)rumo;
        comando->Velocidade = (int16_t)(modulo(diferenca(rumo, robo->Angulo)) > 40 ? 100 : 700);
        Zandova_Nota(desenho, 1, "afastar");
        return;
    }
    if (modulo(rx - linha) > 25) {
        vai_para(comando, robo, espelha(linha), alvo_y, 600, azul, amarelo);
        return;
    }
    const int para_cima = diferenca(robo->Angulo, 90);
    const int sentido = modulo(para_cima) < 45 ? 1 : modulo(para_cima) > 135 ? -1 : 0;
    if (sentido == 0) {
        comando->Angulo = 90; /* across the line: turn first, on the spot */
        comando->Velocidade = 0;
        return;
    }
    /* A small correction of the heading brings it back to its line. */
    const int corrige = limita((linha - rx) * (lado == Lado_Azul ? 1 : -1), -8, 8);
    comando->Angulo = (int16_t)(sentido > 0 ? 90 - corrige : 270 + corrige);
    int v = sentido * limita((alvo_y - robo->Y) * 10, -800, 800);
    if (v > -30 && v < 30) {
        v = 0;
    }
    comando->Velocidade = (int16_t)v;
}

/* The defender: halfway between the ball and the middle of our goal, on
 * the line between them, out of our area and in our half. */
static void defende(TEstadoObjeto *comando, const TEstadoObjeto *robo, const TEstadoObjeto *bola,
                    const TEstadoEquipe *azul, const TEstadoEquipe *amarelo) {
    const int bx = espelha(bola->X), by = bola->Y;
    const int x = limita(bx / 2, 240, 560);
    const int y = limita(450 + (by - 450) * x / (bx > 1 ? bx : 1), 120, 780);
    Zandova_Cruz(desenho, "alvos", Cor_Branca, 2, (int16_t)espelha(x), (int16_t)y);
    Zandova_Nota(desenho, 2, "cobrir");
    vai_para(comando, robo, espelha(x), y, 900, azul, amarelo);
}

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    const TEstadoEquipe *meus = lado == Lado_Azul ? Azul : Amarelo;
    const TEstadoEquipe *deles = lado == Lado_Azul ? Amarelo : Azul;
    if (Situacao <= Bola_Presa_Q4) {
        posiciona(Comandos, Bola, Situacao);
        return;
    }
    if (Situacao != Em_Jogo) {
        return;
    }
    /* Aim at the half of their goal farther from their robot nearest to
     * their goal line (their keeper, whichever robot it is). */
    int goleiro = 0;
    for (int k = 1; k < 3; ++k) {
        if (espelha(deles->Robos[k].X) > espelha(deles->Robos[goleiro].X)) {
            goleiro = k;
        }
    }
    const int mira_y = deles->Robos[goleiro].Y > 450 ? 370 : 530;

    defende_gol(&Comandos->Robos[0], &meus->Robos[0], Bola, Azul, Amarelo);
    ataca(&Comandos->Robos[2], &meus->Robos[2], 3, Bola, mira_y, Azul, Amarelo);
    /* The defender joins in when the ball is in our third, outside the
     * area (inside it is the keeper's), and it is nearer than the attacker. */
    const int bx = espelha(Bola->X);
    const double d2 = hypot(Bola->X - meus->Robos[1].X, Bola->Y - meus->Robos[1].Y);
    const double d3 = hypot(Bola->X - meus->Robos[2].X, Bola->Y - meus->Robos[2].Y);
    if (bx < 450 && !na_nossa_area(bx, Bola->Y) && d2 < d3) {
        ataca(&Comandos->Robos[1], &meus->Robos[1], 2, Bola, mira_y, Azul, Amarelo);
    } else {
        defende(&Comandos->Robos[1], &meus->Robos[1], Bola, Azul, Amarelo);
    }
    /* X and Y in play are only checked: the middle of the field is valid
     * whatever the heading. */
    for (int n = 0; n < 3; ++n) {
        Comandos->Robos[n].X = 650;
        Comandos->Robos[n].Y = 450;
    }
}
