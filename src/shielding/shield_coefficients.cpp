/*
 * Turns a shield's weighted mass sum into linear attenuation, energy absorption and depth in mean
 * free paths; the depth is built on the linear coefficient, so density enters once and failures
 * pass through.
 */
#include "shielding/shield_coefficients.h"

namespace rpcalc::shielding {

using core::Status;

core::Result<double> shield_linear_attenuation(const ShieldDefinition &shield, double energy_ev,
                                               core::FailureValue failed) {
    if (energy_ev <= 0) return core::failure<double>(Status::energy_not_positive);
    if (!shield_defined(shield)) return core::failure<double>(Status::no_shield);
    // cm^2/g times g/cm^3 gives 1/cm: a sum of 0.05 at density 8 is 0.4 per cm.
    return core::success(
        shield_mass_coefficient(shield, energy_ev, CoefficientColumn::ATTENUATION, failed) *
        shield.density_g_cm3);
}

core::Result<double> shield_energy_absorption(const ShieldDefinition &shield, double energy_ev,
                                              core::FailureValue failed) {
    if (energy_ev <= 0) return core::failure<double>(Status::energy_not_positive);
    if (!shield_defined(shield)) return core::failure<double>(Status::no_shield);
    return core::success(
        shield_mass_coefficient(shield, energy_ev, CoefficientColumn::ENERGY_ABSORPTION, failed));
}

core::Result<double> shield_mean_free_paths(const ShieldDefinition &shield, double energy_ev,
                                            core::FailureValue failed) {
    if (energy_ev <= 0) return core::failure<double>(Status::energy_not_positive);
    const core::Result<double> mu = shield_linear_attenuation(shield, energy_ev, failed);
    // A negative mu is still an ok result, so it needs its own test; multiplied by the thickness,
    // -2 over 5 cm would reach the caller as -10.
    if (!mu.ok() || mu.value < 0) return mu;
    // A slab of no thickness has no depth, even where mu overflowed to
    // infinity (a density near 1e308).
    if (shield.thickness_cm == 0) return core::success(0.0);
    return core::success(mu.value * shield.thickness_cm);
}

} // namespace rpcalc::shielding
