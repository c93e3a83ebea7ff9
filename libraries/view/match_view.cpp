#include "view/match_view.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zandova {

namespace {

// A field square by its centre and half side.
struct Quadrado {
    int X;
    int Y;
    int Meio;
};

bool Se_Cruzam(const Quadrado &a, const Quadrado &b) {
    return std::abs(a.X - b.X) < a.Meio + b.Meio && std::abs(a.Y - b.Y) < a.Meio + b.Meio;
}

} // namespace

void VistaPartida::Aplica_Mapeamento(const GeometriaCliente &geometria) {
    superficie_.Aplica_Mapeamento(Calcula_Mapeamento(geometria));
}

void VistaPartida::Esquece_Objetos() {
    for (ObjetoNaVista &robo : robos_) {
        robo.Desenhado = false;
    }
    bola_.Desenhado = false;
}

void VistaPartida::Desenha_Objetos(const EstadoPartida &estado, const GeometriaCliente &geometria) {
    Aplica_Mapeamento(geometria);
    if (!superficie_.Mapeamento().Valido) {
        return;
    }
    // On a freshly painted field there is nothing to erase, and the copies
    // taken before the painting no longer match the field under them.
    const bool campo_novo = campo_repintado_;
    const bool redesenha_parados =
        !estado.Estrategias_Carregadas || campo_redimensionado_ || campo_novo;

    // The robots in their drawing order: blue 1, yellow 1, blue 2, ...
    std::array<const TRobo *, 6> ordem{};
    std::array<ObjetoNaVista *, 6> vistas{};
    for (int n = 1; n <= 3; ++n) {
        for (const CorEquipe lado : {CorEquipe::Azul, CorEquipe::Amarelo}) {
            const std::size_t i = static_cast<std::size_t>(2 * (n - 1) + Numero_Equipe(lado));
            ordem[i] = &estado.Equipe(lado).Robo(n);
            vistas[i] = &robos_[indice(lado, n)];
        }
    }

    // Erase whatever moved, where it was drawn, all of it before any copy
    // is taken.
    std::vector<Quadrado> apagados;
    if (!campo_novo) {
        for (std::size_t i = 0; i < ordem.size(); ++i) {
            if (Pose_Mudou(*vistas[i], ordem[i]->Movimento) && vistas[i]->Desenhado) {
                Apaga_Robo(superficie_, *vistas[i]);
                apagados.push_back({vistas[i]->X, vistas[i]->Y, kMeioFundoRobo});
            }
        }
        if (Posicao_Mudou(bola_, estado.Bola) && bola_.Desenhado) {
            Apaga_Bola(superficie_, bola_);
            apagados.push_back({bola_.X, bola_.Y, kMeioFundoBola});
        }
    }

    // Save the backgrounds at the new places.
    for (std::size_t i = 0; i < ordem.size(); ++i) {
        if (campo_novo || Pose_Mudou(*vistas[i], ordem[i]->Movimento) || !vistas[i]->Desenhado) {
            Salva_Fundo_Robo(superficie_, *vistas[i], *ordem[i]);
        }
    }
    if (campo_novo || Posicao_Mudou(bola_, estado.Bola) || !bola_.Desenhado) {
        Salva_Fundo_Bola(superficie_, bola_, estado.Bola);
    }

    // Draw, the robots in their order and the ball last, always. A robot that
    // stayed where it was is drawn again when an erase cut into it (the
    // copies hold the bare field, which covers whatever stood by), and so is
    // every later robot that a robot drawn again overlaps: each lies over the
    // robots before it, as on a freshly painted field.
    const auto quadrado = [](const TRobo &robo) {
        return Quadrado{robo.Movimento.X, robo.Movimento.Y, kMeioFundoRobo};
    };
    std::array<bool, 6> redesenha{};
    for (std::size_t i = 0; i < ordem.size(); ++i) {
        const Quadrado proprio = quadrado(*ordem[i]);
        redesenha[i] = redesenha[i] || redesenha_parados ||
                       Pose_Mudou(*vistas[i], ordem[i]->Movimento) ||
                       std::any_of(apagados.begin(), apagados.end(),
                                   [&](const Quadrado &a) { return Se_Cruzam(proprio, a); });
        if (redesenha[i]) {
            for (std::size_t j = i + 1; j < ordem.size(); ++j) {
                redesenha[j] = redesenha[j] || Se_Cruzam(proprio, quadrado(*ordem[j]));
            }
        }
        Desenha_Robo(superficie_, *ordem[i], *vistas[i], redesenha[i]);
    }
    Desenha_Bola(superficie_, estado.Bola);

    // What is on the field now, for the next erase.
    for (std::size_t i = 0; i < ordem.size(); ++i) {
        const TMovimento &m = ordem[i]->Movimento;
        vistas[i]->X = m.X;
        vistas[i]->Y = m.Y;
        vistas[i]->Angulo = m.Angulo;
    }
    bola_.X = estado.Bola.X;
    bola_.Y = estado.Bola.Y;
    campo_redimensionado_ = false;
    campo_repintado_ = false;
}

} // namespace zandova
