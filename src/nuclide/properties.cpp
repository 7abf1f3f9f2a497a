/*
 * Derives half-life, activity, mass and ingestion dose from one head row. The row must be valid,
 * since it is used without a check.
 */
#include "nuclide/properties.h"

#include "data/nuclide_lookup.h"

namespace rpcalc::nuclide {

double half_life_s(int row) {
    return data::record(row).mean_life_s / MEAN_LIFE_PER_HALF_LIFE;
}

double activity_bq(int row, double mass_g) {
    const data::NuclideRecord &r = data::record(row);
    const double atom_g = r.atomic_mass_u * ATOMIC_MASS_UNIT_G;
    if (atom_g == 0.0) return 0.0;
    return (r.decay_constant_per_s * mass_g) / atom_g;
}

double mass_g(int row, double activity_bq) {
    const data::NuclideRecord &r = data::record(row);
    // A stable nuclide has no mass for a given activity; this avoids dividing by zero.
    if (r.decay_constant_per_s == 0.0) return 0.0;
    return (r.atomic_mass_u * activity_bq * ATOMIC_MASS_UNIT_G) / r.decay_constant_per_s;
}

double ingestion_dose_sv(int row, double mass_g) {
    const data::NuclideRecord &r = data::record(row);
    const double atom_g = r.atomic_mass_u * ATOMIC_MASS_UNIT_G;
    if (atom_g == 0.0) return 0.0;
    // Decay constant times atom count is the activity in Bq, which the coefficient turns into Sv.
    return (r.decay_constant_per_s * r.ingestion_sv_per_bq * mass_g) / atom_g;
}

} // namespace rpcalc::nuclide
