#include "training/random_start.h"

#include "robots/placement.h"

namespace zandova::treino {

namespace {

// Robot centres are drawn over the field proper; the placement checks turn
// away those whose rotated square would cross a wall or a corner piece.
constexpr int32_t kRoboXMin = campo::kXMin + campo::kRoboMeioLado;
constexpr int32_t kRoboXMax = campo::kXMax - campo::kRoboMeioLado;
constexpr int32_t kRoboYMin = campo::kYMin + campo::kRoboMeioLado;
constexpr int32_t kRoboYMax = campo::kYMax - campo::kRoboMeioLado;
constexpr int32_t kAnguloMaximo = 359;
// Where the robots not yet drawn wait: far from anything they could touch.
constexpr int16_t kLonge = -10000;

void estaciona(TEstadoEquipe &equipe) {
    for (TEstadoObjeto &robo : equipe.Robos) {
        robo = {0, 0, kLonge, kLonge};
    }
}

TEstadoObjeto sorteia_robo(GeradorAleatorio &gerador, CorEquipe lado, uint8_t numero,
                           const InicioSorteado &inicio) {
    for (;;) {
        const int32_t x = gerador.Inteiro(kRoboXMin, kRoboXMax);
        const int32_t y = gerador.Inteiro(kRoboYMin, kRoboYMax);
        const int32_t angulo = gerador.Inteiro(0, kAnguloMaximo);
        TOcorrencia ocorrencia;
        if (!Verifica_Limites(x, y, angulo, ocorrencia) &&
            !Verifica_Sobreposicao(numero, lado, angulo, x, y, inicio.Azul, inicio.Amarelo,
                                   inicio.Bola, ocorrencia)) {
            return {static_cast<int16_t>(angulo), 0, static_cast<int16_t>(x),
                    static_cast<int16_t>(y)};
        }
    }
}

} // namespace

// A centre on a corner piece's contact line is kD45 from the face along a
// side; the strict comparisons keep the disc off every wall.
bool Bola_Livre(int32_t x, int32_t y) {
    return x > campo::kContatoEsquerda && x < campo::kContatoDireita && y > campo::kContatoBase &&
           y < campo::kContatoTopo && x + y - campo::kFaceInferiorEsquerda > campo::kD45 &&
           campo::kFaceInferiorDireita - (x - y) > campo::kD45 &&
           campo::kFaceSuperiorEsquerda - (y - x) > campo::kD45 &&
           campo::kFaceSuperiorDireita - (x + y) > campo::kD45;
}

InicioSorteado Sorteia_Inicio(GeradorAleatorio &gerador) {
    InicioSorteado inicio;
    for (;;) {
        const int32_t x = gerador.Inteiro(campo::kContatoEsquerda, campo::kContatoDireita);
        const int32_t y = gerador.Inteiro(campo::kContatoBase, campo::kContatoTopo);
        if (Bola_Livre(x, y)) {
            inicio.Bola = {0, 0, static_cast<int16_t>(x), static_cast<int16_t>(y)};
            break;
        }
    }
    estaciona(inicio.Azul);
    estaciona(inicio.Amarelo);
    for (uint8_t n = 1; n <= 3; ++n) {
        inicio.Azul[n] = sorteia_robo(gerador, CorEquipe::Azul, n, inicio);
        inicio.Amarelo[n] = sorteia_robo(gerador, CorEquipe::Amarelo, n, inicio);
    }
    return inicio;
}

void Aplica_Inicio(EstadoPartida &estado, const InicioSorteado &inicio) {
    estado.Bola.Posiciona(inicio.Bola.X, inicio.Bola.Y, Em_Jogo);
    estado.Estado_Bola = inicio.Bola;
    for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
        const TEstadoEquipe &lugares = lado == CorEquipe::Azul ? inicio.Azul : inicio.Amarelo;
        TEstadoEquipe &publicado =
            lado == CorEquipe::Azul ? estado.Estado_Azul : estado.Estado_Amarelo;
        TEstadoEquipe &comandos =
            lado == CorEquipe::Azul ? estado.Comandos_Azul : estado.Comandos_Amarelo;
        for (int n = 1; n <= 3; ++n) {
            const TEstadoObjeto &lugar = lugares[n];
            estado.Equipe(lado).Robo(n).Posiciona(lugar.X, lugar.Y, lugar.Angulo, Em_Jogo);
            publicado[n] = lugar;
            comandos[n] = lugar;
        }
    }
}

} // namespace zandova::treino
