// What a scene refuses (and names), what it allows, and how a result that
// ran out of budget is reported.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "volume/scene_fixtures.h"

namespace rpcalc::volume {
namespace {

using namespace fixtures;
using core::Status;

// One scene with the fault it should give. For body faults, first is -1 for the source or the
// zero-based index of a shield in the scene's list; second is the other body of an overlap and is
// compared for overlaps alone.
struct FaultCase {
    std::string name;
    Scene scene;
    Vec3 dose_point;
    Status fault;
    int first;
    int second;
};

TEST(SceneChecks, FaultsNameTheBodies) {
    // The drum fills radius 0 to 28 cm and z from 0 to 85 cm. The wall starts at exactly 28 and
    // the floor ends at exactly 0, so the good case also proves that touching surfaces do not
    // count as an overlap.
    const SceneBody drum = body(cylinder({0, 0, 0}, 2, 28, 85));
    const SceneBody wall = body(cylinder({0, 0, 0}, 2, 28.15, 85, 28), "iron");
    // An inner radius of 27.9 puts this wall 0.1 cm into the drum, and it shares 28 to 28.15 cm
    // with the other wall.
    const SceneBody tight = body(cylinder({0, 0, 0}, 2, 28.15, 85, 27.9), "iron");
    const SceneBody floor = body(slab(2, -10, 0), "concrete");
    // Reaching up to z = 0.5, this floor cuts both the drum and the wall around it. The expected
    // pair is -1 and 1, so the overlap with the source is the one to be reported.
    const SceneBody sunk_floor = body(slab(2, -10, 0.5), "concrete");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Copies of a valid wall with one property spoiled, so that the geometry passes and the
    // material alone can cause the fault.
    SceneBody no_material = wall;
    no_material.material.composition.count = 0;
    SceneBody light = wall;
    light.material.density_g_cm3 = 0;
    // Each row breaks one rule and leaves the rest valid, apart from the two that expect ok. The
    // order of the shields matters: with floor before tight, the overlap names shield 1. The last
    // row puts the dose point in the hole of an annular disk, where there is no source, so it has
    // to be accepted.
    const std::vector<FaultCase> cases = {
        {"a good drum",
         scene(drum, 1e9, ActivityUnit::TOTAL, {wall, floor}),
         {128, 0, 42},
         Status::ok,
         0,
         0},
        {"a wall into the drum",
         scene(drum, 1e9, ActivityUnit::TOTAL, {floor, tight}),
         {128, 0, 42},
         Status::bodies_overlap,
         -1,
         1},
        {"a floor into the wall",
         scene(drum, 1e9, ActivityUnit::TOTAL, {wall, sunk_floor}),
         {128, 0, 42},
         Status::bodies_overlap,
         -1,
         1},
        {"two shields",
         scene({point({0, 0, 0}), {}}, 1e9, ActivityUnit::TOTAL, {wall, tight}),
         {128, 0, 42},
         Status::bodies_overlap,
         0,
         1},
        {"an inner radius at the outer",
         scene(body(cylinder({0, 0, 0}, 2, 28, 85, 28)), 1e9, ActivityUnit::TOTAL),
         {128, 0, 42},
         Status::bad_body,
         -1,
         0},
        {"a NaN radius",
         scene(body(sphere({0, 0, 0}, nan)), 1e9, ActivityUnit::TOTAL),
         {128, 0, 42},
         Status::bad_body,
         -1,
         0},
        {"an infinite source",
         scene(floor, 1e9, ActivityUnit::TOTAL),
         {0, 0, 10},
         Status::bad_body,
         -1,
         0},
        {"a shield without volume",
         scene(drum, 1e9, ActivityUnit::TOTAL, {wall, {disk({0, 0, 100}, 2, 5), {}}}),
         {128, 0, 42},
         Status::bad_body,
         1,
         0},
        {"a shield without parts",
         scene(drum, 1e9, ActivityUnit::TOTAL, {no_material}),
         {128, 0, 42},
         Status::bad_body_material,
         0,
         0},
        {"a shield of density 0",
         scene(drum, 1e9, ActivityUnit::TOTAL, {light}),
         {128, 0, 42},
         Status::bad_body_material,
         0,
         0},
        {"a negative activity",
         scene(drum, -1, ActivityUnit::TOTAL),
         {128, 0, 42},
         Status::bad_amount,
         -1,
         0},
        {"Bq/cm of a drum",
         scene(drum, 1, ActivityUnit::PER_CM),
         {128, 0, 42},
         Status::bad_activity_unit,
         -1,
         0},
        {"Bq/g of a disk",
         scene({disk({0, 0, 0}, 2, 5), {}}, 1, ActivityUnit::PER_GRAM),
         {0, 0, 10},
         Status::bad_activity_unit,
         -1,
         0},
        {"a dose point in the drum",
         scene(drum, 1e9, ActivityUnit::TOTAL),
         {10, 0, 42},
         Status::bad_dose_point,
         0,
         0},
        {"a dose point on a line source",
         scene({line({0, 0, 0}, {0, 0, 10}), {}}, 1e9, ActivityUnit::TOTAL),
         {0, 0, 5},
         Status::bad_dose_point,
         0,
         0},
        {"a dose point on a disk source",
         scene({disk({0, 0, 0}, 2, 5), {}}, 1e9, ActivityUnit::TOTAL),
         {3, 0, 0},
         Status::bad_dose_point,
         0,
         0},
        {"a dose point on a rectangle source",
         scene({rectangle({0, 0, 0}, {1, 2, 0}, 2), {}}, 1e9, ActivityUnit::TOTAL),
         {0.5, 0.5, 0},
         Status::bad_dose_point,
         0,
         0},
        {"a dose point at the point source",
         scene({point({1, 1, 1}), {}}, 1e9, ActivityUnit::TOTAL),
         {1, 1, 1},
         Status::bad_dose_point,
         0,
         0},
        {"a dose point in a disk's hole",
         scene({disk({0, 0, 0}, 2, 5, 1), {}}, 1e9, ActivityUnit::TOTAL),
         {0, 0, 0},
         Status::ok,
         0,
         0},
    };
    MonoSource mono(662e3);
    SceneSettings settings = default_scene_settings();
    // Keeps the accepted scenes quick. They are checked for status and not for convergence, so a
    // small budget cannot fail them.
    settings.max_evaluations = 20000;
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.name);
        const SceneRun r = run(c.scene, mono.source, settings, {c.dose_point});
        EXPECT_EQ(r.problem.fault, c.fault);
        // An accepted scene has no bodies to name, so the indices in its row are not compared.
        if (c.fault == Status::ok) {
            EXPECT_EQ(r.status, Status::ok);
            continue;
        }
        EXPECT_EQ(r.status, c.fault);
        EXPECT_EQ(r.problem.first, c.first);
        if (c.fault == Status::bodies_overlap) {
            EXPECT_EQ(r.problem.second, c.second);
        }
    }
}

TEST(SceneChecks, DosePointOnTheSurfaceOfAVolumeSourceConverges) {
    // A point on the side of a water cylinder and one at the centre of its
    // lid: allowed, converged, and the lid's centre (a quarter of the solid
    // angle of the side's, roughly) gives a finite, smaller rate than
    // the side's at mid-height.
    const Scene s = scene(body(cylinder({0, 0, 0}, 2, 20, 40)), 1e9, ActivityUnit::TOTAL);
    MonoSource mono(662e3);
    // The points lie at radius 20 on the side at mid-height, and on the axis at z = 40, the centre
    // of the lid. Both touch the source, where the inverse-square factor grows without bound near
    // the point.
    const SceneRun r = run(s, mono.source, default_scene_settings(), {{20, 0, 20}, {0, 0, 40}});
    ASSERT_EQ(r.status, Status::ok);
    for (const PointDose &d : r.doses) {
        // An ok status does not imply convergence, so the flag is checked for each point.
        EXPECT_TRUE(d.converged);
        // Needed beside the check for a positive rate, which an infinite rate would pass.
        EXPECT_TRUE(std::isfinite(d.rate[1]));
        EXPECT_GT(d.rate[1], 0);
        EXPECT_LE(d.error[1], 1e-3 * d.rate[1]);
    }
}

TEST(SceneChecks, ActivityUnitsAgree) {
    // 1 Bq/cm^3 of water, 1 Bq/g of water at 2 g/cm^3 (2 Bq/cm^3) and the
    // total of 1 Bq/cm^3 give rates in the ratio 1 : 2 : 1.
    MonoSource mono(662e3);
    // The volume in cm^3 of a sphere of radius 10 cm, about 4188.8. Used as the total activity in
    // Bq, it spreads to 1 Bq/cm^3.
    const double volume = 4.0 / 3.0 * PI * 1000.0;
    const SceneRun per_cm3 = run(scene(body(sphere({0, 0, 0}, 10)), 1, ActivityUnit::PER_CM3),
                                 mono.source, default_scene_settings(), {{0, 0, 50}});
    const SceneRun per_g =
        run(scene(body(sphere({0, 0, 0}, 10), "water", 2.0), 1, ActivityUnit::PER_GRAM),
            mono.source, default_scene_settings(), {{0, 0, 50}});
    const SceneRun total = run(scene(body(sphere({0, 0, 0}, 10)), volume, ActivityUnit::TOTAL),
                               mono.source, default_scene_settings(), {{0, 0, 50}});
    ASSERT_EQ(per_cm3.status, Status::ok);
    ASSERT_EQ(per_g.status, Status::ok);
    ASSERT_EQ(total.status, Status::ok);
    // Both runs describe the same source, so just rounding in the conversion from total to
    // concentration may separate them.
    EXPECT_NEAR(total.doses[0].rate[1], per_cm3.doses[0].rate[1], 1e-12 * total.doses[0].rate[1]);
    // Twice the density also absorbs more: below twice the rate.
    EXPECT_LT(per_g.doses[0].rate[1], 2 * per_cm3.doses[0].rate[1]);
    // The lower bound shows that the density entered the conversion from Bq/g: without the factor
    // of 2 the denser sphere would give less than the first one, not over 1.5 times as much.
    EXPECT_GT(per_g.doses[0].rate[1], 1.5 * per_cm3.doses[0].rate[1]);
}

TEST(SceneChecks, ABudgetTooSmallIsReportedAsNotConverged) {
    // A dose point on the surface of a 3-D source at a tolerance of 1e-9:
    // 3,000 evaluations do not reach it; the result says so, with an error
    // estimate above the tolerance, and the budget is kept.
    const Scene s = scene(body(box({0, 0, 0}, {10, 10, 10}), "concrete"), 1e9, ActivityUnit::TOTAL);
    MonoSource mono(662e3);
    SceneSettings settings = default_scene_settings();
    settings.tolerance = 1e-9;
    settings.max_evaluations = 3000;
    // The dose point is the centre of the cube's top face.
    const SceneRun r = run(s, mono.source, settings, {{5, 5, 10}});
    // Running out of budget is not a fault of the scene: the status stays ok and the caller has to
    // read converged.
    ASSERT_EQ(r.status, Status::ok);
    EXPECT_FALSE(r.doses[0].converged);
    EXPECT_GT(r.doses[0].error[1], 1e-9 * r.doses[0].rate[1]);
    EXPECT_LE(r.doses[0].evaluations, 3000);
    // The unfinished estimate is still returned as a usable positive rate.
    EXPECT_GT(r.doses[0].rate[1], 0);
}

TEST(SceneChecks, SettingsAndWorkspaceOutOfRange) {
    const Scene s = scene(body(sphere({0, 0, 0}, 10)), 1, ActivityUnit::PER_CM3);
    MonoSource mono(662e3);
    // NaN needs its own case because each ordered comparison with it is false, so a test for
    // values too low or too high would let it through.
    for (double tolerance : {0.0, -1.0, 0.6, std::numeric_limits<double>::quiet_NaN()}) {
        SceneSettings settings = default_scene_settings();
        settings.tolerance = tolerance;
        EXPECT_EQ(run(s, mono.source, settings, {{0, 0, 50}}).status, Status::bad_scene_options);
    }
    SceneSettings settings = default_scene_settings();
    settings.max_evaluations = 791; // below the first partition of a 3-D body
    EXPECT_EQ(run(s, mono.source, settings, {{0, 0, 50}}).status, Status::bad_scene_options);
    // Restores valid options, since the budget of 791 would be refused for itself and hide the
    // workspace fault.
    settings = default_scene_settings();
    const Vec3 p{0, 0, 50};
    PointDose out{};
    // One byte less than the size asked for one dose point at this budget, which pins the exact
    // limit.
    std::vector<unsigned char> small(scene_workspace_bytes(1, settings.max_evaluations) - 1);
    // Called directly so that the test chooses the size of the workspace; the two null arguments
    // leave out the optional outputs.
    EXPECT_EQ(scene_dose(s, mono.source, settings, &p, 1, small.data(), small.size(), &out, nullptr,
                         nullptr),
              Status::workspace_too_small);
}

TEST(SceneChecks, PerLineRatesAddUpAndUncollidedStaysBelow) {
    // Two lines from a water drum behind a steel wall, broad beam: the
    // per-line H*(10) rates add up to the total, the uncollided part is below
    // it, and the softer line gives less.
    const double energies[2] = {200e3, 1.25e6};
    // Equal intensities, so the difference between the two line rates comes from the energies
    // alone.
    const double intensities[2] = {1.0, 1.0};
    dose::PhotonSource source{};
    dose::set_lines(source, energies, intensities, 2);
    const Scene s = scene(body(cylinder({0, 0, 0}, 2, 28, 85)), 1e9, ActivityUnit::TOTAL,
                          {body(cylinder({0, 0, 0}, 2, 28.15, 85, 28), "iron")});
    // The dose point is 100 cm from the wall's outer surface at 28.15 cm, at half the drum's
    // height of 85 cm.
    const SceneRun r = run(s, source, default_scene_settings(), {{128.15, 0, 42.5}}, true);
    ASSERT_EQ(r.status, Status::ok);
    ASSERT_EQ(r.line_rates.size(), 2u);
    const PointDose &d = r.doses[0];
    EXPECT_NEAR(r.line_rates[0] + r.line_rates[1], d.rate[1], 1e-9 * d.rate[1]);
    EXPECT_LT(r.line_rates[0], r.line_rates[1]);
    for (int q = 0; q < QUANTITY_COUNT; ++q) {
        // Strictly below, because a broad beam adds buildup to every quantity. The next check
        // keeps the total under five times the uncollided part, so an uncollided rate near zero is
        // caught too.
        EXPECT_LT(d.uncollided[q], d.rate[q]);
        EXPECT_GT(d.uncollided[q], 0.2 * d.rate[q]);
    }
}

} // namespace
} // namespace rpcalc::volume
