// Exports of the decay engine: DECAY adds one decayed parent to the inventory
// store and publishes the store; RESETMEM empties it.
#include "rpcalc.h"

#include "data/nuclide_lookup.h"
#include "decay/inventory_store.h"
#include "frame/energy_floor.h"
#include "frame/legacy_codes.h"
#include "inventory/decay_driver.h"

extern "C" {

int DECAY(double *result, int Z, int A, int state, double amount_g, double t_min_s, double t_max_s,
          int points, int mode) {
    // The values are positional, so their order has to follow DecayRequest. The energy floor is
    // read once here, so a SETENERGYMIN from another thread during the call does not change this
    // request.
    const rpcalc::inventory::DecayRequest request{Z,
                                                  A,
                                                  state,
                                                  amount_g,
                                                  t_min_s,
                                                  t_max_s,
                                                  points,
                                                  mode,
                                                  rpcalc::frame::energy_floor(),
                                                  rpcalc::frame::legacy_value};
    // A good result is returned as it is and a failure as its code, and some codes are positive:
    // too_many_nuclides gives 12, the same number as a successful result of 12.
    return rpcalc::frame::legacy_int(rpcalc::inventory::decay_into_inventory(
        rpcalc::data::builtin_table(), rpcalc::decay::inventory_store(), request, result));
}

// Empties the same store that DECAY fills, and returns 0 whatever it held before.
int RESETMEM(void) {
    rpcalc::decay::clear_inventory(rpcalc::decay::inventory_store());
    return 0;
}

} // extern "C"
