/*
 * Copies a match state into new NumPy arrays, one per kind of record, and builds a state back from
 * a flat vector of numbers. Each getter allocates a fresh array and fills it, so later changes to
 * the state do not reach an array already returned. The column-name tables fix the meaning of each
 * array's last axis. Through Nomes_Dos_Numeros they also name each number of Numeros_Do_Estado.
 * De_Numeros checks only the count before passing the values to Estado_Dos_Numeros.
 */
#include "python_module/state_arrays.h"

#include <array>
#include <string>

namespace zandova::python {

namespace {

// This order must match the values array that Robos fills, column for column.
constexpr std::array<const char *, 9> kColunasRobo = {
    "Angulo_Comandado", "Velocidade_Comandada", "Angulo",    "Velocidade", "X", "Y",
    "Angulo_Anterior",  "X_Anterior",           "Y_Anterior"};
// This order must match the values array that Bola fills.
constexpr std::array<const char *, 8> kColunasBola = {
    "X",          "Y",          "Velocidade",       "Direcao",
    "X_Anterior", "Y_Anterior", "Direcao_Anterior", "Anterior_Salvo"};
constexpr std::array<const char *, 4> kColunasRegistro = {"Angulo", "Velocidade", "X", "Y"};
// These are the first eight numbers of the state. With the ball's 8, the six robots' 54, the four
// team records' 48 and the published ball's 4, they make 8 + 8 + 54 + 48 + 4 = 122.
constexpr std::array<const char *, 8> kJogo = {"Situacao",
                                               "Tempo_Decorrido",
                                               "Gols_Azul",
                                               "Gols_Amarelo",
                                               "Partida_Iniciada",
                                               "Partida_Paralisada",
                                               "Estrategias_Carregadas",
                                               "Cronometro_Ligado"};
constexpr std::array<const char *, 2> kEquipes = {"Azul", "Amarelo"};

template <std::size_t N> py::tuple tupla(const std::array<const char *, N> &nomes) {
    py::tuple t(N);
    for (std::size_t i = 0; i < N; ++i) {
        t[i] = py::str(nomes[i]);
    }
    return t;
}

// Side 0 is blue and side 1 yellow; Robos[n] is indexed from 0, so row n holds robot n + 1.
void copia_registros(const TEstadoEquipe &azul, const TEstadoEquipe &amarelo,
                     py::array_t<int16_t> &destino) {
    auto d = destino.mutable_unchecked<3>();
    for (py::ssize_t lado = 0; lado < 2; ++lado) {
        const TEstadoEquipe &equipe = lado == 0 ? azul : amarelo;
        for (py::ssize_t n = 0; n < 3; ++n) {
            const TEstadoObjeto &o = equipe.Robos[n];
            d(lado, n, 0) = o.Angulo;
            d(lado, n, 1) = o.Velocidade;
            d(lado, n, 2) = o.X;
            d(lado, n, 3) = o.Y;
        }
    }
}

} // namespace

py::array_t<int16_t> Robos(const EstadoPartida &estado) {
    py::array_t<int16_t> robos({2, 3, 9});
    auto r = robos.mutable_unchecked<3>();
    for (py::ssize_t lado = 0; lado < 2; ++lado) {
        for (py::ssize_t n = 0; n < 3; ++n) {
            // Equipe_Do_Numero maps side 0 or 1 to the team, and Robo numbers robots from 1, hence
            // n + 1.
            const TMovimento &m = estado.Equipe(Equipe_Do_Numero(static_cast<unsigned>(lado)))
                                      .Robo(static_cast<int>(n) + 1)
                                      .Movimento;
            const int16_t valores[9] = {
                m.Angulo_Comandado, m.Velocidade_Comandada, m.Angulo,    m.Velocidade, m.X, m.Y,
                m.Angulo_Anterior,  m.X_Anterior,           m.Y_Anterior};
            for (py::ssize_t c = 0; c < 9; ++c) {
                r(lado, n, c) = valores[c];
            }
        }
    }
    return robos;
}

py::array_t<int16_t> Bola(const EstadoPartida &estado) {
    const TBola &b = estado.Bola;
    py::array_t<int16_t> bola(8);
    auto d = bola.mutable_unchecked<1>();
    const int16_t valores[8] = {b.X,          b.Y,          b.Velocidade,       b.Direcao,
                                b.X_Anterior, b.Y_Anterior, b.Direcao_Anterior, b.Anterior_Salvo};
    for (py::ssize_t c = 0; c < 8; ++c) {
        d(c) = valores[c];
    }
    return bola;
}

py::array_t<int16_t> Registros(const EstadoPartida &estado) {
    py::array_t<int16_t> registros({2, 3, 4});
    copia_registros(estado.Estado_Azul, estado.Estado_Amarelo, registros);
    return registros;
}

py::array_t<int16_t> Comandos(const EstadoPartida &estado) {
    py::array_t<int16_t> comandos({2, 3, 4});
    copia_registros(estado.Comandos_Azul, estado.Comandos_Amarelo, comandos);
    return comandos;
}

py::array_t<int16_t> Registro_Bola(const EstadoPartida &estado) {
    const TEstadoObjeto &b = estado.Estado_Bola;
    py::array_t<int16_t> bola(4);
    auto d = bola.mutable_unchecked<1>();
    d(0) = b.Angulo;
    d(1) = b.Velocidade;
    d(2) = b.X;
    d(3) = b.Y;
    return bola;
}

py::array_t<int32_t> Numeros(const EstadoPartida &estado) {
    const NumerosEstado numeros = Numeros_Do_Estado(estado);
    // The length comes from the NumerosEstado array itself, so it follows kNumerosDoEstado.
    py::array_t<int32_t> arranjo(static_cast<py::ssize_t>(numeros.size()));
    std::copy(numeros.begin(), numeros.end(), arranjo.mutable_data());
    return arranjo;
}

EstadoPartida
De_Numeros(const py::array_t<int64_t, py::array::c_style | py::array::forcecast> &numeros) {
    // forcecast lets any numeric array through as a C-ordered int64 copy, and only the total count
    // is checked. A (2, 61) array is therefore taken as its 122 numbers in row-major order.
    if (static_cast<std::size_t>(numeros.size()) != kNumerosDoEstado) {
        throw py::value_error("a match state is " + std::to_string(kNumerosDoEstado) +
                              " numbers, not " + std::to_string(numeros.size()));
    }
    NumerosEstado valores{};
    for (std::size_t i = 0; i < kNumerosDoEstado; ++i) {
        // Each value is narrowed to int32_t. A value outside that range wraps here rather than
        // raising.
        valores[i] = static_cast<int32_t>(numeros.data()[i]);
    }
    return Estado_Dos_Numeros(valores);
}

py::tuple Colunas_Robo() { return tupla(kColunasRobo); }
py::tuple Colunas_Bola() { return tupla(kColunasBola); }
py::tuple Colunas_Registro() { return tupla(kColunasRegistro); }

// In the order of Numeros_Do_Estado: the game, the ball, the six robots,
// the four team records, the published ball.
py::tuple Nomes_Dos_Numeros() {
    // Yields names such as "Situacao", "Bola.X", "Azul1.Angulo_Comandado", "Estado_Amarelo3.Y" and
    // "Estado_Bola.Angulo": 122 in all.
    py::list nomes;
    for (const char *nome : kJogo) {
        nomes.append(nome);
    }
    for (const char *coluna : kColunasBola) {
        nomes.append(std::string("Bola.") + coluna);
    }
    for (const char *equipe : kEquipes) {
        for (int n = 1; n <= 3; ++n) {
            for (const char *coluna : kColunasRobo) {
                nomes.append(std::string(equipe) + std::to_string(n) + "." + coluna);
            }
        }
    }
    // The published records come before the command records, and blue comes before yellow within
    // each.
    for (const char *registro : {"Estado_", "Comandos_"}) {
        for (const char *equipe : kEquipes) {
            for (int n = 1; n <= 3; ++n) {
                for (const char *coluna : kColunasRegistro) {
                    nomes.append(std::string(registro) + equipe + std::to_string(n) + "." + coluna);
                }
            }
        }
    }
    for (const char *coluna : kColunasRegistro) {
        nomes.append(std::string("Estado_Bola.") + coluna);
    }
    return py::tuple(nomes);
}

} // namespace zandova::python
