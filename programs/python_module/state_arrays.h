// The match state as NumPy arrays, one per kind of record, with the names
// of their columns and of the state's 122 numbers.
#pragma once

#include "python_module/team_caster.h"
#include "zandova/match_state.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace zandova::python {

namespace py = pybind11;

// int16 (2, 3, 9): team (blue, yellow), robot 1..3, the columns of
// kColunasRobo.
py::array_t<int16_t> Robos(const EstadoPartida &estado);
// int16 (8,): the columns of kColunasBola.
py::array_t<int16_t> Bola(const EstadoPartida &estado);
// int16 (2, 3, 4): the records last published to the strategies (blue,
// yellow), or the teams' command records; columns Angulo, Velocidade, X, Y.
py::array_t<int16_t> Registros(const EstadoPartida &estado);
py::array_t<int16_t> Comandos(const EstadoPartida &estado);
// int16 (4,): the ball as last published.
py::array_t<int16_t> Registro_Bola(const EstadoPartida &estado);
// int32 (122,): Numeros_Do_Estado.
py::array_t<int32_t> Numeros(const EstadoPartida &estado);
// The state of 122 numbers (any integer array of that size).
EstadoPartida
De_Numeros(const py::array_t<int64_t, py::array::c_style | py::array::forcecast> &numeros);

py::tuple Colunas_Robo();
py::tuple Colunas_Bola();
py::tuple Colunas_Registro();
// The name of each of the 122 numbers, in their order.
py::tuple Nomes_Dos_Numeros();

} // namespace zandova::python
