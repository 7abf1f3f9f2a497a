// Point-isotropic exposure buildup factors from the built-in G-P coefficients.
//
// Rules (each reported through a note bit where it applies):
// - Energy: the factor is evaluated at the two neighbouring tabulated energies
//   of the medium and ln B is interpolated linearly in ln E.
// - Below the medium's lowest tabulated energy (15 keV; 30 keV for lead and
//   uranium) the factor of that lowest energy is used (BUILDUP_BELOW_TABLE).
// - Above the highest (15 MeV) the factor of 15 MeV is used
//   (BUILDUP_ABOVE_TABLE); no radionuclide line lies there.
// - Depth: the G-P form is fitted for 0..40 mfp. Past 40 mfp ln B continues
//   along the straight line through its values at 35 and 40 mfp, never the raw
//   form, which can explode (BUILDUP_PAST_FIT_DEPTH); a continuation that falls
//   below 1 is held at 1.
// - The depth is in mean free paths without coherent scattering, the mean free
//   path the coefficients were fitted for.
// Reentrant: reads constant tables only.
#pragma once

#include "core/status.h"
#include "data/buildup_data.h"

namespace rpcalc::shielding {

enum BuildupNote : unsigned {
    BUILDUP_NOTE_NONE = 0u,
    BUILDUP_PAST_FIT_DEPTH = 1u, // depth above 40 mfp: the continued slope
    BUILDUP_BELOW_TABLE = 2u,    // energy below the medium's lowest: its factor
    BUILDUP_ABOVE_TABLE = 4u,    // energy above 15 MeV: the 15 MeV factor
    BUILDUP_SUSPECT_ROW = 8u,    // a row listed as suspect in the data report
};

struct BuildupResult {
    double factor;    // >= 1 (0 on error). Past about 900 mfp the largest
                      // factors (just above K edges) exceed the double range:
                      // +inf.
    double ln_factor; // ln of the factor, finite at any finite depth (0 on error)
    unsigned notes;   // BuildupNote bits
    // ok, or unknown_medium, energy_not_positive (not positive or not
    // finite), depth_out_of_table (negative or not finite).
    core::Status status = core::Status::ok;

    constexpr bool ok() const { return status == core::Status::ok; }
};

// The result of a failure: no factor.
constexpr BuildupResult failed_buildup(core::Status status) {
    return {0.0, 0.0, 0u, status};
}

// Media 0..GP_MEDIUM_COUNT-1 of the built-in tables.
int gp_medium_count();
const char *gp_medium_name(int medium); // nullptr outside the range

// Index of a medium by name ("water", "Iron", "CONCRETE"); unknown_medium
// when the tables hold none of that name.
core::Result<int> find_gp_medium(const char *name);

// The raw G-P form at depth mfp >= 0 (no 40-mfp rule): 1 at depth 0.
double gp_form(const data::GpRow &row, double mfp);

// The straight continuation of ln B past the fitted depth: ln B at 40 mfp
// and its slope from 35 mfp, the same for every depth.
struct GpContinuation {
    double at_end;
    double slope;
};

// The factor of one medium at one photon energy with everything that does not
// depend on the depth resolved once: the rows bracketing the energy, the
// weight between them in ln E, the energy's notes and, once a depth past the
// fit has needed them, the rows' continuations. gp_buildup and
// equivalent_z_buildup are a resolution followed by buildup_ln_at, so a
// factor from a kept resolution is theirs bit for bit. A zeroed one is
// unresolved (resolved false).
struct BuildupAtEnergy {
    core::Status status; // ok, or the failure of the medium or energy
    bool resolved;       // false: not worked out yet
    bool interpolated;   // rows[0] and rows[1] weighted by t; else rows[1] alone
    bool continued[2];   // continuation[i] worked out
    double t;            // weight of rows[1] in ln E
    unsigned notes;      // of the energy: edges, suspect rows, a held Z_eq
    data::GpRow rows[2]; // below and above the energy
    GpContinuation continuation[2];
    // A mixture's rows interpolated between two elements' (equivalent Z):
    // bracket[i] the GP_ROWS indices of the two, whose factors at each depth
    // bound row i's. The interpolated coefficients can combine into a form
    // that neither element has (a c x^a growing past both, near K edges);
    // its ln B is held at most at the larger of the two elements' ln B at
    // that depth (held from above only, so that it never exceeds what the
    // form gives and the bounds of gp_bounds stay bounds).
    // (The two elements' continuations are worked out at each use: kept,
    // they would take room in every scene line's cache for rare depths.)
    bool bracketed;
    int bracket[2][2];
};

// A built-in medium at a photon energy (eV): unknown_medium,
// energy_not_positive (not positive or not finite).
BuildupAtEnergy gp_at_energy(int medium, double energy_ev);

// ln B of a resolution of status ok at depth mfp >= 0 and finite; adds the
// energy's notes and BUILDUP_PAST_FIT_DEPTH to notes. Works out a row's
// continuation at its first use past the fit and keeps it in b.
double buildup_ln_at(BuildupAtEnergy &b, double mfp, unsigned &notes);

// The buildup factor of a medium at a photon energy (eV) and depth (mfp).
BuildupResult gp_buildup(int medium, double energy_ev, double mfp);

} // namespace rpcalc::shielding
