// The soft-tissue dose rates per becquerel of the nuclides that a
// workspace's decay calls meet, formed once per energy floor and kept from
// call to call in the workspace.
#pragma once

#include <cstdint>

#include "data/nuclide_lookup.h"

namespace rpcalc::frame {

struct KeptDoseRates {
    // The floor (eV) of the current generation; a call with another floor
    // (by its bits) starts the next one.
    double floor_ev;
    std::uint64_t generation;
    // Per head row: its rate, valid where its stamp equals generation.
    std::uint64_t stamp[data::ROW_TABLE_SIZE];
    double per_bq[data::ROW_TABLE_SIZE];
};

// Holds no rate (bytes of any content before).
void forget_dose_rates(KeptDoseRates &rates);

// The tissue dose rate per becquerel of head row `row` above floor_ev (a
// refused line counting with its export code, as in GETDOSE), formed on its
// first use for that floor and read back after.
double kept_dose_rate_per_bq(KeptDoseRates &rates, int row, double floor_ev);

} // namespace rpcalc::frame
