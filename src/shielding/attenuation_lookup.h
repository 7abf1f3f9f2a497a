// The one-coefficient lookup of the attenuation table: mu/rho or mu_en/rho
// (cm^2/g) of one material row at one photon energy.
#pragma once

#include "core/status.h"

namespace rpcalc::shielding {

enum class CoefficientColumn {
    ATTENUATION,       // mu/rho
    ENERGY_ABSORPTION, // mu_en/rho
};

// The coefficient of row (1..154) at energy_ev, or, checked in this order:
// energy_not_positive for an energy <= 0, bad_material_row for a row outside
// 1..154 or without points, energy_below_table below the row's first energy,
// energy_above_table above its last. Reads only the row's own points.
core::Result<double> material_coefficient(int row, double energy_ev, CoefficientColumn column);

} // namespace rpcalc::shielding
