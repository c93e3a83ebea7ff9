// libFuzzer target: the input plays both strategies and the operator over a
// long match, and the match's invariants (tests/invariants) are checked
// after every step and command. ASan and UBSan watch the engine meanwhile.
//
// The input is read byte by byte, and from its start again when it runs
// out, so that a short input still drives a long match (4 steps per input
// byte, at least 64, at most 4000). Per timer step:
//   operator byte: 0..6 press a set-piece button (FaltaE1, FaltaE2,
//     PenaltiE1, PenaltiE2, Tiro_de_Meta_E1, Tiro_de_Meta_E2, Bola_Presa),
//     7 pause, 8 resume, 9 start, 10 end the match answering "NÃO",
//     11 end it answering "SIM", 12 load, 13 repaint, 14 quit answering
//     "NÃO", 15 about; from 16 up nothing, and the operator loads, starts
//     or resumes whatever is needed for play to go on. A timer step then
//     runs if the timer is on.
//   each strategy call (blue, then yellow): a mode byte. In a placement
//     situation a mode whose low two bits are not both 0 places the robots
//     validly (the hash-driven strategy, seeded by the mode and one more
//     byte). Otherwise, per robot, a byte of flags: 1 Angulo, 2 Velocidade,
//     4 X, 8 Y take the next two bytes (little-endian) as they are; 16 sets
//     an X or Y not taken from the input to the robot's own position.
// The input's first byte switches the automatic referee on when it is odd,
// with a ruleset drawn within its bounds from the next 64 bytes; each timer
// step is then shown to it and its call pressed at once, as the window does.
// After its commands, each call draws through its team's drawing table:
//   a count byte (0..47, more than a call may draw), then per drawing a
//   kind byte (line, circle, cross, text, note, or a layer switch), a
//   colour byte and a robot byte as they are, coordinates as words, texts
//   of raw input bytes (no UTF-8 promised, NULs and all). The drawings the
//   call leaves must be sound, whatever it drew.
// With ZANDOVA_FUZZ_RASTRO set, the state after every step goes to standard
// error, to follow what an input does.
// Every dialog and warning repaints the field once while it is open, which
// runs a step as the window does (Situacao 15 for those of start, resume
// and end).
#include "invariants/invariants.h"
#include "strategies/random_strategy.h"
#include "zandova/match.h"
#include "zandova/match_referee.h"
#include "zandova/strategy_drawing.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace zandova;

constexpr std::size_t kPassosPorByte = 4;
constexpr std::size_t kPassosMin = 64;
constexpr std::size_t kPassosMax = 4000;
constexpr uint8_t kOperadorNada = 16;
constexpr std::size_t kBytesDasRegras = 64;

class Fluxo {
  public:
    void Reinicia(const uint8_t *dados, std::size_t tamanho) {
        dados_ = dados;
        tamanho_ = tamanho;
        posicao_ = 0;
    }
    uint8_t Byte() {
        if (tamanho_ == 0) {
            return 0;
        }
        const uint8_t b = dados_[posicao_];
        posicao_ = (posicao_ + 1) % tamanho_;
        return b;
    }
    int16_t Palavra() {
        const uint16_t baixo = Byte();
        const uint16_t alto = Byte();
        return static_cast<int16_t>(static_cast<uint16_t>(baixo | (alto << 8)));
    }

  private:
    const uint8_t *dados_ = nullptr;
    std::size_t tamanho_ = 0;
    std::size_t posicao_ = 0;
};

Fluxo g_fluxo;

void Joga_Estrategia(CorEquipe lado, TEstadoEquipe *comandos, const TEstadoEquipe *azul,
                     const TEstadoEquipe *amarelo, const TEstadoObjeto *bola, uint8_t situacao) {
    const uint8_t modo = g_fluxo.Byte();
    if (situacao <= Bola_Presa_Q4 && (modo & 3) != 0) {
        const uint32_t semente = modo | (uint32_t{g_fluxo.Byte()} << 8);
        Acoes_Aleatorias(semente, Numero_Equipe(lado), comandos, azul, amarelo, bola, situacao);
        return;
    }
    const TEstadoEquipe &proprios = lado == CorEquipe::Azul ? *azul : *amarelo;
    for (int n = 1; n <= 3; ++n) {
        const uint8_t campos = g_fluxo.Byte();
        TEstadoObjeto &comando = (*comandos)[n];
        if (campos & 1) {
            comando.Angulo = g_fluxo.Palavra();
        }
        if (campos & 2) {
            comando.Velocidade = g_fluxo.Palavra();
        }
        if (campos & 4) {
            comando.X = g_fluxo.Palavra();
        } else if (campos & 16) {
            comando.X = proprios[n].X;
        }
        if (campos & 8) {
            comando.Y = g_fluxo.Palavra();
        } else if (campos & 16) {
            comando.Y = proprios[n].Y;
        }
    }
}

// A text of the input's bytes, as a strategy might pass any memory.
std::string Texto_Do_Fluxo() {
    std::string texto(g_fluxo.Byte() % 80, '\0');
    for (char &c : texto) {
        c = static_cast<char>(g_fluxo.Byte());
    }
    return texto;
}

constexpr uint8_t kMaisDesenhos = 48;

void Desenha(const TDesenhoZandova &t) {
    std::string camada = "alvos";
    const uint8_t quantos = g_fluxo.Byte() % kMaisDesenhos;
    for (uint8_t i = 0; i < quantos; ++i) {
        const uint8_t tipo = g_fluxo.Byte() % 7;
        const uint8_t cor = g_fluxo.Byte();
        const uint8_t robo = g_fluxo.Byte();
        const int16_t x = g_fluxo.Palavra();
        const int16_t y = g_fluxo.Palavra();
        const char *nome = camada.c_str();
        switch (tipo) {
        case 0:
            Zandova_Linha(&t, nome, cor, robo, x, y, g_fluxo.Palavra(), g_fluxo.Palavra());
            break;
        case 1:
            Zandova_Circulo(&t, nome, cor, robo, x, y, g_fluxo.Palavra());
            break;
        case 2:
            Zandova_Cruz(&t, nullptr, cor, robo, x, y);
            break;
        case 3: {
            const std::string texto = Texto_Do_Fluxo();
            Zandova_Texto(&t, nome, cor, robo, x, y, texto.c_str());
            break;
        }
        case 4: {
            const std::string texto = Texto_Do_Fluxo();
            Zandova_Nota(&t, robo, texto.c_str());
            break;
        }
        default:
            camada = Texto_Do_Fluxo();
            break;
        }
    }
}

// Each team's strategy with its drawing collector, as a library that
// draws is called.
struct EstrategiaDesenhista {
    CorEquipe Lado;
    ColetorDesenho Coletor;
    static bool Chama(void *contexto, TEstadoEquipe *c, const TEstadoEquipe *az,
                      const TEstadoEquipe *am, const TEstadoObjeto *b, uint8_t s) {
        auto &eu = *static_cast<EstrategiaDesenhista *>(contexto);
        eu.Coletor.Abre_Chamada();
        Joga_Estrategia(eu.Lado, c, az, am, b, s);
        Desenha(*eu.Coletor.Tabela());
        eu.Coletor.Fecha_Chamada();
        // Whatever was drawn, what is kept is sound.
        DesenhoEquipe saneado = eu.Coletor.Desenho();
        saneado.Saneia();
        if (!(saneado == eu.Coletor.Desenho())) {
            std::fprintf(stderr, "a call's drawings are not sound\n");
            std::abort();
        }
        return true;
    }
    static const DesenhoEquipe *Desenho(void *contexto) {
        return &static_cast<EstrategiaDesenhista *>(contexto)->Coletor.Desenho();
    }
    Estrategia Como_Estrategia() { return {Chama, this, nullptr, Desenho}; }
};

std::optional<Arbitro> g_arbitro;

// The referee shown a row; its call is pressed at once.
void Mostra_Ao_Arbitro(TCampo &campo, long passo, bool linha_de_jogo) {
    if (!g_arbitro) {
        return;
    }
    if (const auto chamada =
            g_arbitro->Observa(Observacao_Da_Partida(campo.Estado, passo, linha_de_jogo))) {
        campo.Pressiona(Comando_Da_Chamada(*chamada));
    }
}

// The window's repaint: with the strategies loaded it runs a step (the
// drawing plays no part in the rules); the clock does not run in it.
void Repinta(TCampo &campo) {
    if (campo.Estado.Estrategias_Carregadas && !campo.Passo_Em_Andamento()) {
        campo.Processa_Jogada();
        Mostra_Ao_Arbitro(campo, 0, false);
    }
}

// A window whose dialogs are answered at once, each after one repaint of
// the field; placement errors are only counted.
class JanelaFuzz : public ObservadorPartida {
  public:
    void Mostra_Aviso(const std::string &) override { Repinta(*Campo); }
    // A confirmation: the field repainted while it is open, then the answer.
    Resposta Responde(bool sim) {
        return [this, sim] {
            Repinta(*Campo);
            return sim;
        };
    }

    TCampo *Campo = nullptr;
};

[[noreturn]] void Falha(const std::vector<std::string> &falhas, const TCampo &campo,
                        std::size_t passo) {
    std::fprintf(stderr, "invariant broken after timer step %zu:\n", passo);
    for (const std::string &falha : falhas) {
        std::fprintf(stderr, "  %s\n", falha.c_str());
    }
    std::fprintf(stderr, "state: %s\n", teste::Descreve(campo.Estado).c_str());
    std::abort();
}

void Opera(TCampo &campo, JanelaFuzz &janela, uint8_t operador) {
    switch (operador) {
    case 0:
        campo.Pressiona(Comando::FaltaE1);
        break;
    case 1:
        campo.Pressiona(Comando::FaltaE2);
        break;
    case 2:
        campo.Pressiona(Comando::PenaltiE1);
        break;
    case 3:
        campo.Pressiona(Comando::PenaltiE2);
        break;
    case 4:
        campo.Pressiona(Comando::Tiro_de_Meta_E1);
        break;
    case 5:
        campo.Pressiona(Comando::Tiro_de_Meta_E2);
        break;
    case 6:
        campo.Pressiona(Comando::Bola_Presa);
        break;
    case 7:
        campo.Pressiona(Comando::Paralisar);
        break;
    case 8:
        campo.Pressiona(Comando::Recomecar);
        break;
    case 9:
        campo.Pressiona(Comando::Iniciar);
        break;
    case 10:
    case 11:
        campo.Pressiona(Comando::Encerrar, janela.Responde(operador == 11));
        break;
    case 12:
        campo.Pressiona(Comando::Carregar);
        break;
    case 13:
        Repinta(campo);
        break;
    case 14:
        campo.Finaliza_Jogo(janela.Responde(false));
        break;
    case 15:
        // The window's about box, shown only before the match starts: a
        // repaint while it is open.
        if (!campo.Estado.Partida_Iniciada) {
            Repinta(campo);
        }
        break;
    default:
        // Play goes on: load, start or resume as needed.
        if (!campo.Estado.Estrategias_Carregadas) {
            campo.Pressiona(Comando::Carregar);
        } else if (!campo.Estado.Partida_Iniciada) {
            campo.Pressiona(Comando::Iniciar);
        } else if (campo.Estado.Partida_Paralisada) {
            campo.Pressiona(Comando::Recomecar);
        }
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, std::size_t tamanho) {
    g_fluxo.Reinicia(dados, tamanho);
    g_arbitro.reset();
    if (g_fluxo.Byte() % 2 == 1) {
        std::array<uint8_t, kBytesDasRegras> regras{};
        for (uint8_t &byte : regras) {
            byte = g_fluxo.Byte();
        }
        g_arbitro.emplace(Regras_De_Bytes(regras));
    }

    JanelaFuzz janela;
    EstrategiaDesenhista azul{CorEquipe::Azul, {}};
    EstrategiaDesenhista amarela{CorEquipe::Amarelo, {}};
    TCampo campo(Estrategias{azul.Como_Estrategia(), amarela.Como_Estrategia()}, &janela);
    janela.Campo = &campo;
    teste::VerificadorInvariantes verificador;
    static const bool rastro = std::getenv("ZANDOVA_FUZZ_RASTRO") != nullptr;

    std::size_t passos = tamanho * kPassosPorByte;
    passos = passos < kPassosMin ? kPassosMin : (passos > kPassosMax ? kPassosMax : passos);
    for (std::size_t passo = 1; passo <= passos; ++passo) {
        const uint8_t operador = g_fluxo.Byte();
        Opera(campo, janela, operador < kOperadorNada ? operador : kOperadorNada);
        if (const auto falhas = verificador.Verifica(campo.Estado); !falhas.empty()) {
            Falha(falhas, campo, passo);
        }
        if (campo.Estado.Cronometro_Ligado) {
            const int32_t antes = campo.Estado.Tempo_Decorrido;
            campo.Executa_Jogada();
            Mostra_Ao_Arbitro(
                campo, static_cast<long>(passo),
                E_Linha_De_Jogo(campo.Estado.Situacao, antes, campo.Estado.Tempo_Decorrido));
            if (rastro) {
                std::fprintf(stderr, "%zu: %s\n", passo, teste::Descreve(campo.Estado).c_str());
            }
            if (const auto falhas = verificador.Verifica(campo.Estado); !falhas.empty()) {
                Falha(falhas, campo, passo);
            }
        }
    }
    return 0;
}
