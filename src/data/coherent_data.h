// The mass attenuation coefficient without coherent scattering, on the grid of
// the attenuation table (same row ranges and energies). Generated into
// data/generated/coherent_tables.cpp.
#pragma once

#include "data/attenuation_data.h"

namespace rpcalc::data {

// ln(mu/rho - coherent/rho in cm^2/g), parallel to ATTENUATION_LN_MU.
extern const double ATTENUATION_LN_MU_NO_COHERENT[ATTENUATION_POINT_COUNT];

} // namespace rpcalc::data
