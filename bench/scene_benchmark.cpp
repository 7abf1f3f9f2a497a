// Time per call of the scene dose rates, with the point-source call of the
// same nuclide measured in the same run as the floor:
//   Point/Cs137                  rpcalc_dose_rate of Cs-137 at 1 m, no layer
//   Scene/Drum/Cs137             a 200-litre water drum (28 cm x 85 cm) in a
//                                1.5 mm steel wall, Cs-137 at 1e-3, one dose
//                                point on its side at 1 m from the wall
//   Scene/DrumGrid20x20/Cs137    the same at a 20 x 20 grid of dose points
//                                (0.5..4.3 m out, 0..85 cm high), per call
//   Scene/Drum/Cs137/last        the same with the last medium's buildup
//                                (one medium per ray instead of every one)
//   Scene/Drum/Co60              the drum with Co-60 (floor Point/Co60)
// The counters give the kernel evaluations per dose point. bench/scene_ratios.py
// prints each scene call as a ratio of its floor.
#include <benchmark/benchmark.h>

#include <vector>

#include "rpcalc_api.h"

namespace {

rpcalc_body cylinder(const char *material, double radius, double length, double inner = 0,
                     double z0 = 0) {
    rpcalc_body b{};
    b.shape = RPCALC_BODY_CYLINDER;
    b.axis = 2;
    b.buildup_medium = -1;
    rpcalc_material m{};
    rpcalc_material_find(material, &m);
    b.material = m.id;
    b.a[2] = z0;
    b.radius_cm = radius;
    b.inner_radius_cm = inner;
    b.length_cm = length;
    return b;
}

struct Drum {
    std::vector<rpcalc_body> shields = {cylinder("steel", 28.15, 85, 28),
                                        cylinder("steel", 28.15, 0.15, 0, -0.15),
                                        cylinder("steel", 28.15, 0.15, 0, 85)};
    rpcalc_scene scene{};
    rpcalc_scene_options options{};
    std::vector<unsigned char> workspace;
    explicit Drum(rpcalc_nuclide nuclide) {
        scene.source = cylinder("water", 28, 85);
        scene.activity = 1e9;
        scene.shields = shields.data();
        scene.shield_count = shields.size();
        rpcalc_scene_options_default(&options);
        size_t bytes = 0;
        rpcalc_scene_workspace_size(nuclide, &options, &bytes);
        workspace.resize(bytes);
    }
};

void point(benchmark::State &state, rpcalc_nuclide nuclide) {
    const double distance = 1.2815;
    double rate = 0;
    for (auto _ : state) {
        if (rpcalc_dose_rate(nuclide, 1e9, &distance, 1, nullptr, 0, nullptr, &rate, 1, nullptr) !=
            RPCALC_OK)
            state.SkipWithError("rpcalc_dose_rate failed");
        benchmark::DoNotOptimize(rate);
    }
}

void scene(benchmark::State &state, rpcalc_nuclide nuclide, int grid, int32_t rule) {
    Drum drum(nuclide);
    drum.options.dose.buildup_rule = rule;
    std::vector<rpcalc_dose_point> points;
    if (grid == 0) {
        points.push_back({{128.15, 0, 42.5}});
    } else {
        for (int i = 0; i < grid; ++i)
            for (int j = 0; j < grid; ++j)
                points.push_back({{78.15 + 20.0 * i, 0, 85.0 * j / (grid - 1)}});
    }
    std::vector<rpcalc_scene_dose> doses(points.size());
    for (auto _ : state) {
        if (rpcalc_scene_dose_rate(nuclide, &drum.scene, points.data(), points.size(),
                                   &drum.options, drum.workspace.data(), drum.workspace.size(),
                                   doses.data(), doses.size(), nullptr, 0, nullptr,
                                   nullptr) != RPCALC_OK)
            state.SkipWithError("rpcalc_scene_dose_rate failed");
        benchmark::DoNotOptimize(doses.data());
    }
    double evaluations = 0;
    for (const rpcalc_scene_dose &d : doses)
        evaluations += static_cast<double>(d.evaluations);
    state.counters["evaluations_per_point"] = evaluations / static_cast<double>(doses.size());
    state.counters["points"] = static_cast<double>(doses.size());
}

const rpcalc_nuclide CS137{55, 137, 0};
const rpcalc_nuclide CO60{27, 60, 0};

BENCHMARK_CAPTURE(point, Cs137, CS137)->Name("Point/Cs137");
BENCHMARK_CAPTURE(point, Co60, CO60)->Name("Point/Co60");
BENCHMARK_CAPTURE(scene, Drum_Cs137, CS137, 0, RPCALC_BUILDUP_LARGEST)
    ->Name("Scene/Drum/Cs137")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scene, Drum_Cs137_last, CS137, 0, RPCALC_BUILDUP_LAST)
    ->Name("Scene/Drum/Cs137/last")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scene, Drum_Co60, CO60, 0, RPCALC_BUILDUP_LARGEST)
    ->Name("Scene/Drum/Co60")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scene, Grid_Cs137, CS137, 20, RPCALC_BUILDUP_LARGEST)
    ->Name("Scene/DrumGrid20x20/Cs137")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
