// The worker's side of its matches: each is played by a child process of
// its own, forked in reserve while the match before it plays, so that the
// cost of a new process stays off the time a request waits for its answer.
// The worker watches the child and turns how the match ended into the
// answer line.
#pragma once

#include "isolation/process_confinement.h"
#include "tournament/match_page.h"
#include "tournament/match_rejudge.h"
#include "tournament/tournament_protocol.h"
#include "zandova/isolated_strategy.h"
#include "zandova/referee/ruleset.h"

#include <sys/types.h>

#include <array>
#include <optional>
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

    struct Recolha {
        pid_t Pid;
        PaginaPartida *Pagina; // free again once Pid is reaped
    };

    // Forks a reserve child with a page of its own (every other page is
    // unmapped from it); on failure the reserve stays empty and errno says
    // why.
    void prepara_reserva();
    PaginaPartida *toma_pagina();
    void devolve_pagina(PaginaPartida *pagina);
    // Reaps the children that said they were done, as far as they have
    // ended.
    void recolhe();

    // The confinement of the matches' children, built once; when it cannot
    // be, every match is an error that says why.
    std::optional<FiltroConfinamento> filtro_;
    std::string erro_filtro_;
    Filho reserva_;
    Rejulgamento rejulgamento_{Caminho_Host_Padrao()};
    int sinais_ = -1;
    std::vector<Recolha> a_recolher_;
    // Every page mapped, and those no live process but the worker maps.
    std::vector<PaginaPartida *> mapeadas_;
    std::vector<PaginaPartida *> livres_;
};

} // namespace zandova::torneio
