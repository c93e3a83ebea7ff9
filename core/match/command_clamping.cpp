#include "match/command_clamping.h"

#include "zandova/rules.h"

namespace zandova {

namespace {

// Headings fold into 0..360; 360 itself is a valid heading and stays.
void limita_angulo(TEstadoObjeto &comando) {
    if (comando.Angulo < 0) {
        comando.Angulo = 0;
    } else if (comando.Angulo > 360) {
        comando.Angulo = static_cast<int16_t>(comando.Angulo % 360);
    }
}

// Backwards commands reach down to -5000 (the motion caps them later).
void limita_velocidade(TEstadoObjeto &comando) {
    if (comando.Velocidade < regras::kComandoVelocidadeMinima) {
        comando.Velocidade = regras::kComandoVelocidadeMinima;
    } else if (comando.Velocidade > regras::kComandoVelocidadeMaxima) {
        comando.Velocidade = regras::kComandoVelocidadeMaxima;
    }
}

bool fora_da_boca(int16_t y) { return y < campo::kBocaYMin || y > campo::kBocaYMax; }

// A placement is brought towards the field: behind a goal line but outside
// the mouth it moves to the mouth's middle height; beyond a goal's back it
// moves to the goal's middle depth.
void aproxima_do_campo(TEstadoObjeto &comando) {
    if (comando.X < -100) {
        comando.X = -47;
    } else if (comando.X < 0 && fora_da_boca(comando.Y)) {
        comando.Y = 450;
    } else if (comando.X > 1400) {
        comando.X = 1347;
    } else if (comando.X > 1300 && fora_da_boca(comando.Y)) {
        comando.Y = 450;
    }
    if (comando.Y < 0) {
        comando.Y = 53;
    } else if (comando.Y > 900) {
        comando.Y = 847;
    }
}

} // namespace

void Valida_Comandos(uint8_t Situacao, TEstadoEquipe &Comandos) {
    for (int n = 1; n <= 3; ++n) {
        TEstadoObjeto &comando = Comandos[n];
        limita_angulo(comando);
        if (Situacao == Em_Jogo) {
            limita_velocidade(comando);
        } else {
            aproxima_do_campo(comando);
        }
    }
}

} // namespace zandova
