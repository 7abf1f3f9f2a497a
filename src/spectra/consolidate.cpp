/*
 * Splits a 1-based list into runs in one pass, comparing neighbours only.
 */
#include "spectra/consolidate.h"

namespace rpcalc::spectra {

int consolidate(const double *values, int *heads, int *distances, int n) {
    if (n < 1) return 0;
    heads[1] = 1;
    int m = 1;
    int distance = 0;
    for (int k = 2; k <= n; ++k) {
        if (values[k] == values[k - 1]) {
            ++distance;
        } else {
            distance = 0;
            // Values 5, 5, 7 give heads 1, 3, distances[2..3] = 1, 0 and m = 2.
            heads[++m] = k;
        }
        distances[k] = distance;
    }
    return m;
}

} // namespace rpcalc::spectra
