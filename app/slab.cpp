#include "slab.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cli_error.h"
#include "library_errors.h"
#include "rpcalc.h"
#include "units.h"

namespace rpcalc::cli {

void load_shield(const std::vector<MixComponent> &mix, double density, double thickness_cm) {
    if (mix.size() > 99)
        throw UsageError("a shield has at most 99 components, not " + std::to_string(mix.size()));
    // The two arrays run in parallel: density and thickness first, then row and weight of each
    // component, then a pair of zeros as the end mark. Two components give four entries in each
    // array.
    std::vector<double> a{density}, b{thickness_cm};
    for (const MixComponent &c : mix) {
        a.push_back(c.row);
        b.push_back(c.weight);
    }
    a.push_back(0);
    b.push_back(0);
    int r = LOAD_SHIELD(a.data(), b.data());
    if (r < 0) check_result("LOAD_SHIELD", r);
}

// Loads the slab and sets every line's attenuation, buildup and shielded
// dose rate; returns the totals.
Totals attenuate(std::vector<LineResult> &results, const std::vector<MixComponent> &mix,
                 double density, double thickness_cm, bool with_buildup) {
    load_shield(mix, density, thickness_cm);
    Totals totals;
    for (LineResult &r : results) {
        // The results are reused from trial to trial, so values of the previous thickness must go.
        // An absorbed line keeps these zeros and adds nothing to the total.
        r.buildup.reset();
        r.beyond_table = false;
        r.mu_per_cm = r.mfp = r.transmission = 0;
        if (!r.absorbed) {
            r.mu_per_cm = check_result("PHOTONATTEN", PHOTONATTEN(r.line.energy_ev));
            r.mfp = check_result("GETMFP", GETMFP(r.line.energy_ev));
            r.transmission = std::exp(-r.mfp);
            if (with_buildup) {
                double b = GETBUILDUP(r.line.energy_ev, r.mfp);
                // This value marks a depth past the table and must be caught before check_result
                // sees it. The buildup then stays empty and counts as 1.
                if (b == -10.0)
                    r.beyond_table = true;
                else
                    r.buildup = check_result("GETBUILDUP", b);
            }
        }
        r.shielded = r.unshielded * r.transmission * r.buildup.value_or(1.0);
        totals.shielded += r.shielded;
        if (r.beyond_table) totals.beyond_table += r.shielded;
    }
    return totals;
}

// The thinnest slab (to 1e-4 relative) behind which the total dose rate is
// at most target_sv_h. Bisection: the dose rate falls as the slab grows.
// Doubling from 1 mm passes any distance, and halving reaches the smallest
// subnormal, in about 1,100 steps: a search still open after the cap (a
// slab that stops everything at any thickness above 0) has no answer.
double thickness_for_target(std::vector<LineResult> &results, const std::vector<MixComponent> &mix,
                            double density, bool with_buildup, double target_sv_h,
                            double distance_cm) {
    constexpr int MAX_STEPS = 1200;
    const auto no_thickness = [&] {
        return UsageError("no slab thickness brings the dose rate down to " +
                          format_quantity(target_sv_h, Dimension::DoseRate) + " within " +
                          std::to_string(MAX_STEPS) + " steps of the search");
    };
    if (attenuate(results, mix, density, 0, with_buildup).shielded <= target_sv_h) return 0;
    double low = 0, high = std::min(0.1, distance_cm); // cm
    for (int step = 0; attenuate(results, mix, density, high, with_buildup).shielded > target_sv_h;
         ++step) {
        if (high >= distance_cm)
            throw UsageError("no slab that fits within " +
                             format_quantity(distance_cm, Dimension::Length) +
                             " brings the dose rate down to " +
                             format_quantity(target_sv_h, Dimension::DoseRate));
        if (step == MAX_STEPS) throw no_thickness();
        low = high;
        high = std::min(2 * high, distance_cm);
    }
    for (int step = 0; high - low > 1e-4 * high; ++step) {
        if (step == MAX_STEPS) throw no_thickness();
        double middle = 0.5 * (low + high);
        if (attenuate(results, mix, density, middle, with_buildup).shielded > target_sv_h)
            low = middle;
        else
            high = middle;
    }
    return high;
}

} // namespace rpcalc::cli
