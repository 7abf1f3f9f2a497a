// The scene functions of the stateless interface: the drum of the CLI's
// example, every refusal with the bodies it names, the capacity protocol,
// the per-line rates, a budget that runs out, and a point source behind
// slabs equal to rpcalc_dose_rate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "rpcalc_api.h"

namespace {

// Runs the scene functions on bodies built by small helpers: material_body() fills what the shapes
// share, cylinder() and slab_x() add the geometry, and Drum joins them into a reference scene.
// call() sizes the workspace, runs the calculation and returns status, doses, lines and problem in
// one Call, so a test mostly changes a scene and states what it expects. The nuclide is not part
// of the scene but a separate argument, and call() passes this one. Results are judged by their
// own consistency or against the point-source functions rpcalc_dose_rate and
// rpcalc_dose_rate_lines.
const rpcalc_nuclide CS137{55, 137, 0};

// Starts from a zeroed body, so a field that a shape does not set is 0. The lookup uses EXPECT
// because googletest's ASSERT macros work only in functions that return void.
rpcalc_body material_body(int32_t shape, const char *material) {
    rpcalc_body b{};
    b.shape = shape;
    b.buildup_medium = -1;
    rpcalc_material m;
    EXPECT_EQ(rpcalc_material_find(material, &m), RPCALC_OK);
    b.material = m.id;
    return b;
}

rpcalc_body cylinder(const char *material, double radius, double length, double inner = 0,
                     double z0 = 0) {
    // The cylinder stands on its base at z0 and reaches up to z0 + length along axis 2, which is
    // z. An inner radius of 0 makes it solid, any other makes it a shell.
    rpcalc_body b = material_body(RPCALC_BODY_CYLINDER, material);
    b.axis = 2;
    b.a[2] = z0;
    b.radius_cm = radius;
    b.inner_radius_cm = inner;
    b.length_cm = length;
    return b;
}

// Bounded only along axis 0, between a[0] = lo and b[0] = hi; the other components stay 0.
rpcalc_body slab_x(const char *material, double lo, double hi) {
    rpcalc_body b = material_body(RPCALC_BODY_SLAB, material);
    b.axis = 0;
    b.a[0] = lo;
    b.b[0] = hi;
    return b;
}

// The scene holds a plain pointer into shields. Editing an element is seen by the scene, but
// growing the vector may move its buffer, and a copied Drum would still point at the buffer of the
// first one.
struct Drum {
    std::vector<rpcalc_body> shields;
    rpcalc_scene scene{};
    Drum() {
        // 28 cm x 85 cm of water in 1.5 mm of steel: side, base and lid.
        shields = {cylinder("steel", 28.15, 85, 28), cylinder("steel", 28.15, 0.15, 0, -0.15),
                   cylinder("steel", 28.15, 0.15, 0, 85)};
        // The water fills radius 0 to 28 and z from 0 to 85. The wall starts at radius 28, the
        // base ends at z = 0 and the lid starts at z = 85, so the bodies touch without sharing any
        // volume, which the overlap check demands.
        scene.source = cylinder("water", 28, 85);
        scene.activity = 1e9;
        scene.activity_unit = RPCALC_ACTIVITY_TOTAL;
        scene.shields = shields.data();
        scene.shield_count = shields.size();
    }
};

// The problem starts at -99, which is no body number used here, so a call that never fills it can
// be told from one that names the source with -1.
struct Call {
    rpcalc_status status;
    std::vector<rpcalc_scene_dose> doses;
    std::vector<rpcalc_scene_line> lines;
    rpcalc_scene_problem problem{-99, -99};
};

// Follows the order the interface needs: ask for the workspace size with the same options, then
// calculate. With with_lines set, a first calculation without a line array learns how many lines
// there are, and the second one fills them.
Call call(const rpcalc_scene &scene, const std::vector<rpcalc_dose_point> &points,
          const rpcalc_scene_options *options = nullptr, bool with_lines = false) {
    size_t bytes = 0;
    EXPECT_EQ(rpcalc_scene_workspace_size(CS137, options, &bytes), RPCALC_OK);
    // Three spare bytes let the workspace start at an odd offset, where a double would not be
    // aligned. The functions must cope with a buffer of any alignment.
    std::vector<unsigned char> workspace(bytes + 3);
    Call c{};
    c.doses.resize(points.size());
    size_t line_count = 0;
    if (with_lines) {
        // Passing no line array but a place for the count is expected to give the capacity error
        // and the number of lines for all points together. The problem pointer may be null.
        const rpcalc_status s = rpcalc_scene_dose_rate(
            CS137, &scene, points.data(), points.size(), options, workspace.data() + 3, bytes,
            c.doses.data(), c.doses.size(), nullptr, 0, &line_count, nullptr);
        EXPECT_EQ(s, RPCALC_ERROR_CAPACITY);
        c.lines.resize(line_count);
    }
    // Without lines, the array and the count pointer are null and the capacity is 0, which means
    // that no lines are wanted and is no error.
    c.status = rpcalc_scene_dose_rate(CS137, &scene, points.data(), points.size(), options,
                                      workspace.data() + 3, bytes, c.doses.data(), c.doses.size(),
                                      with_lines ? c.lines.data() : nullptr, c.lines.size(),
                                      with_lines ? &line_count : nullptr, &c.problem);
    return c;
}

TEST(SceneApi, DrumThroughItsWallConvergesWithPartsAndLines) {
    Drum d;
    // Both points lie 100 cm from the steel: 128.15 - 28.15 beside the wall at half height, and
    // 185.15 - 85.15 above the lid.
    const Call c = call(d.scene, {{{128.15, 0, 42.5}}, {{0, 0, 185.15}}}, nullptr, true);
    ASSERT_EQ(c.status, RPCALC_OK);
    ASSERT_FALSE(c.lines.empty());
    // Lines are stored point after point, so line l of point p is at p * per_point + l.
    const size_t per_point = c.lines.size() / 2;
    for (size_t p = 0; p < 2; ++p) {
        const rpcalc_scene_dose &r = c.doses[p];
        EXPECT_EQ(r.converged, 1);
        EXPECT_GT(r.evaluations, 0);
        double line_sum = 0;
        for (size_t l = 0; l < per_point; ++l)
            line_sum += c.lines[p * per_point + l].rate_per_h;
        const double h10 = r.rate_per_h[RPCALC_AMBIENT_DOSE_EQUIVALENT];
        // The line rates are in the default quantity, ambient dose equivalent, and must add up to
        // the total for the same point.
        EXPECT_NEAR(line_sum, h10, 1e-9 * h10);
        for (int q = 0; q < 6; ++q) {
            // The 1e-3 is the default tolerance, as no options were passed. It is checked for all
            // six quantities and not just for the default one.
            EXPECT_LE(r.error_per_h[q], 1e-3 * r.rate_per_h[q]);
            EXPECT_DOUBLE_EQ(r.uncollided_per_h[q] + r.buildup_per_h[q], r.rate_per_h[q]);
            EXPECT_GT(r.buildup_per_h[q], 0);
        }
    }
    // Ba-137m's 662 keV line gives almost all of it.
    double top = 0;
    // An index without a point offset reads the first point only. If no line is within 1 keV of
    // 661.657 keV, top stays 0 and the comparison below fails.
    for (size_t l = 0; l < per_point; ++l)
        if (std::fabs(c.lines[l].energy_ev - 661.657e3) < 1e3) top = c.lines[l].rate_per_h;
    EXPECT_GT(top, 0.99 * c.doses[0].rate_per_h[RPCALC_AMBIENT_DOSE_EQUIVALENT]);
    // A self-absorbing drum at 1 m gives less than its activity as a point.
    const double distance_m = 1.2815;
    // The comparison puts the whole 1e9 Bq on the drum's axis, 128.15 cm or 1.2815 m from the
    // first dose point, with no layers in between.
    double point_rate = 0;
    ASSERT_EQ(
        rpcalc_dose_rate(CS137, 1e9, &distance_m, 1, nullptr, 0, nullptr, &point_rate, 1, nullptr),
        RPCALC_OK);
    EXPECT_LT(c.doses[0].rate_per_h[RPCALC_AMBIENT_DOSE_EQUIVALENT], point_rate);
}

// One refusal: edit spoils a fresh drum or its dose point, and the call must then return this
// status and problem. Body numbers are indices into the shields, with -1 for the source; an
// overlap names two bodies, while the other refusals leave second at 0.
struct Refusal {
    std::string name;
    std::function<void(rpcalc_scene &, std::vector<rpcalc_body> &, rpcalc_dose_point &)> edit;
    rpcalc_status status;
    rpcalc_scene_problem problem;
};

TEST(SceneApi, RefusalsNameTheirBodies) {
    const std::vector<Refusal> refusals = {
        {"a wall pressed into the drum",
         [](rpcalc_scene &, std::vector<rpcalc_body> &b, rpcalc_dose_point &) {
             // The wall now begins at 27.9 cm while the water reaches 28 cm, so they share a shell
             // 0.1 cm thick: the source, -1, and shield 0.
             b[0].inner_radius_cm = 27.9;
         },
         RPCALC_ERROR_BODIES_OVERLAP,
         {-1, 0}},
        {"a lid sunk into the wall",
         [](rpcalc_scene &, std::vector<rpcalc_body> &b, rpcalc_dose_point &) {
             // The lid now spans z from 84.9 to 85.05 and reaches out to 28.3 cm, so it cuts the
             // water as well as the wall. The expected pair is the source and the lid, not wall
             // and lid.
             b[2].a[2] = 84.9;
             b[2].radius_cm = 28.3;
         },
         RPCALC_ERROR_BODIES_OVERLAP,
         {-1, 2}},
        {"an unknown shape",
         [](rpcalc_scene &, std::vector<rpcalc_body> &b, rpcalc_dose_point &) { b[1].shape = 8; },
         RPCALC_ERROR_BAD_BODY,
         {1, 0}},
        {"an unknown material",
         [](rpcalc_scene &s, std::vector<rpcalc_body> &, rpcalc_dose_point &) {
             s.source.material = 999;
         },
         RPCALC_ERROR_UNKNOWN_MATERIAL,
         {-1, 0}},
        {"a mixture without parts",
         [](rpcalc_scene &, std::vector<rpcalc_body> &b, rpcalc_dose_point &) {
             // Material 0 with a density of its own describes a mixture through its parts, and a
             // mixture of no parts has no composition to compute with.
             b[1].material = 0;
             b[1].density_g_cm3 = 7.8;
             b[1].part_count = 0;
         },
         RPCALC_ERROR_BAD_BODY_MATERIAL,
         {1, 0}},
        {"Bq/cm of a drum",
         [](rpcalc_scene &s, std::vector<rpcalc_body> &, rpcalc_dose_point &) {
             s.activity_unit = RPCALC_ACTIVITY_PER_CM;
         },
         RPCALC_ERROR_BAD_ACTIVITY_UNIT,
         {-1, 0}},
        {"a dose point in the drum",
         [](rpcalc_scene &, std::vector<rpcalc_body> &, rpcalc_dose_point &p) {
             // Moves the point to 10 cm from the axis at half height, well inside the water.
             p.position_cm[0] = 10;
         },
         RPCALC_ERROR_BAD_DOSE_POINT,
         {0, 0}},
        {"a NaN dose point",
         [](rpcalc_scene &, std::vector<rpcalc_body> &, rpcalc_dose_point &p) {
             p.position_cm[1] = std::nan("");
         },
         RPCALC_ERROR_BAD_DOSE_POINT,
         {0, 0}},
        {"a negative activity",
         [](rpcalc_scene &s, std::vector<rpcalc_body> &, rpcalc_dose_point &) { s.activity = -1; },
         RPCALC_ERROR_BAD_AMOUNT,
         {-1, 0}},
        {"17 shields",
         [](rpcalc_scene &s, std::vector<rpcalc_body> &, rpcalc_dose_point &) {
             // One more than the 16 shields allowed; the problem names index 16, the first one too
             // many. The test loop supplies an array that really has 17 elements.
             s.shield_count = 17;
         },
         RPCALC_ERROR_BAD_BODY,
         {16, 0}},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        // A new drum for each case, so that one edit cannot leak into the next.
        Drum d;
        std::vector<rpcalc_body> many(17, d.shields[0]);
        rpcalc_dose_point p{{128.15, 0, 42.5}};
        r.edit(d.scene, d.shields, p);
        // The edit cannot reach the longer array, so it is swapped in here. Its 17 equal walls
        // also overlap one another; expecting the bad-body status means that the number is judged
        // before the overlaps.
        if (d.scene.shield_count == 17) d.scene.shields = many.data();
        const Call c = call(d.scene, {p});
        EXPECT_EQ(c.status, r.status) << rpcalc_strerror(c.status);
        EXPECT_EQ(c.problem.first, r.problem.first);
        EXPECT_EQ(c.problem.second, r.problem.second);
        EXPECT_STRNE(rpcalc_strerror(c.status), "unknown status");
    }
}

TEST(SceneApi, OptionsWorkspaceAndCapacity) {
    Drum d;
    const rpcalc_dose_point p{{128.15, 0, 42.5}};
    rpcalc_scene_options o;
    rpcalc_scene_options_default(&o);
    EXPECT_EQ(o.tolerance, 1e-3);
    EXPECT_EQ(o.max_evaluations, 200000);
    size_t bytes = 0;
    // These are refused by the size query already, before a scene is involved: 0 can never be met,
    // 0.7 is too coarse and NaN compares false with everything.
    for (double tolerance : {0.0, 0.7, std::nan("")}) {
        rpcalc_scene_options bad = o;
        bad.tolerance = tolerance;
        EXPECT_EQ(rpcalc_scene_workspace_size(CS137, &bad, &bytes), RPCALC_ERROR_BAD_SCENE_OPTIONS);
    }
    rpcalc_scene_options tiny = o;
    tiny.max_evaluations = 100; // below a 3-D body's first partition
    // call() expects its size query to succeed with these options, so 100 evaluations are refused
    // only by the calculation. The smallest budget depends on the source body, which the size
    // query is not given.
    EXPECT_EQ(call(d.scene, {p}, &tiny).status, RPCALC_ERROR_BAD_SCENE_OPTIONS);
    ASSERT_EQ(rpcalc_scene_workspace_size(CS137, &o, &bytes), RPCALC_OK);
    std::vector<unsigned char> ws(bytes);
    rpcalc_scene_dose dose{};
    // One byte less than the size asked for must be refused.
    EXPECT_EQ(rpcalc_scene_dose_rate(CS137, &d.scene, &p, 1, &o, ws.data(), bytes - 1, &dose, 1,
                                     nullptr, 0, nullptr, nullptr),
              RPCALC_ERROR_WORKSPACE);
    // The same split as elsewhere: a null array with capacity 1 is a null argument, and a real
    // array with capacity 0 for one point, next, is a capacity error.
    EXPECT_EQ(rpcalc_scene_dose_rate(CS137, &d.scene, &p, 1, &o, ws.data(), bytes, nullptr, 1,
                                     nullptr, 0, nullptr, nullptr),
              RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(rpcalc_scene_dose_rate(CS137, &d.scene, &p, 1, &o, ws.data(), bytes, &dose, 0,
                                     nullptr, 0, nullptr, nullptr),
              RPCALC_ERROR_CAPACITY);
    EXPECT_EQ(rpcalc_scene_dose_rate(CS137, nullptr, &p, 1, &o, ws.data(), bytes, &dose, 1, nullptr,
                                     0, nullptr, nullptr),
              RPCALC_ERROR_NULL_ARGUMENT);
    const rpcalc_nuclide unknown{26, 300, 0};
    EXPECT_EQ(rpcalc_scene_dose_rate(unknown, &d.scene, &p, 1, &o, ws.data(), bytes, &dose, 1,
                                     nullptr, 0, nullptr, nullptr),
              RPCALC_ERROR_UNKNOWN_NUCLIDE);
}

TEST(SceneApi, ABudgetThatRunsOutIsNotReportedAsConverged) {
    Drum d;
    rpcalc_scene_options o;
    rpcalc_scene_options_default(&o);
    // Asks for an accuracy that 2000 evaluations cannot reach for this drum, so the budget ends
    // the integration.
    o.tolerance = 1e-8;
    o.max_evaluations = 2000;
    // The first point on the drum's side (its steel wall's outer surface
    // touches the source only through the wall; the point is outside both).
    const Call c = call(d.scene, {{{128.15, 0, 42.5}}}, &o);
    EXPECT_EQ(c.status, RPCALC_ERROR_NOT_CONVERGED);
    // The status is an error, yet the dose entry is filled: the estimate, its error and the
    // evaluations used can still be read, with converged at 0.
    EXPECT_EQ(c.doses[0].converged, 0);
    EXPECT_LE(c.doses[0].evaluations, 2000);
    // The reported error must admit the shortfall by staying above the tolerance asked for.
    EXPECT_GT(c.doses[0].error_per_h[1], 1e-8 * c.doses[0].rate_per_h[1]);
}

TEST(SceneApi, PointSourceBehindSlabsEqualsTheLayerCall) {
    // Cs-137 at the origin, concrete 30..60 cm and lead 60..62 cm along x,
    // dose point at 2 m, with air.
    std::vector<rpcalc_body> slabs = {slab_x("concrete", 30, 60), slab_x("lead", 60, 62)};
    // The zeroed scene puts the point source at the origin.
    rpcalc_scene s{};
    s.source.shape = RPCALC_BODY_POINT;
    s.activity = 3.7e10;
    s.shields = slabs.data();
    s.shield_count = slabs.size();
    rpcalc_layer layers[2]{};
    rpcalc_material m;
    const char *names[2] = {"concrete", "lead"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(rpcalc_material_find(names[i], &m), RPCALC_OK);
        layers[i].material = m.id;
        layers[i].buildup_medium = -1;
        // The same thicknesses as the slabs, 60 - 30 = 30 cm of concrete and 62 - 60 = 2 cm of
        // lead, in the same order outwards from the source, which matters to a buildup rule that
        // looks at the last layer.
        layers[i].thickness_cm = i == 0 ? 30 : 2;
    }
    const double distance = 2.0;
    // The scene's rays and the layers by the same rule, each rule.
    for (int32_t rule : {RPCALC_BUILDUP_LARGEST, RPCALC_BUILDUP_LAST, RPCALC_BUILDUP_BRODER}) {
        rpcalc_scene_options o;
        rpcalc_scene_options_default(&o);
        // The scene options contain a set of dose options. The same o.dose goes to the layer call
        // below, so air and buildup rule cannot differ between the two.
        o.dose.air = 1;
        o.dose.buildup_rule = rule;
        const Call c = call(s, {{{200, 0, 0}}}, &o);
        ASSERT_EQ(c.status, RPCALC_OK);
        for (int q = 0; q < 6; ++q) {
            // The scene call returns all six quantities at once, the layer call one at a time.
            o.dose.quantity = q;
            double rate = 0;
            ASSERT_EQ(rpcalc_dose_rate(CS137, 3.7e10, &distance, 1, layers, 2, &o.dose, &rate, 1,
                                       nullptr),
                      RPCALC_OK);
            // Compared exactly, not within a tolerance. Both routes must do the same arithmetic in
            // the same order, so reordering a product in only one of them can break this.
            EXPECT_EQ(c.doses[0].rate_per_h[q], rate) << "rule " << rule << ", quantity " << q;
        }
    }
}

TEST(SceneApi, PhotonLinesOfAMonoenergeticProblem) {
    // 1 MeV, one photon per decay, from a 1 mm sphere of water: close to
    // A * c / (4 pi r^2) * 3600 with the air kerma per fluence of a point.
    const rpcalc_photon_line line{1e6, 1.0, 0.0};
    rpcalc_scene s{};
    // The source is a cylinder 0.1 cm across and 0.1 cm high; the dose point below is level with
    // its middle at z = 0.05 and 100 cm away, which is the 1.0 m of the point source.
    s.source = cylinder("water", 0.05, 0.1);
    s.activity = 1e6;
    rpcalc_scene_options o;
    rpcalc_scene_options_default(&o);
    size_t bytes = 0;
    // With the lines given by the caller, the workspace depends on their number instead of on a
    // nuclide.
    ASSERT_EQ(rpcalc_scene_workspace_size_lines(1, &o, &bytes), RPCALC_OK);
    std::vector<unsigned char> ws(bytes);
    const rpcalc_dose_point p{{0, 100, 0.05}};
    rpcalc_scene_dose d{};
    ASSERT_EQ(rpcalc_scene_dose_rate_lines(&line, 1, &s, &p, 1, &o, ws.data(), bytes, &d, 1,
                                           nullptr, 0, nullptr, nullptr),
              RPCALC_OK);
    const double distance = 1.0;
    double point_rate = 0;
    ASSERT_EQ(rpcalc_dose_rate_lines(&line, 1, 1e6, &distance, 1, nullptr, 0, &o.dose, &point_rate,
                                     1, nullptr),
              RPCALC_OK);
    // The 0.2 % covers the integration's own tolerance of 1e-3 and the small effect of a source
    // that is not quite a point.
    EXPECT_NEAR(d.rate_per_h[1], point_rate, 2e-3 * point_rate);
    const rpcalc_photon_line bad{-1, 1.0, 0.0};
    EXPECT_EQ(rpcalc_scene_dose_rate_lines(&bad, 1, &s, &p, 1, &o, ws.data(), bytes, &d, 1, nullptr,
                                           0, nullptr, nullptr),
              RPCALC_ERROR_LINE_ENERGY);
}

} // namespace
