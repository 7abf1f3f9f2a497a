// The scene functions from eight threads at once, each thread with its own
// workspace: a drum, a shell and a disk behind a slab give, bit for bit, what
// one thread alone gets. Built under ThreadSanitizer by
// scripts/steps/30-tsan.sh.
#include <gtest/gtest.h>

#include <vector>

#include "concurrency/parallel_runner.h"
#include "rpcalc_api.h"

namespace {

using rpcalc::testing::Digests;

// Starts from a zeroed struct, so any dimension or corner a caller doesn't set stays 0; each shape
// below fills in only the fields it needs.
rpcalc_body body(int32_t shape, int32_t material) {
    rpcalc_body b{};
    b.shape = shape;
    b.axis = 2;
    b.material = material;
    b.buildup_medium = -1;
    return b;
}

// Returns whether every call succeeded.
bool workload(Digests &out) {
    bool ok = true;
    rpcalc_body drum = body(RPCALC_BODY_CYLINDER, 0);
    rpcalc_material water;
    rpcalc_material_find("water", &water);
    drum.material = water.id;
    drum.radius_cm = 28;
    drum.length_cm = 85;
    // The wall's inner radius equals the drum's 28, so the two touch without overlapping and the
    // wall is 0.15 cm thick.
    rpcalc_body wall = body(RPCALC_BODY_CYLINDER, 201);
    wall.radius_cm = 28.15;
    wall.inner_radius_cm = 28;
    wall.length_cm = 85;
    rpcalc_body shell = body(RPCALC_BODY_SPHERE, 132);
    shell.radius_cm = 20;
    shell.inner_radius_cm = 10;
    rpcalc_body disk = body(RPCALC_BODY_DISK, 0);
    disk.radius_cm = 30;
    rpcalc_body slab = body(RPCALC_BODY_SLAB, 82);
    slab.a[2] = 10;
    slab.b[2] = 11;
    struct Case {
        rpcalc_body source;
        const rpcalc_body *shields;
        size_t shield_count;
        rpcalc_dose_point point;
    };
    // Each case copies its source but only points at its shield, so wall and slab must outlive the
    // loop. The first point lies at the wall's outer radius plus 100 (28.15 + 100) and at half the
    // 85 cm length.
    const Case cases[] = {{drum, &wall, 1, {{128.15, 0, 42.5}}},
                          {shell, nullptr, 0, {{0, 0, 0}}},
                          {disk, &slab, 1, {{5, 0, 50}}}};
    rpcalc_scene_options o;
    rpcalc_scene_options_default(&o);
    size_t bytes = 0;
    ok = ok && rpcalc_scene_workspace_size({27, 60, 0}, &o, &bytes) == RPCALC_OK;
    // Allocated inside the workload, so concurrent runs never share a buffer; its size was asked
    // for with the same nuclide and options as the calls below.
    std::vector<unsigned char> workspace(bytes);
    for (const Case &c : cases) {
        rpcalc_scene s{};
        s.source = c.source;
        s.activity = 1e9;
        s.shields = c.shields;
        s.shield_count = c.shield_count;
        // Zeroed because its raw bytes are digested: fields the call leaves unwritten then compare
        // equal between runs.
        rpcalc_scene_dose d{};
        const rpcalc_status status =
            rpcalc_scene_dose_rate({27, 60, 0}, &s, &c.point, 1, &o, workspace.data(), bytes, &d, 1,
                                   nullptr, 0, nullptr, nullptr);
        ok = ok && status == RPCALC_OK;
        out.add(status);
        out.add(d);
    }
    return ok;
}

TEST(SceneConcurrency, EightThreadsGetTheSingleThreadedResults) {
    Digests once;
    // The threaded lambda drops the returned bool, so success is checked here; calls failing
    // identically everywhere would still give matching digests.
    ASSERT_TRUE(workload(once));
    const auto outcome = rpcalc::testing::run_in_parallel([](Digests &d) { workload(d); }, 8, 2);
    // Three cases with two digests each, status and dose; the material lookup and size query add
    // none.
    EXPECT_EQ(outcome.calls_per_run, 6u);
    EXPECT_EQ(outcome.runs, 16);
    EXPECT_EQ(outcome.mismatched_runs, 0);
}

} // namespace
