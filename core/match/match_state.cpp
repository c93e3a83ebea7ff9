/*
 * Turns a match state into a flat array of 32-bit numbers and back, and hashes it, all through one
 * field walk, percorre. The walk visits 122 values in a fixed order: 8 match fields, 8 of the
 * ball, 9 for each of the 6 robots (blue team first) and 4 for each robot in each of the four
 * records, then 4 of the ball record. Numeros_Do_Estado reads the fields into consecutive slots,
 * Estado_Dos_Numeros writes the slots back into a fresh state, and HashFnv::Estado feeds the same
 * fields to the hash. Adding or reordering a visit changes the array layout and every hash
 * together.
 */
#include "zandova/match_state.h"

namespace zandova {

namespace {

// Walks the fields of a state in the order of its numbers. One walk serves
// both directions, so that reading and writing cannot disagree.
template <typename Estado, typename Visita> void percorre(Estado &e, Visita &&visita) {
    visita(e.Situacao);
    visita(e.Tempo_Decorrido);
    visita(e.Gols_Azul);
    visita(e.Gols_Amarelo);
    visita(e.Partida_Iniciada);
    visita(e.Partida_Paralisada);
    visita(e.Estrategias_Carregadas);
    visita(e.Cronometro_Ligado);
    auto &b = e.Bola;
    visita(b.X);
    visita(b.Y);
    visita(b.Velocidade);
    visita(b.Direcao);
    visita(b.X_Anterior);
    visita(b.Y_Anterior);
    visita(b.Direcao_Anterior);
    visita(b.Anterior_Salvo);
    for (auto *equipe : {&e.Equipe_Azul, &e.Equipe_Amarelo}) {
        for (int n = 1; n <= 3; ++n) {
            auto &m = equipe->Robo(n).Movimento;
            visita(m.Angulo_Comandado);
            visita(m.Velocidade_Comandada);
            visita(m.Angulo);
            visita(m.Velocidade);
            visita(m.X);
            visita(m.Y);
            visita(m.Angulo_Anterior);
            visita(m.X_Anterior);
            visita(m.Y_Anterior);
        }
    }
    for (auto *registro :
         {&e.Estado_Azul, &e.Estado_Amarelo, &e.Comandos_Azul, &e.Comandos_Amarelo}) {
        for (int n = 1; n <= 3; ++n) {
            // The record is indexed with n itself, 1 to 3, not n - 1 as the robot arrays
            // elsewhere.
            auto &o = (*registro)[n];
            visita(o.Angulo);
            visita(o.Velocidade);
            visita(o.X);
            visita(o.Y);
        }
    }
    visita(e.Estado_Bola.Angulo);
    visita(e.Estado_Bola.Velocidade);
    visita(e.Estado_Bola.X);
    visita(e.Estado_Bola.Y);
}

} // namespace

NumerosEstado Numeros_Do_Estado(const EstadoPartida &estado) {
    NumerosEstado numeros{};
    std::size_t i = 0;
    // Each field is stored as int32_t, so a value comes back the same only if it fits in 32 bits.
    percorre(estado, [&](const auto &campo) { numeros[i++] = static_cast<int32_t>(campo); });
    return numeros;
}

EstadoPartida Estado_Dos_Numeros(const NumerosEstado &numeros) {
    EstadoPartida estado;
    std::size_t i = 0;
    percorre(estado, [&](auto &campo) {
        using Campo = std::remove_reference_t<decltype(campo)>;
        if constexpr (std::is_same_v<Campo, bool>) {
            // Any nonzero number reads back as true: 2 and 1 both give true.
            campo = numeros[i++] != 0;
        } else {
            campo = static_cast<Campo>(numeros[i++]);
        }
    });
    return estado;
}

void HashFnv::Estado(const EstadoPartida &estado) {
    // Fields are widened to int64_t before hashing, so a bool adds 0 or 1.
    percorre(estado, [this](const auto &campo) { Numero(static_cast<int64_t>(campo)); });
}

uint64_t Hash(const EstadoPartida &estado) {
    HashFnv hash;
    hash.Estado(estado);
    return hash.Valor();
}

} // namespace zandova
