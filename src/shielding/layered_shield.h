// Attenuation and buildup of a stack of slab layers between a point source and
// a dose point.
//
// Rules:
// - Broad beam (the default of shield calculations): the depth is the sum
//   over the layers of their thickness in mean free paths without coherent
//   scattering (the mean free path of the buildup coefficients); the
//   transmission is exp(-depth) * B(E, depth), B by the caller's rule over the
//   layers' media (ray_buildup.h: by default the largest of their factors at
//   the whole depth) unless the caller names one medium.
// - Narrow beam: the depth uses the total mu of the NIST tables (coherent
//   scattering included) and there is no buildup: the transmission of the
//   slab exports.
// - An air path (density of dry air, over a given length) adds its mean free
//   paths to the depth, after the layers; its buildup is used only where the
//   ray crosses nothing else (see ray_buildup.h).
// - Energies below a layer's first grid energy (1 keV) take the coefficient
//   at that first energy (the smallest mu below it); energies above 20 MeV are
//   an error.
// Reentrant; no heap, no static state.
#pragma once

#include "core/status.h"
#include "shielding/caller_buildup_table.h"
#include "shielding/material_catalog.h"
#include "shielding/ray_buildup.h"

namespace rpcalc::shielding {

inline constexpr int MAX_LAYERS = 16;

struct Layer {
    Composition composition;
    double density_g_cm3; // > 0
    double thickness_cm;  // >= 0
    int gp_medium;        // buildup medium of the layer's material: an index into the
                          // G-P media, or EQUIVALENT_Z_MEDIUM (its composition's)
};

struct LayerStack {
    int count; // 0..MAX_LAYERS; layers[0] nearest the source
    Layer layers[MAX_LAYERS];
    double air_cm; // length of air added to the depth (0: none)
};

enum class BeamModel { BROAD, NARROW };

struct BuildupChoice {
    BeamModel model;
    int medium;       // a G-P medium for BROAD, overriding the rule; -1: none
    BuildupRule rule; // for BROAD without a medium (LARGEST where left out)
    // BROAD: the caller's factors instead of the G-P ones and their rule,
    // when it has a table (the medium then plays no part).
    CallerBuildupTable table{};
};

enum class MeanFreePathBasis {
    TOTAL,       // NIST mu/rho with coherent scattering
    NO_COHERENT, // mu/rho without coherent scattering
};

struct Transmission {
    double factor;       // exp(-depth) * buildup
    double depth_mfp;    // the depth used
    double buildup;      // 1 for NARROW
    int medium;          // buildup medium used (EQUIVALENT_Z_MEDIUM: a layer's
                         // equivalent Z); -1 for NARROW, no depth or BRODER
    unsigned notes;      // BuildupNote bits; LAYER_BELOW_GRID when a layer
                         // took its first grid energy's coefficient
    core::Status status; // ok, or energy_not_positive (not positive, not
                         // finite or above 20 MeV), bad_layer (a layer with no
                         // parts, a row without data, or a density or thickness
                         // out of range), a failure of the buildup
};

inline constexpr unsigned LAYER_BELOW_GRID = 16u;

// The thickness of one layer in mean free paths at energy_ev. Failures as
// Transmission::status (energy_above_table above the grid's 20 MeV); sets
// LAYER_BELOW_GRID in notes.
core::Result<double> layer_mean_free_paths(const Layer &layer, double energy_ev,
                                           MeanFreePathBasis basis, unsigned &notes);

// mu/rho (cm^2/g) of a composition at energy_ev on a basis, with the same
// below-grid rule and failures.
core::Result<double> composition_mass_attenuation(const Composition &composition, double energy_ev,
                                                  MeanFreePathBasis basis, unsigned &notes);

// The transmission of the stack at one photon energy.
Transmission stack_transmission(const LayerStack &stack, double energy_ev,
                                const BuildupChoice &choice);

// A layer of a catalog entry: its composition and medium, the given density
// (<= 0 or NaN: the entry's default density) and thickness.
Layer catalog_layer(const data::CatalogEntry &entry, double density_g_cm3, double thickness_cm);

// The density of dry air used for the air path (g/cm^3).
double air_density_g_cm3();

} // namespace rpcalc::shielding
