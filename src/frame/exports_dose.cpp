// Exports of the dose estimates.
#include "rpcalc.h"

#include "dose/dose_estimates.h"
#include "frame/energy_floor.h"
#include "frame/legacy_codes.h"

using rpcalc::frame::legacy_double;
using rpcalc::frame::legacy_value;

extern "C" {

double GETDOSE(int Z, int A, int state) {
    // The floor is read at each call, so a new SETENERGYMIN value takes effect at the next one. A
    // refused line counts in the sum with its code from legacy_value.
    return legacy_double(rpcalc::dose::nuclide_dose_rate_per_becquerel(
        Z, A, state, rpcalc::frame::energy_floor(), legacy_value));
}

double GETSV(int Z, int A, int state, double activity_bq) {
    return legacy_double(rpcalc::dose::nuclide_dose_rate(Z, A, state, rpcalc::frame::energy_floor(),
                                                         activity_bq, legacy_value));
}

double GETMCNPWT(int Z, int A, int state) {
    // No failure value is passed here, unlike in the two dose exports above.
    return legacy_double(
        rpcalc::dose::nuclide_photons_per_decay(Z, A, state, rpcalc::frame::energy_floor()));
}

} // extern "C"
