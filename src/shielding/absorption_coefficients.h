// Mass energy-absorption coefficients of soft tissue and dry air (cm^2/g),
// interpolated log-log in their built-in tables, with one closed-form fit
// below the tables' first energy (1 keV).
#pragma once

#include "core/status.h"

namespace rpcalc::shielding {

// The fit used below 1 keV by both tables; ln_e is ln(E / 1 MeV).
double low_energy_absorption_fit(double ln_e);

// mu_en/rho at energy_ev, or energy_not_positive (<= 0), energy_above_table
// (above 20 MeV).
core::Result<double> tissue_absorption(double energy_ev);
core::Result<double> air_absorption(double energy_ev);

// Whether tissue_absorption / air_absorption take energy_ev (> 0) from the
// low-energy fit, below the table's first energy.
bool tissue_absorption_from_fit(double energy_ev);
bool air_absorption_from_fit(double energy_ev);

} // namespace rpcalc::shielding
