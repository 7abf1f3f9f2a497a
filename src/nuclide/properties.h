// Single-nuclide property queries on a head row of the nuclide table.
#pragma once

namespace rpcalc::nuclide {

// Mass of one unified atomic mass unit (g).
inline constexpr double ATOMIC_MASS_UNIT_G = 1.660540187e-24;
// 1 / ln 2: the mean life divided by it gives the half-life.
inline constexpr double MEAN_LIFE_PER_HALF_LIFE = 1.442695041;

double half_life_s(int row);
// Activity (Bq) of a mass (g); 0 when the atom's mass is 0.
double activity_bq(int row, double mass_g);
// Mass (g) of an activity (Bq); 0 for a nuclide that does not decay.
double mass_g(int row, double activity_bq);
// Committed ingestion dose (Sv) of a mass (g); 0 when the atom's mass is 0.
double ingestion_dose_sv(int row, double mass_g);

} // namespace rpcalc::nuclide
