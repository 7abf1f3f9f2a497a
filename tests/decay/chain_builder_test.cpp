// The chain builder on small hand-made tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "decay/chain_builder.h"
#include "decay/fixture_table.h"

namespace {

using rpcalc::decay::BUILD_CAPACITY;
using rpcalc::decay::BUILD_CHAINS;
using rpcalc::decay::BUILD_MISSING_NUCLIDE;
using rpcalc::decay::BUILD_OK;
using rpcalc::decay::ChainSet;
using rpcalc::decay::MAX_CHAINS;
using rpcalc::decay::MAX_GENERATIONS;
using rpcalc::test::FixtureTable;

// The members of chain k, generation 1 first, up to its last (stable) member.
std::vector<int> members(const ChainSet &chains, int k) {
    std::vector<int> m;
    // A chain length of 0 marks a stable parent, which still holds its own row at generation 1.
    // Reading the length as 1 returns that row instead of an empty list.
    const int length = chains.chain_length[k] == 0 ? 1 : chains.chain_length[k];
    for (int g = 1; g <= length; ++g)
        m.push_back(chains.chain_member[g][k]);
    return m;
}

// Pairs the build status with the chains it left behind. The tests read the chains only after
// asserting BUILD_OK.
struct Built {
    int status;
    std::unique_ptr<ChainSet> chains;
};

// Looks the parent up by Z, A and state and hands the status back unchecked, so a caller can
// expect a failure just as well as BUILD_OK.
Built build(const FixtureTable &table, int Z, int A, int state) {
    Built b{0, std::make_unique<ChainSet>()};
    b.status = BUILD_CHAINS(table.view(), Z, A, state, *b.chains);
    return b;
}

// The first branch stays on chain 1 and the second opens chain 2. Chain 1 stops at generation 2
// because D1 is stable while chain 2 runs on to generation 3, so chains of unequal length sit side
// by side.
TEST(ChainBuilder, TwoBranchParentGivesOneChainPerPath) {
    // P 60 % to the stable D1 and 40 % to D2; D2 100 % to the stable S.
    FixtureTable t;
    // A branch lists the change in A, then in Z, then in state, then the percentage, whereas add
    // takes Z before A. The first branch here leads from (50, 120) to (51, 120). add returns the
    // row number that the chains later hold as a member.
    const int p = t.add(50, 120, 0, 1e-3, {{0, +1, 0, 60.0}, {0, -1, 0, 40.0}});
    const int d1 = t.add(51, 120, 0, 0.0);
    const int d2 = t.add(49, 120, 0, 2e-3, {{-4, +1, 0, 100.0}});
    const int s = t.add(50, 116, 0, 0.0);
    const Built b = build(t, 50, 120, 0);
    ASSERT_EQ(b.status, BUILD_OK);
    ASSERT_EQ(b.chains->chain_count, 2);
    EXPECT_EQ(members(*b.chains, 1), (std::vector<int>{p, d1}));
    EXPECT_EQ(b.chains->chain_length[1], 2);
    EXPECT_DOUBLE_EQ(b.chains->chain_fraction[1], 0.6);
    EXPECT_EQ(members(*b.chains, 2), (std::vector<int>{p, d2, s}));
    EXPECT_EQ(b.chains->chain_length[2], 3);
    // D2 passes everything on, so the chain keeps the parent's share: 0.4 x 1.0 = 0.4.
    EXPECT_DOUBLE_EQ(b.chains->chain_fraction[2], 0.4);
}

// With no decay to follow there is still one chain of fraction 1, but its length is 0, not 1. Code
// that loops up to the length would therefore skip the parent, although its row is stored at
// generation 1.
TEST(ChainBuilder, StableParentIsOneChainOfItsOwn) {
    FixtureTable t;
    const int p = t.add(26, 56, 0, 0.0);
    const Built b = build(t, 26, 56, 0);
    ASSERT_EQ(b.status, BUILD_OK);
    EXPECT_EQ(b.chains->chain_count, 1);
    EXPECT_EQ(b.chains->chain_length[1], 0);
    EXPECT_EQ(b.chains->chain_fraction[1], 1.0);
    EXPECT_EQ(b.chains->chain_member[1][1], p);
}

// A lone branch extends its chain without opening another. The fraction is compared exactly, since
// multiplying by 100 % at each generation must not let it drift from 1.
TEST(ChainBuilder, SingleFullBranchesKeepTheFractionAtOne) {
    FixtureTable t;
    t.add(10, 30, 0, 1e-2, {{0, +1, 0, 100.0}});
    t.add(11, 30, 0, 1e-3, {{0, +1, 0, 100.0}});
    t.add(12, 30, 0, 0.0);
    const Built b = build(t, 10, 30, 0);
    ASSERT_EQ(b.status, BUILD_OK);
    EXPECT_EQ(b.chains->chain_count, 1);
    EXPECT_EQ(b.chains->chain_length[1], 3);
    EXPECT_EQ(b.chains->chain_fraction[1], 1.0);
}

TEST(ChainBuilder, FissionBranchEndsInTheSinkWhateverItsOtherChanges) {
    // dZ +1000 and +2000 both mark fission; dA and dstate are ignored there.
    FixtureTable t;
    // Taken literally, the third branch would lead to Z 2098, A 245, state 1, which has no row.
    // The build succeeds only because a fission branch goes to the sink without a lookup of its
    // daughter.
    const int p =
        t.add(98, 252, 0, 1e-8, {{-4, -2, 0, 96.9}, {0, +1000, 0, 3.0}, {-7, +2000, 1, 0.1}});
    const int d = t.add(96, 248, 0, 0.0);
    const int sink = t.add_fission_sink();
    const Built b = build(t, 98, 252, 0);
    ASSERT_EQ(b.status, BUILD_OK);
    ASSERT_EQ(b.chains->chain_count, 3);
    EXPECT_EQ(members(*b.chains, 1), (std::vector<int>{p, d}));
    // Both fission branches reach the same sink row but stay separate chains, each with its own
    // fraction. The sink counts as a member, hence the length of 2.
    EXPECT_EQ(members(*b.chains, 2), (std::vector<int>{p, sink}));
    EXPECT_EQ(members(*b.chains, 3), (std::vector<int>{p, sink}));
    EXPECT_EQ(b.chains->chain_length[2], 2);
    EXPECT_DOUBLE_EQ(b.chains->chain_fraction[2], 0.03);
    EXPECT_DOUBLE_EQ(b.chains->chain_fraction[3], 0.001);
}

// Chains stand for paths, not for distinct end nuclides. Equal member lists are not merged, so the
// daughter's full share of 0.7 + 0.3 appears only when the chains are summed.
TEST(ChainBuilder, TwoBranchesToOneDaughterGiveTwoChains) {
    FixtureTable t;
    const int p = t.add(20, 40, 0, 1e-3, {{0, +1, 0, 70.0}, {0, +1, 0, 30.0}});
    const int d = t.add(21, 40, 0, 0.0);
    const Built b = build(t, 20, 40, 0);
    ASSERT_EQ(b.status, BUILD_OK);
    ASSERT_EQ(b.chains->chain_count, 2);
    EXPECT_EQ(members(*b.chains, 1), (std::vector<int>{p, d}));
    EXPECT_EQ(members(*b.chains, 2), (std::vector<int>{p, d}));
    EXPECT_DOUBLE_EQ(b.chains->chain_fraction[1], 0.7);
    EXPECT_DOUBLE_EQ(b.chains->chain_fraction[2], 0.3);
}

TEST(ChainBuilder, ZeroPercentBranchIsStillAChain) {
    FixtureTable t;
    // From state 1, a state change of -1 leads to the ground state: the first branch goes to (44,
    // 99, 0), the second to (43, 99, 0). The 0 % branch keeps its place as chain 1, so chain
    // numbers follow the branch order whatever the percentages are.
    t.add(43, 99, 1, 3e-5, {{0, +1, -1, 0.0}, {0, 0, -1, 100.0}});
    const int ru = t.add(44, 99, 0, 0.0);
    const int tc = t.add(43, 99, 0, 0.0);
    const Built b = build(t, 43, 99, 1);
    ASSERT_EQ(b.status, BUILD_OK);
    ASSERT_EQ(b.chains->chain_count, 2);
    EXPECT_EQ(b.chains->chain_member[2][1], ru);
    EXPECT_EQ(b.chains->chain_fraction[1], 0.0);
    EXPECT_EQ(b.chains->chain_member[2][2], tc);
    EXPECT_EQ(b.chains->chain_fraction[2], 1.0);
}

// After generation 2, chain 1 is (P, X) and chain 2 is (P, Y). At generation 3 the first branch of
// each stays on its chain, and the further ones are numbered from 3: X2 and X3 become chains 3 and
// 4, Y2 becomes chain 5. The chains of one parent are therefore not always neighbours.
TEST(ChainBuilder, NewChainsAreNumberedAfterAllChainsOfTheirGeneration) {
    // P -> X (50 %), Y (50 %); X -> X1, X2, X3; Y -> Y1, Y2 (all stable).
    FixtureTable t;
    const int p = t.add(60, 150, 0, 1e-3, {{0, +1, 0, 50.0}, {0, -1, 0, 50.0}});
    const int x = t.add(61, 150, 0, 1e-4, {{0, +1, 0, 20.0}, {0, +2, 0, 30.0}, {0, +3, 0, 50.0}});
    const int y = t.add(59, 150, 0, 1e-5, {{0, -1, 0, 10.0}, {0, -2, 0, 90.0}});
    const int x1 = t.add(62, 150, 0, 0.0);
    const int x2 = t.add(63, 150, 0, 0.0);
    const int x3 = t.add(64, 150, 0, 0.0);
    const int y1 = t.add(58, 150, 0, 0.0);
    const int y2 = t.add(57, 150, 0, 0.0);
    const Built b = build(t, 60, 150, 0);
    ASSERT_EQ(b.status, BUILD_OK);
    ASSERT_EQ(b.chains->chain_count, 5);
    struct Want {
        std::vector<int> members;
        double fraction;
    };
    // Listed in chain order. Each fraction is the product of the branches along the path, such as
    // 0.5 x 0.3 = 0.15 for chain 3, and the five add up to 1.
    const Want want[] = {{{p, x, x1}, 0.1},
                         {{p, y, y1}, 0.05},
                         {{p, x, x2}, 0.15},
                         {{p, x, x3}, 0.25},
                         {{p, y, y2}, 0.45}};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(members(*b.chains, k), want[k - 1].members) << "chain " << k;
        EXPECT_EQ(b.chains->chain_length[k], 3) << "chain " << k;
        EXPECT_DOUBLE_EQ(b.chains->chain_fraction[k], want[k - 1].fraction) << "chain " << k;
    }
}

TEST(ChainBuilder, MissingParentOrDaughterIsReported) {
    FixtureTable t;
    t.add(30, 70, 0, 1e-3, {{0, +1, 0, 50.0}, {0, -1, 0, 50.0}});
    t.add(31, 70, 0, 0.0);                        // (29, 70, 0) is absent
    t.add(40, 90, 0, 1e-3, {{0, -50, 0, 100.0}}); // daughter Z below 0
    // The parent itself is absent here. In the next case one daughter exists and the other does
    // not, and a single gap is enough to fail the whole build.
    EXPECT_EQ(build(t, 30, 71, 0).status, BUILD_MISSING_NUCLIDE);
    EXPECT_EQ(build(t, 30, 70, 0).status, BUILD_MISSING_NUCLIDE);
    EXPECT_EQ(build(t, 40, 90, 0).status, BUILD_MISSING_NUCLIDE);
}

// A table whose parent has 4 x 3 x 5 x 5 = 300 paths, plus extra_paths more
// through a further branch of the parent to a stable nuclide.
FixtureTable wide_tree(int extra_paths) {
    // All four branches lead to the same daughter, and each later nuclide repeats its branches in
    // the same way, so six nuclides are enough for 300 paths. The extra branches carry 0 %, which
    // adds chains without changing the sum of the fractions.
    std::vector<rpcalc::test::FixtureBranch> parent(4, {0, +1, 0, 25.0});
    for (int i = 0; i < extra_paths; ++i)
        parent.push_back({0, +5, 0, 0.0});
    FixtureTable t;
    t.add(70, 170, 0, 1e-1, parent);
    t.add(71, 170, 0, 1e-2, std::vector<rpcalc::test::FixtureBranch>(3, {0, +1, 0, 100.0 / 3}));
    t.add(72, 170, 0, 1e-3, std::vector<rpcalc::test::FixtureBranch>(5, {0, +1, 0, 20.0}));
    t.add(73, 170, 0, 1e-4, std::vector<rpcalc::test::FixtureBranch>(5, {0, +1, 0, 20.0}));
    t.add(74, 170, 0, 0.0);
    t.add(75, 170, 0, 0.0);
    return t;
}

// Each full-length path has the fraction 1/4 x 1/3 x 1/5 x 1/5 = 1/300, so the 300 chains add up
// to 1 within rounding. One more path, even at 0 %, must be refused.
TEST(ChainBuilder, ThreeHundredChainsFitAndOneMoreDoesNot) {
    const Built full = build(wide_tree(0), 70, 170, 0);
    ASSERT_EQ(full.status, BUILD_OK);
    EXPECT_EQ(full.chains->chain_count, MAX_CHAINS);
    double fraction_sum = 0.0;
    for (int k = 1; k <= MAX_CHAINS; ++k) {
        EXPECT_EQ(full.chains->chain_length[k], 5) << "chain " << k;
        fraction_sum += full.chains->chain_fraction[k];
    }
    EXPECT_NEAR(fraction_sum, 1.0, 1e-12);
    EXPECT_EQ(build(wide_tree(1), 70, 170, 0).status, BUILD_CAPACITY);
}

// A straight chain of `radioactive` members (A 1, 2, ...) that ends in a stable
// nuclide.
FixtureTable straight_chain(int radioactive) {
    FixtureTable t;
    // Each member gains one in A and keeps its Z, so the member with A i sits at row i.
    for (int i = 1; i <= radioactive; ++i)
        t.add(5, i, 0, 1e-3 * i, {{+1, 0, 0, 100.0}});
    t.add(5, radioactive + 1, 0, 0.0);
    return t;
}

TEST(ChainBuilder, ChainOfAHundredMembersFitsButNotOneMore) {
    // The stable end counts as a member too: MAX_GENERATIONS - 1 radioactive nuclides fill the
    // chain exactly, and one more overflows it.
    const Built longest = build(straight_chain(MAX_GENERATIONS - 1), 5, 1, 0);
    ASSERT_EQ(longest.status, BUILD_OK);
    EXPECT_EQ(longest.chains->chain_count, 1);
    EXPECT_EQ(longest.chains->chain_length[1], MAX_GENERATIONS);
    for (int g = 1; g <= MAX_GENERATIONS; ++g)
        EXPECT_EQ(longest.chains->chain_member[g][1], g);
    EXPECT_EQ(build(straight_chain(MAX_GENERATIONS), 5, 1, 0).status, BUILD_CAPACITY);
}

TEST(ChainBuilder, NuclideDecayingToItselfRunsIntoTheGenerationLimit) {
    FixtureTable t;
    // With no change in A, Z or state the daughter is the parent again, and no stable member ever
    // ends the chain. The build must still return, and it reports the loop as a lack of capacity.
    t.add(8, 20, 0, 1e-3, {{0, 0, 0, 100.0}});
    EXPECT_EQ(build(t, 8, 20, 0).status, BUILD_CAPACITY);
}

// The built-in tables.

Built build_builtin(int Z, int A, int state) {
    Built b{0, std::make_unique<ChainSet>()};
    b.status = BUILD_CHAINS(rpcalc::data::builtin_table(), Z, A, state, *b.chains);
    return b;
}

int row_of(int Z, int A, int state) {
    return rpcalc::data::find_row(Z, A, state);
}

// A nuclide's branches lie in consecutive rows from its first one, and branch counts from 0.
// Nothing checks it against the number of branches, so too large a value reads past the nuclide's
// own rows.
double percent_of_branch(int Z, int A, int state, int branch) {
    return rpcalc::data::record(row_of(Z, A, state) + branch).branch_percent;
}

TEST(ChainBuilderOnBuiltinData, CaesiumHasTwoChainsThroughBariumAndItsIsomer) {
    const Built b = build_builtin(55, 137, 0);
    ASSERT_EQ(b.status, BUILD_OK);
    ASSERT_EQ(b.chains->chain_count, 2);
    const int cs = row_of(55, 137, 0), ba = row_of(56, 137, 0), ba_m = row_of(56, 137, 1);
    EXPECT_EQ(members(*b.chains, 1), (std::vector<int>{cs, ba}));
    EXPECT_EQ(members(*b.chains, 2), (std::vector<int>{cs, ba_m, ba}));
    // ENDF/B-VIII.1 gives 5.30055 % and 94.6994 % (the older tables 5.4 and 94.6).
    EXPECT_DOUBLE_EQ(b.chains->chain_fraction[1], percent_of_branch(55, 137, 0, 0) * 0.01);
    EXPECT_DOUBLE_EQ(b.chains->chain_fraction[2], percent_of_branch(55, 137, 0, 1) * 0.01);
    // The tolerance just spans both data sets named above: 0.0530055 lies 0.00099 from 0.054.
    EXPECT_NEAR(b.chains->chain_fraction[1], 0.054, 0.001);
    EXPECT_NEAR(b.chains->chain_fraction[2], 0.946, 0.001);
}

TEST(ChainBuilderOnBuiltinData, UraniumFissionEndsInTheSinkAtTheSecondGeneration) {
    // U-238's first branch row is its spontaneous fission (5.46e-5 %), so
    // chain 1 is (U-238, fission sink); its alpha decay starts chain 2.
    ASSERT_GE(rpcalc::data::record(row_of(92, 238, 0)).dZ, rpcalc::data::FISSION_DZ);
    const Built b = build_builtin(92, 238, 0);
    ASSERT_EQ(b.status, BUILD_OK);
    EXPECT_EQ(members(*b.chains, 1),
              (std::vector<int>{row_of(92, 238, 0), rpcalc::data::FISSION_SINK}));
    EXPECT_DOUBLE_EQ(b.chains->chain_fraction[1], percent_of_branch(92, 238, 0, 0) * 0.01);
    EXPECT_NEAR(b.chains->chain_fraction[1], 5.46e-7, 1e-9);
    EXPECT_EQ(b.chains->chain_member[2][2], row_of(90, 234, 0));
    EXPECT_GT(b.chains->chain_count, 2);
}

TEST(ChainBuilderOnBuiltinData, EveryTreeIsWellFormedOrTooLarge) {
    // The data hold every daughter, so no tree is missing a nuclide; every
    // chain steps along a branch and ends in its only stable member.
    const rpcalc::data::NuclideTableView &table = rpcalc::data::builtin_table();
    // One chain set serves all the builds, so the checks below read only up to the current chain
    // count and lengths.
    auto chains = std::make_unique<ChainSet>();
    int too_large = 0, built = 0, longest = 0;
    for (int row = 1; row < rpcalc::data::FISSION_SINK_ROW; ++row) {
        const rpcalc::data::NuclideRecord &r = table.rows[row];
        // A nuclide has one row per branch. Only the row that find_row returns for its key is
        // used, so each tree is built once.
        if (r.Z < 1 || rpcalc::data::find_row(r.Z, r.A, r.state) != row) continue;
        const int status = BUILD_CHAINS(table, r.Z, r.A, r.state, *chains);
        ASSERT_NE(status, BUILD_MISSING_NUCLIDE) << r.Z << " " << r.A << " " << r.state;
        if (status == BUILD_CAPACITY) {
            ++too_large;
            continue;
        }
        ++built;
        for (int k = 1; k <= chains->chain_count; ++k) {
            const int length = chains->chain_length[k];
            longest = std::max(longest, length);
            if (length == 0) {
                EXPECT_EQ(table.rows[row].mean_life_s, 0.0);
                continue;
            }
            // Checks both directions: a stable member before the end fails, and so does a
            // radioactive last one. A fission sink at the end passes only if its row has a mean
            // life of 0.
            for (int g = 1; g <= length; ++g) {
                const bool stable = table.rows[chains->chain_member[g][k]].mean_life_s == 0.0;
                ASSERT_EQ(stable, g == length) << r.Z << " " << r.A << " chain " << k;
            }
            for (int g = 1; g < length; ++g) {
                const rpcalc::data::NuclideRecord &m = table.rows[chains->chain_member[g][k]];
                const rpcalc::data::NuclideRecord &d = table.rows[chains->chain_member[g + 1][k]];
                // The index entry packs the first row and the number of branches into one integer.
                // An entry of 1234 would mean rows 123 to 126.
                const int entry = rpcalc::data::index_entry(m.Z, m.A, m.state);
                bool linked = false;
                for (int l = entry / 10; l < entry / 10 + entry % 10; ++l) {
                    const rpcalc::data::NuclideRecord &branch = table.rows[l];
                    // A fission daughter has no key of its own to compare, so the next member must
                    // be the sink row. For other branches Z, A and state must all agree.
                    if (m.Z + branch.dZ >= rpcalc::data::FISSION_DZ) {
                        linked = linked || chains->chain_member[g + 1][k] == table.fission_sink_row;
                    } else {
                        linked = linked || (m.Z + branch.dZ == d.Z && m.A + branch.dA == d.A &&
                                            m.state + branch.dstate == d.state);
                    }
                }
                ASSERT_TRUE(linked) << r.Z << " " << r.A << " chain " << k << " generation " << g;
            }
        }
    }
    // Guards against a loop that skips nearly everything and so passes without checking much.
    EXPECT_GT(built, 3000);
    EXPECT_GT(too_large, 0);
    EXPECT_LE(longest, MAX_GENERATIONS);
}

} // namespace
