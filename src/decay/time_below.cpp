/*
 * Computes totals as weighted sums of the atoms that decay_mixture returns, then searches them for
 * the last drop below a threshold. Evaluator ties the table, workspace, weights and caller's
 * scratch together, and each of its calls overwrites that scratch. time_below fills a grid of
 * totals in chunks, rejects non-finite ones, scales a relative threshold, and scans for the last
 * point not below it. That point decides between an early return and a bisection. A failure sets
 * status and returns at once with the fields filled so far.
 */
#include "decay/time_below.h"

#include <cmath>

#include "decay/time_grid.h"

namespace rpcalc::decay {

namespace {

// Most times decayed in one call while scanning the grid.
constexpr std::size_t CHUNK = 64;

struct Evaluator {
    const data::NuclideTableView &table;
    MixtureWorkspace &ws;
    const double *weights;
    double *atoms; // scratch: members * times
    std::size_t capacity;
    int members;

    // The totals at times[0 .. count - 1] (count * members <= capacity).
    bool totals(const double *times, std::size_t count, double *out) {
        // Filled by the call but not used here; its size limits count to CHUNK.
        double fission_grams[CHUNK];
        if (decay_mixture(table, ws, times, count, atoms, fission_grams, 1) != core::Status::ok)
            return false;
        for (std::size_t t = 0; t < count; ++t) {
            double sum = 0;
            // Atoms lie member by member, count times each: with count 64, member 2 at time 5 is
            // atoms[133].
            for (int m = 0; m < members; ++m)
                sum += atoms[static_cast<std::size_t>(m) * count + t] * weights[m];
            out[t] = sum;
        }
        return true;
    }

    bool total_at(double t_s, double &total) { return totals(&t_s, 1, &total); }

    // The member with the largest part of the total at t_s.
    bool keeper_at(double t_s, int &keeper, double &part) {
        double fission_grams = 0;
        if (decay_mixture(table, ws, &t_s, 1, atoms, &fission_grams, 1) != core::Status::ok)
            return false;
        keeper = 0;
        part = atoms[0] * weights[0];
        // With a single time the stride is 1, so atoms[m] is member m. The strict comparison
        // leaves a tie with the lower index.
        for (int m = 1; m < members; ++m) {
            const double p = atoms[m] * weights[m];
            if (p > part) keeper = m, part = p;
        }
        return true;
    }
};

} // namespace

BelowResult time_below(const data::NuclideTableView &table, MixtureWorkspace &ws,
                       const double *weights, double threshold, bool relative, double *scratch,
                       std::size_t scratch_count) {
    BelowResult result{};
    result.outcome = BelowOutcome::from_start;
    const int members = ws.member_count;
    result.keeper = -1;
    result.threshold = threshold;
    if (members <= 0) return result; // nothing, below any threshold above 0
    Evaluator e{table, ws, weights, scratch, scratch_count, members};
    // Times per call that fit the scratch: 1000 doubles and 30 members give 33, while 10000 would
    // give 333 and are cut to 64.
    std::size_t chunk = scratch_count / static_cast<std::size_t>(members);
    chunk = chunk < 1 ? 1 : chunk < CHUNK ? chunk : CHUNK;

    double grid[BELOW_GRID_POINTS + 1];
    make_time_grid(BELOW_FIRST_S, BELOW_HORIZON_S, BELOW_GRID_POINTS, grid);
    const double *times = grid + 1; // make_time_grid writes t[1 .. points]
    double totals[BELOW_GRID_POINTS];
    for (std::size_t from = 0; from < static_cast<std::size_t>(BELOW_GRID_POINTS); from += chunk) {
        const std::size_t left = static_cast<std::size_t>(BELOW_GRID_POINTS) - from;
        if (!e.totals(times + from, left < chunk ? left : chunk, totals + from)) {
            result.status = core::Status::decay_failed;
            return result;
        }
    }
    result.initial_value = totals[0];
    // Must come before the scan, where a NaN would pass for a total at or above the threshold.
    for (double total : totals)
        if (!std::isfinite(total)) {
            result.status = core::Status::total_not_finite;
            return result;
        }
    if (relative) {
        if (!(result.initial_value > 0)) {
            result.status = core::Status::zero_initial_total;
            return result;
        }
        // A fraction of 0.1 and an initial total of 5000 compare against 500.
        threshold *= result.initial_value;
    }
    result.threshold = threshold;
    int last_above = -1;
    for (int i = 0; i < BELOW_GRID_POINTS; ++i) {
        if (i == 0 || totals[i] > result.peak_value) {
            result.peak_value = totals[i];
            result.peak_time_s = times[i];
        }
        // Later points overwrite earlier ones, so a dip below the threshold followed by a rise
        // above it is not taken as the answer. A total equal to the threshold counts as above.
        if (!(totals[i] < threshold)) last_above = i;
    }
    if (last_above < 0) {
        result.value = totals[0];
        if (!e.keeper_at(0.0, result.keeper, result.keeper_value))
            result.status = core::Status::decay_failed;
        return result;
    }
    // No later grid point is left to bracket a crossing.
    if (last_above == BELOW_GRID_POINTS - 1) {
        result.outcome = BelowOutcome::not_reached;
        result.time_s = BELOW_HORIZON_S; // the grid's last time, up to rounding
        result.value = totals[last_above];
        if (!e.keeper_at(times[last_above], result.keeper, result.keeper_value))
            result.status = core::Status::decay_failed;
        return result;
    }
    // The crossing lies between the last time at or above the threshold and
    // the next grid time, below it.
    double low = times[last_above];
    double high = times[last_above + 1];
    double high_value = totals[last_above + 1];
    // Either width ends the loop. Neighbouring grid times differ by about 5%, so a crossing near
    // 1e6 s takes about 16 halvings. If low stays 0, the relative width never shrinks, and the
    // absolute one ends the search.
    while (high - low > BELOW_RELATIVE * high && high - low > BELOW_ABSOLUTE_S) {
        if (result.steps == BELOW_MAX_STEPS) {
            result.status = core::Status::search_step_limit;
            return result;
        }
        ++result.steps;
        const double middle = 0.5 * (low + high);
        double value = 0;
        if (!e.total_at(middle, value)) {
            result.status = core::Status::decay_failed;
            return result;
        }
        if (value < threshold) {
            high = middle;
            high_value = value;
        } else {
            low = middle; // NaN counts as not below
        }
    }
    result.outcome = BelowOutcome::found;
    // The upper end was itself evaluated as below the threshold, so value belongs to exactly this
    // time.
    result.time_s = high;
    result.value = high_value;
    if (!e.keeper_at(low, result.keeper, result.keeper_value))
        result.status = core::Status::decay_failed;
    return result;
}

} // namespace rpcalc::decay
