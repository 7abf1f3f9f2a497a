// Small builders of scene bodies and sources for the volume tests.
#pragma once

#include <cmath>
#include <vector>

#include "dose/dose_quantity.h"
#include "shielding/material_catalog.h"
#include "volume/scene_dose.h"

namespace rpcalc::volume::fixtures {

using geometry::Body;
using geometry::Shape;
using geometry::Vec3;

inline constexpr double PI = 3.14159265358979323846;

// Body is filled by position: shape, axis, two vectors, radius, inner radius, length. The builders
// below keep this order; a shape without use for a slot puts 0 there, and one with a single
// position repeats it in both vectors.
inline Body point(Vec3 a) {
    return {Shape::POINT, 0, a, a, 0, 0, 0};
}
inline Body line(Vec3 a, Vec3 b) {
    return {Shape::LINE, 0, a, b, 0, 0, 0};
}
inline Body disk(Vec3 centre, int axis, double radius, double inner = 0) {
    return {Shape::DISK, axis, centre, centre, radius, inner, 0};
}
inline Body rectangle(Vec3 a, Vec3 b, int axis) {
    return {Shape::RECTANGLE, axis, a, b, 0, 0, 0};
}
inline Body sphere(Vec3 centre, double radius, double inner = 0) {
    return {Shape::SPHERE, 0, centre, centre, radius, inner, 0};
}
inline Body cylinder(Vec3 base, int axis, double radius, double length, double inner = 0) {
    return {Shape::CYLINDER, axis, base, base, radius, inner, length};
}
inline Body box(Vec3 low, Vec3 high) {
    return {Shape::BOX, 0, low, high, 0, 0, 0};
}
// Only the component along the axis carries a bound; the other two stay 0 in both vectors.
inline Body slab(int axis, double lo, double hi) {
    Vec3 a{0, 0, 0};
    Vec3 b{0, 0, 0};
    geometry::set_component(a, axis, lo);
    geometry::set_component(b, axis, hi);
    return {Shape::SLAB, axis, a, b, 0, 0, 0};
}

// A catalog material at a density (<= 0: its own).
inline shielding::Layer material(const char *name, double density = -1) {
    // The lookup result is dereferenced at once, so the name must be one the catalog holds.
    return shielding::catalog_layer(*shielding::find_catalog_entry(name), density, 0.0);
}

inline SceneBody body(const Body &b, const char *name = "water", double density = -1) {
    return {b, material(name, density)};
}

inline Scene scene(const SceneBody &source, double activity, ActivityUnit unit,
                   std::vector<SceneBody> shields = {}) {
    Scene s{};
    s.source = source;
    s.activity = activity;
    s.unit = unit;
    // The shields keep the caller's order, and their number must fit what Scene::shields can hold.
    s.shield_count = static_cast<int>(shields.size());
    for (size_t i = 0; i < shields.size(); ++i)
        s.shields[i] = shields[i];
    return s;
}

// mu (1/cm) of a catalog material at its density on a basis.
inline double mu_of(const char *name, double energy_ev, shielding::MeanFreePathBasis basis) {
    // Built without a density, so the catalog's own applies. Mass attenuation times density gives
    // the linear value: 0.1 cm^2/g at 2 g/cm^3 is 0.2 per cm.
    const shielding::Layer m = material(name);
    unsigned notes = 0;
    return shielding::composition_mass_attenuation(m.composition, energy_ev, basis, notes).value *
           m.density_g_cm3;
}

// One line of 1 photon per Bq.
struct MonoSource {
    double energy_ev;
    double intensity = 1.0;
    dose::PhotonSource source{};
    explicit MonoSource(double e) : energy_ev(e) {
        dose::set_lines(source, &energy_ev, &intensity, 1);
    }
};

// doses holds one entry per point. line_rates stays empty unless the lines were asked for and
// there are some.
struct SceneRun {
    core::Status status;
    std::vector<PointDose> doses;
    std::vector<double> line_rates;
    SceneProblem problem;
};

inline SceneRun run(const Scene &scene, const dose::PhotonSource &source,
                    const SceneSettings &settings, std::vector<Vec3> points,
                    bool with_lines = false) {
    // The lines are counted first because the workspace size depends on their number.
    const core::Result<int> counted = count_scene_lines(source, settings.dose.cutoff_ev);
    // A failed count becomes -1 and the workspace is sized for 0 lines. scene_dose is still
    // called, so the status a test sees is its own.
    const int lines = counted.ok() ? counted.value : -1;
    std::vector<unsigned char> workspace(
        scene_workspace_bytes(lines < 0 ? 0 : lines, settings.max_evaluations));
    SceneRun r{};
    r.doses.resize(points.size());
    // One rate per point and line: 3 points and 4 lines need 12. The test for lines > 0 also keeps
    // -1 from turning into a huge size_t.
    if (with_lines && lines > 0) r.line_rates.resize(points.size() * static_cast<size_t>(lines));
    r.status = scene_dose(scene, source, settings, points.data(), static_cast<int>(points.size()),
                          workspace.data(), workspace.size(), r.doses.data(),
                          with_lines ? r.line_rates.data() : nullptr, &r.problem);
    return r;
}

// Air kerma is chosen here so that fluence_of can turn a rate back into a fluence. The evaluation
// limit also enters the workspace size in run().
inline SceneSettings narrow_beam(double tolerance = DEFAULT_TOLERANCE) {
    SceneSettings s = default_scene_settings();
    s.dose.buildup.model = shielding::BeamModel::NARROW;
    s.dose.quantity = dose::DoseQuantity::AIR_KERMA;
    s.tolerance = tolerance;
    s.max_evaluations = 2000000;
    return s;
}

// The photon fluence rate (1/cm^2/s) behind an air-kerma rate of a line.
inline double fluence_of(const PointDose &d, double energy_ev) {
    // The rate is per hour, hence the 3600: a rate of 7200 with a factor of 2 per unit fluence
    // gives 1 per cm^2 and second. It holds only for a dose computed as air kerma from a single
    // line of this energy.
    return d.rate[0] /
           (dose::fluence_to_quantity(dose::DoseQuantity::AIR_KERMA, energy_ev).value * 3600.0);
}

} // namespace rpcalc::volume::fixtures
