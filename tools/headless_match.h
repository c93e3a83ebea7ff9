// A match played by a program without a screen: the operator's part (load,
// start, resume after every pause, set-piece presses) done with the same
// commands the window's buttons run.
#pragma once

#include "match/campo.h"
#include "match/headless_window.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zandova {

enum class BotaoBolaParada {
    FaltaE1,
    FaltaE2,
    PenaltiE1,
    PenaltiE2,
    Tiro_de_Meta_E1,
    Tiro_de_Meta_E2,
    Bola_Presa,
};

// The button of a name as the toolbar calls it ("FaltaE1", "Bola_Presa"...).
std::optional<BotaoBolaParada> Botao_Por_Nome(std::string_view nome);

// A press of a set-piece button just before timer step Passo.
struct Pressao {
    long Passo;
    BotaoBolaParada Botao;
};

class PartidaSemTela {
  public:
    explicit PartidaSemTela(Estrategias estrategias);

    // The load command: the first placement. False on a placement error,
    // whose text is then Erro().
    bool Carrega();
    // The start command.
    void Inicia();
    // Timer step k: resume when paused, the presses of step k in the order
    // given, then one timer step. False on a placement error (the clock
    // does not advance for that step).
    bool Passo(long k, const std::vector<Pressao> &pressoes);

    void Pressiona(BotaoBolaParada botao);

    const TCampo &Campo() const { return campo_; }
    TCampo &Campo() { return campo_; }
    const std::string &Erro() const { return erro_; }

  private:
    bool Sem_Erro_Novo();

    JanelaSemTela janela_;
    TCampo campo_;
    std::size_t erros_vistos_ = 0;
    std::string erro_;
};

} // namespace zandova
