// A caller's buildup table read in place: the interpolation rules (ln B linear
// in energy, B linear in depth, 1 at depth 0, the largest depth's factor past
// it with a note) checked on tables whose factors follow closed forms that the
// rules reproduce exactly, and the tables refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shielding/caller_buildup_table.h"

namespace {

using namespace rpcalc::shielding;

struct Table {
    std::vector<double> energies, depths, factors;
    CallerBuildupTable view() const {
        return {energies.data(), depths.data(), factors.data(), static_cast<int>(energies.size()),
                static_cast<int>(depths.size())};
    }
};

// factors[d][e] = f(energy, depth).
template <class F> Table table_of(std::vector<double> energies, std::vector<double> depths, F f) {
    Table t{energies, depths, {}};
    for (double d : depths)
        for (double e : energies)
            t.factors.push_back(f(e, d));
    return t;
}

TEST(CallerBuildupTable, LinearInDepthFallingToOneAtZero) {
    // B = 1 + 0.7 d, the same at every energy: linear in depth everywhere,
    // the segment from depth 0 to the first depth included.
    const Table t =
        table_of({1e5, 5e5, 2e6}, {0.5, 2, 4, 10}, [](double, double d) { return 1 + 0.7 * d; });
    for (double depth : {0.0, 0.1, 0.5, 1.3, 2.0, 3.99, 7.5, 10.0})
        for (double energy : {5e4, 1e5, 7e5, 3e6}) {
            const CallerBuildup b = caller_table_factor(t.view(), energy, depth);
            EXPECT_EQ(b.status, rpcalc::core::Status::ok);
            EXPECT_EQ(b.notes, 0u);
            EXPECT_NEAR(b.factor, 1 + 0.7 * depth, 1e-12 * (1 + depth)) << energy << " " << depth;
        }
}

TEST(CallerBuildupTable, LogLinearInEnergyExtendedOutward) {
    // ln B = 0.3 + 2e-6 E at every depth: exact within the energies and along
    // the first and last intervals extended beyond them.
    const Table t = table_of({1e5, 5e5, 2e6}, {1, 2, 4},
                             [](double e, double) { return std::exp(0.3 + 2e-6 * e); });
    for (double energy : {2e4, 1e5, 3e5, 5e5, 1.5e6, 2e6, 4e6})
        for (double depth : {1.0, 1.5, 3.0, 4.0}) {
            const CallerBuildup b = caller_table_factor(t.view(), energy, depth);
            EXPECT_NEAR(b.factor, std::exp(0.3 + 2e-6 * energy), 1e-12 * b.factor)
                << energy << " " << depth;
        }
    // A piecewise slope: between energies the rule is that of each interval.
    const Table kinked = table_of({1e5, 2e5, 4e5}, {1, 2, 3}, [](double e, double) {
        return e <= 2e5 ? std::exp(1e-5 * e) : std::exp(2.0 + 1e-6 * (e - 2e5));
    });
    EXPECT_NEAR(caller_table_factor(kinked.view(), 1.5e5, 2).factor, std::exp(1.5), 1e-12);
    EXPECT_NEAR(caller_table_factor(kinked.view(), 3e5, 2).factor, std::exp(2.1), 1e-12);
}

TEST(CallerBuildupTable, PastTheLargestDepthItsFactorWithANote) {
    const Table t =
        table_of({1e5, 5e5, 2e6}, {1, 2, 4}, [](double e, double d) { return 1 + d * e / 1e6; });
    const CallerBuildup at = caller_table_factor(t.view(), 5e5, 4);
    EXPECT_EQ(at.notes, 0u);
    EXPECT_NEAR(at.factor, 3.0, 1e-12);
    const CallerBuildup past = caller_table_factor(t.view(), 5e5, 40);
    EXPECT_EQ(past.notes, BEYOND_CALLER_TABLE);
    EXPECT_NEAR(past.factor, 3.0, 1e-12);
    // Extrapolated far in energy, ln B may leave the double range.
    const Table steep =
        table_of({1e5, 2e5, 3e5}, {1, 2, 3}, [](double e, double) { return std::exp(e / 1e3); });
    EXPECT_EQ(caller_table_factor(steep.view(), 2e6, 2).status,
              rpcalc::core::Status::result_overflow);
}

TEST(CallerBuildupTable, RefusedTables) {
    const Table good = table_of({1e5, 5e5, 2e6}, {1, 2, 4}, [](double, double d) { return 1 + d; });
    EXPECT_TRUE(valid_caller_table(good.view()));
    struct Case {
        const char *what;
        void (*spoil)(Table &);
    };
    const Case cases[] = {
        {"two energies", [](Table &t) { t.energies.pop_back(); }},
        {"energies not ascending", [](Table &t) { t.energies[1] = t.energies[0]; }},
        {"energy 0", [](Table &t) { t.energies[0] = 0; }},
        {"depth NaN", [](Table &t) { t.depths[1] = std::numeric_limits<double>::quiet_NaN(); }},
        {"depths descending", [](Table &t) { std::swap(t.depths[0], t.depths[2]); }},
        {"factor 0", [](Table &t) { t.factors[4] = 0; }},
        {"factor infinite",
         [](Table &t) { t.factors[8] = std::numeric_limits<double>::infinity(); }},
        {"factor negative", [](Table &t) { t.factors[0] = -1; }},
    };
    for (const Case &c : cases) {
        Table t = good;
        c.spoil(t);
        EXPECT_FALSE(valid_caller_table(t.view())) << c.what;
    }
    CallerBuildupTable v = good.view();
    v.factors = nullptr;
    EXPECT_FALSE(valid_caller_table(v));
    v = good.view();
    v.depth_count = CALLER_TABLE_MAX_DEPTHS + 1;
    EXPECT_FALSE(valid_caller_table(v));
}

} // namespace
