// Readers of loaded stores called from eight threads at once while no writer
// runs: the inventory spectra and the single-nuclide line lists (which read
// the inventory count), the shield readers and the buildup interpolation.
// Readers may overlap each other, so each thread must get exactly the
// results of a single thread.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "concurrency/parallel_runner.h"
#include "rpcalc.h"

namespace {

using rpcalc::testing::Digests;
using rpcalc::testing::run_in_parallel;

constexpr int THREADS = 8;
constexpr int ITERATIONS = 40;
constexpr int RESULT_ROWS = 1001;
constexpr int RESULT_COLS = 301;
constexpr int BUILDUP_ROW = 501;

struct Key {
    int Z, A, state;
};

const Key LINE_KEYS[] = {{27, 60, 0},  {55, 137, 0},  {56, 137, 1}, {95, 241, 0},
                         {92, 238, 0}, {11, 22, 0},   {9, 18, 0},   {1, 3, 0},
                         {43, 98, 2},  {110, 270, 0}, {111, 1, 0}};

class LoadedStores : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(RESETMEM(), 0);
        std::vector<double> result(static_cast<std::size_t>(RESULT_ROWS) * RESULT_COLS);
        // An inventory of Co-60 and Cs-137 with its daughters, as activities.
        // (The counts themselves are the decay tests' subject.)
        ASSERT_GT(DECAY(result.data(), 27, 60, 0, 1.0, 1.0, 1e8, 10, 2), 0);
        ASSERT_GT(DECAY(result.data(), 55, 137, 0, 2.0, 1.0, 1e8, 10, 2), 2);
        // A lead and water shield.
        const double a[] = {5.0, 82.0, 1.0, 8.0, 0.0};
        const double b[] = {3.0, 0.5, 0.055947, 0.444053, 0.0};
        ASSERT_EQ(LOAD_SHIELD(a, b), 4);
        // A 4 x 5 buildup table.
        std::vector<double> matrix(5 * BUILDUP_ROW, 0.0);
        const double energies[] = {0.1, 0.5, 1.0, 2.0, 5.0};
        const double depths[] = {10.0, 5.0, 2.0, 1.0};
        for (int j = 1; j <= 5; ++j)
            matrix[static_cast<std::size_t>(j)] = energies[j - 1];
        for (int i = 1; i <= 4; ++i) {
            matrix[static_cast<std::size_t>(i) * BUILDUP_ROW] = depths[i - 1];
            for (int j = 1; j <= 5; ++j)
                matrix[static_cast<std::size_t>(i) * BUILDUP_ROW + static_cast<std::size_t>(j)] =
                    1.0 + depths[i - 1] / energies[j - 1];
        }
        ASSERT_EQ(LOAD_BUILDUPT(matrix.data(), 4, 5), 0);
    }
    void TearDown() override { RESETMEM(); }
};

void read_stores(Digests &out) {
    std::vector<double> energies(1000, 0.0), intensities(1000, 0.0);
    out.add(GETGAMMA(energies.data(), intensities.data(), 0, 0, 0));
    out.add_array(energies.data(), energies.size());
    out.add_array(intensities.data(), intensities.size());
    out.add(GETPHOTONS(energies.data(), intensities.data(), 0, 0, 0));
    out.add_array(energies.data(), energies.size());
    out.add_array(intensities.data(), intensities.size());
    for (const Key &k : LINE_KEYS) {
        out.add(GETGAMMA(energies.data(), intensities.data(), k.Z, k.A, k.state));
        out.add(GETPHOTONS(energies.data(), intensities.data(), k.Z, k.A, k.state));
        out.add_array(energies.data(), energies.size());
        out.add(GETATTEN(k.Z, k.A, k.state));
    }
    for (int i = 0; i <= 60; ++i) {
        const double e = 500.0 * std::pow(10.0, i * 0.08);
        out.add(PHOTONATTEN(e));
        out.add(PHOTONENGABS(e));
        out.add(GETMFP(e));
        out.add(MathFuncs::MyMathFuncs::GETMFP(e));
    }
    for (double e : {0.05, 0.1, 0.7, 1.0, 3.0, 5.0, 8.0})
        for (double d : {-1.0, 0.0, 0.5, 1.0, 1.5, 4.0, 10.0, 11.0})
            out.add(GETBUILDUP(e, d));
}

TEST_F(LoadedStores, EightReadersGetTheResultsOfOneReader) {
    const auto outcome = run_in_parallel(read_stores, THREADS, ITERATIONS);
    EXPECT_GT(outcome.calls_per_run, 300u);
    EXPECT_EQ(outcome.runs, THREADS * ITERATIONS);
    EXPECT_EQ(outcome.mismatched_runs, 0);
}

} // namespace
