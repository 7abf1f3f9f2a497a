// Coefficients of a shield slab at one photon energy (eV).
#pragma once

#include "shielding/shield_definition.h"

namespace rpcalc::shielding {

// A component whose lookup fails counts as failed(status) in the mass sums
// (shield_mass_coefficient).

// Linear attenuation coefficient mu (1/cm): the mass sum times the density.
// energy_not_positive for an energy <= 0, then no_shield.
core::Result<double> shield_linear_attenuation(const ShieldDefinition &shield, double energy_ev,
                                               core::FailureValue failed);

// Mass energy-absorption coefficient mu_en/rho (cm^2/g). energy_not_positive
// for an energy <= 0, then no_shield.
core::Result<double> shield_energy_absorption(const ShieldDefinition &shield, double energy_ev,
                                              core::FailureValue failed);

// Thickness in mean free paths, mu * thickness. energy_not_positive for an
// energy <= 0, then the failures of the linear coefficient; a linear
// coefficient made negative by failed components is returned unchanged.
core::Result<double> shield_mean_free_paths(const ShieldDefinition &shield, double energy_ev,
                                            core::FailureValue failed);

} // namespace rpcalc::shielding
