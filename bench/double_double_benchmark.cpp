// Time of the decay core's double-double exp(-x) over a fixed spread of
// arguments, and its floor measured in the same run:
//   ExpNegative/<set>   dd::exp_negative of every argument of the set;
//   Floor/Exp/<set>     std::exp of the leading double of the same arguments,
//                       the least any exponential of those arguments costs.
// The sets: "Spread", x from 1e-4 to 740 evenly in log x (the products of a
// rate and a time that the chain solver meets, from the first terms of a
// series to the underflow edge); "Moderate", x from 0 to 40 evenly, where the
// members of a chain still hold most of their inventory.
// bench/double_double_ratios.py runs this and prints each set's ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "decay/double_double.h"

namespace {

namespace dd = rpcalc::decay::dd;
using rpcalc::decay::DoubleDouble;

constexpr int ARGUMENTS = 4096;

// Arguments as the chain solver forms them: the exact product of a rate and
// a time, so the low part is not zero.
std::vector<DoubleDouble> log_spread() {
    std::vector<DoubleDouble> x;
    const double first = 1e-4;
    const double ratio = std::pow(740.0 / first, 1.0 / (ARGUMENTS - 1));
    double value = first;
    for (int i = 0; i < ARGUMENTS; ++i, value *= ratio)
        x.push_back(dd::two_product(value, 1.0 + 1.0 / 3.0));
    return x;
}

std::vector<DoubleDouble> moderate() {
    std::vector<DoubleDouble> x;
    for (int i = 0; i < ARGUMENTS; ++i)
        x.push_back(dd::two_product(40.0 * i / ARGUMENTS, 1.0 + 1.0 / 7.0));
    return x;
}

void exp_negative(benchmark::State &state, std::vector<DoubleDouble> x) {
    for (auto _ : state) {
        double sum = 0.0;
        for (const DoubleDouble &v : x) {
            const DoubleDouble e = dd::exp_negative(v);
            sum += e.hi + e.lo;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["arguments"] = static_cast<double>(x.size());
}

void exp_floor(benchmark::State &state, std::vector<DoubleDouble> x) {
    for (auto _ : state) {
        double sum = 0.0;
        for (const DoubleDouble &v : x)
            sum += std::exp(-v.hi);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["arguments"] = static_cast<double>(x.size());
}

void register_benchmarks() {
    const struct {
        const char *name;
        std::vector<DoubleDouble> x;
    } sets[] = {{"Spread", log_spread()}, {"Moderate", moderate()}};
    for (const auto &s : sets) {
        benchmark::RegisterBenchmark((std::string("ExpNegative/") + s.name).c_str(), exp_negative,
                                     s.x)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("Floor/Exp/") + s.name).c_str(), exp_floor, s.x)
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

// Registered before the benchmark main runs.
const bool REGISTERED = (register_benchmarks(), true);

BENCHMARK_MAIN();
