// Time per DECAY call for a few parents on logarithmic grids of 10 and 1000
// points from 1 s to 1e12 s, each call on an emptied inventory, after a call
// for the same parent (DECAY/<parent>/<points>: its tree stays prepared) and
// after one for another parent (.../fresh: the tree is prepared in the call),
// and two floors measured in the same run:
//   Floor/Exp/<parent>/<points>  one exp per distinct radioactive member of
//                                the parent's tree and time point, the least
//                                any solver of the whole tree evaluates;
//   Floor/MatrixWrite            writing every cell of the caller's 1001 x 301
//                                result matrix, which every call does.
// Prepare/<parent> times the decay tree core's preparation of the parent's
// tree alone (members, order, weights and coefficients), the fixed cost of
// every call, to be read against the same floor. Evaluate/<parent>/1000
// times the core's evaluation of a prepared tree on DECAY's 1000 points,
// time by time (evaluate_tree), and .../times all at once
// (evaluate_tree_times, which DECAY calls).
// bench/decay_ratios.py runs this and prints the ratios of the calls to their
// floors.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "data/nuclide_lookup.h"
#include "decay/decay_tree.h"
#include "rpcalc.h"

namespace {

constexpr int MATRIX_ROWS = 1001;
constexpr int MATRIX_COLUMNS = 301;
constexpr double FIRST_TIME_S = 1.0;
constexpr double LAST_TIME_S = 1e12;

struct Parent {
    const char *name;
    int Z, A, state;
};

const Parent PARENTS[] = {{"U238", 92, 238, 0},  {"Pu239", 94, 239, 0}, {"Au170", 79, 170, 0},
                          {"Au172", 79, 172, 0}, {"Th232", 90, 232, 0}, {"Co60", 27, 60, 0},
                          {"Ra226", 88, 226, 0}};
const int POINT_COUNTS[] = {10, 1000};

std::vector<double> &result_matrix() {
    static std::vector<double> cells(MATRIX_ROWS * MATRIX_COLUMNS);
    return cells;
}

// The distinct decay constants of the radioactive members of the parent's
// tree, taken from the built-in tables (fission branches end a path).
std::vector<double> tree_decay_constants(const Parent &p) {
    std::set<int> seen;
    std::vector<int> pending{rpcalc::data::find_row(p.Z, p.A, p.state)};
    std::vector<double> constants;
    while (!pending.empty()) {
        const int row = pending.back();
        pending.pop_back();
        if (row == 0 || !seen.insert(row).second) continue;
        const rpcalc::data::NuclideRecord &r = rpcalc::data::record(row);
        if (r.mean_life_s == 0.0) continue;
        constants.push_back(r.decay_constant_per_s);
        const int entry = rpcalc::data::index_entry(r.Z, r.A, r.state);
        const int first = rpcalc::data::head_row_of(entry);
        for (int b = first; b < first + rpcalc::data::row_count_of(entry); ++b) {
            const rpcalc::data::NuclideRecord &branch = rpcalc::data::record(b);
            if (r.Z + branch.dZ >= rpcalc::data::FISSION_DZ) continue;
            pending.push_back(
                rpcalc::data::find_row(r.Z + branch.dZ, r.A + branch.dA, r.state + branch.dstate));
        }
    }
    return constants;
}

// The grid DECAY forms: 0, then FIRST_TIME_S growing by a constant ratio.
std::vector<double> grid(int points) {
    std::vector<double> t{0.0, FIRST_TIME_S};
    const double ratio = std::pow(LAST_TIME_S / FIRST_TIME_S, 1.0 / (points - 2));
    while (static_cast<int>(t.size()) < points)
        t.push_back(t.back() * ratio);
    return t;
}

// With `fresh`, another parent (Co-60) is decayed before each timed call, so
// that the call prepares its tree anew, as the first call for a parent
// does; without, each call follows one for the same parent, whose prepared
// tree DECAY keeps.
void decay_call(benchmark::State &state, Parent p, int points, bool fresh) {
    double *result = result_matrix().data();
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RESETMEM();
        if (fresh) {
            DECAY(result, 27, 60, 0, 1.0, FIRST_TIME_S, LAST_TIME_S, points, 1);
            RESETMEM();
        }
        state.ResumeTiming();
        count = DECAY(result, p.Z, p.A, p.state, 1.0, FIRST_TIME_S, LAST_TIME_S, points, 1);
        benchmark::DoNotOptimize(count);
        benchmark::ClobberMemory();
    }
    // A positive failure code leaves row 0 empty; a nuclide count does not.
    if (count < 1 || result[1] == 0.0) {
        state.SkipWithError(("DECAY returned " + std::to_string(count)).c_str());
    }
    state.counters["nuclides"] = count;
}

// One workspace for the preparations: far too large for the stack.
rpcalc::decay::TreeWorkspace g_tree;

void prepare_call(benchmark::State &state, Parent p) {
    const rpcalc::data::NuclideTableView &table = rpcalc::data::builtin_table();
    const int row = rpcalc::data::find_row(p.Z, p.A, p.state);
    int members = 0;
    for (auto _ : state) {
        members = rpcalc::decay::prepare_tree(table, row, g_tree).value;
        benchmark::DoNotOptimize(members);
        benchmark::ClobberMemory();
    }
    if (members < 1) state.SkipWithError("prepare_tree failed");
    state.counters["members"] = members;
    state.counters["terms"] = members > 0 ? g_tree.shape.term_start[members] : 0;
}

// The core alone on DECAY's grid of 1000 points: evaluate_tree time after
// time, or evaluate_tree_times all at once (the same amounts), on a
// prepared tree.
void evaluate_call(benchmark::State &state, Parent p, bool together) {
    const std::vector<double> times = grid(1000);
    rpcalc::decay::prepare_tree(rpcalc::data::builtin_table(),
                                rpcalc::data::find_row(p.Z, p.A, p.state), g_tree);
    constexpr int stride = rpcalc::decay::TREE_MAX_MEMBERS;
    static std::vector<double> atoms(1000 * stride);
    for (auto _ : state) {
        if (together) {
            rpcalc::decay::evaluate_tree_times(g_tree, times.data(), 1000, atoms.data(), stride);
        } else {
            for (int w = 0; w < 1000; ++w)
                rpcalc::decay::evaluate_tree(g_tree, times[w], atoms.data() + w * stride);
        }
        benchmark::DoNotOptimize(atoms.data());
        benchmark::ClobberMemory();
    }
}

void exp_floor(benchmark::State &state, std::vector<double> constants, int points) {
    const std::vector<double> times = grid(points);
    for (auto _ : state) {
        double sum = 0.0;
        for (double t : times) {
            for (double lambda : constants) {
                sum += std::exp(-lambda * t);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["exps"] = static_cast<double>(constants.size() * times.size());
}

// DECAY clears the whole matrix with zeros; so does the floor (a memset).
void matrix_write_floor(benchmark::State &state) {
    std::vector<double> &cells = result_matrix();
    for (auto _ : state) {
        std::fill(cells.begin(), cells.end(), 0.0);
        benchmark::DoNotOptimize(cells.data());
        benchmark::ClobberMemory();
    }
}

void register_benchmarks() {
    benchmark::RegisterBenchmark("Floor/MatrixWrite", matrix_write_floor)
        ->Unit(benchmark::kMicrosecond);
    for (const Parent &p : PARENTS) {
        benchmark::RegisterBenchmark((std::string("Prepare/") + p.name).c_str(), prepare_call, p)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const Parent &p : PARENTS) {
        const std::string name = std::string("Evaluate/") + p.name + "/1000";
        benchmark::RegisterBenchmark(name.c_str(), evaluate_call, p, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/times").c_str(), evaluate_call, p, true)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const Parent &p : PARENTS) {
        const std::vector<double> constants = tree_decay_constants(p);
        for (int points : POINT_COUNTS) {
            const std::string suffix = std::string(p.name) + "/" + std::to_string(points);
            benchmark::RegisterBenchmark(("DECAY/" + suffix).c_str(), decay_call, p, points, false)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("DECAY/" + suffix + "/fresh").c_str(), decay_call, p,
                                         points, true)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Floor/Exp/" + suffix).c_str(), exp_floor, constants,
                                         points)
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

} // namespace

// Registered before the benchmark main runs.
const bool REGISTERED = (register_benchmarks(), true);

BENCHMARK_MAIN();
