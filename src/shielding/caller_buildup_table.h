// A caller's table of buildup factors over photon energy and depth, read in
// place (no copy, no allocation): the option of the stateless dose functions
// that replaces the G-P factors. The rules are those of LOAD_BUILDUPT and
// GETBUILDUP: ln B linear in the energy between the table's energies (the
// first and last intervals extended outward), B linear in the depth between
// its depths, falling to 1 at depth 0. Past the largest depth the factor of
// the largest depth is used, with a note.
#pragma once

#include "core/status.h"

namespace rpcalc::shielding {

inline constexpr int CALLER_TABLE_MIN_COUNT = 3;
inline constexpr int CALLER_TABLE_MAX_ENERGIES = 500;
inline constexpr int CALLER_TABLE_MAX_DEPTHS = 498;

// Note bit: a depth beyond the caller's table took its largest depth's factor.
inline constexpr unsigned BEYOND_CALLER_TABLE = 256u;

struct CallerBuildupTable {
    const double *energies_ev; // energy_count, strictly ascending, > 0, finite
    const double *depths_mfp;  // depth_count, strictly ascending, > 0, finite
    const double *factors;     // factors[d * energy_count + e], > 0, finite
    int energy_count;
    int depth_count;
};

// A table whose factors pointer is null is no table.
inline bool has_table(const CallerBuildupTable &table) {
    return table.factors != nullptr;
}

// True when the table follows the rules above (counts 3..500 energies,
// 3..498 depths, arrays present, axes ascending, values finite and > 0).
bool valid_caller_table(const CallerBuildupTable &table);

struct CallerBuildup {
    double factor; // B >= 0 (0 when an extrapolated logarithm overflowed)
    unsigned notes;
    core::Status status; // ok, or result_overflow: the factor is beyond the double range
};

// B at energy_ev (> 0) and depth_mfp (>= 0) of a valid table.
CallerBuildup caller_table_factor(const CallerBuildupTable &table, double energy_ev,
                                  double depth_mfp);

} // namespace rpcalc::shielding
