// Dose rate at a distance from a point source behind a layered shield.
//
//   rate = A * sum over lines of I * exp(-depth) * B / (4 pi r^2) * c_q(E)
//
// with A the activity (Bq), I the photons per decay, r the distance, depth and B
// from the layer stack (broad or narrow beam), c_q the quantity per fluence.
// Lines at or below the cut-off energy are left out (default 10 keV: H*(10)
// and effective dose have no coefficient below it, and 20 keV would fall
// inside the Tc K and Np L x-ray groups). What they would have added is
// computed all the same, through the same layers, and noted when it is more
// than 5 % of the rate. The exposure buildup factor is applied to every
// quantity: an approximation, since the scattered spectrum would weigh
// differently with H*(10) or effective dose than with air kerma.
// Reentrant, no heap; the lines of the nuclides are read from the tables.
#pragma once

#include "core/status.h"
#include "dose/dose_quantity.h"
#include "dose/photon_source.h"
#include "shielding/layered_shield.h"

namespace rpcalc::dose {

inline constexpr double DEFAULT_CUTOFF_EV = 10e3;

// Note bit: the lines at or below the cut-off would add more than
// CUTOFF_NOTE_SHARE of the rate (the bits below it are the layers' notes).
inline constexpr unsigned CUTOFF_LEAVES_OUT_MORE = 32u;
inline constexpr double CUTOFF_NOTE_SHARE = 0.05;

struct DoseSettings {
    DoseQuantity quantity;
    double cutoff_ev; // lines strictly above it count
    bool air;         // attenuate (and build up) in air over the distance
    shielding::BuildupChoice buildup;
};

DoseSettings default_dose_settings(); // H*(10), 10 keV, no air, broad beam, the largest factor of
                                      // the media crossed

struct DoseResult {
    double rate_per_h;   // Gy/h, Sv/h or R/h (see DoseQuantity)
    unsigned notes;      // BuildupNote / LAYER_BELOW_GRID bits of any line counted, and
                         // CUTOFF_LEAVES_OUT_MORE
    core::Status status; // ok, or bad_source (a bad nuclide row or source),
                         // energy_not_positive (a line energy not above 0, not
                         // finite or above 20 MeV), bad_layer, bad_distance (not
                         // > 0, not finite, or shorter than the layers),
                         // bad_amount (activity or a line intensity negative or
                         // not finite), bad_cutoff (negative or not finite),
                         // result_overflow (a rate beyond the double range: an
                         // activity near 1e308, a distance near 0), a failure
                         // of the buildup
};

// The dose rate at distance_m from activity_bq of the source.
DoseResult source_dose_rate(const PhotonSource &source, double activity_bq, double distance_m,
                            const shielding::LayerStack &stack, const DoseSettings &settings);

struct ThicknessResult {
    double thickness_cm; // of the chosen layer
    double rate_per_h;   // the dose rate with that thickness
    unsigned notes;
    core::Status status; // ok; a DoseResult failure; target_unreachable within
                         // the search bound (1e4 cm of the layer, or the
                         // distance) or the bisection's step cap; bad_layer also
                         // for a layer whose mass fractions sum, or whose mu * rho
                         // at a counted line, is infinite (it stops everything
                         // at any thickness above 0, nothing at 0)
};

// The thickness of layer `layer` of the stack (its thickness in the stack is
// ignored) for which the dose rate equals target_per_h (same unit as the
// quantity). 0 when the rate without that layer is already at or below the
// target. The search brackets the root between 0 and the largest thickness
// (1e4 cm, or what the distance leaves) and bisects to 1e-6 relative. In
// broad beam the rate may first rise with the thickness (buildup in light
// media at low energies) before it falls; the thickness found is where it
// falls through the target. With settings.air the layer may not exceed the
// distance.
ThicknessResult thickness_for_target(const PhotonSource &source, double activity_bq,
                                     double distance_m, const shielding::LayerStack &stack,
                                     int layer, double target_per_h, const DoseSettings &settings);

} // namespace rpcalc::dose
