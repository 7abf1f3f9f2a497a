// The earliest time after which a quantity of a decaying mixture stays below
// a threshold. The quantity is linear in the members' atoms (a weight per
// atom of each member: activity, mass, a dose rate, an ingestion dose), and
// need not fall from the start: progeny that grow in can make it rise first.
// The search takes the totals on a log-spaced grid, finds the last time at
// or above the threshold and bisects the crossing after it.
#pragma once

#include <cstddef>

#include "core/status.h"
#include "data/nuclide_lookup.h"
#include "decay/mixture_decay.h"

namespace rpcalc::decay {

// The grid: 0, then BELOW_GRID_POINTS - 1 times from BELOW_FIRST_S to
// BELOW_HORIZON_S, evenly spaced in log t.
inline constexpr int BELOW_GRID_POINTS = 1000;
inline constexpr double BELOW_FIRST_S = 1e-3;
inline constexpr double BELOW_HORIZON_S = 1e18; // about 3e10 years
// The bisection stops at this relative width, or at BELOW_ABSOLUTE_S (a
// crossing right after time 0), or after BELOW_MAX_STEPS steps.
inline constexpr double BELOW_RELATIVE = 1e-6;
inline constexpr double BELOW_ABSOLUTE_S = 1e-12;
inline constexpr int BELOW_MAX_STEPS = 200;

// The search's answer, not a failure (failures are BelowResult::status).
enum class BelowOutcome { from_start, found, not_reached };

struct BelowResult {
    // ok, or zero_initial_total (a relative threshold of a total 0 at time
    // 0), total_not_finite (a total on the grid), search_step_limit (the
    // bisection did not settle), decay_failed (the decay of the listed
    // mixture failed).
    core::Status status;
    BelowOutcome outcome;
    double time_s;        // found: the crossing; from_start 0; not_reached the horizon
    double value;         // the total at time_s
    double initial_value; // the total at time 0
    double threshold;     // the threshold compared (a relative one times the initial total)
    double peak_time_s;   // the grid time of the largest total
    double peak_value;
    int keeper;          // the member with the largest part of the total at the last
                         // time it is at or above the threshold (time 0 when from_start)
    double keeper_value; // that part
    int steps;           // bisection steps taken
};

// After list_mixture on ws: the search with weights[m] the quantity per atom
// of member m. A relative threshold is a fraction of the total at time 0.
// scratch holds scratch_count doubles (at least the member count).
BelowResult time_below(const data::NuclideTableView &table, MixtureWorkspace &ws,
                       const double *weights, double threshold, bool relative, double *scratch,
                       std::size_t scratch_count);

} // namespace rpcalc::decay
