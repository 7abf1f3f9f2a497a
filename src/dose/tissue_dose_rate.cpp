#include "dose/tissue_dose_rate.h"

#include "data/nuclide_lookup.h"
#include "dose/dose_estimates.h"

namespace rpcalc::dose {

core::Result<double> tissue_dose_rate_per_bq(int row, double floor_ev, core::FailureValue failed) {
    // 1-based, as the estimates take them; about 10 KB on the stack.
    double energy[data::MAX_LINES_PER_NUCLIDE + 1];
    double intensity[data::MAX_LINES_PER_NUCLIDE + 1];
    int n = 0;
    for (const data::LineSpan &span : {data::gamma_lines(row), data::xray_lines(row)}) {
        for (int k = 0; k < span.count; ++k) {
            if (!(span.energy_ev[k] > floor_ev)) continue;
            ++n;
            energy[n] = span.energy_ev[k];
            intensity[n] = span.intensity[k];
        }
    }
    // Every line kept is above 0 eV, so the estimate's own floor of 0 keeps
    // them all.
    return dose_rate_per_becquerel({energy, intensity, n}, 0, failed);
}

} // namespace rpcalc::dose
