// The shield's mass attenuation coefficient summed over a nuclide's photon
// lines above the energy floor (line intensities and density do not enter).
#pragma once

#include "shielding/shield_definition.h"

namespace rpcalc::shielding {

inline constexpr int MAX_SHIELD_LINES = 100;

// Sum over the lines i = 1..n of energies_ev (1-based) above floor_ev, and
// over the listed components k, of coefficient(rows[k], E[i]) * weights[k];
// a failed lookup (a line below 1 keV: energy_below_table) contributes
// failed(status) * weight per component. A 101st line above the floor ends
// the sum with list_too_long.
core::Result<double> shield_line_sum(const ShieldDefinition &shield, const double *energies_ev,
                                     int n, int floor_ev, core::FailureValue failed);

// The same for the lines of nuclide (Z, A, state) above floor_ev:
// no_shield when no shield is defined (checked first), unknown_nuclide for a
// key out of range, 0 for a nuclide without lines or a key that names none.
core::Result<double> nuclide_shield_line_sum(const ShieldDefinition &shield, int Z, int A,
                                             int state, int floor_ev, core::FailureValue failed);

} // namespace rpcalc::shielding
