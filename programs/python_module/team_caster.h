// A team crosses into Python as its number, 0 blue and 1 yellow, as the
// package has always given and taken it. Any byte is taken, so that the
// checks that name what is wrong (a learner's team of 2) still see it.
#pragma once

#include "zandova/team.h"

#include <pybind11/pybind11.h>

namespace pybind11::detail {

template <> struct type_caster<zandova::CorEquipe> {
  public:
    PYBIND11_TYPE_CASTER(zandova::CorEquipe, const_name("int"));

    bool load(handle fonte, bool converte) {
        type_caster<uint8_t> numero;
        if (!numero.load(fonte, converte)) {
            return false;
        }
        value = static_cast<zandova::CorEquipe>(static_cast<uint8_t>(numero));
        return true;
    }

    static handle cast(zandova::CorEquipe cor, return_value_policy, handle) {
        return PyLong_FromLong(zandova::Numero_Equipe(cor));
    }
};

} // namespace pybind11::detail
