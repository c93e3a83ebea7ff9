/*
 * Calcula_Movimento ignores Ac and Vc and returns the current Velocidade, Angulo, X and Y.
 */
#include "match/world_model.h"

namespace zandova {

ResultadoMovimento TMovimento::Calcula_Movimento(int16_t Ac, int16_t Vc) const {
    (void)Ac;
    (void)Vc;
    return {Velocidade, Angulo, X, Y};
}

} // namespace zandova
