// Time per DECAY call for a few parents on grids of 10 and 1000 logarithmic
// points, each call on an emptied inventory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/nuclide_lookup.h"
#include "decay/chain_builder.h"
#include "rpcalc.h"

namespace {

struct Parent {
    int Z, A, state;
};

std::vector<double> &result_matrix() {
    static std::vector<double> cells(1001 * 301);
    return cells;
}

// The parent with the most chains whose tree DECAY can solve.
Parent heaviest_tree(int *chain_count) {
    const rpcalc::data::NuclideTableView &table = rpcalc::data::builtin_table();
    auto chains = std::make_unique<rpcalc::decay::ChainSet>();
    Parent best{27, 60, 0};
    *chain_count = 0;
    for (int row = 1; row < rpcalc::data::FISSION_SINK_ROW; ++row) {
        const rpcalc::data::NuclideRecord &r = table.rows[row];
        if (r.Z < 1 || rpcalc::data::find_row(r.Z, r.A, r.state) != row) continue;
        if (rpcalc::decay::BUILD_CHAINS(table, r.Z, r.A, r.state, *chains) != 0) continue;
        if (chains->chain_count <= *chain_count) continue;
        RESETMEM();
        const int result = DECAY(result_matrix().data(), r.Z, r.A, r.state, 1.0, 1.0, 1e12, 10, 1);
        if (result == -7) continue;
        best = {r.Z, r.A, r.state};
        *chain_count = chains->chain_count;
    }
    RESETMEM();
    return best;
}

void decay_call(benchmark::State &state, Parent p) {
    const int points = static_cast<int>(state.range(0));
    double *result = result_matrix().data();
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RESETMEM();
        state.ResumeTiming();
        count = DECAY(result, p.Z, p.A, p.state, 1.0, 1.0, 1e12, points, 1);
        benchmark::DoNotOptimize(count);
    }
    state.counters["nuclides"] = count;
}

void register_benchmarks() {
    int chains = 0;
    const Parent heavy = heaviest_tree(&chains);
    const struct {
        const char *name;
        Parent parent;
    } parents[] = {{"Co60", {27, 60, 0}},
                   {"U238", {92, 238, 0}},
                   {"Th232", {90, 232, 0}},
                   {"HeaviestTree", heavy}};
    for (const auto &p : parents) {
        auto *b = benchmark::RegisterBenchmark((std::string("DECAY/") + p.name).c_str(), decay_call,
                                               p.parent);
        b->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
    }
    benchmark::AddCustomContext("heaviest tree", std::to_string(heavy.Z) + "-" +
                                                     std::to_string(heavy.A) + " state " +
                                                     std::to_string(heavy.state) + ", " +
                                                     std::to_string(chains) + " chains");
}

} // namespace

// Registered before the benchmark main runs; the heaviest tree is found in the
// built-in tables first.
const bool REGISTERED = (register_benchmarks(), true);

BENCHMARK_MAIN();
