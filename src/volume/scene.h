// A scene: one source body with a uniform activity, shield bodies, and the
// medium outside them (vacuum or air). Bodies of volume have a material
// (composition, density, buildup medium); a source body of volume attenuates
// its own photons. Bodies may touch but not overlap.
#pragma once

#include "core/status.h"
#include "geometry/body.h"
#include "shielding/layered_shield.h"

namespace rpcalc::volume {

inline constexpr int MAX_SHIELDS = 16;
// Media of a ray: the shields, the source body, air.
inline constexpr int MAX_RAY_MEDIA = MAX_SHIELDS + 2;

enum class ActivityUnit {
    TOTAL,    // Bq in the whole body
    PER_CM,   // Bq/cm of a line
    PER_CM2,  // Bq/cm^2 of a disk or rectangle
    PER_CM3,  // Bq/cm^3 of a body of volume
    PER_GRAM, // Bq/g of a body of volume
};

struct SceneBody {
    geometry::Body body;
    shielding::Layer material; // bodies of volume: composition, density, G-P
                               // medium (thickness unused)
};

struct Scene {
    SceneBody source;
    double activity;
    ActivityUnit unit;
    int shield_count; // 0..MAX_SHIELDS
    SceneBody shields[MAX_SHIELDS];
};

// What is wrong with a scene or a dose point, and where: bodies by index,
// -1 for the source, 0.. for shields.
struct SceneProblem {
    // ok, or bad_body (first: parameters that describe no body, a shield
    // without volume, an infinite source), bad_body_material (first: no
    // parts, a row without data, a bad density), bodies_overlap (first and
    // second share space), bad_amount (the activity negative or not finite),
    // bad_activity_unit (a unit the source body does not allow),
    // bad_dose_point (inside the source body, on a source without volume, or
    // not finite).
    core::Status fault;
    int first;
    int second;
};

SceneProblem check_scene(const Scene &scene);

SceneProblem check_dose_point(const Scene &scene, const geometry::Vec3 &point);

// The activity per unit measure of the source (Bq, Bq/cm, Bq/cm^2, Bq/cm^3);
// the total for a point.
double activity_density(const Scene &scene);

} // namespace rpcalc::volume
