#include "shielding/caller_buildup_table.h"

#include <cmath>

namespace rpcalc::shielding {
namespace {

constexpr double MAX_LN_FACTOR = 700.0; // exp of more comes near overflow

bool ascending_positive(const double *values, int count) {
    for (int i = 0; i < count; ++i)
        if (!(values[i] > 0) || !std::isfinite(values[i]) ||
            (i > 0 && !(values[i] > values[i - 1])))
            return false;
    return true;
}

// ln B of depth row d at the energy: linear in the energy within interval h.
double ln_factor_at(const CallerBuildupTable &t, int d, int h, double w) {
    const double *row = t.factors + static_cast<long>(d) * t.energy_count;
    return std::log(row[h]) + w * (std::log(row[h + 1]) - std::log(row[h]));
}

} // namespace

bool valid_caller_table(const CallerBuildupTable &t) {
    if (t.energies_ev == nullptr || t.depths_mfp == nullptr || t.factors == nullptr) return false;
    if (t.energy_count < CALLER_TABLE_MIN_COUNT || t.energy_count > CALLER_TABLE_MAX_ENERGIES ||
        t.depth_count < CALLER_TABLE_MIN_COUNT || t.depth_count > CALLER_TABLE_MAX_DEPTHS)
        return false;
    if (!ascending_positive(t.energies_ev, t.energy_count) ||
        !ascending_positive(t.depths_mfp, t.depth_count))
        return false;
    for (long i = 0; i < static_cast<long>(t.energy_count) * t.depth_count; ++i)
        if (!(t.factors[i] > 0) || !std::isfinite(t.factors[i])) return false;
    return true;
}

CallerBuildup caller_table_factor(const CallerBuildupTable &t, double energy_ev, double depth_mfp) {
    CallerBuildup out{1.0, 0u, core::Status::ok};
    if (!(depth_mfp > 0)) return out;
    // The energy interval h, h + 1; the first and last extend outward.
    int h = 0;
    while (h < t.energy_count - 2 && energy_ev >= t.energies_ev[h + 1])
        ++h;
    const double w = (energy_ev - t.energies_ev[h]) / (t.energies_ev[h + 1] - t.energies_ev[h]);
    // The depth interval: rows d - 1 and d around the depth, or the largest
    // row past it; below the first depth the factor falls to 1 at depth 0.
    const int last = t.depth_count - 1;
    if (depth_mfp >= t.depths_mfp[last]) {
        const double ln_b = ln_factor_at(t, last, h, w);
        if (!(ln_b <= MAX_LN_FACTOR)) return {0.0, 0u, core::Status::result_overflow};
        out.factor = std::exp(ln_b);
        if (depth_mfp > t.depths_mfp[last]) out.notes |= BEYOND_CALLER_TABLE;
        return out;
    }
    int d = 0;
    while (depth_mfp >= t.depths_mfp[d])
        ++d;
    const double upper_depth = t.depths_mfp[d];
    const double lower_depth = d > 0 ? t.depths_mfp[d - 1] : 0.0;
    const double ln_upper = ln_factor_at(t, d, h, w);
    const double ln_lower = d > 0 ? ln_factor_at(t, d - 1, h, w) : 0.0;
    if (!(ln_upper <= MAX_LN_FACTOR) || !(ln_lower <= MAX_LN_FACTOR))
        return {0.0, 0u, core::Status::result_overflow};
    const double m = (depth_mfp - lower_depth) / (upper_depth - lower_depth);
    out.factor = std::exp(ln_lower) + m * (std::exp(ln_upper) - std::exp(ln_lower));
    return out;
}

} // namespace rpcalc::shielding
