// Dose quantities of photon fields: the quantity one photon per cm^2 gives at
// one energy (the fluence-to-quantity coefficient).
//
// - AIR_KERMA: E * mu_en/rho of dry air (NIST), Gy cm^2.
// - AMBIENT_DOSE_EQUIVALENT, H*(10): air kerma times H*(10)/Ka of ICRP 74,
//   interpolated log-log; 0 below 10 keV; above 10 MeV the 10 MeV ratio.
//   Sv cm^2.
// - EFFECTIVE_DOSE_AP, EFFECTIVE_DOSE_ISO: ICRP 116 effective dose per
//   fluence, interpolated log-log; 0 below 10 keV; above 20 MeV an error.
//   Sv cm^2.
// - EXPOSURE: air kerma / (2.58e-4 C/kg * 33.97 J/C), that is 1 R for
//   8.764e-3 Gy of air kerma (bremsstrahlung losses neglected). R cm^2.
// - TISSUE_KERMA: E * mu_en/rho of soft tissue, with the constant of the
//   existing dose-rate exports, so that unshielded at 1 m with the same lines
//   it equals their result. A kerma: Gy cm^2 (the 33 exports label the same
//   number Sv, as they always have).
#pragma once

#include "core/status.h"

namespace rpcalc::dose {

enum class DoseQuantity {
    AIR_KERMA,
    AMBIENT_DOSE_EQUIVALENT,
    EFFECTIVE_DOSE_AP,
    EFFECTIVE_DOSE_ISO,
    EXPOSURE,
    TISSUE_KERMA,
};

// Gy cm^2, Sv cm^2 or R cm^2 per photon at energy_ev (see above);
// energy_not_positive for an energy not positive, not finite or above the
// quantity's table (20 MeV).
core::Result<double> fluence_to_quantity(DoseQuantity quantity, double energy_ev);

// The note bit of a line whose coefficient came from the low-energy fit of
// mu_en/rho below the first energy (1 keV) of the air or tissue table (air
// kerma, exposure, tissue kerma; H*(10) and effective dose are 0 there). The
// bits below it are those of the shield (BuildupNote, LAYER_BELOW_GRID) and
// the cut-off note of the point-source dose (CUTOFF_LEAVES_OUT_MORE).
inline constexpr unsigned KERMA_FROM_LOW_ENERGY_FIT = 64u;

// KERMA_FROM_LOW_ENERGY_FIT when fluence_to_quantity(quantity, energy_ev)
// comes from that fit, else 0.
unsigned fluence_to_quantity_notes(DoseQuantity quantity, double energy_ev);

// Gray of air kerma per roentgen of exposure: 2.58e-4 C/kg * 33.97 J/C.
inline constexpr double GRAY_PER_ROENTGEN = 2.58e-4 * 33.97;

} // namespace rpcalc::dose
