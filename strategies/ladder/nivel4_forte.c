/*
 * Nivel 4 (forte): the strongest built-in opponent of the ladder.
 *
 * Roles: robot 1 keeps goal; of robots 2 and 3 the one that can reach the
 * ball first attacks, the other covers between the ball and its own goal.
 *
 * - The ball's path is stepped ahead with the rules' own motion (2 % of the
 *   speed lost per step, rounded; each axis truncated to whole units; 0.6
 *   along and 0.3 across a side it rebounds from), up to PASSOS_PREVISAO
 *   steps, in plain arithmetic.
 * - The attacker goes where the ball will be when it can get there, lines
 *   up behind it on the line to the open side of the goal (away from the
 *   goalkeeper) and drives through it: the kick leaves along its heading.
 * - The goalkeeper stands on its goal line where the ball will cross it and
 *   clears a ball that comes to rest in its area; no other robot enters the
 *   own area (two defenders there give the other team a penalty).
 * - Set pieces: every placement is valid in every situation; on its own
 *   free kick, penalty and goal kick a robot stands behind the ball with a
 *   run-up.
 *
 * All reasoning is done as blue sees the field (own goal at x = 0); a
 * yellow team mirrors what it reads (x -> 1300 - x, heading -> 180 - heading)
 * and what it writes.
 *
 * State kept between calls (all of it): the team's colour, the drawing
 * table, and which robot attacked last (so that two robots at nearly the
 * same cost do not swap roles every step).
 */
#include "zandova_strategy.h"

#include <math.h>
#include <stdlib.h>

#define PI 3.14159265358979323846
#define PASSOS_PREVISAO 50

static uint8_t lado = Lado_Azul;
static const TDesenhoZandova *desenho; /* NULL: nothing is drawn */
static int atacante_anterior = 1;      /* index 1 or 2 of the last attacker */

void Define_Lado(uint8_t Lado) { lado = Lado; }
void Define_Desenho(const TDesenhoZandova *Desenho) { desenho = Desenho; }

/* ---------------------------------------------------------------- frame */

typedef struct {
    double x, y;
    int ang; /* heading 0..359 */
    int vel; /* signed speed */
} Obj;

/* Cosine and sine of whole degrees from a table filled on the first call
 * (constant once filled: the same in every call). */
static double tabela_cos[360];
static int tabela_pronta;

static void prepara_tabela(void) {
    for (int a = 0; a < 360; ++a) {
        tabela_cos[a] = cos(a * PI / 180.0);
    }
    tabela_pronta = 1;
}

static double cosg(int a) { return tabela_cos[((a % 360) + 360) % 360]; }
static double sing(int a) { return tabela_cos[((a - 90) % 360 + 360) % 360]; }

/* Plain square root of the sum of squares: hypot's care for overflow is
 * not needed on a field of 1300 units, and it costs several times more. */
static double norma(double x, double y) { return sqrt(x * x + y * y); }

/* Rounding half away from zero, without a library call. */
static long arredonda(double v) { return (long)(v >= 0 ? v + 0.5 : v - 0.5); }

static int norm360(int a) {
    a %= 360;
    return a < 0 ? a + 360 : a;
}

/* Angle difference folded to -180..180. */
static double dif_ang(double a, double b) {
    double d = a - b;
    while (d > 180.0) {
        d -= 360.0;
    }
    while (d < -180.0) {
        d += 360.0;
    }
    return d;
}

static Obj le(const TEstadoObjeto *o) {
    Obj r;
    if (lado == Lado_Azul) {
        r.x = o->X;
        r.ang = norm360(o->Angulo);
    } else {
        r.x = 1300 - o->X;
        r.ang = norm360(180 - o->Angulo);
    }
    r.y = o->Y;
    r.vel = o->Velocidade;
    return r;
}

static double limita(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

static int16_t campo_x(double x) { return (int16_t)arredonda(lado == Lado_Azul ? x : 1300.0 - x); }

/* Writes a play command: heading (own frame) and speed. */
static void comanda(TEstadoObjeto *c, double ang, int vel) {
    int a = (int)arredonda(ang);
    if (lado != Lado_Azul) {
        a = 180 - a;
    }
    c->Angulo = (int16_t)norm360(a);
    if (vel > 0 && vel <= 25) {
        vel = 0; /* too slow to move anyway */
    } else if (vel < 0 && vel >= -25) {
        vel = 0;
    }
    c->Velocidade = (int16_t)limita(vel, -800, 1600);
}

/* Writes a placement given in the own frame. */
static void coloca(TEstadoObjeto *c, int x, int y, int ang) {
    c->X = campo_x(x);
    c->Y = (int16_t)y;
    c->Angulo = (int16_t)norm360(lado == Lado_Azul ? ang : 180 - ang);
    c->Velocidade = 0;
}

/* ------------------------------------------------------ ball prediction */

typedef struct {
    double x[PASSOS_PREVISAO + 1];
    double y[PASSOS_PREVISAO + 1];
    int n;         /* last valid step */
    int gol_nosso; /* step at which it enters our goal, or -1 */
} Previsao;

/* Steps the ball as the rules move it: the mean velocity of the step
 * truncated per axis, the speed rounded down by 2 % a step, rebounds off
 * the four sides keeping 0.6 along and 0.3 across (the corner pieces are
 * taken as sides: close enough for where a robot should go). */
static void preve_bola(const Obj *b, Previsao *p) {
    int x = (int)b->x, y = (int)b->y, v = b->vel;
    double c = cosg(b->ang), s = sing(b->ang);
    p->x[0] = x;
    p->y[0] = y;
    p->gol_nosso = -1;
    p->n = PASSOS_PREVISAO;
    for (int k = 1; k <= PASSOS_PREVISAO; ++k) {
        /* The rules round each component to a whole speed first; the
         * unit that can change is not worth two roundings a step. */
        double vx = c * v, vy = s * v;
        double fx = vx * 0.0198, fy = vy * 0.0198; /* mean of the step x 20 ms */
        int nx = x + (int)fx, ny = y + (int)fy;
        int na_boca = ny >= 295 && ny <= 605;
        int rebate = 0;
        double vxf = vx, vyf = vy;
        if (ny > 880) {
            ny = 880 - (ny - 880) * 3 / 10;
            vyf = -0.3 * vyf;
            vxf = 0.6 * vxf;
            rebate = 1;
        } else if (ny < 20) {
            ny = 20 + (20 - ny) * 3 / 10;
            vyf = -0.3 * vyf;
            vxf = 0.6 * vxf;
            rebate = 1;
        }
        if (!na_boca && nx < 20) {
            nx = 20 + (20 - nx) * 3 / 10;
            vxf = -0.3 * vxf;
            vyf = 0.6 * vyf;
            rebate = 1;
        } else if (!na_boca && nx > 1280) {
            nx = 1280 - (nx - 1280) * 3 / 10;
            vxf = -0.3 * vxf;
            vyf = 0.6 * vyf;
            rebate = 1;
        }
        x = nx;
        y = ny;
        if (rebate) {
            v = (int)arredonda(norma(vxf, vyf));
            double a2 = atan2(vyf, vxf);
            c = cos(a2);
            s = sin(a2);
        } else {
            v -= (int)arredonda(v * 0.02);
        }
        p->x[k] = x;
        p->y[k] = y;
        if (x <= -20 && p->gol_nosso < 0) {
            p->gol_nosso = k;
        }
        if (x <= -20 || x >= 1320) {
            /* In a goal: the ball is there for every later step too, which
             * an interception may look at. */
            p->n = k;
            for (int j = k + 1; j <= PASSOS_PREVISAO; ++j) {
                p->x[j] = x;
                p->y[j] = y;
            }
            break;
        }
        if (v <= 50) { /* it moves no more along either axis */
            for (int j = k + 1; j <= PASSOS_PREVISAO; ++j) {
                p->x[j] = x;
                p->y[j] = y;
            }
            break;
        }
    }
}

/* ------------------------------------------------------------- driving */

/* Every robot on the field this step (own frame), for going round them. */
static Obj todos[6];

static Obj bola_atual;

/* Whether something stands close enough to a robot to refuse its turn;
 * bloqueio_a_frente says whether the nearest such thing is ahead of it. */
static int obstaculo_perto(const Obj *r, double *ox, double *oy) {
    double melhor = 1e9;
    for (int i = 0; i < 6; ++i) {
        const Obj *o = &todos[i];
        if (o->x == r->x && o->y == r->y) {
            continue;
        }
        double d = norma(o->x - r->x, o->y - r->y) - 90;
        if (d < 0 && d < melhor) {
            melhor = d;
            *ox = o->x;
            *oy = o->y;
        }
    }
    double db = norma(bola_atual.x - r->x, bola_atual.y - r->y) - 74;
    if (db < 0 && db < melhor) {
        melhor = db;
        *ox = bola_atual.x;
        *oy = bola_atual.y;
    }
    return melhor < 0;
}

static int preso(const Obj *r) {
    double ox, oy;
    return obstaculo_perto(r, &ox, &oy);
}

static int bloqueio_a_frente(const Obj *r) {
    double ox = r->x, oy = r->y;
    obstaculo_perto(r, &ox, &oy);
    return (ox - r->x) * cosg(r->ang) + (oy - r->y) * sing(r->ang) > 0;
}

/* A robot in the way of a straight drive to (tx, ty): go past its side
 * instead. Robots never push each other, so driving into one stalls. */
static void desvia(const Obj *r, double *tx, double *ty) {
    double dx = *tx - r->x, dy = *ty - r->y;
    double d = norma(dx, dy);
    if (d < 1) {
        return;
    }
    dx /= d;
    dy /= d;
    double melhor_t = 1e9;
    double nx = *tx, ny = *ty;
    for (int i = 0; i < 6; ++i) {
        const Obj *o = &todos[i];
        if (o->x == r->x && o->y == r->y) {
            continue; /* itself */
        }
        double px = o->x - r->x, py = o->y - r->y;
        double t = px * dx + py * dy;
        double lat = -px * dy + py * dx;
        if (t > 20 && t < d + 30 && t < 300 && fabs(lat) < 88 && t < melhor_t) {
            melhor_t = t;
            double lado_desvio = lat >= 0 ? -1 : 1;
            nx = o->x - dy * lado_desvio * 115;
            ny = o->y + dx * lado_desvio * 115;
            if (ny < 45 || ny > 855 || nx < 45 || nx > 1255) {
                nx = o->x + dy * lado_desvio * 115;
                ny = o->y - dx * lado_desvio * 115;
            }
        }
    }
    *tx = nx;
    *ty = ny;
}

/* Drives a robot to (tx, ty). A robot turns quickly only at low speed, so
 * the speed drops as the heading error grows; far off its heading it
 * drives backwards instead when allowed. vfinal is the speed wanted on
 * arrival (0 to stop there). */
static void dirige(TEstadoObjeto *c, const Obj *r, double tx, double ty, int vmax, int vfinal,
                   int permite_re) {
    if (permite_re) { /* not while driving through the ball */
        desvia(r, &tx, &ty);
    }
    double dx = tx - r->x, dy = ty - r->y;
    double d = norma(dx, dy);
    if (d < 6 && vfinal == 0) {
        comanda(c, r->ang, 0);
        return;
    }
    double h = atan2(dy, dx) * 180.0 / PI;
    double e = dif_ang(h, r->ang);
    int re = 0;
    if (permite_re) {
        double lim = r->vel < 0 ? 70.0 : 110.0; /* keep the direction it drives in */
        if (fabs(e) > lim) {
            re = 1;
            h += 180.0;
            e = dif_ang(h, r->ang);
        }
    }
    double ae = fabs(e);
    double v;
    if (ae > 50) {
        v = 0; /* brake and turn on the spot */
    } else if (ae > 22) {
        v = 140;
    } else if (ae > 9) {
        v = 300;
    } else {
        v = sqrt(vfinal * (double)vfinal + 2.0 * 850.0 * d);
        if (ae > 4) {
            v = v > 600 ? 600 : v;
        }
    }
    if (v > vmax) {
        v = vmax;
    }
    if (abs(r->vel) < 60 && ae > 20 && preso(r)) {
        /* Standing against a robot or the ball, the turn would overlap it
         * and is refused for ever: move straight away from it first. */
        comanda(c, r->ang, bloqueio_a_frente(r) ? -300 : 300);
        return;
    }
    if (re) {
        v = v > 800 ? 800 : v;
        comanda(c, h, -(int)v);
    } else {
        comanda(c, h, (int)v);
    }
}

/* --------------------------------------------------------------- play */

static double dist(double ax, double ay, double bx, double by) { return norma(ax - bx, ay - by); }

/* Whether a robot can be at a point within T seconds: a turn, then a run
 * from its speed with the forward acceleration (d = v0 t + 400 t^2). The
 * turn is reckoned from the cosine of the heading error, so that the test
 * needs a single square root (hc, hs: cosine and sine of its heading). */
static int alcanca(const Obj *r, double hc, double hs, double x, double y, double T) {
    double dx = x - r->x, dy = y - r->y;
    double d = sqrt(dx * dx + dy * dy);
    if (d < 1) {
        return 1;
    }
    double cosseno = (dx * hc + dy * hs) / d;
    /* 0 when straight ahead, 1 square to it; backwards is a turn too */
    double giro = 1.0 - fabs(cosseno) + (cosseno < 0 ? 0.3 : 0.0);
    double v0 = r->vel > 0 ? r->vel : 0;
    double t = T - giro * 0.05 - (v0 > 150 ? giro * v0 / 800.0 : 0);
    return t > 0 && v0 * t + 400.0 * t * t >= d;
}

/* The first predicted step at which the robot can be at the ball: a coarse
 * search by eights (intercepta), then halving back within the last eight
 * (refina) for the robot that goes for it. */
static int intercepta(const Obj *r, const Previsao *p) {
    double hc = cosg(r->ang), hs = sing(r->ang);
    int k = 0;
    while (k < PASSOS_PREVISAO && !alcanca(r, hc, hs, p->x[k], p->y[k], k * 0.02)) {
        k += 8;
    }
    return k > PASSOS_PREVISAO ? PASSOS_PREVISAO : k;
}

static int refina(const Obj *r, const Previsao *p, int k) {
    double hc = cosg(r->ang), hs = sing(r->ang);
    int lo = k - 8 < 0 ? 0 : k - 8; /* not reachable at lo (or lo = 0) */
    while (k - lo > 1) {
        int m = (lo + k) / 2;
        if (alcanca(r, hc, hs, p->x[m], p->y[m], m * 0.02)) {
            k = m;
        } else {
            lo = m;
        }
    }
    return k;
}

/* Picks the point of their goal to shoot at: the candidate whose line from
 * the ball passes farthest from their robots. */
static double alvo_gol(double bx, double by, const Obj deles[3]) {
    static const double ys[5] = {330, 390, 450, 510, 570};
    double melhor = 450, folga_melhor = -1;
    for (int i = 0; i < 5; ++i) {
        double dx = 1300 - bx, dy = ys[i] - by;
        double L = norma(dx, dy);
        if (L < 1) {
            L = 1;
        }
        double folga = 1e9;
        for (int j = 0; j < 3; ++j) {
            double px = deles[j].x - bx, py = deles[j].y - by;
            double t = (px * dx + py * dy) / L;
            if (t < 0) {
                continue; /* behind the ball */
            }
            double lat = fabs(px * dy - py * dx) / L;
            if (lat < folga) {
                folga = lat;
            }
        }
        folga -= fabs(ys[i] - 450) * 0.1; /* the middle is wider, a little */
        if (folga > folga_melhor) {
            folga_melhor = folga;
            melhor = ys[i];
        }
    }
    return melhor;
}

static int na_nossa_area(double x, double y) { return x <= 150 && y >= 150 && y <= 750; }

/* The attacker: goes to where the ball will be, lines up behind it on the
 * line to the target and drives through it. */
static void ataca(TEstadoObjeto *c, const Obj *r, int n, int k, const Previsao *p,
                  const Obj deles[3]) {
    double bx = p->x[k], by = p->y[k];
    double gy = alvo_gol(bx, by, deles);
    double gx = 1300;
    /* Deep in the own half a shot at goal is a clearance: any line that
     * goes forwards will do, and one that leaves the middle is safer. */
    if (bx < 300) {
        gx = bx + 500;
        gy = by < 450 ? by - 150 : by + 150;
        gy = limita(gy, 60, 840);
    }
    double ux = gx - bx, uy = gy - by;
    double L = norma(ux, uy);
    ux /= L;
    uy /= L;
    /* A ball against a side cannot be reached from behind on a line that
     * crosses the side: push it along the side (into the field a little),
     * never into the wall, where it would stick. */
    if ((by < 55 && uy > 0) || (by > 845 && uy < 0)) {
        uy = by < 450 ? 0.15 : -0.15;
        ux = ux >= 0 ? 0.99 : -0.99;
    }
    if (bx < 55 && (by < 280 || by > 620)) {
        /* On the own goal line beside the goal: along it, away from it. */
        ux = 0.15;
        uy = by < 450 ? -0.99 : 0.99;
    }
    if (bx > 1245 && (by < 280 || by > 620)) {
        ux = -0.2;
        uy = by < 450 ? 0.98 : -0.98;
    }
    /* Where the robot stands relative to the ball along the shot. */
    double rx = r->x - bx, ry = r->y - by;
    double ao_longo = rx * ux + ry * uy; /* negative: behind */
    double lateral = -rx * uy + ry * ux;
    double tx, ty;
    const char *nota;
    if (ao_longo < -25 && fabs(lateral) < 0.35 * -ao_longo + 14) {
        /* Lined up: through the ball, aiming a little past it. */
        tx = bx + ux * 40;
        ty = by + uy * 40;
        dirige(c, r, tx, ty, 1600, 1400, 0);
        nota = "chutar";
    } else if (ao_longo < -10 || fabs(lateral) > 90) {
        double recuo = 75 + fabs(lateral) * 0.3;
        tx = limita(bx - ux * recuo, 42, 1258);
        ty = limita(by - uy * recuo, 42, 858);
        dirige(c, r, tx, ty, 1200, 250, 1);
        nota = "alinhar";
    } else {
        /* In front of the ball: round it on the side it is on. */
        double sl = lateral >= 0 ? 1 : -1;
        tx = bx - ux * 40 - sl * uy * 95;
        ty = by - uy * 40 + sl * ux * 95;
        if (ty < 45 || ty > 855) {
            tx = bx - ux * 40 + sl * uy * 95;
            ty = by - uy * 40 - sl * ux * 95;
        }
        tx = limita(tx, 42, 1258);
        ty = limita(ty, 42, 858);
        dirige(c, r, tx, ty, 900, 300, 1);
        nota = "contornar";
    }
    if (na_nossa_area(r->x, r->y) || (r->x < 185 && r->y > 130 && r->y < 770)) {
        /* Never the second robot in the own area: step out forwards. */
        if (na_nossa_area(bx, by) || bx < 200) {
            dirige(c, r, 200, r->y < 450 ? 120 : 780, 600, 0, 1);
            nota = "sair";
        }
    }
    Zandova_Cruz(desenho, "alvos", Cor_Vermelha, (uint8_t)n, campo_x(bx), (int16_t)by);
    Zandova_Nota(desenho, (uint8_t)n, nota);
}

/* The goalkeeper: on its line where the ball will cross it; it clears a
 * ball in its area that it stands behind. */
static void defende_gol(TEstadoObjeto *c, const Obj *r, const Obj *b, const Previsao *p) {
    const double KX = 48;
    double ty = b->y;
    for (int k = 1; k <= p->n; ++k) {
        if (p->x[k] <= 100) {
            ty = p->y[k];
            break;
        }
    }
    if (b->x > 400) {
        ty = 450 + (ty - 450) * 0.6;
    }
    ty = limita(ty, 300, 600);
    int ameaca = b->x < 230 && b->y > 130 && b->y < 770 && b->vel < 700;
    if (ameaca) {
        /* Clear it away from the goal's centre: from behind it on the line
         * from (-60, 450), then through it. A ball on the goal line is thus
         * pushed along the wall out of the area, never pinned in it. */
        double ux = b->x + 60, uy = b->y - 450;
        double L = norma(ux, uy);
        ux /= L;
        uy /= L;
        double rx = r->x - b->x, ry = r->y - b->y;
        double ao_longo = rx * ux + ry * uy;
        double lateral = -rx * uy + ry * ux;
        if (ao_longo < -20 && fabs(lateral) < 0.5 * -ao_longo + 15) {
            dirige(c, r, b->x + ux * 40, b->y + uy * 40, 1000, 800, 0);
            Zandova_Nota(desenho, 1, "afastar");
        } else {
            double tx = limita(b->x - ux * 75, 40, 200), tyy = limita(b->y - uy * 75, 45, 855);
            dirige(c, r, tx, tyy, 700, 0, 1);
            Zandova_Nota(desenho, 1, "alinhar");
        }
    } else if (r->x > 120 || fabs(r->x - KX) > 25) {
        dirige(c, r, KX, ty, 900, 0, 1);
        Zandova_Nota(desenho, 1, "voltar");
    } else {
        /* Along the line, facing up or down, driving either way. */
        double base = r->ang <= 180 ? 90 : 270;
        double erro_y = ty - r->y;
        double sentido = base == 90 ? 1 : -1;
        double corr = limita((KX - r->x) * 1.5, -25, 25) * sentido;
        double v = limita(erro_y * 8, -800, 1200) * sentido;
        if (fabs(erro_y) < 4) {
            v = 0;
        }
        comanda(c, base - corr * (v >= 0 ? 1 : -1), (int)v);
        Zandova_Nota(desenho, 1, "goleiro");
    }
}

/* The other field robot: between the ball and the own goal, outside the
 * own area, never past the middle by much. */
static void cobre(TEstadoObjeto *c, const Obj *r, int n, const Obj *b, const Obj *atacante) {
    double tx = limita(b->x - 280, 210, 700);
    double ty = 450 + (b->y - 450) * 0.55;
    if (b->x < 350) {
        ty = b->y < 450 ? limita(b->y + 120, 200, 450) : limita(b->y - 120, 450, 700);
    }
    if (dist(tx, ty, atacante->x, atacante->y) < 120) {
        ty += ty > atacante->y ? 110 : -110;
    }
    ty = limita(ty, 60, 840);
    dirige(c, r, tx, ty, 1000, 0, 1);
    Zandova_Nota(desenho, (uint8_t)n, "cobrir");
}

/* ---------------------------------------------------------- placements */

static void posiciona(TEstadoEquipe *C, uint8_t s) {
    /* Situations named as this team sees them: ours or theirs. */
    int nossa_falta = lado == Lado_Azul ? Falta_E1 : Falta_E2;
    int falta_deles = lado == Lado_Azul ? Falta_E2 : Falta_E1;
    int nosso_penalti = lado == Lado_Azul ? Penalti_E1 : Penalti_E2;
    int penalti_deles = lado == Lado_Azul ? Penalti_E2 : Penalti_E1;
    int nosso_tiro = lado == Lado_Azul ? Tiro_Meta_E1 : Tiro_Meta_E2;
    TEstadoObjeto *R = C->Robos;
    if (s == nossa_falta) {
        /* Ball (900, 450); box x <= 750. A run-up at the far post. */
        coloca(&R[0], 45, 450, 90);
        coloca(&R[1], 700, 508, 344);
        coloca(&R[2], 420, 250, 0);
    } else if (s == falta_deles) {
        /* Ball (400, 450); box x <= 250: a wall on the shot's line. */
        coloca(&R[0], 45, 450, 90);
        coloca(&R[1], 205, 395, 0);
        coloca(&R[2], 205, 510, 0);
    } else if (s == nosso_penalti) {
        /* Ball (900, 450); box x <= 850. */
        coloca(&R[0], 45, 450, 90);
        coloca(&R[1], 708, 392, 17);
        coloca(&R[2], 500, 200, 0);
    } else if (s == penalti_deles) {
        /* Ball (400, 450); their box x >= 450, ours the whole field: stand
         * between the ball and the goal, clear of anything they can ask for. */
        coloca(&R[0], 45, 450, 90);
        coloca(&R[1], 318, 450, 0);
        coloca(&R[2], 330, 335, 0);
    } else if (s == nosso_tiro) {
        /* Ball (200, 450): the goalkeeper kicks it from beside its goal,
         * steeply to the upper side, so that a chaser meeting it sends it
         * back at the side and not along the middle into an empty goal;
         * the others wait up the field. */
        coloca(&R[0], 40, 360, 30);
        coloca(&R[1], 520, 700, 0);
        coloca(&R[2], 450, 250, 0);
    } else if (s == Tiro_Meta_E1 || s == Tiro_Meta_E2) {
        /* Their goal kick, ball at (1100, 450): stay well away from it. */
        coloca(&R[0], 45, 450, 90);
        coloca(&R[1], 640, 700, 0);
        coloca(&R[2], 560, 260, 0);
    } else if (s >= Bola_Presa_Q1 && s <= Bola_Presa_Q4) {
        /* Free ball at (400|900, 250|650) in the field's frame. */
        int bx_campo = (s == Bola_Presa_Q1 || s == Bola_Presa_Q2) ? 400 : 900;
        int by = (s == Bola_Presa_Q1 || s == Bola_Presa_Q3) ? 250 : 650;
        int bx = lado == Lado_Azul ? bx_campo : 1300 - bx_campo;
        coloca(&R[0], 45, 450, 90);
        /* Behind the ball, a little towards the middle, aimed at goal. */
        int ry = by < 450 ? by - 10 : by + 10;
        coloca(&R[1], bx - 100, ry, 0);
        int cx = bx > 650 ? 560 : 230;
        coloca(&R[2], cx, by < 450 ? 620 : 280, 0);
    } else {
        /* Kick-off: ball (650, 450), box x <= 650. */
        coloca(&R[0], 45, 450, 90);
        coloca(&R[1], 505, 450, 0);
        coloca(&R[2], 380, 250, 0);
    }
}

/* ----------------------------------------------------------- the call */

void Acoes_Robos(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul, const TEstadoEquipe *Amarelo,
                 const TEstadoObjeto *Bola, uint8_t Situacao) {
    if (Situacao <= Bola_Presa_Q4) {
        posiciona(Comandos, Situacao);
        return;
    }
    if (Situacao != Em_Jogo) {
        return;
    }
    if (!tabela_pronta) {
        prepara_tabela();
    }
    const TEstadoEquipe *meus_t = lado == Lado_Azul ? Azul : Amarelo;
    const TEstadoEquipe *deles_t = lado == Lado_Azul ? Amarelo : Azul;
    Obj meus[3], deles[3];
    for (int i = 0; i < 3; ++i) {
        meus[i] = le(&meus_t->Robos[i]);
        deles[i] = le(&deles_t->Robos[i]);
    }
    for (int i = 0; i < 3; ++i) {
        todos[i] = meus[i];
        todos[3 + i] = deles[i];
    }
    Obj b = le(Bola);
    bola_atual = b;
    Previsao p;
    preve_bola(&b, &p);

    /* The attacker: the field robot that reaches the ball first, with a
     * bonus for the one that attacked last. */
    double custo[3];
    int passo[3] = {0, 0, 0};
    for (int i = 1; i < 3; ++i) {
        int k = intercepta(&meus[i], &p);
        passo[i] = k;
        custo[i] = k * 0.02 + (meus[i].x > p.x[k] ? 0.3 : 0); /* wrong side of it */
        if (i == atacante_anterior) {
            custo[i] -= 0.25;
        }
    }
    int a = custo[1] <= custo[2] ? 1 : 2;
    int o = 3 - a;
    atacante_anterior = a;

    defende_gol(&Comandos->Robos[0], &meus[0], &b, &p);
    ataca(&Comandos->Robos[a], &meus[a], a + 1, refina(&meus[a], &p, passo[a]), &p, deles);
    cobre(&Comandos->Robos[o], &meus[o], o + 1, &b, &meus[a]);

    if (desenho != NULL) {
        int k = p.n < 50 ? p.n : 50;
        Zandova_Linha(desenho, "bola", Cor_Laranja, 0, Bola->X, Bola->Y, campo_x(p.x[k]),
                      (int16_t)p.y[k]);
    }
}
