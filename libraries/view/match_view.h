// The view of a match: the field painted on a drawing surface and the
// robots and ball drawn over it after each step. It reads the match's state
// and never steps it; what it keeps of its own (where it drew each object,
// the copies of the field under them, whether the field was painted or the
// window resized since) lives here, not on the match.
#pragma once

#include "view/drawing_surface.h"
#include "view/object_drawing.h"
#include "view/view_mapping.h"
#include "zandova/match_state.h"

#include <array>

namespace zandova {

class VistaPartida {
  public:
    explicit VistaPartida(SuperficieDesenho &superficie) : superficie_(superficie) {}

    // Paints the whole field: grass, markings, goals. The robots and the
    // ball drawn before are wiped with it.
    void Desenha_Campo(const GeometriaCliente &geometria);
    // Erases what moved since the last drawing, saves the backgrounds at the
    // new places and draws robots and ball as the state has them.
    void Desenha_Objetos(const EstadoPartida &estado, const GeometriaCliente &geometria);
    // The window was resized: every robot is drawn again at the next drawing.
    void Redimensionada() { campo_redimensionado_ = true; }
    // The match was ended: nothing is on the field any more, and the next
    // drawing takes fresh copies everywhere.
    void Esquece_Objetos();

    SuperficieDesenho &Superficie() { return superficie_; }
    // The object as the view last drew it: robots blue 1..3 then yellow 1..3.
    const ObjetoNaVista &Robo(CorEquipe lado, int numero) const {
        return robos_[indice(lado, numero)];
    }
    const ObjetoNaVista &Bola() const { return bola_; }

  private:
    static std::size_t indice(CorEquipe lado, int numero) {
        return static_cast<std::size_t>(Numero_Equipe(lado) * 3 + numero - 1);
    }
    void Aplica_Mapeamento(const GeometriaCliente &geometria);

    SuperficieDesenho &superficie_;
    std::array<ObjetoNaVista, 6> robos_{};
    ObjetoNaVista bola_{};
    // The window was resized since robots and ball were last drawn.
    bool campo_redimensionado_ = false;
    // The field was painted since robots and ball were last drawn, which
    // wiped them: the next drawing erases nothing and redraws everything.
    bool campo_repintado_ = false;
};

} // namespace zandova
