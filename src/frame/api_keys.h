// Argument checks shared by the functions of the stateless interface.
#pragma once

#include <cmath>

#include "data/nuclide_lookup.h"
#include "frame/api_status.h"
#include "nuclide/amounts.h"
#include "nuclide/nuclide_names.h"
#include "rpcalc_api.h"

namespace rpcalc::frame {

// Head row of a key of the interface, or 0 when it names no nuclide.
inline int api_row(const rpcalc_nuclide &key) {
    return nuclide::nuclide_row(key.z, key.a, key.state);
}

inline data::NuclideKey internal_key(const rpcalc_nuclide &key) {
    return {key.z, key.a, key.state};
}

inline bool valid_floor(double floor_ev) {
    return std::isfinite(floor_ev);
}

inline bool valid_line_flags(int32_t flags) {
    return flags >= RPCALC_LINES_GAMMA && flags <= RPCALC_LINES_ALL;
}

// Atoms of an amount of the nuclide at head row `row`: RPCALC_OK, or
// RPCALC_ERROR_BAD_UNIT, RPCALC_ERROR_BAD_AMOUNT, RPCALC_ERROR_NOT_RADIOACTIVE
// (becquerels of a nuclide that does not decay), RPCALC_ERROR_OVERFLOW.
inline rpcalc_status amount_in_atoms(int row, double value, int32_t unit, double &atoms) {
    using nuclide::AmountUnit;
    if (unit != RPCALC_UNIT_ATOMS && unit != RPCALC_UNIT_GRAMS && unit != RPCALC_UNIT_BECQUERELS)
        return RPCALC_ERROR_BAD_UNIT;
    const AmountUnit internal = unit == RPCALC_UNIT_ATOMS   ? AmountUnit::atoms
                                : unit == RPCALC_UNIT_GRAMS ? AmountUnit::grams
                                                            : AmountUnit::becquerels;
    return api_status(nuclide::amount_in_atoms(row, value, internal, atoms));
}

// An output array with a capacity above 0 must be given.
inline bool output_present(const void *array, size_t capacity) {
    return array != nullptr || capacity == 0;
}

} // namespace rpcalc::frame
