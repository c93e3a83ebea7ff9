#include "busy_strategies.h"

#include "world/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zandova {

namespace {

struct Lugar {
    int16_t Angulo;
    int16_t X;
    int16_t Y;
};

// Places valid in every placement situation: inside the narrowest box a
// team is ever given (the other team's free kick) and clear of every ball
// spot. The tilted robots make the corner tests work.
constexpr Lugar kLugaresAzul[3] = {{0, 60, 450}, {45, 150, 200}, {315, 150, 700}};
constexpr Lugar kLugaresAmarelo[3] = {{180, 1240, 450}, {135, 1150, 200}, {225, 1150, 700}};

// A robot stopped with something close backs off straight until it reaches
// kFimDoRecuo, then charges again. A stateless strategy remembers nothing:
// the last command, which the simulator keeps, tells a backing robot.
constexpr int16_t kVelocidadeRecuo = -700;
constexpr int16_t kFimDoRecuo = -160;
constexpr double kPerto = 100.0;

// Reversing towards a target uses another speed than backing off.
constexpr int16_t kRePerseguindo = 600;
// A target further behind the robot than this is reached backwards.
constexpr int32_t kGiroMaximoDeFrente = 120;
constexpr int16_t kVelocidadeTotal = 1600;

double comprimento(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

int32_t direcao_para(const TEstadoObjeto &de, double x, double y) {
    const int32_t a = round_half_even(graus(std::atan2(y - de.Y, x - de.X)));
    return a < 0 ? a + 360 : a;
}

// Whether anything but the robot itself stands within kPerto of it.
bool cercado(const TEstadoObjeto &robo, const TEstadoEquipe &meus, const TEstadoEquipe &deles,
             const TEstadoObjeto &bola) {
    const auto perto = [&](const TEstadoObjeto &outro) {
        return &outro != &robo && comprimento(outro.X - robo.X, outro.Y - robo.Y) < kPerto;
    };
    for (int n = 1; n <= 3; ++n) {
        if (perto(meus[n]) || perto(deles[n])) {
            return true;
        }
    }
    return perto(bola);
}

// Head for (x, y) at full speed; a target behind is reached in reverse.
void persegue(TEstadoObjeto &comando, const TEstadoObjeto &robo, double x, double y, bool preso) {
    const bool recuando = comando.Velocidade == kVelocidadeRecuo && robo.Velocidade > kFimDoRecuo;
    if ((preso && robo.Velocidade == 0) || recuando) {
        comando.Angulo = robo.Angulo;
        comando.Velocidade = kVelocidadeRecuo;
        return;
    }
    const int32_t rumo = direcao_para(robo, x, y);
    const int32_t giro = std::abs(((rumo - robo.Angulo) % 360 + 540) % 360 - 180);
    if (giro > kGiroMaximoDeFrente) {
        comando.Angulo = static_cast<int16_t>((rumo + 180) % 360);
        comando.Velocidade = -kRePerseguindo;
    } else {
        comando.Angulo = static_cast<int16_t>(rumo);
        comando.Velocidade = kVelocidadeTotal;
    }
}

void joga(TEstadoEquipe &comandos, const TEstadoEquipe &meus, const TEstadoEquipe &deles,
          const TEstadoObjeto &bola, const Lugar (&lugares)[3], uint8_t situacao) {
    if (situacao <= Bola_Presa_Q4) {
        for (int n = 1; n <= 3; ++n) {
            const Lugar &lugar = lugares[n - 1];
            comandos[n] = {lugar.Angulo, 0, lugar.X, lugar.Y};
        }
        return;
    }
    if (situacao != Em_Jogo) {
        return;
    }
    for (int n = 1; n <= 3; ++n) {
        persegue(comandos[n], meus[n], bola.X, bola.Y, cercado(meus[n], meus, deles, bola));
    }
}

} // namespace

void Estrategia_Agitada_Azul(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                             const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                             uint8_t Situacao) {
    joga(*Comandos, *Azul, *Amarelo, *Bola, kLugaresAzul, Situacao);
}

void Estrategia_Agitada_Amarela(TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                                const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                                uint8_t Situacao) {
    joga(*Comandos, *Amarelo, *Azul, *Bola, kLugaresAmarelo, Situacao);
}

} // namespace zandova
