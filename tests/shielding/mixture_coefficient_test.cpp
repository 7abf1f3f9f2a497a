// Weighted sums of coefficients over a caller's list of components.
#include <gtest/gtest.h>

#include <limits>

#include "rpcalc.h"

namespace {

// Water by mass fraction: hydrogen 0.111894, oxygen 0.888106.
constexpr double W_H = 0.111894;
// The two fractions add up to 1 by themselves, as they must for a mean over the mass: the exports
// do not normalise.
constexpr double W_O = 0.888106;

TEST(MixtureCoefficient, WaterByComponentsAgreesWithTheWaterRow) {
    const int rows[] = {1, 8};
    // The 0.0 ends the list. rows and weights have no end mark of their own, so they need an
    // element for each positive energy before it.
    const double energies[] = {1e6, 1e6, 0.0};
    const double weights[] = {W_H, W_O};
    // Quoted to 6 decimals.
    EXPECT_NEAR(GETMAT_ATTEN(rows, energies, weights), 0.070722, 5e-7);
    EXPECT_NEAR(GETMAT_ATTEN_ENG(rows, energies, weights), 0.031031, 5e-7);
    EXPECT_NEAR(MathFuncs::MyMathFuncs::GETMAT_ATTEN_ENG(rows, energies, weights), 0.031031, 5e-7);
    // The water row's own values, 0.07072 and 0.03103: mixing by mass fraction
    // reproduces them to their four digits.
    EXPECT_NEAR(GETMAT_ATTEN(rows, energies, weights), GETELEM_ATTEN(154, 1e6), 5e-6);
    EXPECT_NEAR(GETMAT_ATTEN_ENG(rows, energies, weights), GETELEM_ATTEN_ENG(154, 1e6), 5e-6);
}

TEST(MixtureCoefficient, IsTheWeightedSumInComponentOrder) {
    // Each component carries its own energy.
    const int rows[] = {82, 26, 154};
    // -1.0 ends the list as 0.0 does. The loops below add in list order because the sums are
    // compared bit for bit, and rounding depends on the order.
    const double energies[] = {88004.5, 2e5, 3e6, -1.0};
    const double weights[] = {0.5, 0.25, 2.0};
    double want = 0.0;
    for (int i = 0; i < 3; ++i)
        want = want + GETELEM_ATTEN(rows[i], energies[i]) * weights[i];
    EXPECT_EQ(GETMAT_ATTEN(rows, energies, weights), want);
    double want_en = 0.0;
    for (int i = 0; i < 3; ++i)
        want_en = want_en + GETELEM_ATTEN_ENG(rows[i], energies[i]) * weights[i];
    EXPECT_EQ(GETMAT_ATTEN_ENG(rows, energies, weights), want_en);
}

struct ErrorTermCase {
    const char *what;
    int row;
    double energy_ev;
    // The negative code that enters the sum in place of the component's coefficient.
    double error_value;
};

class MixtureErrorTerms : public testing::TestWithParam<ErrorTermCase> {};

// A failing component is not reported: its error value times its weight
// enters the sum.
TEST_P(MixtureErrorTerms, EnterTheSumWeighted) {
    const ErrorTermCase &c = GetParam();
    const int rows[] = {1, 8, c.row};
    const double energies[] = {1e6, 1e6, c.energy_ev, 0.0};
    const double weights[] = {W_H, W_O, 0.5};
    // The same first two components without the third. weights can be shared, since its third
    // element lies past the end of this list.
    const int water_rows[] = {1, 8};
    const double water_energies[] = {1e6, 1e6, 0.0};
    const double water = GETMAT_ATTEN(water_rows, water_energies, weights);
    EXPECT_DOUBLE_EQ(GETMAT_ATTEN(rows, energies, weights), water + c.error_value * 0.5) << c.what;
}

// -9 is also what a refused call returns, but here it is one component's code: at weight 0.5 it
// moves the sum by -4.5.
INSTANTIATE_TEST_SUITE_P(BadComponents, MixtureErrorTerms,
                         testing::Values(ErrorTermCase{"row 200", 200, 1e6, -2.0},
                                         ErrorTermCase{"row 100 without points", 100, 1e6, -2.0},
                                         ErrorTermCase{"below the grid", 82, 500.0, -10.0},
                                         ErrorTermCase{"above the grid", 82, 25e6, -9.0}));

TEST(MixtureCoefficient, Row200ComponentGivesTheQuotedSum) {
    const int rows[] = {1, 8, 200};
    const double energies[] = {1e6, 1e6, 1e6, 0.0};
    const double weights[] = {W_H, W_O, 0.5};
    // 0.070722 + (-2) * 0.5 = -0.929278, so a failed component can leave a sum that matches none
    // of the error codes.
    EXPECT_NEAR(GETMAT_ATTEN(rows, energies, weights), -0.929278, 5e-7);
}

TEST(MixtureCoefficient, FirstEnergyNotPositiveFails) {
    const int rows[] = {1, 8};
    const double weights[] = {W_H, W_O};
    // An empty list is an error, not a sum of 0.
    for (double first : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        const double energies[] = {first, 1e6, 0.0};
        EXPECT_EQ(GETMAT_ATTEN(rows, energies, weights), -9.0);
        EXPECT_EQ(GETMAT_ATTEN_ENG(rows, energies, weights), -9.0);
    }
}

// The list ends at the first energy that is not greater than 0, a NaN
// included; the elements after it are never read.
TEST(MixtureCoefficient, NaNEndsTheList) {
    const int rows[] = {1, 8, 82};
    // Were the ending entry taken for a component, lead at weight 1000 would throw the sum far
    // outside the 5e-7 allowed.
    const double weights[] = {W_H, W_O, 1000.0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double end : {nan, -nan, 0.0, -std::numeric_limits<double>::infinity()}) {
        const double energies[] = {1e6, 1e6, end, 1e6};
        EXPECT_NEAR(GETMAT_ATTEN(rows, energies, weights), 0.070722, 5e-7) << end;
        EXPECT_NEAR(GETMAT_ATTEN_ENG(rows, energies, weights), 0.031031, 5e-7) << end;
    }
}

TEST(MixtureCoefficient, AtMost100Components) {
    int rows[102];
    double energies[102];
    double weights[102];
    for (int i = 0; i < 102; ++i) {
        // Cycles through rows 1 to 92: i = 91 gives 92 and i = 92 gives 1 again.
        rows[i] = 1 + i % 92;
        energies[i] = 1e6;
        weights[i] = 0.01;
    }
    double want = 0.0;
    for (int i = 0; i < 100; ++i)
        want = want + GETELEM_ATTEN(rows[i], 1e6) * weights[i];
    energies[100] = 0.0; // exactly 100 components
    EXPECT_EQ(GETMAT_ATTEN(rows, energies, weights), want);
    // Too long a list is refused as a whole, not cut at 100. The arrays hold 102 elements so that
    // an end mark still fits after the 101st component.
    energies[100] = 1e6; // a 101st
    energies[101] = 0.0;
    EXPECT_EQ(GETMAT_ATTEN(rows, energies, weights), -9.0);
    EXPECT_EQ(GETMAT_ATTEN_ENG(rows, energies, weights), -9.0);
}

TEST(MixtureCoefficient, WeightsAreNotNormalised) {
    const int rows[] = {82};
    const double energies[] = {1e6, 0.0};
    // A single weight of 3 triples the coefficient; dividing by the sum of the weights would give
    // it back unchanged.
    const double weights[] = {3.0};
    EXPECT_EQ(GETMAT_ATTEN(rows, energies, weights), GETELEM_ATTEN(82, 1e6) * 3.0);
}

} // namespace
