// The match objects (robots, teams, ball) and their operations. Their
// state is exchanged with the strategies and between the phases of a step
// through the records of zandova_strategy.h.
#pragma once

#include "zandova/rules.h"
#include "zandova_strategy.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The records compare field by field (the strategy header is plain C).
inline bool operator==(const TEstadoObjeto &a, const TEstadoObjeto &b) {
    return a.Angulo == b.Angulo && a.Velocidade == b.Velocidade && a.X == b.X && a.Y == b.Y;
}
inline bool operator==(const TEstadoEquipe &a, const TEstadoEquipe &b) {
    return a.Robos[0] == b.Robos[0] && a.Robos[1] == b.Robos[1] && a.Robos[2] == b.Robos[2];
}

namespace zandova {

static_assert(offsetof(TEstadoObjeto, Angulo) == 0);
static_assert(offsetof(TEstadoObjeto, Velocidade) == 2);
static_assert(offsetof(TEstadoObjeto, X) == 4);
static_assert(offsetof(TEstadoObjeto, Y) == 6);
static_assert(offsetof(TEstadoEquipe, Robos) == 0);

// Colours as the toolkit stored them: blue in the high byte.
inline constexpr uint32_t kCorAzul = 0xFF0000;
inline constexpr uint32_t kCorAmarelo = 0x00FFFF;

// Next pose of a robot after one step of motion.
struct ResultadoMovimento {
    int16_t Velocidade;
    int16_t Angulo;
    int32_t X;
    int32_t Y;
};

class TMovimento {
  public:
    int16_t Angulo_Comandado = 0;
    int16_t Velocidade_Comandada = 0;
    int16_t Angulo = 0;
    int16_t Velocidade = 0;
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Angulo_Anterior = 0;
    int16_t X_Anterior = 0;
    int16_t Y_Anterior = 0;

    // Puts the robot at rest for a set piece. Outside the situations 2..13
    // the previous pose follows, so that there is nothing to erase.
    void Posiciona(int16_t x, int16_t y, int16_t angulo, uint8_t situacao);

    // The robot's speed, heading and position after one 20 ms step under
    // the command (Ac, Vc). Computes only.
    ResultadoMovimento Calcula_Movimento(int16_t Ac, int16_t Vc) const;

    friend bool operator==(const TMovimento &, const TMovimento &) = default;
};

class TRobo {
  public:
    TRobo(CorEquipe lado, uint8_t numero, uint32_t cor);

    uint32_t Cor;
    uint8_t Numero;
    CorEquipe Lado;
    TMovimento Movimento;

    void Posiciona(int16_t x, int16_t y, int16_t angulo, uint8_t situacao) {
        Movimento.Posiciona(x, y, angulo, situacao);
    }

    // Commits the robot's new pose after a play step.
    void Atualiza_Estado(const TEstadoObjeto &Estado, const TEstadoObjeto &Comando);

    // Whether the robot's command is allowed; the objection goes to
    // Ocorrencia.Codigo. During play the predicted move is written to
    // previsto (when given) once it has been worked out, so that Move_Robo
    // need not work it out again.
    bool Valida_Posicao(const TEstadoEquipe &Estado_Azul, const TEstadoEquipe &Estado_Amarelo,
                        const TEstadoEquipe &Comandos_Azul, const TEstadoEquipe &Comandos_Amarelo,
                        const TEstadoObjeto &Estado_Bola, TArea_Permitida Area, uint8_t Situacao,
                        TOcorrencia &Ocorrencia, ResultadoMovimento *previsto = nullptr) const;

    // The robot's play move given the verdict of Valida_Posicao: writes its
    // new pose into its entry of Estado_Azul/Estado_Amarelo and, when it
    // pushes the ball, the ball's new state into Estado_Bola. previsto is
    // the move Valida_Posicao predicted for this same pose and command, or
    // nullptr to have it worked out here.
    void Move_Robo(const TEstadoEquipe &Comandos_Azul, const TEstadoEquipe &Comandos_Amarelo,
                   TEstadoEquipe &Estado_Azul, TEstadoEquipe &Estado_Amarelo,
                   TEstadoObjeto &Estado_Bola, TArea_Permitida Area, uint8_t Situacao,
                   TOcorrencia Ocorrencia, const ResultadoMovimento *previsto = nullptr) const;

    friend bool operator==(const TRobo &, const TRobo &) = default;
};

class TEquipe {
  public:
    explicit TEquipe(CorEquipe lado);

    CorEquipe Lado;

    TRobo &Robo(int numero) { return Robos[static_cast<std::size_t>(numero - 1)]; }
    const TRobo &Robo(int numero) const { return Robos[static_cast<std::size_t>(numero - 1)]; }

    friend bool operator==(const TEquipe &, const TEquipe &) = default;

  private:
    std::array<TRobo, 3> Robos;
};

class TBola {
  public:
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Velocidade = 0;
    int16_t Direcao = 0;
    int16_t X_Anterior = 0;
    int16_t Y_Anterior = 0;
    int16_t Direcao_Anterior = 0;
    bool Anterior_Salvo = false;

    // Puts the ball at rest on a spot.
    void Posiciona(int16_t x, int16_t y, uint8_t situacao);

    // Commits a new ball state; the previous one is saved only once per
    // play step (see Anterior_Salvo).
    void Atualiza_Estado(const TEstadoObjeto &Estado);

    // Velocity components, formed in extended precision and rounded.
    int16_t Velocidade_X() const;
    int16_t Velocidade_Y() const;

    friend bool operator==(const TBola &, const TBola &) = default;
};

} // namespace zandova
