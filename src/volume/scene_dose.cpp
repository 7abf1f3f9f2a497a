/*
 * Computes dose rates by summing, over the photon lines, what a source point sends along a
 * straight ray, and integrating that over the source body. prepare_scene must come first: it
 * checks the input, lays out lines, buildup stores and cubature regions in one workspace, and
 * leaves pointers to them in a PreparedScene. scene_point_dose then wraps these in a Kernel and
 * hands evaluate to the cubature, or calls it once for a point source. The buildup stores fill up
 * during evaluation, so later dose points reuse the work of earlier ones. scene_dose runs both
 * steps for a list of points.
 */
#include "volume/scene_dose.h"

#include <cmath>

#include "geometry/ray.h"
#include "shielding/gp_buildup.h"
#include "shielding/ray_buildup.h"
#include "volume/source_map.h"

namespace rpcalc::volume {
namespace {

using core::Status;

constexpr double PI = 3.14159265358979323846;
constexpr double SECONDS_PER_HOUR = 3600.0;
constexpr std::size_t ALIGNMENT = 64;
// The fewest evaluations a region of any dimension costs (Gauss-Kronrod).
constexpr int64_t CHEAPEST_REGION = 15;

// What evaluate needs for one dose point, passed through the cubature as an untyped context. The
// context arrives as const, so the fields that change during a pass (notes, status, weight) are
// mutable. scene_point_dose fills the struct by position, so the order of the fields matters.
struct Kernel {
    const Scene *scene;
    SourceMap map;
    geometry::Vec3 dose;
    const SceneLine *lines;
    int line_count;
    shielding::BuildupAtEnergy *at_energy; // BUILDUP_SLOTS per line
    double *upper;                         // BOUNDED_MEDIA tables per line
    const int *bounded;                    // per ray medium: its table, or -1
    double density;
    shielding::BuildupChoice choice;
    bool air;
    int air_gp;
    // Notes gather over all rays; the first failure stays in status and turns the later
    // evaluations into zeros.
    mutable unsigned notes;
    mutable Status status;
    // The per-line pass: the quantity, the weight of the current point and
    // where its lines' rates go (null in the main pass).
    int quantity;
    mutable double weight;
    double *line_out;
    std::size_t line_stride;
};

// A body crossed by the ray: its index among the ray media and where the ray
// leaves it.
struct Crossing {
    int medium;
    double leave;
};

// Insertion sort by the distance at which the ray leaves the body: 5 put into 3, 7 gives 3, 5, 7.
// With equal distances the body inserted first stays first. The list must have room for one more
// entry.
void insert_crossing(Crossing *list, int &count, int medium, double leave) {
    int i = count++;
    while (i > 0 && list[i - 1].leave > leave) {
        list[i] = list[i - 1];
        --i;
    }
    list[i] = {medium, leave};
}

// Fills values with the total rates, then the uncollided rates, at one source point. Sums over
// lines are kept unscaled until the end, where the common factor of density, Jacobian, 1/(4 pi
// r^2) and seconds per hour is applied once.
void evaluate(const void *context, const double *u, double *values) {
    const Kernel &k = *static_cast<const Kernel *>(context);
    const Scene &scene = *k.scene;
    for (int c = 0; c < 2 * QUANTITY_COUNT; ++c)
        values[c] = 0.0;
    double jacobian = 1.0;
    const geometry::Vec3 s = k.map.dims == 0 ? k.map.body.a : map_point(k.map, u, jacobian);
    const geometry::Vec3 v = k.dose - s;
    const double r = geometry::norm(v);
    // The cubature cannot be stopped from here, so after a failure the zeros let it run out
    // cheaply; scene_point_dose then returns the status. A zero distance would divide by zero
    // below.
    if (!(r > 0) || k.status != Status::ok) return;
    const geometry::Vec3 d = (1.0 / r) * v;
    double length[MAX_RAY_MEDIA] = {};
    Crossing crossed[MAX_RAY_MEDIA];
    int crossed_count = 0;
    double inside = 0.0;
    for (int b = 0; b < scene.shield_count; ++b) {
        double leave;
        length[b] = geometry::path_length(scene.shields[b].body, s, d, r, &leave);
        if (length[b] > 0) insert_crossing(crossed, crossed_count, b, leave);
        inside += length[b];
    }
    const int src = source_medium(scene);
    if (geometry::has_volume(scene.source.body)) {
        double leave;
        length[src] = geometry::path_length(scene.source.body, s, d, r, &leave);
        if (length[src] > 0) insert_crossing(crossed, crossed_count, src, leave);
        inside += length[src];
    }
    const int air = air_medium(scene);
    // Air gets what the bodies leave of the ray: with r = 100 and 30 inside bodies, 70. Rounding
    // can make the difference slightly negative, hence the clamp.
    length[air] = k.air && r - inside > 0 ? r - inside : 0.0;
    // The stretches of the ray in the order it crosses them, the air last.
    shielding::RayStretch stretches[MAX_RAY_MEDIA];
    for (int i = 0; i < crossed_count; ++i) {
        const int m = crossed[i].medium;
        const shielding::Layer &material =
            m == src ? scene.source.material : scene.shields[m].material;
        stretches[i] = {{material.gp_medium, &material.composition}, 0.0, false};
    }
    // Air counts as one stretch however many gaps it fills, and only when its length is positive.
    const int stretch_count = crossed_count + (length[air] > 0 ? 1 : 0);
    if (length[air] > 0) stretches[crossed_count] = {{k.air_gp, nullptr}, 0.0, true};
    const bool broad = k.choice.model == shielding::BeamModel::BROAD;
    const double scale = k.density * jacobian;
    const double per_area = 4.0 * PI * r * r;
    shielding::KeptMedium kept[MAX_RAY_MEDIA];
    for (int l = 0; l < k.line_count; ++l) {
        const SceneLine &line = k.lines[l];
        // Both stores are laid out line by line, so l selects a block; within it the ray medium m
        // selects the buildup slot and bounded[m] the depth table. These strides must match the
        // sizes in kept_bytes and bounds_bytes.
        shielding::BuildupAtEnergy *line_kept = k.at_energy + l * BUILDUP_SLOTS;
        double *line_upper = k.upper + l * BOUNDED_MEDIA * shielding::DEPTH_INTERVAL_COUNT;
        double depth = 0.0;
        for (int i = 0; i < crossed_count; ++i) {
            const int m = crossed[i].medium;
            // Lengths do not depend on the energy, so they are found once per ray and only the
            // depths are redone for each line.
            stretches[i].mfp = line.mu[m] * length[m];
            depth += stretches[i].mfp;
            const int j = k.bounded[m];
            kept[i] = {line_kept + m,
                       j < 0 ? nullptr : line_upper + j * shielding::DEPTH_INTERVAL_COUNT};
        }
        if (length[air] > 0) {
            stretches[crossed_count].mfp = line.mu[air] * length[air];
            depth += stretches[crossed_count].mfp;
            // Air has no depth table, as assign_bounds covers only the shields and the source
            // body.
            kept[crossed_count] = {line_kept + air, nullptr};
        }
        const double uncollided = std::exp(-depth);
        double total = uncollided;
        // An infinite depth skips both kinds of buildup: the uncollided share is then exactly 0,
        // and an infinite exponent could turn the product into NaN. A narrow beam keeps the
        // uncollided value as its total.
        if (broad && !std::isinf(depth) && shielding::has_table(k.choice.table)) {
            // The caller's table in place of the G-P factors and their rule.
            const shielding::CallerBuildup b =
                shielding::caller_table_factor(k.choice.table, line.energy_ev, depth);
            if (b.status != Status::ok) {
                k.status = b.status;
                return;
            }
            k.notes |= b.notes;
            total = b.factor * uncollided;
        } else if (broad && !std::isinf(depth) && !(depth == 0.0 && k.choice.medium < 0)) {
            const shielding::RayBuildup b =
                shielding::ray_buildup(stretches, stretch_count, line.energy_ev, k.choice.rule,
                                       k.choice.medium, kept, line_kept + MAX_RAY_MEDIA);
            if (!b.ok()) {
                k.status = b.status;
                return;
            }
            k.notes |= b.notes;
            // The logarithm is joined with the depth before the exponential. With ln B = 800 and
            // depth 900, B alone would overflow and exp(-900) would be 0, while exp(-100) is an
            // ordinary number.
            total = std::exp(b.ln_factor - depth);
        }
        for (int q = 0; q < QUANTITY_COUNT; ++q) {
            values[q] += line.intensity * total * line.per_fluence[q];
            values[QUANTITY_COUNT + q] += line.intensity * uncollided * line.per_fluence[q];
        }
        // Adds this point's share of one quantity for the line, scaled as the totals are below. It
        // accumulates, so the caller must zero the array first.
        if (k.line_out != nullptr)
            k.line_out[l * k.line_stride] +=
                k.weight * (scale * (line.intensity * total * line.per_fluence[k.quantity]) /
                            per_area * SECONDS_PER_HOUR);
    }
    for (int c = 0; c < 2 * QUANTITY_COUNT; ++c)
        values[c] = scale * values[c] / (4.0 * PI * r * r) * SECONDS_PER_HOUR;
}

// Evaluates one rule point again with its cubature weight set, for the sake of what evaluate adds
// to line_out; the values themselves are discarded.
void visit_for_lines(void *context, const double *u, double weight) {
    const Kernel &k = *static_cast<const Kernel *>(context);
    k.weight = weight;
    double values[2 * QUANTITY_COUNT];
    evaluate(context, u, values);
}

// The outer remainder makes the step 0 for an address already aligned; an address 16 past a
// boundary moves on by 48. The step is at most 63 bytes, which the extra ALIGNMENT in
// scene_workspace_bytes covers.
unsigned char *aligned(void *p) {
    const std::size_t a = reinterpret_cast<std::size_t>(p);
    return static_cast<unsigned char *>(p) + (ALIGNMENT - a % ALIGNMENT) % ALIGNMENT;
}

// Rounds up to a multiple of 64 (65 becomes 128, 64 stays), so that each block of the workspace
// starts aligned when the one before it does.
std::size_t rounded(std::size_t b) {
    return (b + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
}

std::size_t lines_bytes(int line_count) {
    return rounded(sizeof(SceneLine) * static_cast<std::size_t>(line_count));
}

std::size_t kept_bytes(int line_count) {
    return rounded(sizeof(shielding::BuildupAtEnergy) * BUILDUP_SLOTS *
                   static_cast<std::size_t>(line_count));
}

std::size_t bounds_bytes(int line_count) {
    return rounded(sizeof(double) * BOUNDED_MEDIA * shielding::DEPTH_INTERVAL_COUNT *
                   static_cast<std::size_t>(line_count));
}

// Gives each distinct buildup medium of the shields and the source body, in
// that order, a table of depth bounds while there are tables left; the
// bodies of one medium share it (their bounds are the same).
void assign_bounds(const Scene &scene, int *bounded) {
    shielding::BuildupMedium media[BOUNDED_MEDIA];
    int count = 0;
    for (int m = 0; m < MAX_RAY_MEDIA; ++m)
        bounded[m] = -1;
    // Runs one past the shields to reach the source body. Shield media 3, 5, 3 and a source of
    // medium 5 give tables 0, 1, 0, 1.
    for (int m = 0; m <= scene.shield_count; ++m) {
        const bool source = m == source_medium(scene);
        if (source && !geometry::has_volume(scene.source.body)) continue;
        const shielding::Layer &material =
            source ? scene.source.material : scene.shields[m].material;
        const shielding::BuildupMedium medium{material.gp_medium, &material.composition};
        // Equivalent-Z materials all carry the same medium number, so they are also compared by
        // composition. That comparison is of addresses, so each such body takes a table of its
        // own.
        for (int j = 0; j < count && bounded[m] < 0; ++j)
            if (media[j].gp_medium == medium.gp_medium &&
                (medium.gp_medium != shielding::EQUIVALENT_Z_MEDIUM ||
                 media[j].composition == medium.composition))
                bounded[m] = j;
        if (bounded[m] < 0 && count < BOUNDED_MEDIA) {
            media[count] = medium;
            bounded[m] = count++;
        }
    }
}

// The budget limits how many regions can arise: 200000 evaluations give 13333 + 8 = 13341. The
// limit of 2^34 on the budget, checked by the callers, keeps the result within int.
int region_capacity(int64_t max_evaluations) {
    return static_cast<int>(max_evaluations / CHEAPEST_REGION + 8);
}

} // namespace

SceneSettings default_scene_settings() {
    return {dose::default_dose_settings(), DEFAULT_TOLERANCE, DEFAULT_MAX_EVALUATIONS};
}

std::size_t scene_workspace_bytes(int line_count, int64_t max_evaluations) {
    // Zero marks arguments out of range, not an empty workspace.
    if (line_count < 0 || max_evaluations < 1 || max_evaluations > (int64_t{1} << 34)) return 0;
    return ALIGNMENT + lines_bytes(line_count) + kept_bytes(line_count) + bounds_bytes(line_count) +
           sizeof(Region) * static_cast<std::size_t>(region_capacity(max_evaluations));
}

Status prepare_scene(const Scene &scene, const dose::PhotonSource &source,
                     const SceneSettings &settings, void *workspace, std::size_t bytes,
                     PreparedScene &prepared, SceneProblem *problem) {
    if (problem != nullptr) *problem = {Status::ok, 0, 0};
    const int dims = geometry::dimension(scene.source.body);
    // The smallest budget accepted for a source with extent; in three dimensions it is 24 times
    // the points of the rule.
    const int64_t first_partition = 3 * (int64_t{1} << dims) * rule_point_count(dims);
    // The tolerance test is written so that NaN fails. A negative buildup medium passes, since it
    // means that none is chosen.
    if (!(settings.tolerance >= 1e-12 && settings.tolerance <= 0.5) ||
        settings.max_evaluations < (dims == 0 ? 1 : first_partition) ||
        settings.max_evaluations > (int64_t{1} << 34) ||
        settings.dose.quantity < dose::DoseQuantity::AIR_KERMA ||
        settings.dose.quantity > dose::DoseQuantity::TISSUE_KERMA ||
        settings.dose.buildup.medium >= shielding::gp_medium_count())
        return Status::bad_scene_options;
    const SceneProblem found = check_scene(scene);
    if (found.fault != Status::ok) {
        if (problem != nullptr) *problem = found;
        return found.fault;
    }
    const core::Result<int> counted = count_scene_lines(source, settings.dose.cutoff_ev);
    if (!counted.ok()) return counted.status;
    const int line_count = counted.value;
    // The settings were checked above, so the size here cannot be the 0 for bad arguments, which
    // would let any buffer through.
    if (workspace == nullptr || bytes < scene_workspace_bytes(line_count, settings.max_evaluations))
        return Status::workspace_too_small;
    unsigned char *base = aligned(workspace);
    SceneLine *lines = reinterpret_cast<SceneLine *>(base);
    unsigned notes = 0;
    // The walk repeats the one that counted, with the same cut-off, so the capacity is exactly
    // enough.
    const core::Result<int> n =
        prepare_scene_lines(scene, source, settings.dose, lines, line_count, notes);
    if (!n.ok()) return n.status;
    shielding::BuildupAtEnergy *at_energy =
        reinterpret_cast<shielding::BuildupAtEnergy *>(base + lines_bytes(line_count));
    // The workspace arrives with arbitrary contents, so each slot must be marked unresolved, and
    // each depth table cleared, before the first ray reads it.
    for (int i = 0; i < n.value * BUILDUP_SLOTS; ++i)
        at_energy[i].resolved = false;
    double *upper =
        reinterpret_cast<double *>(base + lines_bytes(line_count) + kept_bytes(line_count));
    for (int i = 0; i < n.value * BOUNDED_MEDIA; ++i)
        shielding::clear_depth_bounds(upper + i * shielding::DEPTH_INTERVAL_COUNT);
    prepared = PreparedScene{};
    // Only the address is kept, so the scene and the workspace must outlive the prepared scene and
    // stay unchanged between its dose points.
    prepared.scene = &scene;
    prepared.settings = settings;
    prepared.lines = lines;
    prepared.line_count = n.value;
    prepared.at_energy = at_energy;
    prepared.upper = upper;
    assign_bounds(scene, prepared.bounded);
    prepared.regions = reinterpret_cast<Region *>(
        base + lines_bytes(line_count) + kept_bytes(line_count) + bounds_bytes(line_count));
    prepared.region_capacity = region_capacity(settings.max_evaluations);
    prepared.notes = notes;
    return Status::ok;
}

Status scene_point_dose(const PreparedScene &prepared, const geometry::Vec3 &point, PointDose &out,
                        double *line_rates, std::size_t line_stride, SceneProblem *problem) {
    const Scene &scene = *prepared.scene;
    const SceneProblem found = check_dose_point(scene, point);
    if (found.fault != Status::ok) {
        if (problem != nullptr) *problem = found;
        return found.fault;
    }
    const SceneSettings &settings = prepared.settings;
    const int dims = geometry::dimension(scene.source.body);
    // The same catalog entry as in prepare_scene_lines, so that air's attenuation and its buildup
    // belong to one material.
    const data::CatalogEntry *air = shielding::catalog_entry(122);
    Kernel k{&scene,
             make_source_map(scene.source.body, point),
             point,
             prepared.lines,
             prepared.line_count,
             prepared.at_energy,
             prepared.upper,
             prepared.bounded,
             activity_density(scene),
             settings.dose.buildup,
             settings.dose.air,
             air->gp_medium,
             prepared.notes,
             Status::ok,
             static_cast<int>(settings.dose.quantity),
             1.0,
             nullptr,
             line_stride};
    out = PointDose{};
    if (line_rates != nullptr)
        for (int l = 0; l < prepared.line_count; ++l)
            line_rates[l * line_stride] = 0.0;
    // A point source needs no integration: one evaluation with weight 1 gives the totals and the
    // line rates together, and the error stays 0.
    if (dims == 0) {
        double values[2 * QUANTITY_COUNT];
        k.line_out = line_rates;
        evaluate(&k, nullptr, values);
        for (int q = 0; q < QUANTITY_COUNT; ++q) {
            out.rate[q] = values[q];
            out.uncollided[q] = values[QUANTITY_COUNT + q];
        }
        out.evaluations = 1;
        out.converged = true;
    } else {
        // Twelve components are integrated for six quantities, but the tolerance applies to the
        // first half, the totals; the uncollided rates come along on the same partition.
        const Integrand f{evaluate, &k, 2 * QUANTITY_COUNT, QUANTITY_COUNT};
        const CubatureResult r = integrate(f, dims, {settings.tolerance, settings.max_evaluations},
                                           prepared.regions, prepared.region_capacity);
        for (int q = 0; q < QUANTITY_COUNT; ++q) {
            out.rate[q] = r.value[q];
            out.uncollided[q] = r.value[QUANTITY_COUNT + q];
            out.error[q] = r.error[q];
        }
        out.evaluations = r.evaluations;
        out.regions = r.regions;
        out.converged = r.converged;
        // Line rates need a second pass over the final partition. Adding them up during the
        // integration would also count regions that were split later. The extra evaluations are
        // not included in out.evaluations.
        if (line_rates != nullptr && k.status == Status::ok) {
            k.line_out = line_rates;
            for (int i = 0; i < r.regions; ++i)
                visit_rule_points(prepared.regions[i], dims, visit_for_lines, &k);
        }
    }
    // Tested after both passes, since the second can fail too. On failure the numbers in out have
    // no meaning.
    if (k.status != Status::ok) return k.status;
    out.notes = k.notes;
    for (int q = 0; q < QUANTITY_COUNT; ++q)
        if (!std::isfinite(out.rate[q]) || !std::isfinite(out.error[q]))
            return Status::result_overflow;
    return Status::ok;
}

Status scene_dose(const Scene &scene, const dose::PhotonSource &source,
                  const SceneSettings &settings, const geometry::Vec3 *points, int count,
                  void *workspace, std::size_t bytes, PointDose *out, double *line_rates,
                  SceneProblem *problem) {
    if (count < 0) return Status::bad_scene_options;
    PreparedScene prepared{};
    const Status prepared_status =
        prepare_scene(scene, source, settings, workspace, bytes, prepared, problem);
    if (prepared_status != Status::ok) return prepared_status;
    // Reports the index of the dose point in first, where the check itself puts -1.
    for (int p = 0; p < count; ++p) {
        SceneProblem found = check_dose_point(scene, points[p]);
        if (found.fault != Status::ok) {
            found.first = p;
            if (problem != nullptr) *problem = found;
            return found.fault;
        }
    }
    for (int p = 0; p < count; ++p) {
        // The cast makes the product a size_t, so that many points times many lines do not
        // overflow int. Rows are as long as the number of prepared lines, not of all lines in the
        // source.
        double *per_line = line_rates != nullptr
                               ? line_rates + static_cast<std::size_t>(p) * prepared.line_count
                               : nullptr;
        const Status s = scene_point_dose(prepared, points[p], out[p], per_line, 1, problem);
        if (s != Status::ok) return s;
    }
    return Status::ok;
}

} // namespace rpcalc::volume
