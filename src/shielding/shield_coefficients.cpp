#include "shielding/shield_coefficients.h"

#include "core/result_codes.h"
#include "shielding/shielding_codes.h"

namespace rpcalc::shielding {

double shield_linear_attenuation(const ShieldDefinition &shield, double energy_ev) {
    if (energy_ev <= 0) return ENERGY_NOT_POSITIVE;
    if (!shield_defined(shield)) return NO_SHIELD_LINEAR;
    return shield_mass_coefficient(shield, energy_ev, CoefficientColumn::ATTENUATION) *
           shield.density_g_cm3;
}

double shield_energy_absorption(const ShieldDefinition &shield, double energy_ev) {
    if (energy_ev <= 0) return ENERGY_NOT_POSITIVE;
    if (!shield_defined(shield)) return NO_SHIELD_MASS;
    return shield_mass_coefficient(shield, energy_ev, CoefficientColumn::ENERGY_ABSORPTION);
}

double shield_mean_free_paths(const ShieldDefinition &shield, double energy_ev) {
    if (energy_ev <= 0) return ENERGY_NOT_POSITIVE;
    const double mu = shield_linear_attenuation(shield, energy_ev);
    if (mu < 0) return mu;
    // A slab of no thickness has no depth, even where mu overflowed to
    // infinity (a density near 1e308).
    if (shield.thickness_cm == 0) return 0.0;
    return mu * shield.thickness_cm;
}

} // namespace rpcalc::shielding
