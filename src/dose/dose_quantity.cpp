/*
 * Gives the dose quantity that one photon per cm^2 of a given energy produces. Air kerma is formed
 * from the absorption coefficient, and exposure and ambient dose equivalent are scaled from it;
 * effective dose is read from its own curves, and tissue kerma has a separate constant. A second
 * function tells whether the absorption coefficient behind a result came from the low-energy fit,
 * and has to follow the same choice of air or tissue per quantity.
 */
#include "dose/dose_quantity.h"

#include <cmath>

#include "data/conversion_data.h"
#include "shielding/absorption_coefficients.h"
#include "shielding/log_log_table.h"

namespace rpcalc::dose {
namespace {

constexpr double JOULE_PER_EV = 1.602176634e-19;
constexpr double GRAM_PER_KG = 1e3;
constexpr double SV_PER_PSV = 1e-12;
// Below this energy H*(10) and effective dose are taken as 0 (where their
// tables begin; H*(10)/Ka is 0.008 Sv/Gy there).
constexpr double CONVERSION_FLOOR_EV = 10e3;
// The tissue weighting of the existing dose-rate exports: 4.5916e-18 turns
// mu_en/rho (cm^2/g) * E (eV) into Sv/h at 1 m per photon emitted, that is per
// fluence rate 1 / (4 pi 1e4 cm^2) for an hour.
constexpr double TISSUE_FACTOR_SV_H_AT_1M = 4.5916e-18;
// Area of a sphere of 1 m radius, about 1.2566e5 cm^2: it turns a value per photon emitted at the
// centre into one per unit fluence.
constexpr double FOUR_PI_M2_IN_CM2 = 4.0 * 3.14159265358979323846 * 1e4;
constexpr double SECONDS_PER_HOUR = 3600.0;

// Gy cm^2 of air kerma per photon.
core::Result<double> air_kerma_per_fluence(double energy_ev) {
    const core::Result<double> mu_en = shielding::air_absorption(energy_ev);
    if (!mu_en.ok()) return mu_en;
    // At 1e6 eV with a coefficient of 0.0279 cm^2/g this is 1.602e-13 J * 0.0279 * 1e3, about
    // 4.47e-12 Gy cm^2.
    return core::success(energy_ev * JOULE_PER_EV * mu_en.value * GRAM_PER_KG);
}

// Log-log interpolation of a conversion curve; its last value above its end.
double curve_value(const double *ln_e, const double *ln_value, int count, double energy_ev) {
    const double x = shielding::ln_energy_mev(energy_ev);
    // Tested before the lookup, so that energies at or past the last point hold its value and do
    // not fall into the 0 returned below for a lookup that is not INSIDE.
    if (x >= ln_e[count - 1]) return std::exp(ln_value[count - 1]);
    const shielding::LogLookup found = shielding::interpolate_log_table({ln_e, ln_value, count}, x);
    return found.status == shielding::LogLookupStatus::INSIDE ? found.value : 0.0;
}

} // namespace

core::Result<double> fluence_to_quantity(DoseQuantity quantity, double energy_ev) {
    // Written as !(energy_ev > 0) so that NaN is refused along with 0 and negative energies;
    // exactly 20 MeV is accepted.
    if (!(energy_ev > 0) || !std::isfinite(energy_ev) || energy_ev > 20e6)
        return core::failure<double>(core::Status::energy_not_positive);
    switch (quantity) {
    case DoseQuantity::AIR_KERMA:
        return air_kerma_per_fluence(energy_ev);
    case DoseQuantity::EXPOSURE: {
        const core::Result<double> k = air_kerma_per_fluence(energy_ev);
        return k.ok() ? core::success(k.value / GRAY_PER_ROENTGEN) : k;
    }
    case DoseQuantity::AMBIENT_DOSE_EQUIVALENT: {
        // Returns before the air coefficient is asked for, so a failure of that table cannot
        // surface below the floor; exactly 10 keV goes on to the curve.
        if (energy_ev < CONVERSION_FLOOR_EV) return core::success(0.0);
        const core::Result<double> k = air_kerma_per_fluence(energy_ev);
        if (!k.ok()) return k;
        return core::success(k.value * curve_value(data::HSTAR10_PER_KERMA_LN_E,
                                                   data::HSTAR10_PER_KERMA_LN_VALUE,
                                                   data::HSTAR10_PER_KERMA_COUNT, energy_ev));
    }
    case DoseQuantity::EFFECTIVE_DOSE_AP:
    case DoseQuantity::EFFECTIVE_DOSE_ISO: {
        if (energy_ev < CONVERSION_FLOOR_EV) return core::success(0.0);
        const bool ap = quantity == DoseQuantity::EFFECTIVE_DOSE_AP;
        const double e = ap ? curve_value(data::EFFECTIVE_AP_PER_FLUENCE_LN_E,
                                          data::EFFECTIVE_AP_PER_FLUENCE_LN_VALUE,
                                          data::EFFECTIVE_AP_PER_FLUENCE_COUNT, energy_ev)
                            : curve_value(data::EFFECTIVE_ISO_PER_FLUENCE_LN_E,
                                          data::EFFECTIVE_ISO_PER_FLUENCE_LN_VALUE,
                                          data::EFFECTIVE_ISO_PER_FLUENCE_COUNT, energy_ev);
        return core::success(e * SV_PER_PSV);
    }
    case DoseQuantity::TISSUE_KERMA: {
        const core::Result<double> mu_en = shielding::tissue_absorption(energy_ev);
        if (!mu_en.ok()) return mu_en;
        // Takes the 1 m sphere and the hour back out of the constant, leaving about 1.6028e-16.
        // JOULE_PER_EV * GRAM_PER_KG is 1.6022e-16, so using those instead would break the
        // equality with the dose-rate exports.
        return core::success(mu_en.value * energy_ev * TISSUE_FACTOR_SV_H_AT_1M *
                             FOUR_PI_M2_IN_CM2 / SECONDS_PER_HOUR);
    }
    }
    // Reached only by a value that is none of the enumerators, since each case above returns.
    return core::failure<double>(core::Status::energy_not_positive);
}

unsigned fluence_to_quantity_notes(DoseQuantity quantity, double energy_ev) {
    switch (quantity) {
    case DoseQuantity::AIR_KERMA:
    case DoseQuantity::EXPOSURE:
        return shielding::air_absorption_from_fit(energy_ev) ? KERMA_FROM_LOW_ENERGY_FIT : 0u;
    case DoseQuantity::TISSUE_KERMA:
        return shielding::tissue_absorption_from_fit(energy_ev) ? KERMA_FROM_LOW_ENERGY_FIT : 0u;
    default:
        return 0u;
    }
}

} // namespace rpcalc::dose
