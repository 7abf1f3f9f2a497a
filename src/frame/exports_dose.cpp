// Exports of the dose estimates.
#include "rpcalc.h"

#include "dose/dose_estimates.h"
#include "frame/energy_floor.h"

extern "C" {

// The energy floor is read afresh on each call, so SETENERGYMIN between two calls can change the
// result for the same nuclide. GETSV and GETMCNPWT work the same way.
double GETDOSE(int Z, int A, int state) {
    return rpcalc::dose::nuclide_dose_rate_per_becquerel(Z, A, state,
                                                         rpcalc::frame::energy_floor());
}

double GETSV(int Z, int A, int state, double activity_bq) {
    return rpcalc::dose::nuclide_dose_rate(Z, A, state, rpcalc::frame::energy_floor(), activity_bq);
}

double GETMCNPWT(int Z, int A, int state) {
    return rpcalc::dose::nuclide_photons_per_decay(Z, A, state, rpcalc::frame::energy_floor());
}

} // extern "C"
