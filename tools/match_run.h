// The worker's side of its matches: each is played by a child process of
// its own, forked in reserve while the match before it plays, so that the
// cost of a new process stays off the time a request waits for its answer.
// The worker watches the child and turns how the match ended into the
// answer line.
#pragma once

#include "tools/match_page.h"
#include "tools/match_rejudge.h"
#include "tools/tournament_protocol.h"
#include "zandova/isolated_strategy.h"
#include "zandova/referee/ruleset.h"

#include <sys/types.h>

#include <array>
#include <string>
#include <vector>

namespace zandova::torneio {

class Jogador {
  public:
    // Maps the pages shared with the children and listens for their end
    // (SIGCHLD stays blocked: the worker blocks it before this). Throws
    // std::system_error when it cannot.
    Jogador();
    // With how a match that did not end as played is judged again.
    explicit Jogador(Rejulgamento rejulgamento);
    // The reserve child is told there is no match for it; every child is
    // reaped.
    ~Jogador();
    Jogador(const Jogador &) = delete;
    Jogador &operator=(const Jogador &) = delete;

    // The answer to the request: the match played, or stopped by a fault
    // (crash, exit, a call or the match past its limit, a refused
    // placement), or an error when it cannot be played (a library that
    // does not load).
    std::string Joga(const Pedido &pedido, const RegrasArbitro &regras);

  private:
    struct Filho {
        pid_t Pid = -1;
        int Canal = -1; // the worker's end, non-blocking
        PaginaPartida *Pagina = nullptr;
    };

    // Forks a reserve child with a page of its own, unmapping from it the
    // page `ocupada` of the match playing now; on failure the reserve stays
    // empty and errno says why.
    void prepara_reserva(PaginaPartida *ocupada);
    // Reaps the children that said they were done, as far as they have
    // ended.
    void recolhe();

    Filho reserva_;
    Rejulgamento rejulgamento_{Caminho_Host_Padrao()};
    int sinais_ = -1;
    std::vector<pid_t> a_recolher_;
};

} // namespace zandova::torneio
