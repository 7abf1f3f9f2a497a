// The exports that use no store but the energy floor, called from eight
// threads at once: every thread must get exactly the results of a single
// thread. Built under ThreadSanitizer by scripts/steps/30-tsan.sh, where any
// shared write the library makes during these calls is reported.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "concurrency/parallel_runner.h"
#include "rpcalc.h"

namespace {

using rpcalc::testing::Digests;
using rpcalc::testing::run_in_parallel;

constexpr int THREADS = 8;
constexpr int ITERATIONS = 12;

struct Key {
    int Z, A, state;
};

// Telling nuclides, keys that name none, keys out of range, and a stride
// through every key of the tables.
std::vector<Key> workload_keys() {
    std::vector<Key> keys = {{27, 60, 0},   {55, 137, 0}, {56, 137, 1}, {43, 99, 1}, {11, 22, 0},
                             {9, 18, 0},    {92, 238, 0}, {95, 241, 0}, {1, 3, 0},   {26, 56, 0},
                             {110, 270, 0}, {43, 98, 2},  {0, 0, 0},    {0, 1, 0},   {111, 1, 0},
                             {27, 60, 3},   {-1, 60, 0},  {27, 271, 0}};
    int seen = 0;
    for (int Z = 1; Z <= 110; ++Z)
        for (int A = 1; A <= 270; ++A)
            for (int s = 0; s <= 2; ++s)
                if (HALFLIFE(Z, A, s) != -2.0 && seen++ % 23 == 0) keys.push_back({Z, A, s});
    return keys;
}

std::vector<double> workload_energies() {
    std::vector<double> e = {-1.0, 0.0, 100.0, 999.0, 1000.0, 1072.1, 88004.5, 2e7, 2.00001e7};
    for (int i = 0; i <= 60; ++i)
        e.push_back(500.0 * std::pow(10.0, i * 0.08)); // 500 eV .. about 32 MeV
    return e;
}

// Lists for the index sort and grouping: ties, runs, NaN, infinities.
std::vector<std::vector<double>> workload_lists() {
    std::vector<std::vector<double>> lists;
    std::uint32_t x = 12345;
    auto next = [&x] {
        x = x * 1664525u + 1013904223u;
        return x >> 8;
    };
    for (int n : {1, 2, 7, 8, 9, 31, 64, 200, 999}) {
        std::vector<double> v(static_cast<std::size_t>(n) + 1, 0.0);
        for (int i = 1; i <= n; ++i) {
            const std::uint32_t r = next();
            v[static_cast<std::size_t>(i)] =
                (r % 13 == 0)   ? std::numeric_limits<double>::quiet_NaN()
                : (r % 17 == 0) ? -std::numeric_limits<double>::infinity()
                                : static_cast<double>(r % 40) * 0.5;
        }
        lists.push_back(v);
    }
    return lists;
}

struct Workload {
    std::vector<Key> keys = workload_keys();
    std::vector<double> energies = workload_energies();
    std::vector<std::vector<double>> lists = workload_lists();

    void operator()(Digests &out) const {
        out.add(GETVERSION());
        out.add(GETENERGYMIN());
        for (const Key &k : keys) {
            out.add(HALFLIFE(k.Z, k.A, k.state));
            out.add(GETBEQ(k.Z, k.A, k.state, 1.5));
            out.add(GETMASS(k.Z, k.A, k.state, 1e6));
            out.add(GETTOXIC(k.Z, k.A, k.state, 0.25));
            int codes[6] = {};
            double percents[6] = {};
            out.add(GETDECAYMODE(codes, percents, k.Z, k.A, k.state));
            out.add_array(codes, 6);
            out.add_array(percents, 6);
            for (int selector = -1; selector <= 4; ++selector)
                out.add(GETDECAYENG(k.Z, k.A, k.state, selector));
            std::vector<double> lines(1000, 0.0), intensities(1000, 0.0);
            const int n = GETXRAYS(lines.data(), intensities.data(), k.Z, k.A, k.state);
            out.add(n);
            out.add_array(lines.data(), lines.size());
            out.add_array(intensities.data(), intensities.size());
            out.add(GETDOSE(k.Z, k.A, k.state));
            out.add(GETSV(k.Z, k.A, k.state, 3.7e10));
            out.add(GETMCNPWT(k.Z, k.A, k.state));
        }
        for (double e : energies) {
            out.add(GETABSORB(e));
            out.add(GETEXPOSURE(e));
            for (int row = 0; row <= 156; row += 3) {
                out.add(GETELEM_ATTEN(row, e));
                out.add(GETELEM_ATTEN_ENG(row, e));
            }
            // Water by mass fraction, with a bad row and a terminator.
            const int rows[4] = {1, 8, 200, 1};
            const double at[4] = {e, e, e, 0.0};
            const double weights[4] = {0.111894, 0.888106, 0.5, 1.0};
            out.add(GETMAT_ATTEN(rows, at, weights));
            out.add(GETMAT_ATTEN_ENG(rows, at, weights));
            out.add(MathFuncs::MyMathFuncs::GETMAT_ATTEN_ENG(rows, at, weights));
        }
        for (const auto &values : lists) {
            const int n = static_cast<int>(values.size()) - 1;
            std::vector<int> index(values.size(), 0), heads(values.size(), 0),
                distances(values.size(), 0);
            out.add(GETIDXTAB(values.data(), index.data(), n));
            out.add_array(index.data(), index.size());
            out.add(MathFuncs::MyMathFuncs::GETIDXTAB(values.data(), index.data(), n));
            out.add_array(index.data(), index.size());
            out.add(LISTCONSOL(values.data(), heads.data(), distances.data(), n));
            out.add_array(heads.data(), heads.size());
            out.add_array(distances.data(), distances.size());
            out.add(MathFuncs::MyMathFuncs::LISTCONSOL(values.data(), heads.data(),
                                                       distances.data(), n));
        }
    }
};

class StoreFreeExports : public ::testing::TestWithParam<int> {
  protected:
    void TearDown() override { SETENERGYMIN(0); }
};

TEST_P(StoreFreeExports, EightThreadsGetTheResultsOfOneThread) {
    SETENERGYMIN(GetParam()); // before the threads start: the floor is a store
    const Workload workload;
    const auto outcome = run_in_parallel(workload, THREADS, ITERATIONS);
    EXPECT_GT(outcome.calls_per_run, 1000u);
    EXPECT_EQ(outcome.runs, THREADS * ITERATIONS);
    EXPECT_EQ(outcome.mismatched_runs, 0);
}

// Floor 0 keeps every line; 150 keV drops the low lines from the line lists
// and the dose estimates.
INSTANTIATE_TEST_SUITE_P(Floors, StoreFreeExports, ::testing::Values(0, 150000));

} // namespace
