// The photon lines of a source prepared for a scene: per line its energy,
// photons per Bq, the six quantities per fluence, and the attenuation
// coefficient (1/cm) of every medium a ray can cross (the shields in order,
// the source body, air), on the basis of the beam model (without coherent
// scattering for broad beam, total for narrow beam).
#pragma once

#include "dose/photon_source.h"
#include "dose/point_source_dose.h"
#include "volume/scene.h"

namespace rpcalc::volume {

inline constexpr int QUANTITY_COUNT = 6; // in the order of dose::DoseQuantity

struct SceneLine {
    double energy_ev;
    double intensity; // photons per Bq of the source
    double per_fluence[QUANTITY_COUNT];
    double mu[MAX_RAY_MEDIA]; // shields 0..n-1, the source body n, air n+1
};

// Index of the source body's and air's coefficients in SceneLine::mu.
inline int source_medium(const Scene &scene) {
    return scene.shield_count;
}
inline int air_medium(const Scene &scene) {
    return scene.shield_count + 1;
}

// The number of lines of the source that count: energy above the cut-off,
// intensity above 0. Failures as dose::DoseResult::status: bad_source (a
// row that is no nuclide), bad_amount (an intensity negative or not finite),
// energy_not_positive (not above 0, not finite or above 20 MeV), bad_cutoff
// (negative or not finite).
core::Result<int> count_scene_lines(const dose::PhotonSource &source, double cutoff_ev);

// Writes those lines, in the order of the point-source calculation (each
// nuclide's gamma then x-ray lines, then the extra lines), to out[0 .. n-1]
// (capacity at least their count). Returns n or a failure as above,
// bad_layer (a body's material) or workspace_too_small (more lines than
// capacity). notes receives the attenuation notes.
core::Result<int> prepare_scene_lines(const Scene &scene, const dose::PhotonSource &source,
                                      const dose::DoseSettings &settings, SceneLine *out,
                                      int capacity, unsigned &notes);

} // namespace rpcalc::volume
