// DECAY and RESETMEM on the built-in ENDF/B-VIII.1 data.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "data/nuclide_lookup.h"
#include "decay/decay_test.h"
#include "decay/inventory_store.h"
#include "rpcalc.h"

namespace {

using rpcalc::test::EmptyInventory;
using rpcalc::test::ResultMatrix;
using rpcalc::test::Settings;
using rpcalc::test::StoreSnapshot;
namespace data = rpcalc::data;
namespace decay = rpcalc::decay;

constexpr Settings LOG_GRID_MASS{1.0, 1e9, 10, 1};

double decay_constant(int Z, int A, int state) {
    return data::record(data::find_row(Z, A, state)).decay_constant_per_s;
}

double atomic_mass(int Z, int A, int state) {
    return data::record(data::find_row(Z, A, state)).atomic_mass_u;
}

// Atoms of the nuclide with a ZAS code in m grams, in parent atoms: the mass
// times M(parent) / M(nuclide), so that the parent's atoms count 1 per gram.
double as_parent_grams(double code, double m, double parent_mass_u) {
    const data::NuclideKey k = data::decode_zas(static_cast<int>(code));
    return m * parent_mass_u / atomic_mass(k.Z, k.A, k.state);
}

// Sum of branch percentages x 0.01 of a nuclide, as the chain fractions of a
// one-step tree add up.
std::vector<double> branch_fractions(int Z, int A, int state) {
    const int entry = data::index_entry(Z, A, state);
    std::vector<double> f;
    for (int l = data::head_row_of(entry); l < data::head_row_of(entry) + data::row_count_of(entry);
         ++l) {
        f.push_back(data::record(l).branch_percent * 0.01);
    }
    return f;
}

using DecayExport = EmptyInventory;

TEST_F(DecayExport, CobaltSixtyOnALogarithmicGrid) {
    // ENDF/B-VIII.1 gives T1/2 = 1.663442e8 s; the older evaluation's
    // 1.66239e8 s (lambda 4.16958e-9 /s) differs by 6.3e-4.
    EXPECT_NEAR(HALFLIFE(27, 60, 0), 1.663442e8, 1.0e2);
    const double lambda = decay_constant(27, 60, 0);
    EXPECT_NEAR(lambda, 4.16958e-9, 4.16958e-9 * 1e-3);

    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, LOG_GRID_MASS), 2);
    EXPECT_EQ(r.at(0, 0), 0.0);
    EXPECT_EQ(r.at(0, 1), 270060.0);
    EXPECT_EQ(r.at(0, 2), 280060.0);
    const double step = std::pow(1e9, 1.0 / 8.0);
    double t = 1.0;
    EXPECT_EQ(r.at(1, 0), 0.0);
    EXPECT_EQ(r.at(2, 0), 1.0);
    for (int w = 3; w <= 10; ++w) {
        t *= step;
        EXPECT_EQ(r.at(w, 0), t) << "point " << w;
    }
    EXPECT_NEAR(r.at(10, 0), 1e9, 1e9 * 1e-14);
    // Each nuclide's own mass: an atom of Ni-60 weighs M(Ni-60) / M(Co-60) of
    // an atom of Co-60.
    const double nickel_per_cobalt = atomic_mass(28, 60, 0) / atomic_mass(27, 60, 0);
    for (int w = 1; w <= 10; ++w) {
        const double cobalt = std::exp(-lambda * r.at(w, 0));
        EXPECT_NEAR(r.at(w, 1), cobalt, 1e-14 * cobalt) << "point " << w;
        const double nickel = -std::expm1(-lambda * r.at(w, 0)) * nickel_per_cobalt;
        EXPECT_NEAR(r.at(w, 2), nickel, 1e-13 * nickel) << "point " << w;
    }
    EXPECT_TRUE(r.zero_outside(10, 2));
}

TEST_F(DecayExport, CaesiumAddsItsTreeAfterCobalt) {
    ResultMatrix first, second;
    ASSERT_EQ(rpcalc::test::decay(first, 27, 60, 0, 1.0, LOG_GRID_MASS), 2);
    ASSERT_EQ(rpcalc::test::decay(second, 55, 137, 0, 1.0, LOG_GRID_MASS), 5);
    // New nuclides in order of first appearance: the parent at t = 0, then its
    // two daughters in row order at the first point after it.
    const double codes[] = {270060, 280060, 550137, 560137, 561137};
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(second.at(0, j), codes[j - 1]) << "column " << j;
    for (int w = 0; w <= 10; ++w) {
        for (int j = 0; j <= 2; ++j)
            EXPECT_EQ(second.at(w, j), first.at(w, j));
    }

    // Cs-137 feeds Ba-137 directly and through Ba-137m; the chain fractions
    // sum to f1 + f2 and the amounts are rescaled to 1 g at t = 0.
    const std::vector<double> f = branch_fractions(55, 137, 0);
    ASSERT_EQ(f.size(), 2u);
    const double ratio = 1.0 / (f[0] + f[1]);
    const double l1 = decay_constant(55, 137, 0);
    const double l2 = decay_constant(56, 137, 1);
    const double to_isomer = atomic_mass(56, 137, 1) / atomic_mass(55, 137, 0);
    const double to_barium = atomic_mass(56, 137, 0) / atomic_mass(55, 137, 0);
    for (int w = 1; w <= 10; ++w) {
        const double t = second.at(w, 0);
        const double caesium = std::exp(-l1 * t);
        const double isomer =
            ratio * f[1] * l1 / (l2 - l1) * (std::exp(-l1 * t) - std::exp(-l2 * t));
        EXPECT_NEAR(second.at(w, 3), caesium, 1e-13) << "point " << w;
        EXPECT_NEAR(second.at(w, 5), isomer * to_isomer, 1e-13) << "point " << w;
        EXPECT_NEAR(second.at(w, 4), (1.0 - caesium - isomer) * to_barium, 1e-12) << "point " << w;
        // Atoms are conserved: 1 g of each parent's atoms at every point.
        double atoms = 0.0;
        for (int j = 1; j <= 2; ++j)
            atoms += as_parent_grams(second.at(0, j), second.at(w, j), atomic_mass(27, 60, 0));
        for (int j = 3; j <= 5; ++j)
            atoms += as_parent_grams(second.at(0, j), second.at(w, j), atomic_mass(55, 137, 0));
        EXPECT_NEAR(atoms, 2.0, 1e-12) << "point " << w;
    }
    EXPECT_TRUE(second.zero_outside(10, 5));
}

TEST_F(DecayExport, ANuclideOfTwoParentsSumsInOneColumn) {
    // Ba-137m decays into Ba-137, which Cs-137 also feeds.
    const Settings s{10.0, 1e4, 12, 1};
    ResultMatrix alone, both;
    ASSERT_EQ(rpcalc::test::decay(alone, 55, 137, 0, 2.0, s), 3);
    RESETMEM();
    ASSERT_EQ(rpcalc::test::decay(both, 56, 137, 1, 0.5, s), 2);
    ResultMatrix isomer_only = both;
    RESETMEM();
    ASSERT_EQ(rpcalc::test::decay(both, 55, 137, 0, 2.0, s), 3);
    ASSERT_EQ(rpcalc::test::decay(both, 56, 137, 1, 0.5, s), 3);
    // Columns: Cs-137, Ba-137, Ba-137m; the isomer-only run had Ba-137m, Ba-137.
    for (int w = 1; w <= 12; ++w) {
        EXPECT_NEAR(both.at(w, 2), alone.at(w, 2) + isomer_only.at(w, 2), 1e-12) << w;
        EXPECT_NEAR(both.at(w, 3), alone.at(w, 3) + isomer_only.at(w, 1), 1e-12) << w;
    }
}

struct ModeCase {
    const char *name;
    int mode;
};
std::ostream &operator<<(std::ostream &out, const ModeCase &c) {
    return out << c.name;
}

class DecayOutputMode : public EmptyInventory, public testing::WithParamInterface<ModeCase> {};

TEST_P(DecayOutputMode, EveryCellIsTheQueryOfItsMass) {
    const int mode = GetParam().mode;
    const Settings mass{100.0, 1e12, 15, 1};
    const Settings quantity{100.0, 1e12, 15, mode};
    ResultMatrix masses, values;
    const int count = rpcalc::test::decay(masses, 88, 226, 0, 1.0, mass);
    ASSERT_GT(count, 5);
    RESETMEM();
    ASSERT_EQ(rpcalc::test::decay(values, 88, 226, 0, 1.0, quantity), count);
    for (int j = 0; j <= count; ++j)
        EXPECT_EQ(values.at(0, j), masses.at(0, j));
    for (int w = 1; w <= 15; ++w) {
        EXPECT_EQ(values.at(w, 0), masses.at(w, 0));
        for (int j = 1; j <= count; ++j) {
            const data::NuclideKey k = data::decode_zas(static_cast<int>(masses.at(0, j)));
            const double m = masses.at(w, j);
            double want = 0.0;
            switch (mode) {
            case 2:
                want = GETBEQ(k.Z, k.A, k.state, m);
                break;
            case 3:
                want = GETSV(k.Z, k.A, k.state, GETBEQ(k.Z, k.A, k.state, m));
                break;
            default:
                want = GETTOXIC(k.Z, k.A, k.state, m);
                break;
            }
            EXPECT_EQ(values.at(w, j), want) << "point " << w << " column " << j;
        }
    }
    EXPECT_TRUE(values.zero_outside(15, count));
}

INSTANTIATE_TEST_SUITE_P(Modes, DecayOutputMode,
                         testing::Values(ModeCase{"Activity", 2}, ModeCase{"DoseRate", 3},
                                         ModeCase{"IngestionDose", 4}),
                         [](const testing::TestParamInfo<ModeCase> &info) {
                             return info.param.name;
                         });

TEST_F(DecayExport, ActivityOfCaesiumIsNonZeroAndDoseRateComesFromItsDaughter) {
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 55, 137, 0, 1.0, {1.0, 1e9, 10, 2}), 3);
    EXPECT_NEAR(r.at(1, 1), GETBEQ(55, 137, 0, 1.0), GETBEQ(55, 137, 0, 1.0) * 1e-12);
    EXPECT_EQ(r.at(5, 2), 0.0); // Ba-137 is stable
    EXPECT_GT(r.at(5, 3), 0.0);
}

TEST_F(DecayExport, ModesOutsideZeroToFourUpdateTheStoreAndWriteNothing) {
    for (int mode : {5, -1, 1000}) {
        RESETMEM();
        ResultMatrix r;
        const Settings s{1.0, 1e9, 10, mode};
        EXPECT_EQ(rpcalc::test::decay(r, 55, 137, 0, 1.0, s), 3) << "mode " << mode;
        EXPECT_TRUE(r.all(0.0)) << "mode " << mode;
        EXPECT_EQ(decay::inventory_store().count, 3);
        EXPECT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, s), 5) << "mode " << mode;
        EXPECT_TRUE(r.all(0.0)) << "mode " << mode;
    }
}

struct MismatchCase {
    const char *name;
    Settings changed;
};
std::ostream &operator<<(std::ostream &out, const MismatchCase &c) {
    return out << c.name;
}

class DecaySettingsMismatch : public EmptyInventory,
                              public testing::WithParamInterface<MismatchCase> {};

TEST_P(DecaySettingsMismatch, ClearsTheInventoryAndTheNextCallStartsAfresh) {
    const Settings changed = GetParam().changed;
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, LOG_GRID_MASS), 2);
    EXPECT_EQ(rpcalc::test::decay(r, 55, 137, 0, 1.0, changed), -6);
    EXPECT_TRUE(r.all(0.0));
    EXPECT_EQ(decay::inventory_store().count, 0);
    EXPECT_EQ(decay::inventory_store().t_max_s, 0.0);
    // The next call adopts its own settings; its balance check sees only its
    // own gram.
    ResultMatrix next;
    EXPECT_EQ(rpcalc::test::decay(next, 55, 137, 0, 1.0, changed), 3);
    EXPECT_EQ(next.at(0, 1), 550137.0);
    EXPECT_EQ(decay::inventory_store().total_g, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Settings, DecaySettingsMismatch,
                         testing::Values(MismatchCase{"Mode", {1.0, 1e9, 10, 2}},
                                         MismatchCase{"Points", {1.0, 1e9, 11, 1}},
                                         MismatchCase{"LastTime", {1.0, 2e9, 10, 1}},
                                         MismatchCase{"FirstTime", {2.0, 1e9, 10, 1}},
                                         MismatchCase{"LinearGrid", {0.0, 1e9, 10, 1}}),
                         [](const testing::TestParamInfo<MismatchCase> &info) {
                             return info.param.name;
                         });

struct StickyCase {
    const char *name;
    Settings failing;
    int code;
};
std::ostream &operator<<(std::ostream &out, const StickyCase &c) {
    return out << c.name;
}

class DecayFailedSettings : public EmptyInventory,
                            public testing::WithParamInterface<StickyCase> {};

TEST_P(DecayFailedSettings, StayAdoptedUntilTheInventoryIsReset) {
    const StickyCase &c = GetParam();
    ResultMatrix r;
    EXPECT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, c.failing), c.code);
    EXPECT_TRUE(r.all(ResultMatrix::SENTINEL));
    // Valid settings, a clearing call and another parent all meet the same
    // stored settings.
    EXPECT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, LOG_GRID_MASS), c.code);
    EXPECT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, {1.0, 1e9, 10, 0}), c.code);
    EXPECT_EQ(rpcalc::test::decay(r, 55, 137, 0, 1.0, LOG_GRID_MASS), c.code);
    EXPECT_TRUE(r.all(ResultMatrix::SENTINEL));
    EXPECT_EQ(RESETMEM(), 0);
    EXPECT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, LOG_GRID_MASS), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DecayFailedSettings,
    testing::Values(StickyCase{"NoPoints", {1.0, 1e9, 0, 1}, -4},
                    StickyCase{"NegativePoints", {1.0, 1e9, -3, 1}, -4},
                    StickyCase{"MorePointsThanRows", {1.0, 1e9, 1001, 1}, -4},
                    StickyCase{"FirstTimeAfterLastTime", {10.0, 5.0, 10, 1}, -5},
                    StickyCase{"NegativeFirstTime", {-1.0, 1e9, 10, 1}, -5},
                    StickyCase{"NegativeLastTime", {-5.0, -1.0, 10, 1}, -5},
                    StickyCase{"InfiniteLastTime", {1.0, INFINITY, 10, 1}, -5},
                    StickyCase{"NaNLastTime", {1.0, NAN, 10, 1}, -5},
                    StickyCase{"NaNFirstTime", {NAN, 1e9, 10, 1}, -5},
                    StickyCase{"NaNOnePointGrid", {0.0, NAN, 1, 1}, -5},
                    StickyCase{"GridPastTheLargestDouble", {1e-10, 1e300, 4, 1}, -5}),
    [](const testing::TestParamInfo<StickyCase> &info) { return info.param.name; });

TEST_F(DecayExport, ThousandPointsAreAccepted) {
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, {1.0, 1e9, 1000, 1}), 2);
    EXPECT_NEAR(r.at(1000, 0), 1e9, 1e9 * 1e-12);
    const double nickel_atoms = as_parent_grams(280060, r.at(1000, 2), atomic_mass(27, 60, 0));
    EXPECT_NEAR(r.at(1000, 1) + nickel_atoms, 1.0, 1e-14);
    // A long grid's result is cleared in one sweep before the work, a short
    // one's around the published cells after it: both leave 0 in every
    // other cell, and 0 everywhere after a failure.
    EXPECT_TRUE(r.zero_outside(1000, 2));
    RESETMEM();
    ResultMatrix failed;
    EXPECT_EQ(rpcalc::test::decay(failed, 98, 252, 0, 1.0, {1.0, 1e9, 1000, 1}), -8);
    EXPECT_TRUE(failed.all(0.0));
}

TEST_F(DecayExport, BadKeyOrAmountLeavesStoreAndResultAlone) {
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 55, 137, 0, 1.0, LOG_GRID_MASS), 3);
    const StoreSnapshot before = StoreSnapshot::take();
    struct Bad {
        int Z, A, state;
        double amount;
        int code;
    };
    const Bad cases[] = {
        {0, 60, 0, 1.0, -2},   {111, 60, 0, 1.0, -2},      {27, 0, 0, 1.0, -2},
        {27, 271, 0, 1.0, -2}, {27, 60, 3, 1.0, -2},       {-27, 60, 0, 1.0, -2},
        {27, 60, -1, 1.0, -2}, {27, 60, 0, 0.0, -3},       {27, 60, 0, -1.0, -3},
        {27, 60, 0, NAN, -3},  {27, 60, 0, -INFINITY, -3}, {27, 60, 0, INFINITY, -3}};
    for (const Bad &b : cases) {
        for (int mode : {1, 0}) {
            ResultMatrix untouched;
            EXPECT_EQ(DECAY(untouched.data(), b.Z, b.A, b.state, b.amount, 1.0, 1e9, 10, mode),
                      b.code)
                << b.Z << " " << b.A << " " << b.state << " mode " << mode;
            EXPECT_TRUE(untouched.all(ResultMatrix::SENTINEL));
        }
    }
    EXPECT_TRUE(StoreSnapshot::take() == before);
}

TEST_F(DecayExport, OverflowingInventoryIsNotReportedAsBalanced) {
    // Each amount is finite, but the two sum to infinity: the deviation of the
    // balance check is then not a number, and the call fails.
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.7e308, LOG_GRID_MASS), 2);
    EXPECT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.7e308, LOG_GRID_MASS), -8);
    EXPECT_TRUE(r.all(0.0));
}

TEST_F(DecayExport, ClearingModeEmptiesTheInventory) {
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 55, 137, 0, 1.0, LOG_GRID_MASS), 3);
    EXPECT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, {1.0, 1e9, 10, 0}), 0);
    EXPECT_TRUE(r.all(0.0));
    EXPECT_EQ(decay::inventory_store().count, 0);
    EXPECT_EQ(decay::inventory_store().points, decay::DEFAULT_POINTS);
    // Other settings are welcome afterwards.
    EXPECT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, {0.0, 50.0, 3, 1}), 2);
}

TEST_F(DecayExport, ResetKeepsTheEnergyFloor) {
    SETENERGYMIN(1000);
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, LOG_GRID_MASS), 2);
    EXPECT_EQ(RESETMEM(), 0);
    EXPECT_EQ(GETENERGYMIN(), 1000);
    EXPECT_EQ(decay::inventory_store().count, 0);
    SETENERGYMIN(0);
}

TEST_F(DecayExport, MissingNuclideLeavesTheStoreUnchanged) {
    // (43, 98, 2) names no nuclide.
    ASSERT_EQ(data::find_row(43, 98, 2), 0);
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, LOG_GRID_MASS), 2);
    const StoreSnapshot before = StoreSnapshot::take();
    ResultMatrix failed;
    EXPECT_EQ(rpcalc::test::decay(failed, 43, 98, 2, 1.0, LOG_GRID_MASS), 98);
    EXPECT_TRUE(failed.all(0.0));
    EXPECT_TRUE(StoreSnapshot::take() == before);
}

struct FormerFailureCase {
    const char *name;
    int Z, A, state;
};
std::ostream &operator<<(std::ostream &out, const FormerFailureCase &c) {
    return out << c.name;
}

class DecayEveryTree : public EmptyInventory,
                       public testing::WithParamInterface<FormerFailureCase> {};

TEST_P(DecayEveryTree, DecaysWithItsAtomsConserved) {
    // Trees with two members of exactly equal evaluated half-lives (Sm-136
    // and Pm-136 at 47 s; Pt-183 and Os-179; Os-171 and Ho-159m) and trees
    // of more than 300 chains (Ir-167, Au-172, the largest tree with 138
    // nuclides) decay like any other.
    const FormerFailureCase &c = GetParam();
    ResultMatrix r;
    const Settings s{1.0, 1e12, 30, 1};
    const int count = rpcalc::test::decay(r, c.Z, c.A, c.state, 1.0, s);
    ASSERT_GT(count, 2);
    ASSERT_LE(count, 300);
    const double parent_mass_u = atomic_mass(c.Z, c.A, c.state);
    for (int w = 1; w <= 30; ++w) {
        double atoms = 0.0;
        for (int j = 1; j <= count; ++j) {
            ASSERT_GE(r.at(w, j), 0.0) << w << " " << j;
            atoms += as_parent_grams(r.at(0, j), r.at(w, j), parent_mass_u);
        }
        // Branch percentages add up to 100 within 1e-6.
        EXPECT_NEAR(atoms, 1.0, 2e-6) << "point " << w;
    }
    EXPECT_EQ(r.at(1, 1), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Parents, DecayEveryTree,
    testing::Values(FormerFailureCase{"Sm136", 62, 136, 0}, FormerFailureCase{"Pt183", 78, 183, 0},
                    FormerFailureCase{"Os171", 76, 171, 0}, FormerFailureCase{"S48", 16, 48, 0},
                    FormerFailureCase{"Ir167", 77, 167, 0}, FormerFailureCase{"Au172", 79, 172, 0},
                    FormerFailureCase{"Au171m", 79, 171, 1}),
    [](const testing::TestParamInfo<FormerFailureCase> &info) { return info.param.name; });

TEST_F(DecayExport, ARepeatedParentDecaysAsAfterAnyOther) {
    // A call for the parent of the previous call decays the tree prepared
    // then, whose evaluations at other times have filled its caches; it
    // must give the same cells, bit for bit, as a call after another
    // parent. Au-172's daughters take the split series at most points of a
    // sparse grid; the first call's grid is denser and reaches further.
    struct Call {
        int Z, A;
        Settings grid;
    };
    const Settings sparse{1.0, 1e12, 10, 1};
    const Settings dense{0.5, 1e13, 200, 1};
    const auto cells_of = [](const std::vector<Call> &calls) {
        ResultMatrix result;
        for (const Call &c : calls) {
            RESETMEM();
            EXPECT_GT(rpcalc::test::decay(result, c.Z, c.A, 0, 1.0, c.grid), 0);
        }
        std::vector<double> cells;
        for (int w = 0; w <= 10; ++w) {
            for (int j = 0; j <= 137; ++j)
                cells.push_back(result.at(w, j));
        }
        return cells;
    };
    for (const int A : {170, 172}) {
        const std::vector<double> after_other = cells_of({{27, 60, sparse}, {79, A, sparse}});
        EXPECT_EQ(cells_of({{79, A, dense}, {79, A, sparse}}), after_other) << "Au-" << A;
        EXPECT_EQ(cells_of({{79, A, sparse}, {79, A, sparse}}), after_other) << "Au-" << A;
    }
}

TEST_F(DecayExport, OnePointIsTheLastTimeAlone) {
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, {1.0, 1e9, 1, 1}), 2);
    EXPECT_EQ(r.at(1, 0), 1e9);
    const double cobalt = std::exp(-decay_constant(27, 60, 0) * 1e9);
    EXPECT_NEAR(r.at(1, 1), cobalt, 1e-14);
    EXPECT_NEAR(r.at(1, 2), (1.0 - cobalt) * atomic_mass(28, 60, 0) / atomic_mass(27, 60, 0),
                1e-14);
    EXPECT_TRUE(r.zero_outside(1, 2));
}

TEST_F(DecayExport, TwoPointsAreZeroAndTheLastTime) {
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, {5e5, 1e9, 2, 1}), 2);
    EXPECT_EQ(r.at(1, 0), 0.0);
    EXPECT_EQ(r.at(2, 0), 1e9);
    EXPECT_EQ(r.at(1, 1), 1.0);
    EXPECT_TRUE(r.zero_outside(2, 2));
}

TEST_F(DecayExport, LinearGridWhenTheFirstTimeIsZero) {
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, {0.0, 1e8, 5, 1}), 2);
    const double want[] = {0.0, 2.5e7, 5e7, 7.5e7, 1e8};
    for (int w = 1; w <= 5; ++w)
        EXPECT_DOUBLE_EQ(r.at(w, 0), want[w - 1]);
}

TEST_F(DecayExport, GridEndingAtZeroKeepsOnlyTheParentAndBindsItsSettings) {
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 92, 238, 0, 3.0, {0.0, 0.0, 4, 1}), 1);
    EXPECT_EQ(r.at(0, 1), 920238.0);
    for (int w = 1; w <= 4; ++w) {
        EXPECT_EQ(r.at(w, 0), 0.0);
        EXPECT_EQ(r.at(w, 1), 3.0);
    }
    // The same settings add to the inventory.
    ASSERT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, {0.0, 0.0, 4, 1}), 2);
    EXPECT_EQ(r.at(4, 2), 1.0);
    // Other settings meet the bound ones: the inventory held at 0 s is never
    // published at times it was not solved for.
    EXPECT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, {1.0, 1e4, 5, 1}), -6);
    EXPECT_TRUE(r.all(0.0));
    EXPECT_EQ(decay::inventory_store().count, 0);
    ASSERT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, {1.0, 1e4, 5, 1}), 2);
}

TEST_F(DecayExport, HeldIsotopeIsNotPublishedAtTimesItWasNotSolvedFor) {
    // Ba-137m (2.55 min) held at 0 s, then Co-60 on a grid to 1e4 s.
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 56, 137, 1, 1.0, {0.0, 0.0, 5, 1}), 1);
    EXPECT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, {1.0, 1e4, 5, 1}), -6);
    const int count = rpcalc::test::decay(r, 27, 60, 0, 1.0, {1.0, 1e4, 5, 1});
    ASSERT_EQ(count, 2);
    EXPECT_EQ(r.at(0, 1), 270060.0);
    EXPECT_EQ(r.at(0, 2), 280060.0);
}

TEST_F(DecayExport, NegligibleAmountStoresNothingAndFailsTheBalance) {
    ResultMatrix r;
    EXPECT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1e-26, LOG_GRID_MASS), -8);
    EXPECT_TRUE(r.all(0.0));
    EXPECT_EQ(decay::inventory_store().count, 0);
    EXPECT_EQ(decay::inventory_store().total_g, 1e-26);
}

TEST_F(DecayExport, FissionLeavesTheInventoryAndFailsTheBalance) {
    ResultMatrix r;
    EXPECT_EQ(rpcalc::test::decay(r, 98, 252, 0, 1.0, LOG_GRID_MASS), -8);
    EXPECT_TRUE(r.all(0.0));
    const decay::InventoryStore &s = decay::inventory_store();
    ASSERT_GE(s.count, 2);
    EXPECT_GT(decay::find_stored(s, 980252), 0);
    EXPECT_EQ(s.total_g, 1.0);
    for (int j = 1; j <= s.count; ++j)
        EXPECT_LT(s.codes[j], 1000000) << j;
}

TEST_F(DecayExport, ParentsFromZOneHundredAreNotStored) {
    ResultMatrix r;
    EXPECT_EQ(rpcalc::test::decay(r, 100, 257, 0, 1.0, {1.0, 1e3, 5, 1}), -8);
    const decay::InventoryStore &s = decay::inventory_store();
    for (int j = 1; j <= s.count; ++j)
        EXPECT_LT(s.codes[j], 1000000) << j;
}

struct ConservationCase {
    const char *name;
    int Z, A;
};
std::ostream &operator<<(std::ostream &out, const ConservationCase &c) {
    return out << c.name;
}

class DecayAtomBalance : public EmptyInventory,
                         public testing::WithParamInterface<ConservationCase> {};

TEST_P(DecayAtomBalance, HoldsAtTheLastPointOfALongGrid) {
    const ConservationCase &c = GetParam();
    ResultMatrix r;
    const int count = rpcalc::test::decay(r, c.Z, c.A, 0, 1.0, {1.0, 1e16, 40, 1});
    ASSERT_GT(count, 1);
    ASSERT_LT(count, 300);
    double atoms = 0.0, mass = 0.0;
    for (int j = 1; j <= count; ++j) {
        atoms += as_parent_grams(r.at(0, j), r.at(40, j), atomic_mass(c.Z, c.A, 0));
        mass += r.at(40, j);
        for (int w = 1; w <= 40; ++w)
            EXPECT_GE(r.at(w, j), 0.0);
    }
    // Only U-238's spontaneous fission (5.5e-7 of its decays) takes atoms
    // out. The mass shrinks with every alpha.
    EXPECT_NEAR(atoms, 1.0, 1e-7);
    EXPECT_LT(mass, atoms - 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Parents, DecayAtomBalance,
    testing::Values(ConservationCase{"U238", 92, 238}, ConservationCase{"Th232", 90, 232},
                    ConservationCase{"U235", 92, 235}, ConservationCase{"Ra226", 88, 226}),
    [](const testing::TestParamInfo<ConservationCase> &info) { return info.param.name; });

TEST_F(DecayExport, RadiumEndsAsLeadAfterTenToTheSixteenSeconds) {
    ResultMatrix r;
    const int count = rpcalc::test::decay(r, 88, 226, 0, 1.0, {1.0, 1e16, 10, 1});
    ASSERT_GT(count, 1);
    int lead = 0;
    for (int j = 1; j <= count; ++j) {
        if (r.at(0, j) == 820206.0) lead = j;
    }
    ASSERT_GT(lead, 0);
    // Every branch but a few rare ones (cluster emission among them, below
    // 1e-7 of the decays) ends in Pb-206, an atom of lead for each of radium.
    EXPECT_NEAR(r.at(10, lead), atomic_mass(82, 206, 0) / atomic_mass(88, 226, 0), 1e-7);
}

TEST_F(DecayExport, FreeNeutronIsStoredButHasNoQuantities) {
    ResultMatrix masses;
    const int count = rpcalc::test::decay(masses, 2, 5, 0, 1.0, {1e-25, 1e3, 10, 1});
    ASSERT_GT(count, 1);
    int neutron = 0;
    for (int j = 1; j <= count; ++j) {
        if (masses.at(0, j) == 1.0) neutron = j;
    }
    ASSERT_GT(neutron, 0);
    EXPECT_GT(masses.at(10, neutron), 0.0);
    for (int mode : {2, 3, 4}) {
        RESETMEM();
        ResultMatrix r;
        ASSERT_EQ(rpcalc::test::decay(r, 2, 5, 0, 1.0, {1e-25, 1e3, 10, mode}), count);
        for (int w = 1; w <= 10; ++w)
            EXPECT_EQ(r.at(w, neutron), -2.0) << "mode " << mode;
    }
}

TEST_F(DecayExport, InventoryHoldsThreeHundredNuclidesAndRefusesMore) {
    // With a grid ending at 0 s only the parent is stored.
    const Settings at_zero{0.0, 0.0, 3, 1};
    ResultMatrix r;
    int stored = 0;
    data::NuclideKey first{};
    for (int row = 1; row < data::FISSION_SINK_ROW && stored < 301; ++row) {
        const data::NuclideRecord &rec = data::record(row);
        if (rec.Z < 1 || rec.Z >= 100 || rec.decay_constant_per_s == 0.0) continue;
        if (data::find_row(rec.Z, rec.A, rec.state) != row) continue;
        const StoreSnapshot before = StoreSnapshot::take(at_zero.points);
        ResultMatrix call;
        const int result = rpcalc::test::decay(call, rec.Z, rec.A, rec.state, 1.0, at_zero);
        const bool added = decay::inventory_store().count == stored + 1;
        if (stored == 0) first = {rec.Z, rec.A, rec.state};
        if (stored < 300) {
            ASSERT_TRUE(added);
            ASSERT_EQ(result, stored + 1) << rec.Z << " " << rec.A << " " << rec.state;
            ++stored;
            continue;
        }
        EXPECT_EQ(result, 12);
        EXPECT_TRUE(call.all(0.0));
        EXPECT_TRUE(StoreSnapshot::take(at_zero.points) == before);
        ++stored;
    }
    ASSERT_EQ(stored, 301);
    // A nuclide already held still adds.
    EXPECT_EQ(rpcalc::test::decay(r, first.Z, first.A, first.state, 1.0, at_zero), 300);
    EXPECT_EQ(r.at(1, 1), 2.0);
}

TEST_F(DecayExport, ResetReturnsZeroAndEmptiesTheStore) {
    ResultMatrix r;
    ASSERT_EQ(rpcalc::test::decay(r, 55, 137, 0, 1.0, LOG_GRID_MASS), 3);
    EXPECT_EQ(RESETMEM(), 0);
    const decay::InventoryStore &s = decay::inventory_store();
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.points, 300);
    EXPECT_EQ(s.t_min_s, 0.0);
    EXPECT_EQ(s.t_max_s, 0.0);
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(s.total_g, 0.0);
    for (int i = 0; i < decay::MATRIX_CELLS; ++i)
        ASSERT_EQ(s.arrays.matrix[i], 0.0);
}

} // namespace

namespace {

// Column of a ZAS code in a result with count nuclides, or 0.
int column_of(const ResultMatrix &r, int count, double code) {
    for (int j = 1; j <= count; ++j) {
        if (r.at(0, j) == code) return j;
    }
    return 0;
}

TEST_F(DecayExport, DaughterActivitiesAreTheirOwnDecayRates) {
    // 1 MBq of Ra-226 for 30 d: Rn-222 holds
    // A0 * f * l2 / (l2 - l1) * (e^-l1 t - e^-l2 t), the Bateman solution in
    // atoms, with f the stored fraction of the alpha branch. The older
    // evaluation's half-lives give 995,656 Bq; ours differ by about 1e-4.
    const double l1 = decay_constant(88, 226, 0);
    const double l2 = decay_constant(86, 222, 0);
    const double t = 30 * 86400.0;
    const double mass = GETMASS(88, 226, 0, 1e6);
    ResultMatrix r;
    const int count = rpcalc::test::decay(r, 88, 226, 0, mass, {0.0, t, 2, 2});
    ASSERT_GT(count, 2);
    const int radon = column_of(r, count, 860222);
    ASSERT_GT(radon, 0);
    const std::vector<double> f = branch_fractions(88, 226, 0);
    double all = 0.0;
    for (double x : f)
        all += x;
    // The alpha branch's share of the chains through it (the others are
    // cluster decays below 1e-8).
    const double alpha = f[0] / all;
    const double want = 1e6 * alpha * l2 / (l2 - l1) * (std::exp(-l1 * t) - std::exp(-l2 * t));
    EXPECT_NEAR(r.at(2, radon), want, 1e-10 * want);
    EXPECT_NEAR(r.at(2, radon), 995656.0, 995656.0 * 2e-4);
    EXPECT_NEAR(r.at(1, column_of(r, count, 880226)), 1e6, 1e6 * 1e-12);
}

TEST_F(DecayExport, UraniumSeriesInSecularEquilibrium) {
    // After 4e14 s (13 million years) every daughter down to Po-210 is in
    // equilibrium with U-238 (half-life 1.4e17 s): each activity is A_U-238
    // times the product of l_i / (l_i - l_U238) over the chain to it (about 1
    // + l_U238 / l_i) and the share of the branch into it. The masses are
    // those of the atoms present.
    const double t = 4e14;
    ResultMatrix activity, mass;
    const int count = rpcalc::test::decay(activity, 92, 238, 0, 1.0, {0.0, t, 2, 2});
    ASSERT_GT(count, 10);
    RESETMEM();
    ASSERT_EQ(rpcalc::test::decay(mass, 92, 238, 0, 1.0, {0.0, t, 2, 1}), count);
    const double uranium = activity.at(2, column_of(activity, count, 920238));
    const double l_u = decay_constant(92, 238, 0);
    struct Member {
        int Z, A, state;
    };
    const Member chain[] = {{90, 234, 0}, {91, 234, 1}, {92, 234, 0}, {90, 230, 0}, {88, 226, 0},
                            {86, 222, 0}, {84, 218, 0}, {82, 214, 0}, {83, 214, 0}, {84, 214, 0},
                            {82, 210, 0}, {83, 210, 0}, {84, 210, 0}};
    double ratio = 1.0;
    for (const Member &m : chain) {
        const double l = decay_constant(m.Z, m.A, m.state);
        ratio *= l / (l - l_u);
        const double code = m.Z * 10000 + m.state * 1000 + m.A;
        const int j = column_of(activity, count, code);
        ASSERT_GT(j, 0) << code;
        // Pb-214 is fed by Po-218's alpha branch (At-218 takes the rest),
        // Po-214 by Bi-214's beta branch (Tl-210 takes the rest); both side
        // paths rejoin the chain below.
        double share = 1.0;
        if (m.Z == 82 && m.A == 214) share = branch_fractions(84, 218, 0)[0];
        if (m.Z == 84 && m.A == 214) share = branch_fractions(83, 214, 0)[1];
        EXPECT_NEAR(activity.at(2, j) / uranium, ratio * share, 1e-4) << code;
        // The mass of that activity is its own nuclide's.
        EXPECT_NEAR(mass.at(2, j), GETMASS(m.Z, m.A, m.state, activity.at(2, j)),
                    1e-12 * mass.at(2, j))
            << code;
    }
    // 1 g of U-238 in equilibrium holds l_U / l_Ra * M_Ra / M_U g of Ra-226
    // (3.39e-7 g).
    const double radium = mass.at(2, column_of(mass, count, 880226));
    const double want = l_u / decay_constant(88, 226, 0) * atomic_mass(88, 226, 0) /
                        atomic_mass(92, 238, 0) * std::exp(-l_u * t);
    EXPECT_NEAR(radium, want, 1e-4 * want);
    EXPECT_NEAR(radium, 3.39e-7, 0.01e-7);
}

} // namespace
