// Nuclide property queries against the evaluated data they come from.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "rpcalc.h"

namespace {

// Checks the nuclide queries by recomputing their answers from half-life, mass ratio and dose
// coefficient, so the expected activity, mass and dose are derived here and not copied from
// output. A parameterised suite does this per source nuclide; the plain tests cover agreement with
// older printed values, stable nuclides, rejected keys, decay modes and decay energies. Two
// outcomes stay apart throughout: 0 means the key is known but has nothing to report, -2 means the
// key or selector was refused.
constexpr double NEUTRON_MASS_U = 1.00866491595;
constexpr double AMU_G = 1.660540187e-24;
// 1/ln 2 rounded to ten digits. The rounding is off by about 8e-11 relative, more than the 1e-12
// the suite allows, so the library has to use this same rounded value; switching either side to
// log(2) fails the tests.
constexpr double MEAN_LIFE_PER_HALF_LIFE = 1.442695041;

// Half-life and AWR as the ENDF/B-VIII.1 decay files give them, and the
// ICRP 68 worker ingestion coefficient of the default row (0 where none).
struct SourceNuclide {
    const char *name;
    int Z, A, state;
    double half_life_s;
    // Atomic mass in units of the neutron mass, not in u, which is why the test multiplies it by
    // NEUTRON_MASS_U before AMU_G.
    double awr;
    double ingestion_sv_per_bq;
};

const SourceNuclide SOURCE_NUCLIDES[] = {
    {"H-3", 1, 3, 0, 3.887896e8, 2.990140, 1.8e-11},
    {"K-40", 19, 40, 0, 3.93839e16, 39.62069, 6.2e-9},
    {"Co-60", 27, 60, 0, 1.663442e8, 59.41896, 3.4e-9},
    {"Tc-99m", 43, 99, 1, 2.162412e4, 98.05660, 2.2e-11},
    {"Cs-137", 55, 137, 0, 9.492526e8, 135.7310, 1.3e-8},
    {"Ba-137m", 56, 137, 1, 153.12, 135.7297, 0.0},
    {"U-238", 92, 238, 0, 1.40999e17, 236.0058, 4.4e-8},
    {"Cf-252", 98, 252, 0, 8.346807e7, 249.9160, 9.0e-8},
};

class SourceNuclideTest : public ::testing::TestWithParam<SourceNuclide> {};

// For Co-60, lambda is 1 / (1.663442e8 x 1.442695041) = 4.16694e-9 per second and one atom weighs
// 9.95225e-23 g, giving 4.18694e13 Bq in one gram.
TEST_P(SourceNuclideTest, QueriesFollowFromHalfLifeAndMass) {
    const SourceNuclide &n = GetParam();
    const double lambda = 1.0 / (n.half_life_s * MEAN_LIFE_PER_HALF_LIFE);
    const double atom_g = n.awr * NEUTRON_MASS_U * AMU_G;
    const double activity = lambda / atom_g; // Bq in one gram

    EXPECT_NEAR(HALFLIFE(n.Z, n.A, n.state), n.half_life_s, 1e-12 * n.half_life_s);
    EXPECT_NEAR(GETBEQ(n.Z, n.A, n.state, 1.0), activity, 1e-12 * activity);
    // A second amount shows that activity scales linearly with mass; one gram alone would not
    // reveal an ignored argument.
    EXPECT_NEAR(GETBEQ(n.Z, n.A, n.state, 2.5), 2.5 * activity, 1e-12 * activity);
    // GETMASS has to invert GETBEQ: the activity of one gram leads back to one gram.
    EXPECT_NEAR(GETMASS(n.Z, n.A, n.state, activity), 1.0, 1e-12);
    const double dose = activity * n.ingestion_sv_per_bq;
    // Ba-137m has coefficient 0, so dose and tolerance are both 0 and the result must be exactly
    // 0.
    EXPECT_NEAR(GETTOXIC(n.Z, n.A, n.state, 1.0), dose, 1e-12 * dose);
}

INSTANTIATE_TEST_SUITE_P(EvaluatedData, SourceNuclideTest, ::testing::ValuesIn(SOURCE_NUCLIDES),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so Tc-99m becomes Tc_99m.
                             for (char &c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// Values printed for an older evaluation. Co-60's half-life moved from
// 1.66239e8 s to 1.663442e8 s (0.063 %), Cs-137's by less than 0.01 %; a
// tolerance of 0.1 % takes in that difference and nothing larger.
TEST(NuclideQueries, AgreeWithOlderEvaluationWithinDataDifference) {
    // Relative, since the checks compare ratios with 1: for Co-60, 1.663442e8 / 1.66239e8 is
    // 1.00063, inside 0.001.
    const double tol = 1e-3;
    EXPECT_NEAR(HALFLIFE(27, 60, 0) / 1.66239e8, 1.0, tol);
    EXPECT_NEAR(HALFLIFE(1, 3, 0) / 3.88839e8, 1.0, tol);
    EXPECT_NEAR(GETBEQ(27, 60, 0, 1.0) / 4.18959e13, 1.0, tol);
    EXPECT_NEAR(GETBEQ(55, 137, 0, 1.0) / 3.21201e12, 1.0, tol);
    EXPECT_NEAR(GETMASS(27, 60, 0, 1.0) / 2.38687e-14, 1.0, tol);
    EXPECT_NEAR(GETTOXIC(27, 60, 0, 1.0) / 142446.0, 1.0, tol);
    // With the ENDF/B-VIII.1 half-life.
    EXPECT_NEAR(GETBEQ(27, 60, 0, 1.0) / 4.18694e13, 1.0, 1e-5);
}

// A half-life of 0 stands for no decay here. Dividing by it would give infinity, so the zero has
// to be caught before the rate is formed.
TEST(NuclideQueries, StableNuclideGivesZeroNotInfinity) {
    EXPECT_EQ(HALFLIFE(26, 56, 0), 0.0);
    EXPECT_EQ(GETBEQ(26, 56, 0, 1.0), 0.0);
    EXPECT_EQ(GETMASS(26, 56, 0, 1.0), 0.0);
    EXPECT_EQ(GETTOXIC(26, 56, 0, 1.0), 0.0);
}

// The sign of the amount passes through: -1e-12 g of Co-60 gives about -42 Bq. A negative result
// is therefore not by itself an error code.
TEST(NuclideQueries, AmountsAreNotValidated) {
    EXPECT_EQ(GETBEQ(27, 60, 0, 0.0), 0.0);
    EXPECT_LT(GETBEQ(27, 60, 0, -1e-12), 0.0);
    EXPECT_LT(GETMASS(27, 60, 0, -5.0), 0.0);
    EXPECT_LT(GETTOXIC(27, 60, 0, -1.0), 0.0);
}

struct Key {
    int Z, A, state;
};

// Z 111 and A 271 lie one past the fission sink's 110 and 270, which are accepted. {27, 60, 2}
// differs from Co-60 only in its state. The INT_MIN and INT_MAX rows catch index arithmetic done
// before the range check.
const Key BAD_KEYS[] = {
    {0, 60, 0},  {111, 60, 0}, {27, 0, 0},       {27, 271, 0},     {27, 60, 3},
    {-1, 60, 0}, {27, -60, 0}, {27, 60, -1},     {43, 98, 2},      {27, 60, 2},
    {0, 1, 0},   {0, 0, 0},    {INT_MIN, 60, 0}, {27, INT_MAX, 0}, {27, 60, INT_MIN},
};

TEST(NuclideQueries, BadKeysGiveMinusTwoAndWriteNothing) {
    for (const Key &k : BAD_KEYS) {
        SCOPED_TRACE(::testing::Message() << k.Z << "," << k.A << "," << k.state);
        EXPECT_EQ(HALFLIFE(k.Z, k.A, k.state), -2.0);
        EXPECT_EQ(GETBEQ(k.Z, k.A, k.state, 1.0), -2.0);
        EXPECT_EQ(GETMASS(k.Z, k.A, k.state, 1.0), -2.0);
        EXPECT_EQ(GETTOXIC(k.Z, k.A, k.state, 1.0), -2.0);
        // All four selectors are valid, so the -2 can only come from the key.
        for (int s = 0; s <= 3; ++s)
            EXPECT_EQ(GETDECAYENG(k.Z, k.A, k.state, s), -2.0);
        // Non-zero fill values, so that even clearing the arrays would show up as a write.
        int codes[6] = {11, 11, 11, 11, 11, 11};
        double percents[6] = {7, 7, 7, 7, 7, 7};
        EXPECT_EQ(GETDECAYMODE(codes, percents, k.Z, k.A, k.state), -2);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(codes[i], 11);
            EXPECT_EQ(percents[i], 7.0);
        }
    }
}

// The key 110, 270, 0 is accepted, unlike the bad keys: every query answers 0 and the mode count
// is 0.
TEST(NuclideQueries, FissionSinkAnswersAsANuclideWithoutProperties) {
    EXPECT_EQ(HALFLIFE(110, 270, 0), 0.0);
    EXPECT_EQ(GETBEQ(110, 270, 0, 1.0), 0.0);
    EXPECT_EQ(GETMASS(110, 270, 0, 1.0), 0.0);
    EXPECT_EQ(GETTOXIC(110, 270, 0, 1.0), 0.0);
    for (int s = 0; s <= 3; ++s)
        EXPECT_EQ(GETDECAYENG(110, 270, 0, s), 0.0);
    int codes[6] = {};
    double percents[6] = {};
    EXPECT_EQ(GETDECAYMODE(codes, percents, 110, 270, 0), 0);
}

struct ModeCase {
    const char *name;
    int Z, A, state;
    // How many leading entries of codes and percents are in use; the rest are zero-filled and not
    // compared.
    int count;
    int codes[3];
    double percents[3];
};

// Codes and percents (100 x BR) in the order of the ENDF decay modes.
const ModeCase MODE_CASES[] = {
    {"H-3", 1, 3, 0, 1, {7}, {100.0}},
    {"K-40", 19, 40, 0, 2, {3, 7}, {10.86, 89.14}},
    {"Co-60", 27, 60, 0, 1, {7}, {100.0}},
    {"Tc-99m", 43, 99, 1, 2, {7, 4}, {0.0037, 99.9963}},
    {"Cs-137", 55, 137, 0, 2, {7, 8}, {5.300549, 94.69945}},
    {"Ba-137m", 56, 137, 1, 1, {4}, {100.0}},
    {"U-238", 92, 238, 0, 2, {1, 2}, {5.46e-5, 100.0}},
    {"Cf-252", 98, 252, 0, 2, {2, 1}, {96.908, 3.092}},
};

// Output starts at element 1, so a caller needs room for count + 1 entries: Cs-137 fills elements
// 1 and 2. The order follows neither code nor size: Cf-252 gives 2 before 1, and U-238 puts
// 5.46e-5 % ahead of 100 %.
TEST(NuclideQueries, DecayModesInDataOrder) {
    for (const ModeCase &c : MODE_CASES) {
        SCOPED_TRACE(c.name);
        int codes[7];
        double percents[7];
        codes[0] = -99;
        percents[0] = -99.0;
        // Fatal on a mismatch, because the loop below would otherwise read elements that were
        // never set.
        ASSERT_EQ(GETDECAYMODE(codes, percents, c.Z, c.A, c.state), c.count);
        EXPECT_EQ(codes[0], -99);
        EXPECT_EQ(percents[0], -99.0);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(codes[i + 1], c.codes[i]);
            // Relative tolerance, so U-238's 5.46e-5 % is checked as strictly as a share near 100
            // %.
            EXPECT_NEAR(percents[i + 1], c.percents[i], 1e-9 * c.percents[i]);
        }
    }
}

// With a count of 0 nothing is cleared either, so old contents remain and callers must go by the
// count.
TEST(NuclideQueries, StableNuclideHasNoModesAndArraysStayUntouched) {
    int codes[3] = {5, 5, 5};
    double percents[3] = {5, 5, 5};
    EXPECT_EQ(GETDECAYMODE(codes, percents, 26, 56, 0), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(codes[i], 5);
        EXPECT_EQ(percents[i], 5.0);
    }
}

struct EnergyCase {
    const char *name;
    int Z, A, state;
    // Expected answers for selectors 0, 1 and 2, in that order.
    double electrons, photons, heavy;
};

// E_LP, E_EM, E_HP of the ENDF files (eV per decay).
const EnergyCase ENERGY_CASES[] = {
    {"H-3", 1, 3, 0, 5690.0, 0.0, 0.0},
    {"Co-60", 27, 60, 0, 96769.1, 2.503844e6, 0.0},
    {"Cs-137", 55, 137, 0, 179446.0, 1.6443, 0.0},
    {"U-238", 92, 238, 0, 8359.98, 1281.735, 4.257592e6},
    {"Fe-56", 26, 56, 0, 0.0, 0.0, 0.0},
    // A proton emitter: selector 2 takes every heavy particle, not alphas alone.
    {"Li-4", 3, 4, 0, 0.0, 0.0, 3.103e6},
};

TEST(NuclideQueries, DecayEnergiesAndTheirTotal) {
    for (const EnergyCase &c : ENERGY_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GETDECAYENG(c.Z, c.A, c.state, 0), c.electrons);
        EXPECT_EQ(GETDECAYENG(c.Z, c.A, c.state, 1), c.photons);
        EXPECT_EQ(GETDECAYENG(c.Z, c.A, c.state, 2), c.heavy);
        // The parts must match exactly, but the sum may differ in its last bits with the order of
        // addition. For U-238 it is 4267233.715 eV.
        EXPECT_DOUBLE_EQ(GETDECAYENG(c.Z, c.A, c.state, 3), c.electrons + c.photons + c.heavy);
    }
}

// The key is valid, so the selector alone causes the -2. It is the same code a bad key gives, and
// callers cannot tell the two apart.
TEST(NuclideQueries, SelectorOutsideZeroToThreeIsRejected) {
    for (int selector : {-1, 4, 5, 1000, INT_MIN, INT_MAX})
        EXPECT_EQ(GETDECAYENG(27, 60, 0, selector), -2.0) << selector;
}

} // namespace
