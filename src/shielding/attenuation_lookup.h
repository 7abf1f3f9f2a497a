// The one-coefficient lookup of the attenuation table: mu/rho or mu_en/rho
// (cm^2/g) of one material row at one photon energy.
#pragma once

namespace rpcalc::shielding {

enum class CoefficientColumn {
    ATTENUATION,       // mu/rho
    ENERGY_ABSORPTION, // mu_en/rho
};

// The coefficient of row (1..154) at energy_ev, or, checked in this order:
// -9 for an energy <= 0, -2 for a row outside 1..154 or without points, -10
// below the row's first energy, -9 above its last. Reads only the row's own
// points.
double material_coefficient(int row, double energy_ev, CoefficientColumn column);

} // namespace rpcalc::shielding
