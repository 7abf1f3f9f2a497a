// The stateless interface: volume sources and scenes. Thin: checks the
// arguments, converts the public structs, calls the scene code.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/api_dose_parts.h"
#include "frame/api_keys.h"
#include "frame/api_status.h"
#include "frame/api_workspace.h"
#include "rpcalc_api.h"
#include "volume/scene_dose.h"

namespace {

namespace dose = rpcalc::dose;
namespace geometry = rpcalc::geometry;
namespace volume = rpcalc::volume;

geometry::Vec3 vec(const double v[3]) {
    return {v[0], v[1], v[2]};
}

rpcalc_status to_body(const rpcalc_body &in, volume::SceneBody &out) {
    // The range check must come before the cast below, which takes the number over unchanged. The
    // public shape codes and geometry::Shape therefore have to keep equal values.
    if (in.shape < RPCALC_BODY_POINT || in.shape > RPCALC_BODY_SLAB) return RPCALC_ERROR_BAD_BODY;
    out = volume::SceneBody{};
    out.body = {static_cast<geometry::Shape>(in.shape),
                in.axis,
                vec(in.a),
                vec(in.b),
                in.radius_cm,
                in.inner_radius_cm,
                in.length_cm};
    // A body without volume has no material to convert. Its material fields are ignored, whatever
    // they hold, and out.material keeps its initial value.
    if (!geometry::has_volume(out.body)) return RPCALC_OK;
    // The body's material is passed as a layer of thickness 0, so that bodies and shielding layers
    // go through the same conversion in api_layer.
    rpcalc_layer layer{};
    layer.material = in.material;
    layer.buildup_medium = in.buildup_medium;
    layer.density_g_cm3 = in.density_g_cm3;
    layer.thickness_cm = 0.0;
    layer.part_count = in.part_count;
    // part_count has not been checked at this point, so the copy runs over the whole fixed array
    // instead of trusting it as a bound.
    for (int i = 0; i < RPCALC_MAX_MATERIAL_PARTS; ++i)
        layer.parts[i] = in.parts[i];
    const rpcalc_status s = rpcalc::frame::api_layer(layer, out.material);
    // The caller gave a body, not a layer, so the layer error is renamed. Other errors pass
    // through unchanged.
    return s == RPCALC_ERROR_BAD_LAYER ? RPCALC_ERROR_BAD_BODY_MATERIAL : s;
}

// Reporting where a problem lies is optional for the caller. What the two numbers mean depends on
// the status returned with them: a body index for a bad body, a point index for a bad dose point.
void name(rpcalc_scene_problem *problem, int first, int second) {
    if (problem != nullptr) *problem = {first, second};
}

rpcalc_status to_scene(const rpcalc_scene &in, volume::Scene &out, rpcalc_scene_problem *problem) {
    if (in.shield_count > 0 && in.shields == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    // This must precede the loop that fills the shields of the internal scene. The index reported
    // is that of the first body too many, since valid ones run from 0 to RPCALC_MAX_SHIELD_BODIES
    // - 1.
    if (in.shield_count > RPCALC_MAX_SHIELD_BODIES) {
        name(problem, RPCALC_MAX_SHIELD_BODIES, 0);
        return RPCALC_ERROR_BAD_BODY;
    }
    out = volume::Scene{};
    rpcalc_status s = to_body(in.source, out.source);
    if (s != RPCALC_OK) {
        // The source is named -1, because indices from 0 up belong to the shields.
        name(problem, -1, 0);
        return s;
    }
    for (size_t i = 0; i < in.shield_count; ++i) {
        s = to_body(in.shields[i], out.shields[i]);
        if (s != RPCALC_OK) {
            name(problem, static_cast<int>(i), 0);
            return s;
        }
    }
    out.shield_count = static_cast<int>(in.shield_count);
    // As with shapes, the check guards the cast below and needs both enumerations to share their
    // numbering.
    if (in.activity_unit < RPCALC_ACTIVITY_TOTAL || in.activity_unit > RPCALC_ACTIVITY_PER_GRAM)
        return RPCALC_ERROR_BAD_ACTIVITY_UNIT;
    out.activity = in.activity;
    out.unit = static_cast<volume::ActivityUnit>(in.activity_unit);
    return RPCALC_OK;
}

rpcalc_status to_settings(const rpcalc_scene_options *options, volume::SceneSettings &settings) {
    rpcalc_scene_options o;
    rpcalc_scene_options_default(&o);
    // Given options replace the defaults as a whole, not field by field. A zeroed struct does not
    // mean defaults: its tolerance of 0 is refused below, so callers start from
    // rpcalc_scene_options_default.
    if (options != nullptr) o = *options;
    const rpcalc_status s = rpcalc::frame::api_dose_settings(&o.dose, settings.dose);
    if (s != RPCALC_OK) return s;
    // The tolerance test is written as a negated range so that NaN, which fails both comparisons,
    // is refused too. Evaluations may run from 1 to 2^34 = 17179869184; the workspace size is
    // computed from this limit.
    if (!(o.tolerance >= 1e-12 && o.tolerance <= 0.5) || o.max_evaluations < 1 ||
        o.max_evaluations > (int64_t{1} << 34))
        return RPCALC_ERROR_BAD_SCENE_OPTIONS;
    settings.tolerance = o.tolerance;
    settings.max_evaluations = o.max_evaluations;
    return RPCALC_OK;
}

rpcalc_status workspace_bytes(const dose::PhotonSource &source, const volume::SceneSettings &s,
                              size_t *bytes) {
    // The size depends on the cutoff, through the number of lines, and on max_evaluations. A
    // caller should ask for it with the same options as the dose call that follows.
    const rpcalc::core::Result<int> n = volume::count_scene_lines(source, s.dose.cutoff_ev);
    if (!n.ok()) return rpcalc::frame::api_status(n.status);
    *bytes = volume::scene_workspace_bytes(n.value, s.max_evaluations);
    return RPCALC_OK;
}

// Common path of both dose calls once their source is built. The checks run from pointers to
// scene, preparation, points and capacities, and doses is not written until they have passed.
// *line_count and *problem can be set on a failing call.
rpcalc_status scene_rates(const dose::PhotonSource &source, const rpcalc_scene *scene,
                          const rpcalc_dose_point *points, size_t point_count,
                          const volume::SceneSettings &settings, void *workspace,
                          size_t workspace_size, rpcalc_scene_dose *doses, size_t dose_capacity,
                          rpcalc_scene_line *lines, size_t line_capacity, size_t *line_count,
                          rpcalc_scene_problem *problem) {
    if (scene == nullptr || (point_count > 0 && points == nullptr) ||
        !rpcalc::frame::output_present(doses, dose_capacity) ||
        !rpcalc::frame::output_present(lines, line_capacity))
        return RPCALC_ERROR_NULL_ARGUMENT;
    // Any one of the three arguments asks for lines, and then line_count is required. A caller who
    // wants doses only passes null, 0 and null.
    const bool want_lines = lines != nullptr || line_capacity > 0 || line_count != nullptr;
    if (want_lines && line_count == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    volume::Scene internal;
    rpcalc_status s = to_scene(*scene, internal, problem);
    if (s != RPCALC_OK) return s;
    // Comes before prepare_scene, which takes over the same memory. A call refused above this
    // point leaves the workspace as it was.
    rpcalc::frame::forget_kept_pieces(workspace, workspace_size);
    volume::PreparedScene prepared{};
    volume::SceneProblem found{};
    const rpcalc::core::Status prepared_status = volume::prepare_scene(
        internal, source, settings, workspace, workspace_size, prepared, &found);
    // The scene at fault names where.
    if (found.fault != rpcalc::core::Status::ok) name(problem, found.first, found.second);
    // Tested after the problem has been recorded, so the caller gets both the status and the
    // place.
    if (prepared_status != rpcalc::core::Status::ok)
        return rpcalc::frame::api_status(prepared_status);
    // The points are checked in a loop of their own, so a bad last point is found before any dose
    // is computed or written.
    for (size_t p = 0; p < point_count; ++p) {
        found = volume::check_dose_point(internal, vec(points[p].position_cm));
        if (found.fault != rpcalc::core::Status::ok) {
            name(problem, static_cast<int>(p), 0);
            return RPCALC_ERROR_BAD_DOSE_POINT;
        }
    }
    const size_t per_point = static_cast<size_t>(prepared.line_count);
    // The line array holds one block per dose point: 12 lines at 3 points need 36 entries. With
    // null lines and capacity 0 the call stores that number and returns RPCALC_ERROR_CAPACITY,
    // which serves as a size query.
    if (want_lines) {
        *line_count = per_point * point_count;
        if (line_capacity < *line_count) return RPCALC_ERROR_CAPACITY;
    }
    if (dose_capacity < point_count) return RPCALC_ERROR_CAPACITY;
    bool all_converged = true;
    for (size_t p = 0; p < point_count; ++p) {
        volume::PointDose d{};
        // Line l of point p is entry p * per_point + l, so with 12 lines the block of point 2
        // starts at entry 24.
        rpcalc_scene_line *row = lines != nullptr ? lines + p * per_point : nullptr;
        // The line rates go straight into the public structs: the pointer names the first
        // rate_per_h and the stride, counted in doubles, steps to the next struct. A struct of 32
        // bytes with 8-byte doubles gives 4. Its size must stay a multiple of a double's, or the
        // rates land in the wrong fields.
        const rpcalc::core::Status c = volume::scene_point_dose(
            prepared, vec(points[p].position_cm), d, row != nullptr ? &row->rate_per_h : nullptr,
            sizeof(rpcalc_scene_line) / sizeof(double), nullptr);
        // Points before p have already been written when a failure ends the call here.
        if (c != rpcalc::core::Status::ok) return rpcalc::frame::api_status(c);
        rpcalc_scene_dose &o = doses[p];
        o = rpcalc_scene_dose{};
        // Copied by index, so the public arrays need the order of the internal quantities and room
        // for QUANTITY_COUNT values.
        for (int q = 0; q < volume::QUANTITY_COUNT; ++q) {
            o.rate_per_h[q] = d.rate[q];
            o.uncollided_per_h[q] = d.uncollided[q];
            // Buildup is reported as the added part, not as a factor: a total of 5 with 3.5
            // uncollided gives 1.5.
            o.buildup_per_h[q] = d.rate[q] - d.uncollided[q];
            o.error_per_h[q] = d.error[q];
        }
        o.evaluations = d.evaluations;
        o.converged = d.converged ? 1 : 0;
        o.notes = d.notes;
        all_converged = all_converged && d.converged;
        // The rates are already in place, so only the energy and intensity are added. They repeat
        // in the block of each point, and a null row skips the loop.
        for (size_t l = 0; row != nullptr && l < per_point; ++l) {
            row[l].energy_ev = prepared.lines[l].energy_ev;
            row[l].per_decay = prepared.lines[l].intensity;
        }
    }
    // A point that did not converge does not stop the others. The doses are filled in for all
    // points, and the converged flag of each tells which fell short.
    return all_converged ? RPCALC_OK : RPCALC_ERROR_NOT_CONVERGED;
}

} // namespace

extern "C" {

void rpcalc_scene_options_default(rpcalc_scene_options *options) {
    if (options == nullptr) return;
    *options = rpcalc_scene_options{};
    // The dose options have their own defaults, set after the struct has been cleared because
    // clearing would wipe them.
    rpcalc_dose_options_default(&options->dose);
    options->tolerance = volume::DEFAULT_TOLERANCE;
    options->max_evaluations = volume::DEFAULT_MAX_EVALUATIONS;
}

rpcalc_status rpcalc_scene_workspace_size(rpcalc_nuclide nuclide,
                                          const rpcalc_scene_options *options, size_t *bytes) {
    if (bytes == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    volume::SceneSettings settings{};
    rpcalc_status s = to_settings(options, settings);
    if (s != RPCALC_OK) return s;
    dose::PhotonSource source;
    // Built as in rpcalc_scene_dose_rate, so that the lines counted are those the dose call will
    // work with.
    s = rpcalc::frame::api_nuclide_source(nuclide, options != nullptr ? &options->dose : nullptr,
                                          source);
    if (s != RPCALC_OK) return s;
    return workspace_bytes(source, settings, bytes);
}

rpcalc_status rpcalc_scene_workspace_size_lines(size_t line_count,
                                                const rpcalc_scene_options *options,
                                                size_t *bytes) {
    if (bytes == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    volume::SceneSettings settings{};
    const rpcalc_status s = to_settings(options, settings);
    if (s != RPCALC_OK) return s;
    // Checked before the cast to int. No energies are known here, so the cutoff cannot leave lines
    // out and the full count sets the size.
    if (line_count > static_cast<size_t>(INT32_MAX)) return RPCALC_ERROR_TOO_LARGE;
    *bytes = volume::scene_workspace_bytes(static_cast<int>(line_count), settings.max_evaluations);
    return RPCALC_OK;
}

rpcalc_status rpcalc_scene_dose_rate(rpcalc_nuclide nuclide, const rpcalc_scene *scene,
                                     const rpcalc_dose_point *points, size_t point_count,
                                     const rpcalc_scene_options *options, void *workspace,
                                     size_t workspace_size, rpcalc_scene_dose *doses,
                                     size_t dose_capacity, rpcalc_scene_line *lines,
                                     size_t line_capacity, size_t *line_count,
                                     rpcalc_scene_problem *problem) {
    volume::SceneSettings settings{};
    rpcalc_status s = to_settings(options, settings);
    if (s != RPCALC_OK) return s;
    dose::PhotonSource source;
    s = rpcalc::frame::api_nuclide_source(nuclide, options != nullptr ? &options->dose : nullptr,
                                          source);
    if (s != RPCALC_OK) return s;
    // Errors in the options or the nuclide are reported before scene_rates looks at the scene, the
    // points or the output arrays.
    return scene_rates(source, scene, points, point_count, settings, workspace, workspace_size,
                       doses, dose_capacity, lines, line_capacity, line_count, problem);
}

rpcalc_status rpcalc_scene_dose_rate_lines(const rpcalc_photon_line *photon_lines,
                                           size_t photon_line_count, const rpcalc_scene *scene,
                                           const rpcalc_dose_point *points, size_t point_count,
                                           const rpcalc_scene_options *options, void *workspace,
                                           size_t workspace_size, rpcalc_scene_dose *doses,
                                           size_t dose_capacity, rpcalc_scene_line *lines,
                                           size_t line_capacity, size_t *line_count,
                                           rpcalc_scene_problem *problem) {
    volume::SceneSettings settings{};
    rpcalc_status s = to_settings(options, settings);
    if (s != RPCALC_OK) return s;
    dose::PhotonSource source;
    // The source comes from the caller's own lines instead of a nuclide. The dose options act here
    // only through settings.
    s = rpcalc::frame::api_line_source(photon_lines, photon_line_count, source);
    if (s != RPCALC_OK) return s;
    return scene_rates(source, scene, points, point_count, settings, workspace, workspace_size,
                       doses, dose_capacity, lines, line_capacity, line_count, problem);
}

} // extern "C"
