// The decay tree core on hand-made trees with closed-form solutions, and on
// the built-in data.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "data/nuclide_lookup.h"
#include "decay/decay_tree.h"
#include "decay/fixture_table.h"

namespace {

namespace data = rpcalc::data;
namespace core = rpcalc::core;
namespace decay = rpcalc::decay;
using rpcalc::test::FixtureTable;

// A workspace on the heap, filled with garbage first: prepare_tree must not
// rely on anything left in it.
std::unique_ptr<decay::TreeWorkspace> dirty_workspace() {
    auto ws = std::make_unique<decay::TreeWorkspace>();
    std::memset(static_cast<void *>(ws.get()), 0xA5, sizeof(decay::TreeWorkspace));
    return ws;
}

// A prepared tree and its amounts, looked up by nuclide row.
class Tree {
  public:
    Tree(const data::NuclideTableView &table, int parent_row)
        : ws_(dirty_workspace()), atoms_(decay::TREE_MAX_MEMBERS) {
        prepared_ = decay::prepare_tree(table, parent_row, *ws_);
    }
    // The member count, 0 when the preparation failed.
    int members() const { return prepared_.value; }
    core::Status status() const { return prepared_.status; }
    void at(double t_s) { decay::evaluate_tree(*ws_, t_s, atoms_.data()); }
    double of_row(int row) const {
        for (int i = 0; i < prepared_.value; ++i) {
            if (decay::tree_member_row(*ws_, i) == row) return atoms_[i];
        }
        ADD_FAILURE() << "row " << row << " is no member";
        return NAN;
    }
    double member(int i) const { return atoms_[i]; }
    decay::TreeWorkspace &workspace() { return *ws_; }

  private:
    std::unique_ptr<decay::TreeWorkspace> ws_;
    std::vector<double> atoms_;
    core::Result<int> prepared_;
};

// A straight chain with the given decay constants (the last 0: stable);
// member i sits at row i + 1.
FixtureTable straight_chain(const std::vector<double> &lambdas) {
    FixtureTable t;
    for (size_t i = 0; i < lambdas.size(); ++i) {
        const int A = static_cast<int>(i) + 1;
        if (lambdas[i] > 0.0) {
            t.add(7, A, 0, lambdas[i], {{+1, 0, 0, 100.0}});
        } else {
            t.add(7, A, 0, 0.0);
        }
    }
    t.add_fission_sink();
    return t;
}

// Member n (1-based) of a straight chain with distinct decay constants, by the
// textbook product form of the Bateman solution.
double bateman(const std::vector<double> &lambdas, int n, double t) {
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
std::ostream &operator<<(std::ostream &out, const ClosedFormCase &c) {
    return out << c.name;
}

class TreeClosedForm : public testing::TestWithParam<ClosedFormCase> {};

TEST_P(TreeClosedForm, EveryMemberMatchesTheProductForm) {
    // Times and constants where the product form itself does not cancel.
    const ClosedFormCase &c = GetParam();
    const FixtureTable table = straight_chain(c.lambdas);
    Tree tree(table.view(), 1);
    ASSERT_EQ(tree.members(), static_cast<int>(c.lambdas.size()));
    tree.at(c.t_s);
    double total = 0.0;
    for (size_t n = 1; n <= c.lambdas.size(); ++n) {
        const double want = bateman(c.lambdas, static_cast<int>(n), c.t_s);
        EXPECT_NEAR(tree.of_row(static_cast<int>(n)), want, 1e-13 * want) << "member " << n;
        total += tree.of_row(static_cast<int>(n));
    }
    EXPECT_NEAR(total, 1.0, 1e-14);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, TreeClosedForm,
    testing::Values(ClosedFormCase{"ParentAndStableDaughter", {1e-3, 0.0}, 700.0},
                    ClosedFormCase{"ThreeMembers", {1e-3, 4e-3, 0.0}, 900.0},
                    ClosedFormCase{"ThreeMembersDaughterSlower", {5e-2, 1e-3, 0.0}, 60.0},
                    ClosedFormCase{"FourMembers", {3e-4, 2e-3, 7e-5, 0.0}, 5000.0},
                    ClosedFormCase{"SixMembers", {1e-2, 3e-3, 2e-2, 5e-4, 8e-3, 0.0}, 400.0}),
    [](const testing::TestParamInfo<ClosedFormCase> &info) { return info.param.name; });

TEST(Tree, EqualDecayConstantsGiveConfluentTerms) {
    // P -> D -> E -> S, all three with lambda: N_D = lt e^-lt,
    // N_E = (lt)^2 / 2 e^-lt, N_S = 1 - e^-lt (1 + lt + (lt)^2 / 2).
    const double l = 2e-3;
    const FixtureTable table = straight_chain({l, l, l, 0.0});
    Tree tree(table.view(), 1);
    ASSERT_EQ(tree.members(), 4);
    for (double t : {1.0, 100.0, 500.0, 3000.0, 2e4}) {
        tree.at(t);
        const double x = l * t;
        const double e = std::exp(-x);
        EXPECT_NEAR(tree.of_row(1), e, 1e-15 * e) << t;
        EXPECT_NEAR(tree.of_row(2), x * e, 1e-13 * x * e) << t;
        EXPECT_NEAR(tree.of_row(3), x * x / 2 * e, 1e-13 * x * x / 2 * e) << t;
        // 1 - e^-x (1 + x + x^2/2) by its series where it cancels.
        double stable = 0.0;
        if (x < 0.5) {
            double term = x * x * x / 6.0;
            for (int k = 3; k < 40; ++k) {
                stable += (k % 2 == 1 ? 1.0 : -1.0) * term * (k - 2) * (k - 1) / 2.0;
                term *= x / (k + 1);
            }
        } else {
            stable = 1.0 - e * (1.0 + x + x * x / 2.0);
        }
        EXPECT_NEAR(tree.of_row(4), stable, 1e-12 * stable) << t;
    }
}

TEST(Tree, EqualConstantsAroundADifferentOne) {
    // P (l) -> A (m) -> B (l) -> S: N_B = l m [e^-mt / (l - m)^2 +
    // e^-lt (t / (m - l) - 1 / (m - l)^2)], the inverse transform of
    // l m / ((s + l)^2 (s + m)).
    const double l = 1e-3, m = 7e-3;
    const FixtureTable table = straight_chain({l, m, l, 0.0});
    Tree tree(table.view(), 1);
    ASSERT_EQ(tree.members(), 4);
    for (double t : {50.0, 400.0, 2000.0, 1e4}) {
        tree.at(t);
        const double d = m - l;
        const double want =
            l * m * (std::exp(-m * t) / (d * d) + std::exp(-l * t) * (t / d - 1.0 / (d * d)));
        EXPECT_NEAR(tree.of_row(3), want, 1e-12 * want) << t;
        EXPECT_NEAR(tree.of_row(2), bateman({l, m}, 2, t), 1e-13 * bateman({l, m}, 2, t)) << t;
    }
}

TEST(Tree, AtTheLargestTimesEveryAtomHasReachedTheStableEnd) {
    // Terms t^k e^-mu t whose exponential has underflowed are 0 even where
    // t^2 (above 1.4e154), mu t (mu above 1) or the exact product of t near
    // the largest double overflow: 0 * inf must not turn the stable member's
    // sum into NaN, which would read as 0 atoms.
    const double l = 2e-3;
    const FixtureTable table = straight_chain({l, l, 5.0, l, 0.0});
    Tree tree(table.view(), 1);
    ASSERT_EQ(tree.members(), 5);
    for (double t : {1e155, 1e300, 1.7e308, DBL_MAX}) {
        tree.at(t);
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(tree.of_row(row), 0.0) << "row " << row << " t " << t;
        EXPECT_NEAR(tree.of_row(5), 1.0, 1e-14) << t;
    }
    // Re-161m, whose tree has confluent terms, at the largest time.
    const data::NuclideTableView &builtin = data::builtin_table();
    Tree rhenium(builtin, data::find_row(75, 161, 1));
    ASSERT_GT(rhenium.members(), 1);
    rhenium.at(DBL_MAX);
    double total = 0.0;
    for (int i = 0; i < rhenium.members(); ++i)
        total += rhenium.member(i);
    EXPECT_NEAR(total, 1.0, 1e-11);
}

TEST(Tree, EarlyTimesAreAccurateRelativeToThemselves) {
    // At t far below every mean life the Bateman sum cancels almost
    // entirely: member n holds prod(lambda_1..lambda_(n-1)) t^(n-1) / (n-1)!
    // * (1 - t sum(lambda_1..lambda_n) / n + O(t^2)). With lambda t near
    // 1e-8 the next term is below 1e-16.
    const std::vector<double> lambdas{1e-2, 3e-3, 2e-2, 5e-4, 8e-3, 0.0};
    const FixtureTable table = straight_chain(lambdas);
    Tree tree(table.view(), 1);
    ASSERT_EQ(tree.members(), 6);
    for (double t : {1e-6, 3e-7}) {
        tree.at(t);
        double product = 1.0, rate_sum = 0.0, factorial = 1.0;
        for (int n = 1; n <= 6; ++n) {
            rate_sum += lambdas[static_cast<size_t>(n - 1)];
            const double want = product * std::pow(t, n - 1) / factorial * (1.0 - t * rate_sum / n);
            EXPECT_NEAR(tree.of_row(n), want, 1e-13 * want) << "member " << n << " t " << t;
            product *= lambdas[static_cast<size_t>(n - 1)];
            factorial *= n;
        }
    }
}

TEST(Tree, FastMemberBetweenSlowOnesKeepsTheSlowDaughterAccurate) {
    // P (1e-9 /s) -> A (1 /s) -> B (stable). Once A is in equilibrium
    // (t >> 1 s) and while P barely decays, B = 1 - e^-l1 t - N_A with
    // N_A = l1 / (l2 - l1) (e^-l1 t - e^-l2 t): B = l1 t - l1 / l2 + O(...),
    // terms of size 1 that cancel to 1e-6 .. 1e-8.
    const double l1 = 1e-9, l2 = 1.0;
    const FixtureTable table = straight_chain({l1, l2, 0.0});
    Tree tree(table.view(), 1);
    ASSERT_EQ(tree.members(), 3);
    for (double t : {100.0, 1000.0, 1e4}) {
        tree.at(t);
        // Series of 1 - e^-x with x = l1 t, less N_A in its exact form.
        const double x = l1 * t;
        const double decayed = x - x * x / 2 + x * x * x / 6;
        const double in_a = l1 / (l2 - l1) * (std::exp(-x) - std::exp(-l2 * t));
        const double want = decayed - in_a;
        EXPECT_NEAR(tree.of_row(3), want, 1e-10 * want) << t;
    }
}

TEST(Tree, TimeZeroHoldsTheParentAloneExactly) {
    const FixtureTable table = straight_chain({1e-2, 3e-3, 2e-2, 5e-4, 0.0});
    Tree tree(table.view(), 1);
    tree.at(0.0);
    EXPECT_EQ(tree.member(0), 1.0);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(tree.member(i), 0.0) << i;
}

TEST(Tree, BranchesWeighAsTheirChainsAndTheParentStartsAtOne) {
    // P: 60 % to D1 (stable), 30 % to D2 (stable); the chain fractions 0.6
    // and 0.3 are divided by the parent's weight 0.9.
    FixtureTable table;
    const int p = table.add(30, 70, 0, 1e-3, {{0, +1, 0, 60.0}, {0, -1, 0, 30.0}});
    const int d1 = table.add(31, 70, 0, 0.0);
    const int d2 = table.add(29, 70, 0, 0.0);
    table.add_fission_sink();
    Tree tree(table.view(), p);
    ASSERT_EQ(tree.members(), 3);
    tree.at(0.0);
    EXPECT_EQ(tree.of_row(p), 1.0);
    tree.at(700.0);
    const double decayed = -std::expm1(-0.7);
    EXPECT_NEAR(tree.of_row(p), std::exp(-0.7), 1e-16);
    EXPECT_NEAR(tree.of_row(d1), decayed * 0.6 / 0.9, 1e-15);
    EXPECT_NEAR(tree.of_row(d2), decayed * 0.3 / 0.9, 1e-15);
}

TEST(Tree, CommonDaughterOfTwoBranchesSumsThem) {
    // P 30 % -> A -> S and 70 % -> B -> S: S is one member fed by both.
    FixtureTable table;
    const int p = table.add(40, 100, 0, 1e-3, {{0, +1, 0, 30.0}, {0, -1, 0, 70.0}});
    const int a = table.add(41, 100, 0, 5e-3, {{-4, -1, 0, 100.0}});
    const int b = table.add(39, 100, 0, 2e-4, {{-4, +1, 0, 100.0}});
    const int common = table.add(40, 96, 0, 0.0);
    table.add_fission_sink();
    Tree tree(table.view(), p);
    ASSERT_EQ(tree.members(), 4);
    const double t = 800.0;
    tree.at(t);
    const std::vector<double> via_a{1e-3, 5e-3, 0.0};
    const std::vector<double> via_b{1e-3, 2e-4, 0.0};
    EXPECT_NEAR(tree.of_row(a), 0.3 * bateman(via_a, 2, t), 1e-15);
    EXPECT_NEAR(tree.of_row(b), 0.7 * bateman(via_b, 2, t), 1e-15);
    EXPECT_NEAR(tree.of_row(common), 0.3 * bateman(via_a, 3, t) + 0.7 * bateman(via_b, 3, t),
                1e-15);
}

TEST(Tree, FissionBranchEndsInTheSink) {
    FixtureTable table;
    const int p = table.add(98, 252, 0, 1e-3, {{-4, -2, 0, 97.0}, {0, +1000, 0, 3.0}});
    table.add(96, 248, 0, 0.0);
    const int sink = table.add_fission_sink();
    Tree tree(table.view(), p);
    ASSERT_EQ(tree.members(), 3);
    const int f = decay::tree_fission_member(tree.workspace());
    ASSERT_GE(f, 0);
    EXPECT_EQ(decay::tree_member_row(tree.workspace(), f), sink);
    tree.at(1e4);
    EXPECT_NEAR(tree.member(f), 0.03 * -std::expm1(-10.0), 1e-16);
}

TEST(Tree, StableParentIsItsOwnTree) {
    FixtureTable table;
    const int p = table.add(26, 56, 0, 0.0);
    table.add_fission_sink();
    Tree tree(table.view(), p);
    ASSERT_EQ(tree.members(), 1);
    EXPECT_EQ(decay::tree_fission_member(tree.workspace()), -1);
    tree.at(1e9);
    EXPECT_EQ(tree.member(0), 1.0);
}

TEST(Tree, TreesThatCannotBeSolvedAreRefused) {
    FixtureTable missing;
    const int m = missing.add(7, 1, 0, 1e-3, {{+1, 0, 0, 100.0}}); // (7, 2) absent
    missing.add_fission_sink();
    EXPECT_EQ(Tree(missing.view(), m).status(), core::Status::missing_nuclide);

    FixtureTable loop;
    const int l = loop.add(7, 1, 0, 1e-3, {{+1, 0, 0, 100.0}});
    loop.add(7, 2, 0, 2e-3, {{-1, 0, 0, 100.0}});
    loop.add_fission_sink();
    EXPECT_EQ(Tree(loop.view(), l).status(), core::Status::tree_too_large);

    // 101 members on one path, and 301 members in a wide tree.
    std::vector<double> long_chain(101, 0.0);
    for (size_t i = 0; i + 1 < long_chain.size(); ++i)
        long_chain[i] = 1e-3 * (1.0 + static_cast<double>(i));
    const FixtureTable deep = straight_chain(long_chain);
    EXPECT_EQ(Tree(deep.view(), 1).status(), core::Status::tree_too_large);
    std::vector<double> fits(100, 0.0);
    for (size_t i = 0; i + 1 < fits.size(); ++i)
        fits[i] = 1e-3 * (1.0 + static_cast<double>(i));
    const FixtureTable deepest = straight_chain(fits);
    EXPECT_EQ(Tree(deepest.view(), 1).members(), 100);

    // 1 + 9 + 81 + 243 = 334 members.
    FixtureTable wide;
    int next = 0;
    const auto key_of = [](int n) { return std::pair<int, int>{1 + n % 90, 10 + n / 90}; };
    const auto add = [&](auto &self, int n, int generation) -> void {
        const auto [Z, A] = key_of(n);
        if (generation == 3) {
            wide.add(Z, A, 0, 0.0);
            return;
        }
        const int fan_out = generation == 2 ? 3 : 9;
        std::vector<rpcalc::test::FixtureBranch> branches;
        std::vector<int> daughters;
        for (int i = 0; i < fan_out; ++i) {
            daughters.push_back(++next);
            const auto [dZ, dA] = key_of(daughters.back());
            branches.push_back({dA - A, dZ - Z, 0, 100.0 / fan_out});
        }
        wide.add(Z, A, 0, 1e-3 * (generation + 1), branches);
        for (int d : daughters)
            self(self, d, generation + 1);
    };
    add(add, 0, 0);
    wide.add_fission_sink();
    const int w = data::head_row_of(wide.view().index[data::index_position(1, 10, 0)]);
    EXPECT_EQ(Tree(wide.view(), w).status(), core::Status::tree_too_large);
}

TEST(Tree, AWorkspaceServesOneTreeAfterAnother) {
    const data::NuclideTableView &table = data::builtin_table();
    Tree fresh(table, data::find_row(92, 238, 0));
    Tree reused(table, data::find_row(79, 172, 0));
    ASSERT_GT(reused.members(), 100);
    const core::Result<int> again =
        decay::prepare_tree(table, data::find_row(92, 238, 0), reused.workspace());
    ASSERT_TRUE(again.ok());
    ASSERT_EQ(again.value, fresh.members());
    for (double t : {0.0, 1.0, 3e7, 1e15}) {
        fresh.at(t);
        reused.at(t);
        for (int i = 0; i < fresh.members(); ++i)
            EXPECT_EQ(reused.member(i), fresh.member(i)) << t << " " << i;
    }
}

// The amounts of every member at each time, each time on a freshly
// prepared workspace, then all on one workspace in the given order.
std::vector<std::vector<double>> amounts_at(const data::NuclideTableView &table, int parent_row,
                                            const std::vector<double> &times,
                                            decay::TreeWorkspace &ws) {
    std::vector<std::vector<double>> amounts;
    for (double t : times) {
        const int n = decay::prepare_tree(table, parent_row, ws).value;
        amounts.emplace_back(static_cast<size_t>(n));
        decay::evaluate_tree(ws, t, amounts.back().data());
    }
    return amounts;
}

TEST(Tree, AmountsDoNotDependOnWhatWasEvaluatedBefore) {
    // The caches an evaluation leaves (the split series' running moments
    // among them) must not change any later amount: a sparse grid forwards,
    // backwards and point by point on fresh workspaces gives the same bits.
    // The long fixture chain has more terms than the workspace keeps moments
    // for, so its last members form theirs afresh each time.
    std::vector<double> lambdas;
    for (int i = 0; i < 99; ++i)
        lambdas.push_back(1e-3 * std::pow(1.15, i));
    lambdas.push_back(0.0);
    const FixtureTable chain = straight_chain(lambdas);
    struct Case {
        const char *name;
        const data::NuclideTableView &table;
        int parent_row;
    };
    const data::NuclideTableView &builtin = data::builtin_table();
    const Case cases[] = {{"Au-172", builtin, data::find_row(79, 172, 0)},
                          {"U-238", builtin, data::find_row(92, 238, 0)},
                          {"chain", chain.view(), 1}};
    std::vector<double> times;
    for (double t = 1.0; t <= 1e12; t *= 21.5)
        times.push_back(t);
    auto ws = dirty_workspace();
    for (const Case &c : cases) {
        const std::vector<std::vector<double>> fresh =
            amounts_at(c.table, c.parent_row, times, *ws);
        const int n = decay::prepare_tree(c.table, c.parent_row, *ws).value;
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t k = 0; k < times.size(); ++k) {
                const size_t at = pass == 0 ? k : times.size() - 1 - k;
                std::vector<double> atoms(static_cast<size_t>(n));
                decay::evaluate_tree(*ws, times[at], atoms.data());
                EXPECT_EQ(atoms, fresh[at]) << c.name << " pass " << pass << " t " << times[at];
            }
        }
    }
    // The chain did run out of room for moments (so both ways were taken).
    bool without_room = false;
    for (int i = 0; i < ws->shape.member_count; ++i)
        without_room = without_room || ws->caches.prefix_first[i] == -2;
    EXPECT_TRUE(without_room);
}

TEST(Tree, TimesEvaluatedTogetherGiveTheBitsOfOneTimeAfterAnother) {
    // evaluate_tree_times sums four times side by side: its amounts must be
    // evaluate_tree's, bit for bit, where the four share every member's
    // slow and live terms (a dense grid), where they do not (times far
    // apart, out of order), with time 0 among them, past the last full four
    // and with confluent terms; nothing is written between the rows.
    const data::NuclideTableView &builtin = data::builtin_table();
    const FixtureTable confluent =
        straight_chain({2e-3, 2e-3, 5e-2, 2e-3, 1e-5, 3e-4, 2e-3, 7e-2, 4e-4, 0.0});
    struct Case {
        const char *name;
        const data::NuclideTableView &table;
        int parent_row;
    };
    const Case cases[] = {{"Au-172", builtin, data::find_row(79, 172, 0)},
                          {"U-238", builtin, data::find_row(92, 238, 0)},
                          {"Ra-226", builtin, data::find_row(88, 226, 0)},
                          {"confluent", confluent.view(), 1}};
    std::vector<double> dense;
    for (double t = 1e-2; t <= 1e13; t *= 1.9)
        dense.push_back(t);
    const std::vector<std::vector<double>> grids = {
        dense,
        {1.0, 1e12, 3e3, 0.0, 7e7, 2e5, 1e9, 10.0, 0.5, 4e10, 1e-3},
        {0.0, 0.0, 0.0, 0.0, 5.0},
        {2e9, 3e4}};
    auto ws = dirty_workspace();
    for (const Case &c : cases) {
        const int n = decay::prepare_tree(c.table, c.parent_row, *ws).value;
        ASSERT_GT(n, 1) << c.name;
        // Four terms per member on average, so that the lanes serve it.
        EXPECT_GE(ws->shape.term_start[n], 4 * n) << c.name;
        const int stride = n + 3;
        for (const std::vector<double> &times : grids) {
            const int count = static_cast<int>(times.size());
            std::vector<double> together(static_cast<size_t>(count * stride), NAN);
            decay::evaluate_tree_times(*ws, times.data(), count, together.data(), stride);
            std::vector<double> alone(static_cast<size_t>(n));
            for (int p = 0; p < count; ++p) {
                decay::evaluate_tree(*ws, times[p], alone.data());
                for (int i = 0; i < n; ++i) {
                    EXPECT_EQ(std::bit_cast<uint64_t>(together[p * stride + i]),
                              std::bit_cast<uint64_t>(alone[i]))
                        << c.name << " t " << times[p] << " member " << i;
                }
                for (int i = n; i < stride; ++i)
                    EXPECT_TRUE(std::isnan(together[p * stride + i])) << c.name << " " << p;
            }
        }
    }
}

TEST(Tree, EveryBuiltInParentIsSolvedWithoutNegativeAmounts) {
    // Sm-136 and Pm-136 share one evaluated half-life; Au-172 has the
    // largest tree (138 nuclides).
    const data::NuclideTableView &table = data::builtin_table();
    auto ws = dirty_workspace();
    std::vector<double> atoms(decay::TREE_MAX_MEMBERS);
    int parents = 0, largest = 0, most_terms = 0, highest_power = 0;
    for (int row = 1; row < data::FISSION_SINK_ROW; ++row) {
        const data::NuclideRecord &r = data::record(row);
        if (data::find_row(r.Z, r.A, r.state) != row || r.mean_life_s == 0.0) continue;
        const int n = decay::prepare_tree(table, row, *ws).value;
        ASSERT_GT(n, 1) << r.Z << " " << r.A << " " << r.state;
        largest = std::max(largest, n);
        // The workspace is sized from the generator's counts of the largest
        // trees, which bound what the preparation forms.
        most_terms = std::max(most_terms, ws->shape.term_start[n]);
        highest_power = std::max(highest_power, ws->shape.max_power);
        ++parents;
        const double mean_life = 1.0 / r.decay_constant_per_s;
        for (double t : {1.0, 316.0, 0.3 * mean_life, 3 * mean_life, 1e3 * mean_life, 1e12}) {
            decay::evaluate_tree(*ws, t, atoms.data());
            double total = 0.0;
            for (int i = 0; i < n; ++i) {
                ASSERT_GE(atoms[i], 0.0) << r.Z << " " << r.A << " " << r.state << " t " << t;
                total += atoms[i];
            }
            // Every atom is somewhere: the branches, weighted as their chains
            // are, carry each nuclide's atoms on in full.
            ASSERT_NEAR(total, 1.0, 1e-11) << r.Z << " " << r.A << " " << r.state << " t " << t;
        }
    }
    EXPECT_GT(parents, 3000);
    EXPECT_EQ(largest, 138);
    EXPECT_EQ(largest, data::LARGEST_TREE_MEMBERS);
    EXPECT_LE(most_terms, data::LARGEST_TREE_TERMS);
    EXPECT_GE(most_terms, data::LARGEST_TREE_TERMS * 9 / 10);
    EXPECT_LE(highest_power, data::LARGEST_TREE_POWER);
}

} // namespace
