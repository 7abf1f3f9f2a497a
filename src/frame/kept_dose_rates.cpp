#include "frame/kept_dose_rates.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "dose/tissue_dose_rate.h"
#include "frame/legacy_codes.h"

namespace rpcalc::frame {

void forget_dose_rates(KeptDoseRates &rates) {
    rates.floor_ev = std::nan("");
    rates.generation = 1;
    std::fill(rates.stamp, rates.stamp + data::ROW_TABLE_SIZE, std::uint64_t{0});
}

double kept_dose_rate_per_bq(KeptDoseRates &rates, int row, double floor_ev) {
    if (std::bit_cast<std::uint64_t>(floor_ev) != std::bit_cast<std::uint64_t>(rates.floor_ev)) {
        ++rates.generation; // 64 bits: never wraps
        rates.floor_ev = floor_ev;
    }
    if (rates.stamp[row] != rates.generation) {
        // The dose exports' numbers for a refused line, so that the rate per
        // becquerel is GETDOSE's.
        rates.per_bq[row] =
            legacy_double(dose::tissue_dose_rate_per_bq(row, floor_ev, legacy_value));
        rates.stamp[row] = rates.generation;
    }
    return rates.per_bq[row];
}

} // namespace rpcalc::frame
