// The dose rate at 1 m per becquerel of one nuclide (soft-tissue energy
// absorption, the quantity of the dose estimates) with a floor of any double
// value, read from the built-in lines rather than from a line export, so that
// no stored floor takes part.
#pragma once

#include "core/status.h"

namespace rpcalc::dose {

// Sv/h at 1 m per Bq from the gamma and x-ray lines of head row `row` whose
// energy lies strictly above floor_ev; a line the absorption table refuses
// (only on a fault of the tables) enters the sum as failed(status), as in the
// dose estimates.
core::Result<double> tissue_dose_rate_per_bq(int row, double floor_ev, core::FailureValue failed);

} // namespace rpcalc::dose
