// The prepared chain solver gives exactly the amounts of SOLVE_CHAINS.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "data/nuclide_lookup.h"
#include "decay/chain_builder.h"
#include "decay/chain_solver.h"
#include "decay/fixture_table.h"
#include "decay/prepared_solver.h"

namespace {

using rpcalc::data::NuclideTableView;
using rpcalc::decay::BUILD_CHAINS;
using rpcalc::decay::BUILD_OK;
using rpcalc::decay::ChainSet;
using rpcalc::decay::PreparedChains;
using rpcalc::decay::RowAmounts;
using rpcalc::decay::SOLVE_EQUAL_DECAY_CONSTANTS;
using rpcalc::decay::SOLVE_OK;

// Holds what one comparison of the two solvers needs. BUILD_CHAINS fills the chains,
// prepare_chains derives the prepared form from them, and expect_identical then solves into
// reference and fast; that order is required, since the prepared solver takes both the chains and
// their prepared form.
struct Solvers {
    std::unique_ptr<ChainSet> chains = std::make_unique<ChainSet>();
    std::unique_ptr<PreparedChains> prepared = std::make_unique<PreparedChains>();
    std::unique_ptr<RowAmounts> reference = std::make_unique<RowAmounts>();
    std::unique_ptr<RowAmounts> fast = std::make_unique<RowAmounts>();
};

// Solves at every time with both solvers and expects identical amounts.
void expect_identical(const NuclideTableView &table, Solvers &s, const std::vector<double> &times,
                      double store_time_max_s) {
    for (double t : times) {
        // A failed ASSERT leaves only this helper, so the calling test carries on with its next
        // statement.
        ASSERT_EQ(
            rpcalc::decay::SOLVE_CHAINS(table, *s.chains, t, 1.5, store_time_max_s, *s.reference),
            SOLVE_OK);
        ASSERT_EQ(rpcalc::decay::solve_prepared(table, *s.chains, *s.prepared, t, 1.5,
                                                store_time_max_s, *s.fast),
                  SOLVE_OK);
        // Compares the amounts over the full table size without reading the table itself, so it
        // also works for a hand-made table with few rows.
        for (int row = 0; row < rpcalc::data::ROW_TABLE_SIZE; ++row) {
            // Plain equality with no tolerance: a difference in rounding between the solvers is
            // already a failure.
            ASSERT_EQ(s.fast->amount[row], s.reference->amount[row]) << "t " << t << " row " << row;
        }
    }
}

struct ParentCase {
    // Also becomes the end of the test's name, where gtest accepts only letters, digits and
    // underscores: Co60, not Co-60.
    const char *name;
    int Z, A, state;
};
// Lets gtest print the name in its messages; without it the parameter would appear as raw bytes.
std::ostream &operator<<(std::ostream &out, const ParentCase &c) {
    return out << c.name;
}

class PreparedSolverOnBuiltinTrees : public testing::TestWithParam<ParentCase> {};

TEST_P(PreparedSolverOnBuiltinTrees, MatchesTheChainSolverBitForBit) {
    const ParentCase &c = GetParam();
    const NuclideTableView &table = rpcalc::data::builtin_table();
    Solvers s;
    ASSERT_EQ(BUILD_CHAINS(table, c.Z, c.A, c.state, *s.chains), BUILD_OK);
    ASSERT_EQ(rpcalc::decay::prepare_chains(table, *s.chains, *s.prepared), SOLVE_OK);
    // An unusable preparation still solves correctly by falling back, so without this check the
    // comparison could pass without testing the prepared terms.
    EXPECT_TRUE(s.prepared->usable);
    const std::vector<double> times{0.0, 1.0, 37.5, 1e3, 1e6, 3.3e9, 1e12, 1e16, 1e20};
    expect_identical(table, s, times, 1e16);
    // The times fall on both sides of the store limit: only 1e20 exceeds 1e16, whereas all but 0.0
    // exceed 0.0.
    expect_identical(table, s, times, 0.0);
}

// Fe56 is stable, so its tree has no decay at all; Ir168m starts from state 1 instead of the
// ground state.
INSTANTIATE_TEST_SUITE_P(
    Parents, PreparedSolverOnBuiltinTrees,
    testing::Values(ParentCase{"Co60", 27, 60, 0}, ParentCase{"Cs137", 55, 137, 0},
                    ParentCase{"U238", 92, 238, 0}, ParentCase{"Th232", 90, 232, 0},
                    ParentCase{"Cf252", 98, 252, 0}, ParentCase{"Au170", 79, 170, 0},
                    ParentCase{"Ir168m", 77, 168, 1}, ParentCase{"Fe56", 26, 56, 0}),
    [](const testing::TestParamInfo<ParentCase> &info) { return info.param.name; });

TEST(PreparedSolver, FallsBackWhenTheTermsDoNotFit) {
    const NuclideTableView &table = rpcalc::data::builtin_table();
    Solvers s;
    ASSERT_EQ(BUILD_CHAINS(table, 92, 238, 0, *s.chains), BUILD_OK);
    // The last argument caps the terms at 10, too few for this tree. That is no error: the call
    // returns SOLVE_OK and only clears usable, and solving must still give the same amounts.
    ASSERT_EQ(rpcalc::decay::prepare_chains(table, *s.chains, *s.prepared, 10), SOLVE_OK);
    EXPECT_FALSE(s.prepared->usable);
    expect_identical(table, s, {0.0, 1e5, 1e12}, 1.0);
}

TEST(PreparedSolver, EqualDecayConstantsFailWhilePreparing) {
    rpcalc::test::FixtureTable t;
    // The 60 % branch ends at once in stable A 2. The 40 % branch runs A 1 -> 3 -> 4 -> 5, where A
    // 1 and A 4 share 2e-3; the Bateman solution divides by the difference of the two, here 0. The
    // equal pair is not adjacent, so comparing neighbours alone would miss it.
    t.add(7, 1, 0, 2e-3, {{+1, 0, 0, 60.0}, {+2, 0, 0, 40.0}});
    t.add(7, 2, 0, 0.0);
    t.add(7, 3, 0, 5e-3, {{+1, 0, 0, 100.0}});
    t.add(7, 4, 0, 2e-3, {{+1, 0, 0, 100.0}});
    t.add(7, 5, 0, 0.0);
    Solvers s;
    ASSERT_EQ(BUILD_CHAINS(t.view(), 7, 1, 0, *s.chains), BUILD_OK);
    EXPECT_EQ(rpcalc::decay::prepare_chains(t.view(), *s.chains, *s.prepared),
              SOLVE_EQUAL_DECAY_CONSTANTS);
}

TEST(PreparedSolver, SharedPrefixesOfAHandMadeTreeMatch) {
    // P -> X (3 branches), each -> two daughters, each -> stable: 6 chains
    // that share their first two or three members.
    rpcalc::test::FixtureTable t;
    // The first two branches both lead to Z 21, which has two branches of its own, and the third
    // to Z 22 with two more: 2 * 2 + 2 = 6 chains.
    t.add(20, 50, 0, 1e-3, {{0, +1, 0, 20.0}, {0, +1, 0, 30.0}, {0, +2, 0, 50.0}});
    t.add(21, 50, 0, 3e-3, {{0, +10, 0, 70.0}, {0, +11, 0, 30.0}});
    t.add(22, 50, 0, 7e-4, {{0, +20, 0, 40.0}, {0, +21, 0, 60.0}});
    t.add(31, 50, 0, 9e-3, {{0, +30, 0, 100.0}});
    t.add(32, 50, 0, 2e-2, {{0, +30, 0, 100.0}});
    // Z 62 is fed from here and from Z 32, which is itself reached twice, so three of the six
    // chains end in the same nuclide and their contributions must add up.
    t.add(42, 50, 0, 5e-5, {{0, +20, 0, 100.0}});
    t.add(43, 50, 0, 4e-1, {{0, +20, 0, 100.0}});
    t.add(61, 50, 0, 0.0);
    t.add(62, 50, 0, 0.0);
    t.add(63, 50, 0, 0.0);
    Solvers s;
    ASSERT_EQ(BUILD_CHAINS(t.view(), 20, 50, 0, *s.chains), BUILD_OK);
    ASSERT_EQ(s.chains->chain_count, 6);
    ASSERT_EQ(rpcalc::decay::prepare_chains(t.view(), *s.chains, *s.prepared), SOLVE_OK);
    expect_identical(t.view(), s, {0.0, 10.0, 500.0, 1e4, 1e6}, 1.0);
}

} // namespace
