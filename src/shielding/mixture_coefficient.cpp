#include "shielding/mixture_coefficient.h"

#include "core/result_codes.h"

namespace rpcalc::shielding {

double mixture_coefficient(const int *rows, const double *energies, const double *weights,
                           CoefficientColumn column) {
    // "Not greater than 0" holds for NaN too: a NaN ends the list.
    if (!(energies[0] > 0)) return ENERGY_NOT_POSITIVE;
    double sum = 0.0;
    int i = 0;
    for (;;) {
        sum = sum + material_coefficient(rows[i], energies[i], column) * weights[i];
        i = i + 1;
        if (i > MAX_MIXTURE_COMPONENTS) return LIST_TOO_LONG;
        if (!(energies[i] > 0)) return sum;
    }
}

} // namespace rpcalc::shielding
