// Time per call of the stateless interface, with floors measured in the same
// run:
//   Api/Decay/<parent>/<points>   rpcalc_decay of 1 g to 0, 1 s and a
//                                 logarithmic grid up to 1e12 s
//   Floor/Exp/<parent>/<points>   one exp per distinct radioactive member of
//                                 the tree and time point
//   Floor/CellWrite/<parent>/<points>  writing every cell of that result
//   Legacy/DECAY/<parent>/<points> DECAY of rpcalc.h on the same grid (the
//                                 same core: the ratio is the interface's own
//                                 cost)
//   Api/Spectrum/U238             rpcalc_spectrum of 1 g of U-238 at 1e9 y
//   Floor/SortLines/U238          sorting that spectrum's unmerged energies
// Compare each call with its floors as a ratio; the absolute times depend on
// the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "rpcalc.h"
#include "rpcalc_api.h"

namespace {

constexpr double FIRST_TIME_S = 1.0;
constexpr double LAST_TIME_S = 1e12;

// The name goes only into benchmark labels and the key alone selects the nuclide, so the two must
// be kept in step by hand.
struct Parent {
    const char *name;
    rpcalc_nuclide key;
};

const Parent PARENTS[] = {{"U238", {92, 238, 0}},
                          {"Pu239", {94, 239, 0}},
                          {"Au172", {79, 172, 0}},
                          {"Cf252", {98, 252, 0}}};
// Each count must exceed 2, because grid() divides by points - 2.
const int POINT_COUNTS[] = {10, 1000};

std::vector<double> grid(int points) {
    std::vector<double> t{0.0, FIRST_TIME_S};
    // The first two points are fixed, which leaves points - 2 steps from 1 s to 1e12 s. For 10
    // points the ratio is 1e12^(1/8), about 31.6, and the eighth step lands on 1e12 but for
    // rounding.
    const double ratio = std::pow(LAST_TIME_S / FIRST_TIME_S, 1.0 / (points - 2));
    while (static_cast<int>(t.size()) < points)
        t.push_back(t.back() * ratio);
    return t;
}

// Buffers reused by every timed call, so that no allocation falls inside a measurement. The cells
// hold one row per member and one column per time: member m at time t is cells[m * times + t].
struct Outputs {
    std::vector<unsigned char> workspace = std::vector<unsigned char>(rpcalc_workspace_size());
    std::vector<rpcalc_member> members;
    std::vector<rpcalc_quantities> cells;
};

// Sizes the outputs of a decay of p to `times` and fills them once; returns
// the member count.
size_t size_outputs(const Parent &p, const std::vector<double> &times, Outputs &out) {
    const rpcalc_amount initial{p.key, RPCALC_UNIT_GRAMS, 1.0};
    size_t count = 0;
    // With no room for members or cells this call only reports the count, which sizes both arrays
    // for the second call.
    rpcalc_decay(&initial, 1, times.data(), times.size(), 0.0, out.workspace.data(),
                 out.workspace.size(), nullptr, 0, &count, nullptr, 0);
    out.members.resize(count);
    out.cells.resize(count * times.size());
    rpcalc_decay(&initial, 1, times.data(), times.size(), 0.0, out.workspace.data(),
                 out.workspace.size(), out.members.data(), out.members.size(), &count,
                 out.cells.data(), out.cells.size());
    return count;
}

void decay_call(benchmark::State &state, Parent p, int points) {
    const std::vector<double> times = grid(points);
    const rpcalc_amount initial{p.key, RPCALC_UNIT_GRAMS, 1.0};
    Outputs out;
    // Sizing also makes one full call before the timing starts, so the loop does not measure the
    // first call for this parent.
    const size_t members = size_outputs(p, times, out);
    rpcalc_status status = RPCALC_OK;
    for (auto _ : state) {
        size_t count = 0;
        status = rpcalc_decay(&initial, 1, times.data(), times.size(), 0.0, out.workspace.data(),
                              out.workspace.size(), out.members.data(), out.members.size(), &count,
                              out.cells.data(), out.cells.size());
        // Without these two barriers the compiler could treat the written cells as unused and drop
        // or move the work.
        benchmark::DoNotOptimize(out.cells.data());
        benchmark::ClobberMemory();
    }
    // Tested after the loop to keep the check out of the timing; the passes share the same
    // arguments, so the last status is used.
    if (status != RPCALC_OK) state.SkipWithError(rpcalc_strerror(status));
    state.counters["members"] = static_cast<double>(members);
}

void legacy_call(benchmark::State &state, Parent p, int points) {
    // The 1001 x 301 result matrix that DECAY fills, about 2.4 MB, hence on the heap.
    std::vector<double> result(1001 * 301);
    int count = 0;
    for (auto _ : state) {
        // Each call must start from an emptied inventory, but the emptying is not part of the
        // cost, so the clock stops around it.
        state.PauseTiming();
        RESETMEM();
        state.ResumeTiming();
        count = DECAY(result.data(), p.key.z, p.key.a, p.key.state, 1.0, FIRST_TIME_S, LAST_TIME_S,
                      points, 1);
        benchmark::DoNotOptimize(count);
        benchmark::ClobberMemory();
    }
    // A failure code can be positive too, so the count alone does not prove success; a zero in row
    // 0 shows that nothing was stored.
    if (count < 1 || result[1] == 0.0) state.SkipWithError("DECAY refused");
}

// The distinct decay constants of the tree's radioactive members.
std::vector<double> tree_decay_constants(const Parent &p) {
    Outputs out;
    // One time point is enough, as only the member list is used here.
    size_outputs(p, {0.0}, out);
    // The set merges members with equal constants, so that exp_floor counts one exponential for
    // them.
    std::set<double> constants;
    for (const rpcalc_member &m : out.members) {
        rpcalc_nuclide_data d{};
        // The kind is tested first because a fission entry has no nuclide to look up; a stable
        // nuclide has the constant 0 and drops out.
        if (m.kind == RPCALC_MEMBER_NUCLIDE && rpcalc_nuclide_info(m.nuclide, &d) == RPCALC_OK &&
            d.decay_constant_per_s > 0)
            constants.insert(d.decay_constant_per_s);
    }
    return {constants.begin(), constants.end()};
}

void exp_floor(benchmark::State &state, std::vector<double> constants, int points) {
    const std::vector<double> times = grid(points);
    for (auto _ : state) {
        double sum = 0.0;
        for (double t : times)
            for (double lambda : constants)
                sum += std::exp(-lambda * t);
        // Uses the sum, which otherwise nothing reads, so the loop cannot be removed.
        benchmark::DoNotOptimize(sum);
    }
    state.counters["exps"] = static_cast<double>(constants.size() * times.size());
}

void cell_write_floor(benchmark::State &state, Parent p, int points) {
    Outputs out;
    size_outputs(p, grid(points), out);
    for (auto _ : state) {
        // The five unequal values keep the fill from becoming a plain memset, so whole cells are
        // written field by field as a result would be.
        std::fill(out.cells.begin(), out.cells.end(), rpcalc_quantities{1, 2, 3, 4, 5});
        benchmark::DoNotOptimize(out.cells.data());
        benchmark::ClobberMemory();
    }
}

// 1e9 years of 365.25 days (3.15576e7 s each), 3.15576e16 s.
constexpr double SPECTRUM_TIME_S = 1e9 * 3.15576e7;
const rpcalc_amount U238_GRAM{{92, 238, 0}, RPCALC_UNIT_GRAMS, 1.0};

void spectrum_call(benchmark::State &state) {
    std::vector<unsigned char> workspace(rpcalc_workspace_size());
    size_t count = 0;
    // A first call without a line buffer asks for the number of lines; the total activity is not
    // wanted, so its pointer is null.
    rpcalc_spectrum(&U238_GRAM, 1, SPECTRUM_TIME_S, 0.0, RPCALC_LINES_ALL, workspace.data(),
                    workspace.size(), nullptr, 0, &count, nullptr);
    std::vector<rpcalc_photon_line> lines(count);
    rpcalc_status status = RPCALC_OK;
    for (auto _ : state) {
        status =
            rpcalc_spectrum(&U238_GRAM, 1, SPECTRUM_TIME_S, 0.0, RPCALC_LINES_ALL, workspace.data(),
                            workspace.size(), lines.data(), lines.size(), &count, nullptr);
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
    }
    if (status != RPCALC_OK) state.SkipWithError(rpcalc_strerror(status));
    state.counters["lines"] = static_cast<double>(count);
}

// Sorting the mixture's unmerged line energies, the least a merge does.
void sort_floor(benchmark::State &state) {
    Outputs out;
    const Parent u238{"U238", {92, 238, 0}};
    // Uses the time of spectrum_call, though only the members are read, not their amounts.
    size_outputs(u238, {SPECTRUM_TIME_S}, out);
    std::vector<double> energies;
    for (const rpcalc_member &m : out.members) {
        if (m.kind != RPCALC_MEMBER_NUCLIDE) continue;
        size_t n = 0;
        // Again two calls, the first for the count and the second for the lines. The 0.0 is the
        // energy floor.
        rpcalc_nuclide_lines(m.nuclide, RPCALC_LINES_ALL, 0.0, nullptr, 0, &n);
        std::vector<rpcalc_nuclide_line> lines(n);
        rpcalc_nuclide_lines(m.nuclide, RPCALC_LINES_ALL, 0.0, lines.data(), n, &n);
        for (const auto &line : lines)
            energies.push_back(line.energy_ev);
    }
    std::vector<double> work;
    for (auto _ : state) {
        // Sorting works in place, so each pass needs a fresh unsorted copy; otherwise all passes
        // after the first would sort sorted data. The copy is timed too, but work keeps its
        // capacity, so later passes do not allocate.
        work = energies;
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
    // Counts lines before merging, so it can exceed the "lines" counter of spectrum_call.
    state.counters["lines"] = static_cast<double>(energies.size());
}

void register_benchmarks() {
    for (const Parent &p : PARENTS) {
        // Found once per parent, since the tree does not depend on the grid; each Floor/Exp
        // benchmark keeps its own copy. With 4 parents, 2 point counts and 4 benchmarks for each
        // pair, plus the two below, 34 are registered.
        const std::vector<double> constants = tree_decay_constants(p);
        for (int points : POINT_COUNTS) {
            const std::string suffix = std::string(p.name) + "/" + std::to_string(points);
            benchmark::RegisterBenchmark(("Api/Decay/" + suffix).c_str(), decay_call, p, points)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Legacy/DECAY/" + suffix).c_str(), legacy_call, p, points)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Floor/Exp/" + suffix).c_str(), exp_floor, constants,
                                         points)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Floor/CellWrite/" + suffix).c_str(), cell_write_floor, p,
                                         points)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    // Registered outside the loops because both use U-238 at one fixed time.
    benchmark::RegisterBenchmark("Api/Spectrum/U238", spectrum_call)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Floor/SortLines/U238", sort_floor)->Unit(benchmark::kMicrosecond);
}

} // namespace

// Registered before the benchmark main runs.
const bool REGISTERED = (register_benchmarks(), true);

// The generated main reads the --benchmark_ options, such as --benchmark_filter, and then runs the
// registered benchmarks.
BENCHMARK_MAIN();
