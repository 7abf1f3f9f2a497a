// Argument checks shared by the functions of the stateless interface.
#pragma once

#include <cmath>

#include "data/nuclide_lookup.h"
#include "nuclide/nuclide_names.h"
#include "nuclide/properties.h"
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
    if (unit != RPCALC_UNIT_ATOMS && unit != RPCALC_UNIT_GRAMS && unit != RPCALC_UNIT_BECQUERELS)
        return RPCALC_ERROR_BAD_UNIT;
    if (!std::isfinite(value) || value < 0) return RPCALC_ERROR_BAD_AMOUNT;
    const data::NuclideRecord &r = data::record(row);
    if (unit == RPCALC_UNIT_ATOMS) {
        atoms = value;
    } else if (unit == RPCALC_UNIT_GRAMS) {
        atoms = value / (r.atomic_mass_u * nuclide::ATOMIC_MASS_UNIT_G);
    } else {
        if (r.decay_constant_per_s == 0.0) return RPCALC_ERROR_NOT_RADIOACTIVE;
        atoms = value / r.decay_constant_per_s;
    }
    return std::isfinite(atoms) ? RPCALC_OK : RPCALC_ERROR_OVERFLOW;
}

inline double grams_of_atoms(int row, double atoms) {
    return atoms * (data::record(row).atomic_mass_u * nuclide::ATOMIC_MASS_UNIT_G);
}

inline double becquerels_of_atoms(int row, double atoms) {
    return atoms * data::record(row).decay_constant_per_s;
}

// An output array with a capacity above 0 must be given.
inline bool output_present(const void *array, size_t capacity) {
    return array != nullptr || capacity == 0;
}

} // namespace rpcalc::frame
