/*
 * Each lookup turns eV into ln(E / 1 MeV) and interpolates in its own table through one shared
 * routine. That routine rejects energies not above 0, answers from the shared fit below the table
 * and fails above it. The two from_fit queries repeat the below-table test, so a caller can tell
 * which source answered.
 */
#include "shielding/absorption_coefficients.h"

#include <cmath>

#include "data/attenuation_data.h"
#include "shielding/log_log_table.h"

namespace rpcalc::shielding {
namespace {

constexpr LogTable TISSUE{data::TISSUE_ABSORPTION_LN_E, data::TISSUE_ABSORPTION_LN_MU_EN,
                          data::TISSUE_ABSORPTION_ROW_COUNT};
constexpr LogTable AIR{data::AIR_ABSORPTION_LN_E, data::AIR_ABSORPTION_LN_MU_EN,
                       data::AIR_ABSORPTION_ROW_COUNT};

core::Result<double> absorption(const LogTable &table, double energy_ev) {
    if (energy_ev <= 0) return core::failure<double>(core::Status::energy_not_positive);
    const double d = ln_energy_mev(energy_ev);
    const LogLookup found = interpolate_log_table(table, d);
    switch (found.status) {
    case LogLookupStatus::BELOW_TABLE:
        return core::success(low_energy_absorption_fit(d));
    case LogLookupStatus::ABOVE_TABLE:
        return core::failure<double>(core::Status::energy_above_table);
    case LogLookupStatus::INSIDE:
        break;
    }
    return core::success(found.value);
}

// The test for > 0 comes first because the logarithm needs it; an energy equal to the first point
// is not below.
bool below_table(const LogTable &table, double energy_ev) {
    return energy_ev > 0 && ln_energy_mev(energy_ev) < table.ln_e[0];
}

} // namespace

double low_energy_absorption_fit(double ln_e) {
    const double d = ln_e;
    // At 1 keV ln_e is -6.908, the exponent comes to about 8.21 and the result to about 3690
    // cm^2/g.
    return std::exp(0.0197 * d * d * d + 0.233 * d * d - 2.1729 * d - 11.421);
}

core::Result<double> tissue_absorption(double energy_ev) {
    return absorption(TISSUE, energy_ev);
}

core::Result<double> air_absorption(double energy_ev) {
    return absorption(AIR, energy_ev);
}

bool tissue_absorption_from_fit(double energy_ev) {
    return below_table(TISSUE, energy_ev);
}

bool air_absorption_from_fit(double energy_ev) {
    return below_table(AIR, energy_ev);
}

} // namespace rpcalc::shielding
