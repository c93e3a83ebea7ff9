/*
 * Decides the stuck-ball call. Conta is fed the ball on each step and keeps an anchor point and a
 * count of the steps the ball has stayed within Caixa of it. Chamada combines that state with the
 * current observation to build a call. When the ball lies in a team's area, that team's nearest
 * defender decides between a penalty and a goal kick. Otherwise the call names the ball's quarter.
 */
#include "zandova/referee/stuck_ball_rule.h"

#include "referee/field_areas.h"
#include "zandova/rules.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zandova {

namespace {

// True when the ball is more than caixa from the anchor along either axis, so the box is a square
// centred on the anchor. Coordinates are widened to int64_t before subtracting.
bool Fora_Da_Caixa(PontoCampo bola, PontoCampo ancora, int32_t caixa) {
    return std::llabs(static_cast<int64_t>(bola.X) - ancora.X) > caixa ||
           std::llabs(static_cast<int64_t>(bola.Y) - ancora.Y) > caixa;
}

// The free-ball rule takes the int16_t of the published records. Clamping
// keeps a wider centre on the same side of the quarter lines, so the quarter
// is the same.
int32_t Quadrante(PontoCampo bola) {
    const auto estreita = [](int32_t v) {
        return static_cast<int16_t>(std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(),
                                                        std::numeric_limits<int16_t>::max()));
    };
    // Shifts the returned situation code so that Bola_Presa_Q1 gives 1, the next code 2, and so
    // on.
    return Quadrante_Bola_Presa(estreita(bola.X), estreita(bola.Y)) - Bola_Presa_Q1 + 1;
}

DefensorMaisProximo Mais_Proximo(const ObservacaoArbitro &observacao, CorEquipe time,
                                 int32_t alcance) {
    DefensorMaisProximo mais_proximo;
    mais_proximo.Alcance = alcance;
    const auto &robos = Robos_De(observacao, time);
    // A tie goes to the lowest number: the evidence is the same on every run
    // and reads as the robots are numbered.
    for (int32_t n = 1; n <= 3; ++n) {
        const uint64_t distancia = Distancia_Quadrada(robos[n - 1], observacao.Bola);
        // Robot 1 always seeds the result, so Robo and Distancia_Quadrada are set even before any
        // comparison.
        if (n == 1 || distancia < mais_proximo.Distancia_Quadrada) {
            mais_proximo.Robo = RoboVisto{time, n, robos[n - 1]};
            mais_proximo.Distancia_Quadrada = distancia;
        }
    }
    return mais_proximo;
}

} // namespace

// Re-anchors on the first call and whenever the ball leaves the box, restarting the count at 0;
// otherwise it counts one more step. Example with Caixa 10 and anchor (100, 100): a ball at (108,
// 95) makes the count 1, and a ball at (111, 100) becomes the new anchor with count 0.
void TRegraBolaPresa::Conta(PontoCampo bola, const RegraBolaPresa &regra) {
    if (!ancorada_ || Fora_Da_Caixa(bola, ancora_, regra.Caixa)) {
        ancorada_ = true;
        ancora_ = bola;
        contagem_ = 0;
    } else {
        ++contagem_;
    }
}

ChamadaArbitro TRegraBolaPresa::Chamada(const ObservacaoArbitro &observacao,
                                        const RegrasArbitro &regras) const {
    ChamadaArbitro chamada;
    chamada.Passo = observacao.Passo;
    chamada.Regra = RegraArbitro::Bola_Presa;
    chamada.Bola = observacao.Bola;
    chamada.Contagem = contagem_;
    EvidenciaBolaPresa evidencia;
    evidencia.Ancora = ancora_;
    // Both colours are tried in turn, so a ball lying in both areas ends with the yellow result
    // overwriting the blue one.
    for (const CorEquipe dona : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        if (!Na_Area(observacao.Bola, dona, regras.Areas)) {
            continue;
        }
        const int32_t alcance = regras.Bola_Presa.Alcance_Defensor;
        evidencia.Defensor = Mais_Proximo(observacao, dona, alcance);
        // Compared squared, in 64 bits, against the squared distance, so no square root is needed.
        const auto alcance_quadrado =
            static_cast<uint64_t>(alcance) * static_cast<uint64_t>(alcance);
        chamada.Time = dona;
        chamada.Botao = evidencia.Defensor->Distancia_Quadrada <= alcance_quadrado
                            ? Penalti_Para(Adversaria(dona))
                            : Tiro_De_Meta_Para(dona);
    }
    // No area held the ball, so no defender was recorded and the call falls back to the quarter.
    if (!evidencia.Defensor) {
        evidencia.Quadrante = Quadrante(observacao.Bola);
        chamada.Botao = BotaoArbitro::Bola_Presa;
    }
    chamada.Evidencia = evidencia;
    return chamada;
}

} // namespace zandova
