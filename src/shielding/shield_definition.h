// The shield slab: density, thickness and up to 100 components of the
// attenuation table with their mass fractions.
#pragma once

#include "core/status.h"
#include "shielding/attenuation_lookup.h"

namespace rpcalc::shielding {

inline constexpr int MAX_SHIELD_SLOTS = 100;

struct ShieldDefinition {
    double density_g_cm3;
    double thickness_cm;
    // Material row of slot k + 1; the list ends at the first row that is not
    // positive, or after the last slot.
    int rows[MAX_SHIELD_SLOTS];
    double weights[MAX_SHIELD_SLOTS]; // mass fractions, used unchanged
};

// A shield is defined when its first slot holds a row of at least 1.
inline bool shield_defined(const ShieldDefinition &shield) {
    return shield.rows[0] >= 1;
}

// Loads a[0] (density, g/cm^3), b[0] (thickness, cm) and the components a[i]
// (material row, integer part) with b[i] (mass fraction), i = 1, 2, ... while
// a[i] > 0. Returns the index of the ending element (components + 1);
// density_not_positive for a density not greater than 0 or not finite (shield
// unchanged); too_many_components once a 100th component is stored (the 100
// stay).
core::Result<int> load_shield(ShieldDefinition &shield, const double *a, const double *b);

// Sum over the listed components, in slot order, of coefficient * weight,
// each coefficient from the table lookup, a failed one counting as
// failed(status).
double shield_mass_coefficient(const ShieldDefinition &shield, double energy_ev,
                               CoefficientColumn column, core::FailureValue failed);

} // namespace rpcalc::shielding
