// Coefficients of a shield slab at one photon energy (eV).
#pragma once

#include "shielding/shield_definition.h"

namespace rpcalc::shielding {

// Linear attenuation coefficient mu (1/cm): the mass sum times the density.
// -9 for an energy <= 0, then -11 when no shield is defined.
double shield_linear_attenuation(const ShieldDefinition &shield, double energy_ev);

// Mass energy-absorption coefficient mu_en/rho (cm^2/g). -9 for an energy
// <= 0, then -13 when no shield is defined.
double shield_energy_absorption(const ShieldDefinition &shield, double energy_ev);

// Thickness in mean free paths, mu * thickness. -9 for an energy <= 0; a
// negative linear coefficient (an error code, or a sum made negative by
// component error values) is returned unchanged.
double shield_mean_free_paths(const ShieldDefinition &shield, double energy_ev);

} // namespace rpcalc::shielding
