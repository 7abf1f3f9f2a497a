// The chain solver on hand-made chains, against closed-form Bateman solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "decay/chain_builder.h"
#include "decay/chain_solver.h"
#include "decay/fixture_table.h"

namespace {

using rpcalc::decay::BUILD_CHAINS;
using rpcalc::decay::BUILD_OK;
using rpcalc::decay::ChainSet;
using rpcalc::decay::RowAmounts;
using rpcalc::decay::SOLVE_CHAINS;
using rpcalc::decay::SOLVE_EQUAL_DECAY_CONSTANTS;
using rpcalc::decay::SOLVE_OK;
using rpcalc::test::FixtureTable;

// Builds the chains of (Z, A, 0) in table and solves them at t.
class Solved {
  public:
    // Keeps a reference to the table, so the table must outlive this object; a temporary would
    // leave solve() with a dangling reference. The build status is only stored, and tests read it
    // through built().
    Solved(const FixtureTable &table, int Z, int A)
        : table_(table), chains_(std::make_unique<ChainSet>()),
          amounts_(std::make_unique<RowAmounts>()) {
        built_ = BUILD_CHAINS(table.view(), Z, A, 0, *chains_);
    }
    // Each call reuses the same amounts. The cut-off tests solve twice on one object and expect an
    // exact 0 the second time, so a new result must replace the old one and not add to it.
    int solve(double t_s, double amount = 1.0, double store_time_max_s = 1.0) {
        return SOLVE_CHAINS(table_.view(), *chains_, t_s, amount, store_time_max_s, *amounts_);
    }
    int built() const { return built_; }
    double at(int row) const { return amounts_->amount[row]; }
    // Gives write access, so a test can change a fraction between the build and the solve.
    ChainSet &chains() { return *chains_; }
    // Adds up all rows, including those the table does not use, so an amount written to a wrong
    // row would upset the balance.
    double sum() const {
        double s = 0.0;
        for (double a : amounts_->amount)
            s += a;
        return s;
    }

  private:
    const FixtureTable &table_;
    std::unique_ptr<ChainSet> chains_;
    std::unique_ptr<RowAmounts> amounts_;
    int built_;
};

// A straight chain whose members have the given decay constants (the last one
// stable); member i sits at row i.
FixtureTable straight_chain(const std::vector<double> &lambdas) {
    FixtureTable t;
    for (size_t i = 0; i < lambdas.size(); ++i) {
        const int A = static_cast<int>(i) + 1;
        // A constant of 0 adds a nuclide without branches, which ends the chain there. It
        // therefore belongs only at the end of the list.
        if (lambdas[i] > 0.0) {
            t.add(7, A, 0, lambdas[i], {{+1, 0, 0, 100.0}});
        } else {
            t.add(7, A, 0, 0.0);
        }
    }
    return t;
}

// Member n (1-based) of a straight chain with distinct decay constants, by the
// textbook product form of the Bateman solution.
double bateman(const std::vector<double> &lambdas, int n, double t) {
    // Starts from one unit of the parent. For constants 1e-3 and 0, n = 2 and t = 700, the product
    // is 1e-3 and the sum is e^-0.7 / -1e-3 + 1 / 1e-3, which gives 1 - e^-0.7, about 0.503. Two
    // equal constants would divide by zero.
    double product = 1.0;
    for (int i = 0; i < n - 1; ++i)
        product *= lambdas[i];
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
        double denominator = 1.0;
        for (int m = 0; m < n; ++m) {
            if (m != j) denominator *= lambdas[m] - lambdas[j];
        }
        sum += std::exp(-lambdas[j] * t) / denominator;
    }
    return product * sum;
}

struct ClosedFormCase {
    const char *name;
    std::vector<double> lambdas; // last 0: stable
    double t_s;
};

// Lets GoogleTest print the case by name rather than as raw bytes.
std::ostream &operator<<(std::ostream &out, const ClosedFormCase &c) {
    return out << c.name;
}

class ChainSolverClosedForm : public testing::TestWithParam<ClosedFormCase> {};

TEST_P(ChainSolverClosedForm, EveryMemberMatchesTheProductForm) {
    const ClosedFormCase &c = GetParam();
    const FixtureTable table = straight_chain(c.lambdas);
    Solved s(table, 7, 1);
    ASSERT_EQ(s.built(), BUILD_OK);
    ASSERT_EQ(s.solve(c.t_s, 2.5), SOLVE_OK);
    for (size_t n = 1; n <= c.lambdas.size(); ++n) {
        const double want = 2.5 * bateman(c.lambdas, static_cast<int>(n), c.t_s);
        // The tolerance is absolute and scales with the amount of 2.5, because the terms of the
        // sum have mixed signs and partly cancel.
        EXPECT_NEAR(s.at(static_cast<int>(n)), want, 1e-12 * 2.5) << "member " << n;
    }
    // The amount is conserved along the chain.
    EXPECT_NEAR(s.sum(), 2.5, 1e-12);
}

// The cases include daughters both faster and slower than their parents, so the differences of the
// constants take both signs. GoogleTest needs the names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Chains, ChainSolverClosedForm,
    testing::Values(ClosedFormCase{"ParentAndStableDaughter", {1e-3, 0.0}, 700.0},
                    ClosedFormCase{"ThreeMembers", {1e-3, 4e-3, 0.0}, 900.0},
                    ClosedFormCase{"ThreeMembersDaughterSlower", {5e-2, 1e-3, 0.0}, 60.0},
                    ClosedFormCase{"FourMembers", {3e-4, 2e-3, 7e-5, 0.0}, 5000.0},
                    ClosedFormCase{"SixMembers", {1e-2, 3e-3, 2e-2, 5e-4, 8e-3, 0.0}, 400.0}),
    [](const testing::TestParamInfo<ClosedFormCase> &info) { return info.param.name; });

TEST(ChainSolver, WorkedExampleParentToStableDaughter) {
    // lambda 1e-3 /s, t 1000 s: parent e^-1, daughter 1 - e^-1.
    const FixtureTable table = straight_chain({1e-3, 0.0});
    Solved s(table, 7, 1);
    ASSERT_EQ(s.solve(1000.0), SOLVE_OK);
    EXPECT_DOUBLE_EQ(s.at(1), std::exp(-1.0));
    EXPECT_DOUBLE_EQ(s.at(2), 1.0 - std::exp(-1.0));
}

TEST(ChainSolver, StableParentKeepsItsAmount) {
    FixtureTable table;
    const int p = table.add(26, 56, 0, 0.0);
    Solved s(table, 26, 56);
    ASSERT_EQ(s.solve(1e9, 3.0), SOLVE_OK);
    EXPECT_EQ(s.at(p), 3.0);
    EXPECT_EQ(s.sum(), 3.0);
}

TEST(ChainSolver, AtTimeZeroTheParentHoldsTheWholeAmount) {
    const FixtureTable table = straight_chain({1e-2, 3e-3, 2e-2, 5e-4, 0.0});
    Solved s(table, 7, 1);
    ASSERT_EQ(s.solve(0.0, 4.0), SOLVE_OK);
    EXPECT_EQ(s.at(1), 4.0);
    // A daughter at time zero is a sum of terms that cancel, so rounding may leave a tiny
    // remainder. The parent is a single term and can be compared exactly.
    for (int n = 2; n <= 5; ++n)
        EXPECT_NEAR(s.at(n), 0.0, 1e-13) << "member " << n;
}

TEST(ChainSolver, WithoutStoredTimeOnlyTheParentReceivesAnAmount) {
    const FixtureTable table = straight_chain({1e-3, 4e-3, 0.0});
    Solved s(table, 7, 1);
    // The last argument is the stored time. At 0 the parent still decays, but its daughters
    // receive nothing, so the amounts no longer add up to the whole.
    ASSERT_EQ(s.solve(1000.0, 1.0, 0.0), SOLVE_OK);
    EXPECT_DOUBLE_EQ(s.at(1), std::exp(-1.0));
    EXPECT_EQ(s.at(2), 0.0);
    EXPECT_EQ(s.at(3), 0.0);
}

TEST(ChainSolver, EqualDecayConstantsFail) {
    // The equal constants belong to members 1 and 3, so comparing neighbours alone would miss
    // them. The chain still builds; only the solver rejects it.
    const FixtureTable table = straight_chain({2e-3, 5e-3, 2e-3, 0.0});
    Solved s(table, 7, 1);
    ASSERT_EQ(s.built(), BUILD_OK);
    EXPECT_EQ(s.solve(10.0), SOLVE_EQUAL_DECAY_CONSTANTS);
    // The sums are formed even when no daughter is stored.
    EXPECT_EQ(s.solve(10.0, 1.0, 0.0), SOLVE_EQUAL_DECAY_CONSTANTS);
}

TEST(ChainSolver, ParentFactorIsZeroPastTheCutOff) {
    const FixtureTable table = straight_chain({1.0, 0.0});
    Solved s(table, 7, 1);
    // e^-459 is about 1e-199, well within the range of a double. The 0 at 461 therefore comes from
    // the cut-off and not from underflow.
    ASSERT_EQ(s.solve(459.0), SOLVE_OK);
    EXPECT_DOUBLE_EQ(s.at(1), std::exp(-459.0));
    ASSERT_EQ(s.solve(461.0), SOLVE_OK);
    EXPECT_EQ(s.at(1), 0.0);
    EXPECT_EQ(s.at(2), 1.0);
}

TEST(ChainSolver, DaughterTermsPastTheCutOffAreDropped) {
    // P (1 /s) -> D (2 /s) -> S: D's terms have exponents t and 2t, so D is
    // exactly 0 once t reaches 460, and e^-t below it.
    const FixtureTable table = straight_chain({1.0, 2.0, 0.0});
    Solved s(table, 7, 1);
    // At 455 the second exponent is already 910 and its term is dropped, which leaves e^-455
    // alone.
    ASSERT_EQ(s.solve(455.0), SOLVE_OK);
    EXPECT_DOUBLE_EQ(s.at(2), std::exp(-455.0));
    ASSERT_EQ(s.solve(470.0), SOLVE_OK);
    EXPECT_EQ(s.at(2), 0.0);
    EXPECT_EQ(s.at(3), 1.0);
}

TEST(ChainSolver, CommonDaughterSumsTheChainsWithTheirFractions) {
    // P 30 % -> A -> S and 70 % -> B -> S.
    FixtureTable table;
    const int p = table.add(40, 100, 0, 1e-3, {{0, +1, 0, 30.0}, {0, -1, 0, 70.0}});
    const int a = table.add(41, 100, 0, 5e-3, {{-4, -1, 0, 100.0}});
    const int b = table.add(39, 100, 0, 2e-4, {{-4, +1, 0, 100.0}});
    const int common = table.add(40, 96, 0, 0.0);
    Solved s(table, 40, 100);
    ASSERT_EQ(s.built(), BUILD_OK);
    ASSERT_EQ(s.chains().chain_count, 2);
    const double t = 800.0;
    ASSERT_EQ(s.solve(t), SOLVE_OK);
    const std::vector<double> via_a{1e-3, 5e-3, 0.0};
    const std::vector<double> via_b{1e-3, 2e-4, 0.0};
    // The parent heads both chains, yet its amount must come out as e^-0.8 and not as twice that.
    EXPECT_NEAR(s.at(p), std::exp(-1e-3 * t), 1e-15);
    EXPECT_NEAR(s.at(a), 0.3 * bateman(via_a, 2, t), 1e-14);
    EXPECT_NEAR(s.at(b), 0.7 * bateman(via_b, 2, t), 1e-14);
    EXPECT_NEAR(s.at(common), 0.3 * bateman(via_a, 3, t) + 0.7 * bateman(via_b, 3, t), 1e-14);
}

TEST(ChainSolver, FractionAboveOneIsUsedAsOne) {
    const FixtureTable table = straight_chain({1e-3, 0.0});
    Solved s(table, 7, 1);
    // The solver writes the limited value back into the chain set, so a solve can change its
    // input. Without the limit the daughter would come out 1.7 times too large.
    s.chains().chain_fraction[1] = 1.7;
    ASSERT_EQ(s.solve(1000.0), SOLVE_OK);
    EXPECT_EQ(s.chains().chain_fraction[1], 1.0);
    EXPECT_DOUBLE_EQ(s.at(1), std::exp(-1.0));
    EXPECT_DOUBLE_EQ(s.at(2), 1.0 - std::exp(-1.0));
}

} // namespace
