/*
 * Converts amounts of one nuclide through its atom count, taking the atomic mass and decay
 * constant from the table record of the row.
 */
#include "nuclide/amounts.h"

#include <cmath>

#include "data/nuclide_lookup.h"
#include "nuclide/properties.h"

namespace rpcalc::nuclide {

core::Status amount_in_atoms(int row, double given, AmountUnit unit, double &atoms) {
    if (!std::isfinite(given) || given < 0) return core::Status::bad_amount;
    // -0 is an amount of 0, and every result of it +0.
    const double value = given == 0.0 ? 0.0 : given;
    const data::NuclideRecord &r = data::record(row);
    switch (unit) {
    case AmountUnit::atoms:
        atoms = value;
        break;
    case AmountUnit::grams:
        atoms = value / (r.atomic_mass_u * ATOMIC_MASS_UNIT_G);
        break;
    case AmountUnit::becquerels:
        // Tested before dividing: a zero constant would give infinity, or NaN for an amount of 0.
        if (r.decay_constant_per_s == 0.0) return core::Status::not_radioactive;
        atoms = value / r.decay_constant_per_s;
        break;
    }
    // A finite input can still overflow: 1e300 g at 100 u is about 6e321 atoms. atoms then already
    // holds the infinity.
    return std::isfinite(atoms) ? core::Status::ok : core::Status::amount_overflow;
}

double grams_of_atoms(int row, double atoms) {
    return atoms * (data::record(row).atomic_mass_u * ATOMIC_MASS_UNIT_G);
}

double becquerels_of_atoms(int row, double atoms) {
    return atoms * data::record(row).decay_constant_per_s;
}

} // namespace rpcalc::nuclide
