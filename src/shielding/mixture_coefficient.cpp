/*
 * Sums weighted table coefficients over three parallel arrays that carry no length, the energies
 * also marking where the list ends.
 */
#include "shielding/mixture_coefficient.h"

namespace rpcalc::shielding {

core::Result<double> mixture_coefficient(const int *rows, const double *energies,
                                         const double *weights, CoefficientColumn column,
                                         core::FailureValue failed) {
    // "Not greater than 0" holds for NaN too: a NaN ends the list.
    if (!(energies[0] > 0)) return core::failure<double>(core::Status::energy_not_positive);
    double sum = 0.0;
    int i = 0;
    for (;;) {
        const core::Result<double> c = material_coefficient(rows[i], energies[i], column);
        sum = sum + (c.ok() ? c.value : failed(c.status)) * weights[i];
        i = i + 1;
        // Tested before energies[i] is read: a full list of 100 still needs its end mark at
        // energies[100], while energies[101] is never touched.
        if (i > MAX_MIXTURE_COMPONENTS) return core::failure<double>(core::Status::list_too_long);
        if (!(energies[i] > 0)) return core::success(sum);
    }
}

} // namespace rpcalc::shielding
