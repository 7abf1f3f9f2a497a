/*
 * Interpolates a tabulated coefficient linearly in its logarithm, scanning the points upward from
 * the lowest energy.
 */
#include "shielding/log_log_table.h"

namespace rpcalc::shielding {

LogLookup interpolate_log_table(const LogTable &table, double ln_e) {
    const double *x = table.ln_e;
    const double *y = table.ln_value;
    if (ln_e < x[0]) return {LogLookupStatus::BELOW_TABLE, 0.0};
    if (ln_e == x[0]) return {LogLookupStatus::INSIDE, std::exp(y[0])};
    for (int k = 1; k < table.count; ++k) {
        // At an edge pair the first point already catches that energy, so x[k] - x[k - 1] is not 0
        // here.
        if (ln_e <= x[k]) {
            const double t = (ln_e - x[k - 1]) / (x[k] - x[k - 1]);
            return {LogLookupStatus::INSIDE, std::exp(y[k - 1] + t * (y[k] - y[k - 1]))};
        }
    }
    return {LogLookupStatus::ABOVE_TABLE, 0.0};
}

} // namespace rpcalc::shielding
