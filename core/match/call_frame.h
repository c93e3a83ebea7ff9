// The private call frame of one strategy call: copies of the published
// records and of the team's command record, with guard zones around them,
// so that an index one past the end or one before the start (the C++
// operator[] with 0), or a write through a cast-away const, changes only
// the frame. After the call the command record is taken back and the rest
// of the frame is compared with what was handed in.
#pragma once

#include "zandova_strategy.h"

#include <cstdint>

namespace zandova {

class QuadroChamada {
  public:
    // The frame of a new call: the command record as the team left it and
    // the records as published; the guards are clear.
    void Prepara(const TEstadoEquipe &comandos, const TEstadoEquipe &azul,
                 const TEstadoEquipe &amarelo, const TEstadoObjeto &bola) {
        comandos_ = comandos;
        azul_ = azul;
        amarelo_ = amarelo;
        bola_ = bola;
    }

    // What the strategy is handed.
    TEstadoEquipe *Comandos() { return &comandos_; }
    const TEstadoEquipe *Azul() const { return &azul_; }
    const TEstadoEquipe *Amarelo() const { return &amarelo_; }
    const TEstadoObjeto *Bola() const { return &bola_; }

    // The command record as the call left it.
    const TEstadoEquipe &Comandos_Escritos() const { return comandos_; }

    // Where the call wrote outside its command record: the first record
    // of the frame (in address order) that differs from what was handed in,
    // named as the strategy would write it ("Robos[3]", "Robos[-1]",
    // "Amarelo->Robos[1]", "Bola"); nullptr when the frame is intact. The
    // frame is made whole again for the next call.
    const char *Verifica_Escritas(const TEstadoEquipe &azul, const TEstadoEquipe &amarelo,
                                  const TEstadoObjeto &bola);

    // The name of a record of the frame by its index (see Verifica_Escritas),
    // for a frame checked in another process; nullptr for an index that
    // names none.
    static const char *Nome_Registro(int indice);
    // The index of the first record written outside the command record,
    // or -1; the frame is made whole again.
    int Indice_Escrita_Fora(const TEstadoEquipe &azul, const TEstadoEquipe &amarelo,
                            const TEstadoObjeto &bola);

  private:
    // Three records of guard on each side of the command record, and
    // around the inputs: far enough for the index slips that happen (an
    // off-by-one loop, a 1-based index), and whole records, so that a
    // stray write lands on a record boundary a person can name.
    TEstadoEquipe guarda_antes_comandos_{};
    TEstadoEquipe comandos_{};
    TEstadoEquipe guarda_depois_comandos_{};
    TEstadoEquipe guarda_antes_entradas_{};
    TEstadoEquipe azul_{};
    TEstadoEquipe amarelo_{};
    TEstadoObjeto bola_{};
    TEstadoEquipe guarda_depois_entradas_{};
};

} // namespace zandova
