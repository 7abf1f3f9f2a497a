// Dose rates of a scene at dose points: the point kernel
//
//   rate = integral over the source body of S * sum over lines of
//          I * exp(-depth) * B / (4 pi r^2) * c_q(E) dV
//
// with S the activity per unit measure, depth the mean free paths along the
// straight ray from the source point to the dose point summed over every
// body it crosses (the source body's own path included) and the air, B the
// buildup factor of the ray (volume/ray_buildup.h), c_q the quantity per
// fluence. A point source is the kernel itself; the other bodies are
// integrated with adaptive cubature (volume/cubature.h) to the relative
// tolerance on each of the six quantities' totals. Every call works in the
// caller's workspace; no heap, no static state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dose/photon_source.h"
#include "dose/point_source_dose.h"
#include "shielding/gp_bounds.h"
#include "shielding/gp_buildup.h"
#include "volume/cubature.h"
#include "volume/scene.h"
#include "volume/scene_lines.h"

namespace rpcalc::volume {

inline constexpr double DEFAULT_TOLERANCE = 1e-3;
inline constexpr int64_t DEFAULT_MAX_EVALUATIONS = 200000;

struct SceneSettings {
    dose::DoseSettings dose; // cut-off, air, beam and buildup; the quantity
                             // of the per-line rates
    double tolerance;        // relative, 1e-12 .. 0.5
    int64_t max_evaluations; // kernel evaluations per dose point
};

SceneSettings default_scene_settings();

struct PointDose {
    double rate[QUANTITY_COUNT];       // per hour, in each quantity's unit
    double uncollided[QUANTITY_COUNT]; // the share without buildup
    double error[QUANTITY_COUNT];      // estimated error of rate
    int64_t evaluations;               // kernel evaluations
    int regions;                       // regions of the final partition
    bool converged;                    // every rate within the tolerance
    unsigned notes;                    // attenuation and buildup notes
};

// The workspace a call needs for line_count prepared lines and the budget.
std::size_t scene_workspace_bytes(int line_count, int64_t max_evaluations);

// Buildup media kept per line: the scene's ray media, then the chosen medium.
inline constexpr int BUILDUP_SLOTS = MAX_RAY_MEDIA + 1;
// Distinct media of the shields and the source body with depth bounds
// (shielding/gp_bounds.h) per line; further media go without.
inline constexpr int BOUNDED_MEDIA = 4;

// A scene checked and its lines prepared in a workspace, ready for any
// number of dose points.
struct PreparedScene {
    const Scene *scene;
    SceneSettings settings;
    const SceneLine *lines;
    int line_count;
    // Per line l and ray medium m (or the chosen medium, MAX_RAY_MEDIA) at
    // at_energy[l * BUILDUP_SLOTS + m]: the medium's buildup resolved at the
    // line's energy, worked out at its first use and kept for every ray and
    // dose point of the call.
    shielding::BuildupAtEnergy *at_energy;
    // The depth bounds of line l's bounded medium j at
    // upper[(l * BOUNDED_MEDIA + j) * DEPTH_INTERVAL_COUNT], worked out as
    // rays need them; bounded[m] is ray medium m's j, or -1.
    double *upper;
    int bounded[MAX_RAY_MEDIA];
    Region *regions;
    int region_capacity;
    unsigned notes;
};

// Checks the scene and the settings and prepares the lines in the
// workspace. Returns ok, or a failure: those of count_scene_lines,
// workspace_too_small, the scene's fault (*problem tells where),
// bad_scene_options (settings out of range).
core::Status prepare_scene(const Scene &scene, const dose::PhotonSource &source,
                           const SceneSettings &settings, void *workspace, std::size_t bytes,
                           PreparedScene &prepared, SceneProblem *problem);

// The dose at one point of a prepared scene. line_rates (unless null)
// receives the rate of settings.dose.quantity of every prepared line l at
// line_rates[l * line_stride]. Returns ok, bad_dose_point (*problem tells
// where), result_overflow for a rate beyond the double range, or a failure
// of the buildup. A point
// that did not converge is no error: its converged flag is false and its
// error estimate says how far it got. The workspace's regions are reused:
// one point at a time per workspace.
core::Status scene_point_dose(const PreparedScene &prepared, const geometry::Vec3 &point,
                              PointDose &out, double *line_rates, std::size_t line_stride,
                              SceneProblem *problem);

// Both for points[0 .. count - 1] into out[0 .. count - 1], line_rates
// (unless null) per point: line_rates[p * line_count + l]. The dose points
// are all checked before any is computed (problem->first names the point).
core::Status scene_dose(const Scene &scene, const dose::PhotonSource &source,
                        const SceneSettings &settings, const geometry::Vec3 *points, int count,
                        void *workspace, std::size_t bytes, PointDose *out, double *line_rates,
                        SceneProblem *problem);

} // namespace rpcalc::volume
