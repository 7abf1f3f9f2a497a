/*
 * Checks a scene and its dose points, and turns the stated activity into one per unit measure.
 * check_scene goes from single bodies to pairs and then to the activity, so that the overlap tests
 * see only well-formed bodies and activity_density divides by a measure already found finite. The
 * first fault met ends the check.
 */
#include "volume/scene.h"

#include <cmath>

#include "geometry/overlap.h"
#include "shielding/ray_buildup.h"

namespace rpcalc::volume {
namespace {

using core::Status;
using geometry::Shape;

bool material_ok(const shielding::Layer &m) {
    // Negated comparisons also reject NaN, here and in the checks below.
    if (!(m.density_g_cm3 > 0) || !std::isfinite(m.density_g_cm3)) return false;
    if (m.gp_medium < 0 && m.gp_medium != shielding::EQUIVALENT_Z_MEDIUM) return false;
    unsigned notes = 0;
    // A trial at 1 MeV shows whether the composition has attenuation data; its notes are dropped.
    return shielding::composition_mass_attenuation(m.composition, 1e6,
                                                   shielding::MeanFreePathBasis::TOTAL, notes)
        .ok();
}

bool unit_allowed(const geometry::Body &b, ActivityUnit unit) {
    switch (unit) {
    case ActivityUnit::TOTAL:
        return true;
    case ActivityUnit::PER_CM:
        return b.shape == Shape::LINE;
    case ActivityUnit::PER_CM2:
        return b.shape == Shape::DISK || b.shape == Shape::RECTANGLE;
    case ActivityUnit::PER_CM3:
    case ActivityUnit::PER_GRAM:
        return geometry::has_volume(b);
    }
    return false;
}

// A length scale of the scene's coordinates for its tolerances.
double scale_of(const geometry::Vec3 &p) {
    // The floor of 1 keeps the tolerance from vanishing near the origin: (300, -500, 20) gives
    // 500, (0.2, 0, 0) gives 1.
    return std::fmax(1.0, std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z))));
}

} // namespace

SceneProblem check_scene(const Scene &scene) {
    const geometry::Body &source = scene.source.body;
    if (!geometry::well_formed(source) || !std::isfinite(geometry::measure(source)))
        return {Status::bad_body, -1, 0};
    if (geometry::has_volume(source) && !material_ok(scene.source.material))
        return {Status::bad_body_material, -1, 0};
    // Must precede the loops, which index the fixed array of shields by this count.
    if (scene.shield_count < 0 || scene.shield_count > MAX_SHIELDS)
        return {Status::bad_body, scene.shield_count, 0};
    for (int i = 0; i < scene.shield_count; ++i) {
        const SceneBody &s = scene.shields[i];
        if (!geometry::well_formed(s.body) || !geometry::has_volume(s.body))
            return {Status::bad_body, i, 0};
        if (!material_ok(s.material)) return {Status::bad_body_material, i, 0};
    }
    for (int i = 0; i < scene.shield_count; ++i)
        if (geometry::bodies_overlap(source, scene.shields[i].body))
            return {Status::bodies_overlap, -1, i};
    for (int i = 0; i < scene.shield_count; ++i)
        for (int j = i + 1; j < scene.shield_count; ++j)
            if (geometry::bodies_overlap(scene.shields[i].body, scene.shields[j].body))
                return {Status::bodies_overlap, i, j};
    if (!(scene.activity >= 0) || !std::isfinite(scene.activity))
        return {Status::bad_amount, -1, 0};
    if (!unit_allowed(source, scene.unit)) return {Status::bad_activity_unit, -1, 0};
    // A finite activity can still overflow per unit measure: 1e300 Bq in 1e-10 cm^3 exceeds the
    // double range.
    if (!std::isfinite(activity_density(scene))) return {Status::bad_amount, -1, 0};
    return {Status::ok, 0, 0};
}

SceneProblem check_dose_point(const Scene &scene, const geometry::Vec3 &point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return {Status::bad_dose_point, -1, 0};
    const geometry::Body &source = scene.source.body;
    const double tolerance = 1e-9 * std::fmax(scale_of(point), scale_of(source.a));
    // A point on the surface of a body of volume passes, but one on a source without volume is
    // refused, because there the distance by which the kernel divides reaches zero.
    const bool bad = geometry::has_volume(source)
                         ? geometry::strictly_inside(source, point, tolerance)
                         : geometry::distance_to_sheet(source, point) <= tolerance;
    if (bad) return {Status::bad_dose_point, -1, 0};
    return {Status::ok, 0, 0};
}

double activity_density(const Scene &scene) {
    const geometry::Body &b = scene.source.body;
    // For example, 5e6 Bq in 100 cm^3 is 5e4 Bq/cm^3, and 200 Bq/g at 2.5 g/cm^3 is 500 Bq/cm^3.
    switch (scene.unit) {
    case ActivityUnit::TOTAL:
        return b.shape == Shape::POINT ? scene.activity : scene.activity / geometry::measure(b);
    case ActivityUnit::PER_GRAM:
        return scene.activity * scene.source.material.density_g_cm3;
    default:
        return scene.activity;
    }
}

} // namespace rpcalc::volume
