// The buildup factor of a ray through several media, by a rule.
//
// A ray from a source point to a dose point crosses stretches of media (slab
// layers, bodies, the air around them), each with its depth in mean free
// paths without coherent scattering. The depth of the ray is the sum of the
// stretches' depths, summed in their order; the buildup factor follows one of
// the rules:
// - LARGEST (the default): the largest of the factors of the media the ray
//   crosses (the stretches of positive depth), each at the ray's whole depth.
//   No medium's factor at that depth is larger, so the result is conservative
//   by construction, where a single-medium rule can fall well short (water
//   behind a steel wall takes iron's factor, below water's).
// - LAST: the medium of the last stretch before the dose point, whatever its
//   depth (the rule of slab shields up to now).
// - BRODER: Broder's formula, B = 1 + sum over the stretches n of
//   B_n(X_n) - B_n(X_n-1), X_n the depth at the end of stretch n counted from
//   the source: each medium adds the growth of its own factor over its own
//   depth span. It equals the single-medium factor where every stretch is of
//   one medium and follows the medium met first where the next stretch is
//   thin. No correction for the spectrum at each interface: behind a light
//   medium followed by a heavy one it keeps the light medium's growth, which
//   the heavy medium absorbs more strongly than the uncollided photons, and
//   so tends to overestimate; behind heavy then light it tends to
//   underestimate (then lying below LARGEST). Held at 1 or more.
// - A chosen G-P medium (chosen_medium >= 0) overrides the rule: that
//   medium's factor at the ray's depth.
// Air (stretch.air) is a medium of the ray only where the ray crosses no
// other stretch of positive depth (LARGEST, BRODER) or where there is no
// other stretch (LAST); otherwise its depth counts and its medium does not
// (BRODER adds its depth to the span of the medium before it, or after it
// where it comes first).
// Reentrant; no heap.
#pragma once

#include "shielding/gp_buildup.h"
#include "shielding/material_catalog.h"

namespace rpcalc::shielding {

// The buildup medium of a material: a G-P medium of the tables, or this value
// for the equivalent atomic number of its composition.
inline constexpr int EQUIVALENT_Z_MEDIUM = -2;

struct BuildupMedium {
    int gp_medium; // 0..gp_medium_count()-1, or EQUIVALENT_Z_MEDIUM
    // The composition whose equivalent Z is taken; read only for
    // EQUIVALENT_Z_MEDIUM, and must then outlive the call.
    const Composition *composition;
};

// B(E, depth) of one medium: gp_buildup or equivalent_z_buildup
// (unknown_medium for a missing composition).
BuildupResult medium_buildup(const BuildupMedium &medium, double energy_ev, double mfp);

// One medium resolved at a photon energy: gp_at_energy or
// equivalent_z_at_energy (unknown_medium for a missing composition).
BuildupAtEnergy medium_at_energy(const BuildupMedium &medium, double energy_ev);

enum class BuildupRule { LARGEST, LAST, BRODER };

struct RayStretch {
    BuildupMedium medium;
    double mfp; // >= 0 and finite
    bool air;   // the air around the bodies (see the rules above)
};

struct RayBuildup {
    double factor;    // >= 1 (0 on error)
    double ln_factor; // 0 on error
    double depth_mfp; // the ray's depth
    int stretch;      // index of the stretch whose medium gave the factor; -1
                      // for BRODER, a chosen medium or no depth
    unsigned notes;   // BuildupNote and EQUIVALENT_Z_HELD bits
    // ok, or unknown_medium, energy_not_positive (not positive or not
    // finite), depth_out_of_table (a depth negative or not finite, or their
    // sum infinite), bad_layer (a bad equivalent-Z composition).
    core::Status status = core::Status::ok;

    constexpr bool ok() const { return status == core::Status::ok; }
};

// The buildup factor along stretches[0 .. count-1] (from the source to the
// dose point) at energy_ev. count 0, or a depth of 0: factor 1 (a chosen
// medium's factor at 0 is 1 as well).
RayBuildup ray_buildup(const RayStretch *stretches, int count, double energy_ev, BuildupRule rule,
                       int chosen_medium);

// What a caller keeps of one medium at one photon energy across rays: its
// resolution (gp_at_energy or equivalent_z_at_energy; an unresolved one is
// resolved at first use) and, unless null, its depth bounds (gp_bounds.h).
struct KeptMedium {
    BuildupAtEnergy *at_energy;
    double *upper;
};

// The same with kept[i] (unless kept is null) for the medium of stretches[i]
// at energy_ev and chosen_at (unless null) for chosen_medium, kept across
// the rays of one photon line, so that a ray costs only the G-P form at its
// depth; with bounds, LARGEST evaluates the form only for the media whose
// bound does not fall below the factor of the one of highest bound. Bit for
// bit the result of the call above.
RayBuildup ray_buildup(const RayStretch *stretches, int count, double energy_ev, BuildupRule rule,
                       int chosen_medium, const KeptMedium *kept, BuildupAtEnergy *chosen_at);

} // namespace rpcalc::shielding
