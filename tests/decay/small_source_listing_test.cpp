// Which nuclides DECAY lists for small sources: every member in equilibrium
// with the parent, whose activity matches the parent's while its mass stays
// far below 1e-25 g (Po-212 of 1 ug of Th-232 weighs about 1e-29 g), is
// listed in every mode, and the listed activities add up to those of the
// stateless decay of the same source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "decay_test.h"
#include "rpcalc.h"
#include "rpcalc_api.h"

namespace {

using rpcalc::test::EmptyInventory;
using rpcalc::test::ResultMatrix;

constexpr double YEAR_S = 365.25 * 86400.0;
constexpr double AT_S = 1e10 * YEAR_S;
// A member whose activity is at least this share of the parent's is one the
// source's dose rate and spectrum need (the natural series' smallest
// branches at equilibrium are near 1e-4).
constexpr double EQUILIBRIUM_SHARE = 1e-6;

struct Source {
    const char *name;
    rpcalc_nuclide parent;
    double grams;
};

void PrintTo(const Source &s, std::ostream *os) {
    *os << s.name;
}

class SmallSources : public EmptyInventory, public ::testing::WithParamInterface<Source> {};

// The stateless decay of the source to 0 and AT_S: every member of its tree.
struct Reference {
    std::vector<rpcalc_member> members;
    std::vector<rpcalc_quantities> cells; // [member * 2 + time]
};

Reference stateless_decay(const Source &s) {
    const rpcalc_amount initial{s.parent, RPCALC_UNIT_GRAMS, s.grams};
    const double times[] = {0.0, AT_S};
    std::vector<unsigned char> workspace(rpcalc_workspace_size());
    Reference r;
    size_t count = 0;
    EXPECT_EQ(rpcalc_decay(&initial, 1, times, 2, 0.0, workspace.data(), workspace.size(), nullptr,
                           0, &count, nullptr, 0),
              RPCALC_ERROR_CAPACITY);
    r.members.resize(count);
    r.cells.resize(2 * count);
    EXPECT_EQ(rpcalc_decay(&initial, 1, times, 2, 0.0, workspace.data(), workspace.size(),
                           r.members.data(), count, &count, r.cells.data(), r.cells.size()),
              RPCALC_OK);
    return r;
}

bool same_key(rpcalc_nuclide a, rpcalc_nuclide b) {
    return a.z == b.z && a.a == b.a && a.state == b.state;
}

int zas_of(rpcalc_nuclide k) {
    return k.z * 10000 + k.state * 1000 + k.a;
}

// Column of a ZAS code in row 0 of the result, or 0.
int column_of(const ResultMatrix &r, int count, int code) {
    for (int j = 1; j <= count; ++j)
        if (r.at(0, j) == code) return j;
    return 0;
}

TEST_P(SmallSources, ListEveryMemberInEquilibrium) {
    const Source &s = GetParam();
    const Reference reference = stateless_decay(s);
    ASSERT_FALSE(reference.members.empty());
    double parent_bq = 0, reference_total = 0;
    for (size_t m = 0; m < reference.members.size(); ++m) {
        const double bq = reference.cells[2 * m + 1].becquerels;
        reference_total += bq;
        if (same_key(reference.members[m].nuclide, s.parent)) parent_bq = bq;
    }
    ASSERT_GT(parent_bq, 0);

    ResultMatrix activity;
    const int count =
        DECAY(activity.data(), s.parent.z, s.parent.a, s.parent.state, s.grams, 0.0, AT_S, 2, 2);
    ASSERT_GT(count, 0);
    double listed_total = 0;
    for (int j = 1; j <= count; ++j)
        listed_total += activity.at(2, j);
    EXPECT_NEAR(listed_total, reference_total, 1e-10 * reference_total) << s.name;

    int in_equilibrium = 0;
    for (size_t m = 0; m < reference.members.size(); ++m) {
        const rpcalc_member &member = reference.members[m];
        const double bq = reference.cells[2 * m + 1].becquerels;
        if (member.kind != RPCALC_MEMBER_NUCLIDE || !(bq >= EQUILIBRIUM_SHARE * parent_bq))
            continue;
        ++in_equilibrium;
        const int j = column_of(activity, count, zas_of(member.nuclide));
        ASSERT_GT(j, 0) << s.name << ": " << zas_of(member.nuclide) << " is not listed";
        EXPECT_NEAR(activity.at(2, j), bq, 1e-10 * bq) << s.name << ": " << zas_of(member.nuclide);
    }
    EXPECT_GE(in_equilibrium, 10) << s.name;

    // Every mode lists the same nuclides in the same order.
    for (int mode : {1, 3, 4}) {
        RESETMEM();
        ResultMatrix other;
        ASSERT_EQ(DECAY(other.data(), s.parent.z, s.parent.a, s.parent.state, s.grams, 0.0, AT_S, 2,
                        mode),
                  count)
            << s.name << ", mode " << mode;
        for (int j = 1; j <= count; ++j)
            EXPECT_EQ(other.at(0, j), activity.at(0, j)) << s.name << ", mode " << mode;
    }
}

// The heaviest source of each series as well, where the mass floor alone
// already listed every member in equilibrium but one or two.
INSTANTIATE_TEST_SUITE_P(NaturalSeries, SmallSources,
                         ::testing::Values(Source{"1 pg of Th-232", {90, 232, 0}, 1e-12},
                                           Source{"1 ng of Th-232", {90, 232, 0}, 1e-9},
                                           Source{"1 ug of Th-232", {90, 232, 0}, 1e-6},
                                           Source{"1 pg of U-238", {92, 238, 0}, 1e-12},
                                           Source{"1 ng of U-238", {92, 238, 0}, 1e-9},
                                           Source{"1 ug of U-238", {92, 238, 0}, 1e-6}));

// A nuclide listed at a point keeps the cells of the points before it at 0;
// with the activity rule Po-216 of 1 pg of Th-232 is listed at the second
// point of a grid, not the first, and holds its equilibrium activity there.
TEST_F(EmptyInventory, ShortLivedProgenyListedWhereItsActivityAppears) {
    ResultMatrix r;
    const int count = DECAY(r.data(), 90, 232, 0, 1e-12, 0.0, AT_S, 2, 2);
    const int po216 = column_of(r, count, 840216);
    const int th232 = column_of(r, count, 900232);
    ASSERT_GT(po216, 0);
    ASSERT_GT(th232, 0);
    EXPECT_EQ(r.at(1, po216), 0.0);
    EXPECT_NEAR(r.at(2, po216), r.at(2, th232), 1e-3 * r.at(2, th232));
}

// Every listed nuclide is stored, well past 98 of one call: Au-173m and
// Tl-177 on a logarithmic grid from 1 ns. Each column holds a code and an
// amount at some point, and the store's mass balance holds (a nuclide left
// out would take its atoms with it).
TEST_F(EmptyInventory, EveryListedNuclideOfACallIsStored) {
    struct Case {
        int Z, A, state, at_least;
    } cases[] = {{79, 173, 1, 100}, {81, 177, 0, 110}};
    for (const Case &c : cases) {
        RESETMEM();
        ResultMatrix r;
        const int count = DECAY(r.data(), c.Z, c.A, c.state, 1.0, 1e-9, 1e17, 100, 1);
        ASSERT_GE(count, c.at_least) << c.Z << "-" << c.A;
        ASSERT_LE(count, 300);
        for (int j = 1; j <= count; ++j) {
            EXPECT_GT(r.at(0, j), 10000) << j;
            double largest = 0;
            for (int w = 1; w <= 100; ++w)
                largest = std::max(largest, r.at(w, j));
            EXPECT_GT(largest, 0) << c.Z << "-" << c.A << ", column " << j;
        }
    }
}

} // namespace
