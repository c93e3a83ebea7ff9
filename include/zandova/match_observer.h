// What a front end may learn from a match as it happens. Every hook has a
// default that does nothing, so a match runs the same with no observer at
// all; the window implements them to show what the operator sees.
#pragma once

#include "zandova/team.h"

#include <cstdint>
#include <string>

namespace zandova {

struct RelatorioPasso;

class ObservadorPartida {
  public:
    virtual ~ObservadorPartida() = default;

    // A command used in the wrong state: the warning the operator reads.
    virtual void Mostra_Aviso(const std::string &) {}
    // A placement error, while the step that found it is still running
    // (the step is not re-entrant: nothing may start another meanwhile).
    virtual void Mostra_Erro(const RelatorioPasso &) {}
    // A strategy wrote outside its command record in the step now running
    // (team, and the place as RelatorioPasso::Escrita_Fora names it). The
    // write changed nothing of the match.
    virtual void Escrita_Fora_Do_Registro(CorEquipe /*lado*/, const char * /*lugar*/) {}
    // A strategy failed to answer (RelatorioPasso::Falha_Estrategia), in
    // the step now running: the step stops there.
    virtual void Falha_Estrategia(const RelatorioPasso &) {}
    // The match timer Cronometro was switched on or off.
    virtual void Cronometro_Alterado(bool) {}
    // The score text ("Azul 0 x 0 Amarelo") and the clock text ("Time 0:05",
    // "Tempo 0:00") changed.
    virtual void Mostra_Placar(const std::string &) {}
    virtual void Mostra_Tempo(const std::string &) {}
    // Robots and ball moved or were placed by a command or a timer step and
    // are to be drawn where they now stand.
    virtual void Objetos_Movidos() {}
    // The match was ended: the field is to be shown empty.
    virtual void Partida_Encerrada() {}
    // A timer step's placement error asks the main window to close (which
    // asks the operator, see TCampo::Finaliza_Jogo).
    virtual void Pede_Fechamento() {}
    // Whether the main window is the active window: loading the strategies
    // needs it. A match with no window is always active.
    virtual bool Janela_Ativa() const { return true; }
};

} // namespace zandova
