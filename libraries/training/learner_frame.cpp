/*
 * Converts between the simulator's match state and the flat buffers a learning policy reads and
 * writes, always in the team's own frame, where yellow sees the field turned a half turn.
 * Escreve_Observacao walks the ball, then the team's robots, then the opponents' through
 * percorre_objetos, maps each into the frame and packs it as int16 records or as scaled floats.
 * Comandos_Da_Acao reads each robot's heading and speed from an action buffer, clamps and rounds
 * the normalised form, and turns the heading back into the field frame. The Bytes_ functions give
 * the buffer sizes each form needs.
 */
#include "training/learner_frame.h"

#include "world/numeric.h"

#include <cmath>

namespace zandova::treino {

namespace {

constexpr int32_t kVolta = 360;
constexpr int32_t kMeiaVoltaGraus = 180;

struct Objeto {
    int32_t Angulo, Velocidade, X, Y;
};

// Speed is a magnitude, so the half turn leaves it unchanged; only the heading and the position
// are mapped.
Objeto objeto_visto(int32_t angulo, int32_t velocidade, int32_t x, int32_t y, CorEquipe lado) {
    return {Angulo_No_Referencial(angulo, lado), velocidade, X_No_Referencial(x, lado),
            Y_No_Referencial(y, lado)};
}

// Ball first, then the team's robots, then the opponents'.
template <typename Escreve>
void percorre_objetos(const EstadoPartida &estado, CorEquipe lado, Escreve &&escreve) {
    const TBola &bola = estado.Bola;
    escreve(objeto_visto(bola.Direcao, bola.Velocidade, bola.X, bola.Y, lado));
    // For yellow, yellow's own robots fill slots 1..3 and blue's fill 4..6, so a policy always
    // finds its team in the same place.
    for (const CorEquipe equipe : {lado, Adversaria(lado)}) {
        for (int n = 1; n <= kRobosPorEquipe; ++n) {
            const TMovimento &m = estado.Equipe(equipe).Robo(n).Movimento;
            escreve(objeto_visto(m.Angulo, m.Velocidade, m.X, m.Y, lado));
        }
    }
}

// NaN reads as 0: a policy's bad number stops the robot rather than the
// match.
double corta(double valor, double minimo, double maximo) {
    // Infinities are not NaN: +inf fails the minimum test and meets the maximum one, so it is cut
    // to maximo.
    if (std::isnan(valor)) {
        return 0.0;
    }
    return valor < minimo ? minimo : (valor > maximo ? maximo : valor);
}

} // namespace

std::size_t Bytes_Observacao(FormaObservacao forma) {
    // With 4-byte floats this is 7*5*4 = 140 bytes normalised, or 7*4*2 = 56 bytes raw, per match.
    return forma == FormaObservacao::Normalizada
               ? kObjetosObservados * kAtributosNormalizados * sizeof(float)
               : kObjetosObservados * kAtributosBrutos * sizeof(int16_t);
}

std::size_t Bytes_Acao(FormaAcao forma) {
    // 3*2*4 = 24 bytes normalised, or 3*2*2 = 12 bytes raw.
    return kRobosPorEquipe * kAtributosAcao *
           (forma == FormaAcao::Normalizada ? sizeof(float) : sizeof(int16_t));
}

int16_t Angulo_No_Referencial(int32_t angulo, CorEquipe lado) {
    const int32_t giro = lado == CorEquipe::Azul ? 0 : kMeiaVoltaGraus;
    // The % of C++ keeps the dividend's sign, hence the correction: blue at -450 gives -90, then
    // 270; yellow at -90 gives (-90+180)%360 = 90.
    const int32_t resto = (angulo + giro) % kVolta;
    return static_cast<int16_t>(resto < 0 ? resto + kVolta : resto);
}

int16_t X_No_Referencial(int32_t x, CorEquipe lado) {
    // kXMax - (kXMax - x) = x, so the same call maps back.
    return static_cast<int16_t>(lado == CorEquipe::Azul ? x : campo::kXMax - x);
}

int16_t Y_No_Referencial(int32_t y, CorEquipe lado) {
    return static_cast<int16_t>(lado == CorEquipe::Azul ? y : campo::kYMax - y);
}

void Escreve_Observacao(const EstadoPartida &estado, CorEquipe lado, FormaObservacao forma,
                        void *destino) {
    // Raw form: four int16 per object, 28 values in all.
    if (forma == FormaObservacao::Bruta) {
        auto *saida = static_cast<int16_t *>(destino);
        percorre_objetos(estado, lado, [&](const Objeto &o) {
            *saida++ = static_cast<int16_t>(o.Angulo);
            *saida++ = static_cast<int16_t>(o.Velocidade);
            *saida++ = static_cast<int16_t>(o.X);
            *saida++ = static_cast<int16_t>(o.Y);
        });
        return;
    }
    // Products by the reciprocals, not quotients: a division costs as much
    // as the rest of the observation.
    constexpr double kPorX = 1.0 / kEscalaX;
    constexpr double kPorY = 1.0 / kEscalaY;
    constexpr double kPorVelocidade = 1.0 / kEscalaVelocidade;
    auto *saida = static_cast<float *>(destino);
    // Positions are shifted to the centre spot before scaling, so the centre reads 0; the heading
    // goes out as cosine and sine, so 359 and 0 degrees give close inputs.
    percorre_objetos(estado, lado, [&](const Objeto &o) {
        *saida++ = static_cast<float>((o.X - campo::kCentroX) * kPorX);
        *saida++ = static_cast<float>((o.Y - campo::kCentroY) * kPorY);
        *saida++ = static_cast<float>(cos_graus(o.Angulo));
        *saida++ = static_cast<float>(sin_graus(o.Angulo));
        *saida++ = static_cast<float>(o.Velocidade * kPorVelocidade);
    });
}

void Comandos_Da_Acao(const void *acao, FormaAcao forma, CorEquipe lado, TEstadoEquipe &comandos) {
    for (int n = 1; n <= kRobosPorEquipe; ++n) {
        // Each robot owns a heading and speed pair: robot 2 starts at index 2.
        const int i = (n - 1) * kAtributosAcao;
        int32_t angulo = 0;
        int32_t velocidade = 0;
        if (forma == FormaAcao::Normalizada) {
            const float *a = static_cast<const float *>(acao) + i;
            // A half-turn unit times 180 gives degrees: 0.5 gives 90, and -1 gives -180, which the
            // frame mapping below brings to 180 for blue.
            angulo = round_half_even(corta(a[0], -1.0, 1.0) * kMeiaVolta);
            // Speed is cut to the ratio of reverse to forward top speed at the low end and to 1 at
            // the high end, then scaled by forward top speed.
            velocidade = round_half_even(corta(a[1], kAcaoVelocidadeMinima, kAcaoVelocidadeMaxima) *
                                         kEscalaVelocidade);
        } else {
            const int16_t *a = static_cast<const int16_t *>(acao) + i;
            // Raw values pass through unscaled; the heading is taken modulo 360 by the frame
            // mapping.
            angulo = a[0];
            velocidade = a[1];
        }
        // The half turn is its own inverse.
        comandos[n].Angulo = Angulo_No_Referencial(angulo, lado);
        comandos[n].Velocidade = static_cast<int16_t>(velocidade);
    }
}

} // namespace zandova::treino
