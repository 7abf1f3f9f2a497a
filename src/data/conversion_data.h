// The built-in photon dose-conversion coefficients, stored as ln(E / 1 MeV)
// and ln(value) for log-log interpolation. Generated into
// data/generated/conversion_tables.cpp.
#pragma once

#include "data/generated/conversion_sizes.h"

namespace rpcalc::data {

// Ambient dose equivalent per air kerma free-in-air, H*(10)/Ka in Sv/Gy
// (ICRP 74, 0.010..10 MeV).
extern const double HSTAR10_PER_KERMA_LN_E[HSTAR10_PER_KERMA_COUNT];
extern const double HSTAR10_PER_KERMA_LN_VALUE[HSTAR10_PER_KERMA_COUNT];

// Effective dose per photon fluence, pSv cm^2 (ICRP 116, 0.010..20 MeV), in
// the antero-posterior and isotropic geometries.
extern const double EFFECTIVE_AP_PER_FLUENCE_LN_E[EFFECTIVE_AP_PER_FLUENCE_COUNT];
extern const double EFFECTIVE_AP_PER_FLUENCE_LN_VALUE[EFFECTIVE_AP_PER_FLUENCE_COUNT];
extern const double EFFECTIVE_ISO_PER_FLUENCE_LN_E[EFFECTIVE_ISO_PER_FLUENCE_COUNT];
extern const double EFFECTIVE_ISO_PER_FLUENCE_LN_VALUE[EFFECTIVE_ISO_PER_FLUENCE_COUNT];

} // namespace rpcalc::data
