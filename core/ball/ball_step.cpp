#include "ball/ball_step.h"

#include "ball/ball_motion.h"
#include "ball/robot_contact.h"
#include "ball/wall_direction.h"
#include "ball/wall_lines.h"
#include "world/numeric.h"
#include "zandova/rules.h"

#include <array>
#include <utility>

namespace zandova {

namespace {

using campo::kD45;
using campo::kR45;

// Which walls a ball centred at the predicted point overlaps. The corner
// pieces are tested in real arithmetic against the ball's reach along the
// diagonal, the sides in integers.
struct Sobreposicao {
    bool br;
    bool tr;
    bool bl;
    bool tl;
    bool r;
    bool l;
    bool t;
    bool b;
};

Sobreposicao sobreposicoes(int32_t xp, int32_t yp) {
    using namespace campo;
    Sobreposicao s{};
    s.br = (xp + kR45) - (yp - kR45) - kXMax + kCantoPerna > 0;
    s.tr = (xp + kR45) + (yp + kR45) - kXMax - kYMax + kCantoPerna > 0;
    s.bl = (xp - kR45) + (yp - kR45) - kCantoPerna < 0;
    s.tl = (xp - kR45) - (yp + kR45) + kYMax - kCantoPerna < 0;
    s.r = xp + kBolaRaio > kXMax;
    s.l = xp - kBolaRaio < kXMin;
    s.t = yp + kBolaRaio > kYMax;
    s.b = yp - kBolaRaio < kYMin;
    return s;
}

// Foot of the perpendicular from the start centre on a corner piece's
// contact line, rounded as the tie between corner and side was settled.
PontoInteiro pe_canto(uint8_t canto, int32_t X0, int32_t Y0) {
    using namespace campo;
    PontoInteiro p{};
    switch (canto) {
    case codigo::Bola_Canto_Inferior_Direito:
        p.x = round_half_even((X0 + Y0 + kXMax - kCantoPerna - kD45) * 0.5);
        p.y = round_half_even(p.x - kXMax + kCantoPerna + kD45);
        break;
    case codigo::Bola_Canto_Superior_Direito:
        p.x = round_half_even((kFaceSuperiorDireita - kD45 + X0 - Y0) * 0.5);
        p.y = p.x - X0 + Y0;
        break;
    case codigo::Bola_Canto_Inferior_Esquerdo:
        p.x = round_half_even((kD45 + kCantoPerna + X0 - Y0) * 0.5);
        p.y = p.x - X0 + Y0;
        break;
    default:
        p.x = round_half_even((X0 + Y0 - kYMax + kCantoPerna + kD45) * 0.5);
        p.y = round_half_even(p.x + kYMax - kCantoPerna - kD45);
        break;
    }
    return p;
}

// A ball overlapping a corner piece and one of its sides at once.
struct RegraCantoLateral {
    bool Sobreposicao::*canto;
    bool Sobreposicao::*lateral;
    uint8_t codigo_canto;
    uint8_t codigo_lateral;
    // At equal distances: whether the direction gives the ball to the corner.
    bool (*empate_no_canto)(int32_t a);
};

constexpr std::array<RegraCantoLateral, 8> kRegrasCantoLateral{{
    {&Sobreposicao::br, &Sobreposicao::r, codigo::Bola_Canto_Inferior_Direito, codigo::Bola_Direita,
     [](int32_t a) { return 270 <= a && a <= 315; }},
    {&Sobreposicao::br, &Sobreposicao::b, codigo::Bola_Canto_Inferior_Direito, codigo::Bola_Base,
     [](int32_t a) { return 225 <= a && a <= 315; }},
    {&Sobreposicao::tr, &Sobreposicao::r, codigo::Bola_Canto_Superior_Direito, codigo::Bola_Direita,
     [](int32_t a) { return 45 <= a && a <= 90; }},
    {&Sobreposicao::tr, &Sobreposicao::t, codigo::Bola_Canto_Superior_Direito, codigo::Bola_Topo,
     [](int32_t a) { return a <= 45 || a > 135; }},
    {&Sobreposicao::bl, &Sobreposicao::l, codigo::Bola_Canto_Inferior_Esquerdo,
     codigo::Bola_Esquerda, [](int32_t a) { return 225 <= a && a <= 270; }},
    {&Sobreposicao::bl, &Sobreposicao::b, codigo::Bola_Canto_Inferior_Esquerdo, codigo::Bola_Base,
     [](int32_t a) { return a <= 225 || a > 315; }},
    {&Sobreposicao::tl, &Sobreposicao::l, codigo::Bola_Canto_Superior_Esquerdo,
     codigo::Bola_Esquerda, [](int32_t a) { return 90 <= a && a <= 135; }},
    {&Sobreposicao::tl, &Sobreposicao::t, codigo::Bola_Canto_Superior_Esquerdo, codigo::Bola_Topo,
     [](int32_t a) { return 135 <= a && a <= 180; }},
}};

// The corner wins when the start centre is nearer to its contact line.
uint8_t canto_ou_lateral(const RegraCantoLateral &regra, const TEstadoObjeto &inicio) {
    const PontoInteiro pc = pe_canto(regra.codigo_canto, inicio.X, inicio.Y);
    const PontoInteiro ps = pe_lateral(regra.codigo_lateral, inicio.X, inicio.Y);
    const double dc = distancia(inicio.X, inicio.Y, pc.x, pc.y);
    const double ds = distancia(inicio.X, inicio.Y, ps.x, ps.y);
    if (dc < ds) {
        return regra.codigo_canto;
    }
    if (dc > ds) {
        return regra.codigo_lateral;
    }
    return regra.empate_no_canto(direcao_reduzida(inicio.Angulo)) ? regra.codigo_canto
                                                                  : regra.codigo_lateral;
}

bool na_boca(int32_t yp) { return campo::kBocaBolaYMin <= yp && yp <= campo::kBocaBolaYMax; }

} // namespace

bool Verifica_Paredes(int32_t xp, int32_t yp, const TEstadoObjeto &inicio,
                      TOcorrencia &Ocorrencia) {
    const Sobreposicao s = sobreposicoes(xp, yp);
    for (const RegraCantoLateral &regra : kRegrasCantoLateral) {
        if (s.*regra.canto && s.*regra.lateral) {
            Ocorrencia.Codigo = canto_ou_lateral(regra, inicio);
            return true;
        }
    }
    // A corner piece alone, in the order top-left, bottom-left, bottom-right,
    // top-right; then the sides.
    const std::array<std::pair<bool, uint8_t>, 5> sozinhos{{
        {s.tl, codigo::Bola_Canto_Superior_Esquerdo},
        {s.bl, codigo::Bola_Canto_Inferior_Esquerdo},
        {s.br, codigo::Bola_Canto_Inferior_Direito},
        {s.tr, codigo::Bola_Canto_Superior_Direito},
        {s.t, codigo::Bola_Topo},
    }};
    for (const auto &[sobrepoe, codigo_parede] : sozinhos) {
        if (sobrepoe) {
            Ocorrencia.Codigo = codigo_parede;
            return true;
        }
    }
    // A ball over a goal line within the mouth meets no wall; once the left
    // mouth has taken it, the bottom and right sides are not looked at.
    if (s.l) {
        if (na_boca(yp)) {
            return false;
        }
        Ocorrencia.Codigo = codigo::Bola_Esquerda;
        return true;
    }
    if (s.b) {
        Ocorrencia.Codigo = codigo::Bola_Base;
        return true;
    }
    if (s.r && !na_boca(yp)) {
        Ocorrencia.Codigo = codigo::Bola_Direita;
        return true;
    }
    return false;
}

void Verifica_Gol(int32_t xp, int32_t yp, TOcorrencia &Ocorrencia) {
    using namespace campo;
    if (yp < kBocaYMin || yp > kBocaYMax) {
        return;
    }
    if (xp <= kGolEsquerdoBolaX) {
        Ocorrencia.Codigo = codigo::Gol_Esquerdo;
    } else if (xp >= kGolDireitoBolaX) {
        Ocorrencia.Codigo = codigo::Gol_Direito;
    }
}

bool Movimenta_Bola(const TBola &Bola, const TEstadoEquipe &Estado_Azul,
                    const TEstadoEquipe &Estado_Amarelo, TEstadoObjeto Estado_Bola, uint8_t,
                    TOcorrencia &Ocorrencia) {
    Ocorrencia.Codigo = codigo::Nenhum;

    // Prediction: the mean velocity over the step, rounded to nearest (the
    // actual free motion truncates, so the two can differ by a unit).
    const int16_t vx = Bola.Velocidade_X();
    const int16_t vy = Bola.Velocidade_Y();
    const double fx = bola::media_no_passo(vx);
    const double fy = bola::media_no_passo(vy);
    const int32_t xp = wrap_int16(Estado_Bola.X + round_half_even(bola::deslocamento_no_passo(fx)));
    const int32_t yp = wrap_int16(Estado_Bola.Y + round_half_even(bola::deslocamento_no_passo(fy)));

    if (Verifica_Paredes(xp, yp, Estado_Bola, Ocorrencia)) {
        return true;
    }
    if (xp < campo::kContatoEsquerda || xp > campo::kContatoDireita) {
        Verifica_Gol(xp, yp, Ocorrencia);
    }
    // The reach test runs after the goal test on purpose: a robot standing
    // at the goal turns a goal into a contact. It reads no speed, so the
    // predicted speed is not formed here.
    const bool robo_ao_alcance =
        Detecta_Contato_Robo(Estado_Azul, Estado_Amarelo, Estado_Bola.Angulo, xp, yp, Ocorrencia);
    return !robo_ao_alcance;
}

} // namespace zandova
