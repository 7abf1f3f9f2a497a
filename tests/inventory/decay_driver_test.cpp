// The decay driver on hand-made tables: trees wider than the built-in data
// allow, and branch data that break the normalisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "decay/decay_test.h"
#include "decay/decay_tree.h"
#include "decay/fixture_table.h"
#include "decay/inventory_store.h"
#include "frame/legacy_codes.h"
#include "inventory/decay_driver.h"

namespace {

namespace decay = rpcalc::decay;
using rpcalc::test::FixtureBranch;
using rpcalc::test::FixtureTable;
using rpcalc::test::ResultMatrix;

struct Key {
    int Z, A;
};

// Keys for generated trees: distinct, all below Z 100.
Key key_of(int n, int first_A) {
    return {1 + n % 90, first_A + n / 90};
}

// A tree whose parent has fan_out[0] branches, each daughter fan_out[1]
// branches and so on; the last generation is stable. Every member has its own
// key, and decay constants grow from generation to generation.
class WideTree {
  public:
    WideTree(FixtureTable &table, int first_A, std::vector<int> fan_out, double growth = 3.0)
        : table_(table), first_A_(first_A), growth_(growth) {
        parent_ = allocate();
        add(parent_, 1e-3, fan_out);
    }
    Key parent() const { return parent_; }
    int members() const { return next_; }

  private:
    Key allocate() { return key_of(next_++, first_A_); }

    void add(Key key, double lambda, const std::vector<int> &fan_out) {
        if (fan_out.empty() || fan_out.front() == 0) {
            table_.add(key.Z, key.A, 0, 0.0);
            return;
        }
        const int n = fan_out.front();
        const std::vector<int> rest(fan_out.begin() + 1, fan_out.end());
        std::vector<Key> daughters;
        std::vector<FixtureBranch> branches;
        for (int i = 0; i < n; ++i) {
            daughters.push_back(allocate());
            branches.push_back(
                {daughters.back().A - key.A, daughters.back().Z - key.Z, 0, 100.0 / n});
        }
        table_.add(key.Z, key.A, 0, lambda, branches);
        for (size_t i = 0; i < daughters.size(); ++i) {
            add(daughters[i], lambda * growth_ + 1e-6 * static_cast<double>(i), rest);
        }
    }

    FixtureTable &table_;
    int first_A_;
    double growth_;
    Key parent_{};
    int next_ = 0;
};

class FixtureDriver : public testing::Test {
  protected:
    std::unique_ptr<decay::InventoryArrays> arrays = std::make_unique<decay::InventoryArrays>();
    decay::InventoryStore store{.count = 0,
                                .points = decay::DEFAULT_POINTS,
                                .t_min_s = 0.0,
                                .t_max_s = 0.0,
                                .mode = 0,
                                .total_g = 0.0,
                                .codes = {},
                                .arrays = *arrays,
                                .bound = false,
                                .conserved_last_g = {},
                                .ratio = {},
                                .used_rows = 0};
    int run(const FixtureTable &table, Key parent, ResultMatrix &result) {
        const rpcalc::inventory::DecayRequest request{
            parent.Z, parent.A, 0, 1.0, 1.0, 1e5, 12, 1, 0, rpcalc::frame::legacy_value};
        // The count, or DECAY's code for the failure.
        return rpcalc::frame::legacy_int(
            rpcalc::inventory::decay_into_inventory(table.view(), store, request, result.data()));
    }
};

TEST_F(FixtureDriver, EveryListedNuclideIsMerged) {
    // 1 + 9 + 81 + 162 = 253 nuclides on 162 chains, all met in one call.
    FixtureTable table;
    const WideTree tree(table, 10, {9, 9, 2});
    table.add_fission_sink();
    ASSERT_EQ(tree.members(), 253);
    ResultMatrix result;
    EXPECT_EQ(run(table, tree.parent(), result), 253);
    // Atoms are conserved; the fixture's atomic mass of a nuclide is its A.
    const double parent_A = tree.parent().A;
    double atoms = 0.0;
    for (int j = 1; j <= 253; ++j) {
        EXPECT_NE(result.at(0, j), 0.0) << j;
        const int A = static_cast<int>(result.at(0, j)) % 1000;
        atoms += result.at(12, j) * parent_A / A;
    }
    EXPECT_NEAR(atoms, 1.0, 1e-12);
}

TEST_F(FixtureDriver, MergePastThreeHundredNuclidesIsRefusedWhole) {
    FixtureTable table;
    const WideTree first(table, 10, {9, 9, 2}); // 253 nuclides
    const WideTree second(table, 20, {6, 7});   // 1 + 6 + 42 = 49 more
    const WideTree third(table, 30, {6, 6});    // 1 + 6 + 36 = 43 more
    table.add_fission_sink();
    ResultMatrix result;
    ASSERT_EQ(run(table, first.parent(), result), 253);
    const decay::InventoryStore before_store = store;
    std::vector<double> before_matrix(store.arrays.matrix,
                                      store.arrays.matrix + decay::MATRIX_CELLS);
    std::vector<double> before_amounts(&store.arrays.amounts[0][0],
                                       &store.arrays.amounts[0][0] +
                                           (decay::MAX_STORED + 1) * (decay::MAX_POINTS + 1));
    ResultMatrix refused;
    EXPECT_EQ(run(table, second.parent(), refused), 12);
    EXPECT_TRUE(refused.all(0.0));
    EXPECT_EQ(store.count, 253);
    EXPECT_EQ(store.total_g, before_store.total_g);
    for (int j = 0; j <= decay::MAX_STORED; ++j)
        EXPECT_EQ(store.codes[j], before_store.codes[j]);
    EXPECT_TRUE(std::equal(before_matrix.begin(), before_matrix.end(), store.arrays.matrix));
    EXPECT_TRUE(
        std::equal(before_amounts.begin(), before_amounts.end(), &store.arrays.amounts[0][0]));
    // A tree that still fits is merged afterwards.
    EXPECT_EQ(run(table, third.parent(), result), 296);
}

TEST_F(FixtureDriver, BranchesWhoseWeightsCancelKeepTheirOwnFractions) {
    // Branches of +50 % and -50 %: the chain weights below the parent sum to
    // 0 and cannot weigh the branches, which then carry their own fractions.
    // The parent holds its gram at t = 0, the daughter of the negative branch
    // never holds anything.
    FixtureTable table;
    table.add(30, 70, 0, 1e-3, {{0, +1, 0, 50.0}, {0, -1, 0, -50.0}});
    const int daughter = table.add(31, 70, 0, 0.0);
    table.add(29, 70, 0, 0.0);
    table.add_fission_sink();
    (void)daughter;
    ResultMatrix result;
    // Half the decayed atoms never show up, so the balance check fails.
    EXPECT_EQ(run(table, {30, 70}, result), -8);
    ASSERT_EQ(store.count, 2);
    EXPECT_EQ(store.codes[1], 300070);
    EXPECT_EQ(store.codes[2], 310070);
    for (int w = 1; w <= 12; ++w) {
        const double t = store.matrix(w, 0);
        EXPECT_NEAR(store.matrix(w, 1), std::exp(-1e-3 * t), 1e-15) << w;
        EXPECT_NEAR(store.matrix(w, 2), -0.5 * std::expm1(-1e-3 * t), 1e-15) << w;
    }
}

TEST_F(FixtureDriver, TreeBeyondTheCoresCapacityIsRefused) {
    // 18 chains of 100 members: 1 + 9 + 18 * 98 = 1774 nuclides, more than a
    // tree holds (and than the store could take): 93, nothing stored.
    std::vector<int> fan_out{9, 2};
    fan_out.insert(fan_out.end(), 97, 1);
    FixtureTable table;
    const WideTree tree(table, 10, fan_out, 1.05);
    table.add_fission_sink();
    ASSERT_GT(tree.members(), rpcalc::decay::TREE_MAX_MEMBERS);
    ResultMatrix result;
    EXPECT_EQ(run(table, tree.parent(), result), 93);
    EXPECT_TRUE(result.all(0.0));
    EXPECT_EQ(store.count, 0);
    EXPECT_EQ(store.total_g, 0.0);
}

// A parent (lambda 1 /s, so it is gone after 1000 s) that sends fission_percent
// of its decays to the fission sink and the rest to a stable daughter.
FixtureTable fissioning_parent(double fission_percent) {
    FixtureTable table;
    table.add(90, 230, 0, 1.0,
              {{-4, -2, 0, 100.0 - fission_percent}, {0, +1000, 0, fission_percent}});
    table.add(88, 226, 0, 0.0);
    table.add_fission_sink();
    return table;
}

struct BalanceCase {
    double fission_percent;
    double t_max_s;
    int result;
};

TEST_F(FixtureDriver, BalanceToleranceWidensWithTheLastTime) {
    // The sink's share leaves the store; 1e-6 of the total is tolerated up to
    // 1e11 s, and proportionally more beyond (1e-4 at 1e13 s).
    const BalanceCase cases[] = {{5e-5, 1e4, 2},   {5e-4, 1e4, -8},  {5e-3, 1e13, 2},
                                 {2e-2, 1e13, -8}, {5e-4, 1e11, -8}, {5e-4, 1e12, 2}};
    for (const BalanceCase &c : cases) {
        decay::clear_inventory(store);
        const FixtureTable table = fissioning_parent(c.fission_percent);
        const rpcalc::inventory::DecayRequest request{
            90, 230, 0, 1.0, 1.0, c.t_max_s, 20, 1, 0, rpcalc::frame::legacy_value};
        ResultMatrix result;
        EXPECT_EQ(rpcalc::frame::legacy_int(rpcalc::inventory::decay_into_inventory(
                      table.view(), store, request, result.data())),
                  c.result)
            << c.fission_percent << " % at " << c.t_max_s << " s";
        // The parent and its daughter are held either way.
        EXPECT_EQ(store.count, 2);
        EXPECT_EQ(store.codes[2], 880226);
    }
}

TEST_F(FixtureDriver, ParentFromZOneHundredPassesOnlyOnceDecayed) {
    FixtureTable table;
    table.add(100, 250, 0, 1.0, {{-4, -2, 0, 100.0}});
    table.add(98, 246, 0, 0.0);
    table.add(100, 251, 0, 1e-9, {{-4, -2, 0, 100.0}});
    table.add(98, 247, 0, 0.0);
    table.add_fission_sink();
    ResultMatrix result;
    EXPECT_EQ(run(table, {100, 250}, result), 1);
    EXPECT_EQ(result.at(0, 1), 980246.0);
    decay::clear_inventory(store);
    EXPECT_EQ(run(table, {100, 251}, result), -8);
    EXPECT_EQ(store.count, 1);
    EXPECT_EQ(store.codes[1], 980247);
}

TEST(NormalisationRatio, ScalesTheFirstPointToTheAmount) {
    EXPECT_EQ(rpcalc::inventory::normalisation_ratio(0.5, 1.0), 2.0);
    EXPECT_EQ(rpcalc::inventory::normalisation_ratio(2.0, 1.0), 0.5);
    EXPECT_EQ(rpcalc::inventory::normalisation_ratio(0.0, 1.0), 1.0);
    EXPECT_EQ(rpcalc::inventory::normalisation_ratio(-0.0, 3.0), 1.0);
}

} // namespace
