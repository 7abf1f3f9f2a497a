// The buildup factor of one ray through a scene: the media it crossed, in
// order from the source point to the dose point, each with its depth, and
// the ray's total depth.
//
// The rule until the per-ray rules of the shielding code take its place: the
// chosen medium when there is one, else the medium of the last body crossed
// before the dose point (the source body's own medium when the ray crosses
// nothing else), air's only when it crosses no body: the rule of the layer
// stacks, so that a point source behind slabs gives their result.
#pragma once

#include "shielding/layered_shield.h"

namespace rpcalc::volume {

struct RayMedium {
    int medium;       // G-P medium
    double depth_mfp; // the ray's depth in it
};

struct RayBuildup {
    double ln_factor;
    unsigned notes; // shielding::BuildupNote bits
    int status;     // 0 or the negative code of the buildup function
};

RayBuildup ray_buildup(const shielding::BuildupChoice &choice, const RayMedium *crossed, int count,
                       int air_medium, double energy_ev, double total_mfp);

} // namespace rpcalc::volume
