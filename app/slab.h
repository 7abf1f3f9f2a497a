// A slab between a point source and the dose point: each photon line's
// attenuation (LOAD_SHIELD, PHOTONATTEN, GETMFP), buildup (GETBUILDUP) and
// dose rate behind it.
#pragma once

#include <optional>
#include <vector>

#include "material_names.h"
#include "nuclide_names.h"
#include "photon_lines.h"

namespace rpcalc::cli {

struct LineResult {
    NuclideKey nuclide;
    PhotonLine line;
    bool absorbed = false; // below the coefficient table
    double mu_per_cm = 0;
    double mfp = 0;
    double transmission = 0;
    std::optional<double> buildup; // empty: no table, or beyond it
    bool beyond_table = false;
    double unshielded = 0, shielded = 0; // Sv/h at the dose point
};

struct Totals {
    double shielded = 0;     // Sv/h
    double beyond_table = 0; // the share of it from lines deeper than the buildup table
};

// Loads the slab into the library; throws for more than 99 components or a
// refused shield.
void load_shield(const std::vector<MixComponent> &mix, double density, double thickness_cm);

// Loads the slab and sets every line's attenuation, buildup (when a table is
// loaded: with_buildup) and shielded dose rate; returns the totals.
Totals attenuate(std::vector<LineResult> &results, const std::vector<MixComponent> &mix,
                 double density, double thickness_cm, bool with_buildup);

// The thinnest slab (to 1e-4 relative, at most distance_cm) behind which
// the total dose rate is at most target_sv_h; throws UsageError when none
// fits. Bisection: the dose rate falls as the slab grows.
double thickness_for_target(std::vector<LineResult> &results, const std::vector<MixComponent> &mix,
                            double density, bool with_buildup, double target_sv_h,
                            double distance_cm);

} // namespace rpcalc::cli
