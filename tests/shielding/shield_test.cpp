// The shield slab: loading, its coefficients, and its sum over a line list.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "frame/legacy_codes.h"
#include "rpcalc.h"
#include "shielding/shield_coefficients.h"
#include "shielding/shield_definition.h"
#include "shielding/shield_line_sum.h"

namespace {

using rpcalc::core::Result;
using rpcalc::core::Status;
using rpcalc::shielding::load_shield;
using rpcalc::shielding::ShieldDefinition;

// The shield's readers with the exports' numbers for a failed component.
Result<double> linear(const ShieldDefinition &shield, double energy_ev) {
    // The last argument turns a failed component's status into a number, which then enters the
    // weighted sum like any coefficient; the call itself does not fail.
    return rpcalc::shielding::shield_linear_attenuation(shield, energy_ev,
                                                        rpcalc::frame::legacy_value);
}
Result<double> absorption(const ShieldDefinition &shield, double energy_ev) {
    return rpcalc::shielding::shield_energy_absorption(shield, energy_ev,
                                                       rpcalc::frame::legacy_value);
}
Result<double> mean_free_paths(const ShieldDefinition &shield, double energy_ev) {
    return rpcalc::shielding::shield_mean_free_paths(shield, energy_ev,
                                                     rpcalc::frame::legacy_value);
}
// The lines are read from energies[1] to energies[n]; slot 0 is not a line. The floor is in eV and
// exclusive: a line equal to it is dropped.
Result<double> line_sum(const ShieldDefinition &shield, const double *energies, int n,
                        int floor_ev) {
    return rpcalc::shielding::shield_line_sum(shield, energies, n, floor_ev,
                                              rpcalc::frame::legacy_value);
}

TEST(ShieldDefinition, NotDefinedWhenZero) {
    // A zero-initialised definition has no component, and the readers answer with a status and not
    // with a number.
    const ShieldDefinition shield{};
    EXPECT_FALSE(rpcalc::shielding::shield_defined(shield));
    EXPECT_EQ(linear(shield, 1e6).status, Status::no_shield);
    EXPECT_EQ(absorption(shield, 1e6).status, Status::no_shield);
    EXPECT_EQ(mean_free_paths(shield, 1e6).status, Status::no_shield);
}

TEST(ShieldDefinition, RowValuesAreTruncated) {
    ShieldDefinition shield{};
    // Slot 0 holds the density in a and the thickness in b. From slot 1 on, a holds atomic numbers
    // and b their weights, until a zero in a ends the list.
    const double a[] = {2.0, 82.9, 8.2, 0.0};
    const double b[] = {1.0, 0.25, 0.75, 0.0};
    // The count includes slot 0, so two components give 3. Rows start at index 0 with the first
    // component: 82.9 becomes 82, 8.2 becomes 8, and a 0 follows as the end mark.
    EXPECT_EQ(load_shield(shield, a, b).value, 3);
    EXPECT_EQ(shield.rows[0], 82);
    EXPECT_EQ(shield.rows[1], 8);
    EXPECT_EQ(shield.rows[2], 0);
}

TEST(ShieldDefinition, RowBelowOneIsCountedButEndsTheList) {
    ShieldDefinition shield{};
    // Loading looks for an exact 0.0, so 0.5 does not stop it and the count reaches 4 with lead
    // included. Truncation then stores 0.5 as row 0, which the readers take for the end of the
    // list.
    const double a[] = {1.0, 8.0, 0.5, 82.0, 0.0};
    const double b[] = {1.0, 1.0, 1.0, 1.0, 0.0};
    EXPECT_EQ(load_shield(shield, a, b).value, 4);
    // Only oxygen is read: slot 2 holds row 0.
    EXPECT_EQ(linear(shield, 1e6).value, GETELEM_ATTEN(8, 1e6));
}

TEST(ShieldDefinition, RowBeyondIntLooksUpAsBadRow) {
    ShieldDefinition shield{};
    const double a[] = {1.0, 1e300, std::numeric_limits<double>::infinity(), 0.0};
    const double b[] = {1.0, 0.5, 0.25, 0.0};
    EXPECT_EQ(load_shield(shield, a, b).value, 3);
    // Neither value fits an int, so both are stored as a row that the lookup answers with -2. With
    // density 1 the sum is -1 - 0.5 = -1.5.
    EXPECT_EQ(linear(shield, 1e6).value, -2.0 * 0.5 + -2.0 * 0.25);
}

TEST(ShieldDefinition, NinetyNineComponentsAreAccepted) {
    ShieldDefinition shield{};
    // The initialiser sets slot 0 alone, the density or the thickness; the remaining slots are
    // zero until the loop fills them.
    double a[101] = {1.0};
    double b[101] = {1.0};
    for (int i = 1; i <= 99; ++i) {
        a[i] = 26.0;
        b[i] = 0.01;
    }
    a[100] = 0.0;
    EXPECT_EQ(load_shield(shield, a, b).value, 100);
    EXPECT_EQ(shield.rows[98], 26);
    // With 99 components the last row is still free for the end mark.
    EXPECT_EQ(shield.rows[99], 0);
}

TEST(ShieldDefinition, HundredComponentsAreKeptAndReported) {
    ShieldDefinition shield{};
    double a[102] = {1.0};
    double b[102] = {1.0};
    // The loop fills the array to its last slot, leaving no zero in it. Loading must therefore
    // stop by its own limit and not by looking for the end mark.
    for (int i = 1; i <= 101; ++i) {
        a[i] = 26.0;
        b[i] = 0.01;
    }
    EXPECT_EQ(load_shield(shield, a, b).status, Status::too_many_components);
    // The row that held the end mark for 99 components now holds iron, so the readers have to stop
    // after 100 rows on their own.
    EXPECT_EQ(shield.rows[99], 26);
    double want = 0.0;
    // Added up term by term, because one multiplication by 100 could round differently and the
    // comparison is exact.
    for (int k = 0; k < 100; ++k)
        want = want + GETELEM_ATTEN(26, 1e6) * 0.01;
    EXPECT_EQ(linear(shield, 1e6).value, want);
}

TEST(ShieldDefinition, ComponentErrorValuesEnterTheSum) {
    ShieldDefinition shield{};
    const double a[] = {11.35, 82.0, 0.0};
    const double b[] = {5.0, 1.0, 0.0};
    ASSERT_EQ(load_shield(shield, a, b).value, 2);
    // Below 1 keV the lookup gives -10, times the weight, times the density;
    // the mean free paths pass the negative value through unchanged.
    EXPECT_DOUBLE_EQ(linear(shield, 500.0).value, -10.0 * 11.35);
    EXPECT_DOUBLE_EQ(mean_free_paths(shield, 500.0).value, -10.0 * 11.35);
    // Above the energy range the lookup gives -9. It comes back as it is, not times 11.35, because
    // the absorption coefficient is per unit mass.
    EXPECT_EQ(absorption(shield, 25e6).value, -9.0);
}

// The sum over a line list: every line above the floor, every component,
// no intensities, no density.
TEST(ShieldLineSum, SumsTheMassCoefficientOverTheLines) {
    ShieldDefinition shield{};
    const double a[] = {7.874, 26.0, 82.0, 0.0};
    const double b[] = {3.0, 0.75, 0.25, 0.0};
    ASSERT_EQ(load_shield(shield, a, b).value, 3);
    const double energies[] = {0.0, 1173.2e3, 1332.5e3, 7.4e3, 600.0};
    double want = 0.0;
    // Lines outside, components inside, the same order as the sum under test, as the comparison is
    // exact.
    for (int i = 1; i <= 3; ++i) {
        want = want + GETELEM_ATTEN(26, energies[i]) * 0.75;
        want = want + GETELEM_ATTEN(82, energies[i]) * 0.25;
    }
    EXPECT_EQ(line_sum(shield, energies, 3, 0).value, want);
    // A line below 1 keV: -10 per component, weighted.
    want = want + -10.0 * 0.75;
    // A failed lookup does not end the sum: the 600 eV line adds -7.5 and -2.5, so -10 in all.
    want = want + -10.0 * 0.25;
    EXPECT_EQ(line_sum(shield, energies, 4, 0).value, want);
    // The floor drops the two lowest lines (600 eV below it; 7.4 keV equal to it).
    const double above = GETELEM_ATTEN(26, 1173.2e3) * 0.75 + GETELEM_ATTEN(82, 1173.2e3) * 0.25 +
                         GETELEM_ATTEN(26, 1332.5e3) * 0.75 + GETELEM_ATTEN(82, 1332.5e3) * 0.25;
    // Compared within a few units in the last place, since the terms are grouped differently here.
    EXPECT_DOUBLE_EQ(line_sum(shield, energies, 4, 7400).value, above);
}

TEST(ShieldLineSum, AtMost100LinesAboveTheFloor) {
    ShieldDefinition shield{};
    const double a[] = {1.0, 82.0, 0.0};
    const double b[] = {1.0, 1.0, 0.0};
    ASSERT_EQ(load_shield(shield, a, b).value, 2);
    // Slot 0 and 102 lines.
    double energies[103];
    energies[0] = 0.0;
    for (int i = 1; i <= 102; ++i)
        energies[i] = 1e5 + 1e3 * i;
    EXPECT_GT(line_sum(shield, energies, 100, 0).value, 0.0);
    EXPECT_EQ(line_sum(shield, energies, 101, 0).status, Status::list_too_long);
    // Lines at or below the floor do not count toward the 100.
    energies[1] = 50.0;
    // Two of the 102 lines now lie below the floor of 100 eV, which leaves exactly the 100
    // allowed.
    energies[2] = 60.0;
    EXPECT_GT(line_sum(shield, energies, 102, 100).value, 0.0);
}

// ----------------------------------------------------------------- exports
TEST(ShieldExports, LeadSlab) {
    // The exports work on one shield shared by the whole program, so each test loads the shield it
    // needs before reading.
    const double a[] = {11.35, 82.0, 0.0};
    const double b[] = {5.0, 1.0, 0.0};
    EXPECT_EQ(LOAD_SHIELD(a, b), 2);
    // 11.35 g/cm^3 * 0.07102 cm^2/g and 5 cm of it; exact up to rounding.
    EXPECT_NEAR(PHOTONATTEN(1e6), 0.806077, 1e-12);
    EXPECT_NEAR(GETMFP(1e6), 4.030385, 1e-12);
    // Unlike the attenuation, this value is not multiplied by the density.
    EXPECT_NEAR(PHOTONENGABS(1e6), 0.03654, 1e-12);
    EXPECT_EQ(MathFuncs::MyMathFuncs::PHOTONATTEN(1e6), PHOTONATTEN(1e6));
    EXPECT_EQ(MathFuncs::MyMathFuncs::GETMFP(1e6), GETMFP(1e6));
    EXPECT_EQ(MathFuncs::MyMathFuncs::PHOTONENGABS(1e6), PHOTONENGABS(1e6));
    EXPECT_EQ(PHOTONATTEN(0.0), -9.0);
    EXPECT_EQ(GETMFP(-1.0), -9.0);
}

TEST(ShieldExports, WaterByComponentsThenLeadReplacesIt) {
    const double water_a[] = {1.0, 1.0, 8.0, 0.0};
    const double water_b[] = {10.0, 0.111894, 0.888106, 0.0};
    EXPECT_EQ(LOAD_SHIELD(water_a, water_b), 3);
    EXPECT_NEAR(PHOTONATTEN(1e6), 0.070722, 5e-7);
    EXPECT_NEAR(GETMFP(1e6), 0.70722, 5e-6);
    const double lead_a[] = {11.35, 82.0, 0.0};
    const double lead_b[] = {5.0, 1.0, 0.0};
    // The new list is shorter than the one it replaces. Had the old second row stayed readable,
    // oxygen would still add to the sum.
    EXPECT_EQ(LOAD_SHIELD(lead_a, lead_b), 2);
    // Hydrogen and oxygen are gone: lead alone.
    EXPECT_EQ(PHOTONATTEN(1e6), GETELEM_ATTEN(82, 1e6) * 11.35);
}

TEST(ShieldExports, BadDensityKeepsThePreviousShield) {
    const double a[] = {11.35, 82.0, 0.0};
    const double b[] = {5.0, 1.0, 0.0};
    ASSERT_EQ(LOAD_SHIELD(a, b), 2);
    const double before = GETMFP(1e6);
    for (double density :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        // Iron at 1 cm would change the depth if any part of the refused shield were stored, so an
        // unchanged GETMFP shows that the lead slab is still whole.
        const double bad_a[] = {density, 26.0, 0.0};
        const double bad_b[] = {1.0, 1.0, 0.0};
        EXPECT_EQ(LOAD_SHIELD(bad_a, bad_b), -11);
        EXPECT_EQ(GETMFP(1e6), before);
    }
}

// Depths of slabs at the ends of the double range: an infinite thickness is
// infinitely deep, and a slab of no thickness has no depth even where its
// density makes mu overflow.
TEST(ShieldExports, DepthsAtTheEndsOfTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        // In the second case the density times lead's mass coefficient overflows to infinity, and
        // infinity times a thickness of 0 would be NaN. The expected 0 requires the zero thickness
        // to be treated apart from that product.
        double density, thickness_cm, energy_ev, mfp;
    } cases[] = {{11.35, inf, 1e6, inf}, {1e308, 0.0, 59.5e3, 0.0}, {1e308, 1.0, 59.5e3, inf}};
    for (const Case &c : cases) {
        const double a[] = {c.density, 82.0, 0.0};
        const double b[] = {c.thickness_cm, 1.0, 0.0};
        ASSERT_EQ(LOAD_SHIELD(a, b), 2);
        EXPECT_EQ(GETMFP(c.energy_ev), c.mfp) << c.density << " g/cm3, " << c.thickness_cm << " cm";
    }
}

TEST(ShieldExports, NoComponentLeavesNoShield) {
    const double a[] = {11.35, 82.0, 0.0};
    const double b[] = {5.0, 1.0, 0.0};
    ASSERT_EQ(LOAD_SHIELD(a, b), 2);
    const double empty_a[] = {2.0, 0.0};
    const double empty_b[] = {3.0, 0.0};
    // Unlike a bad density, an empty component list is accepted: it returns 1 for slot 0 alone and
    // replaces the lead, so the readers report no shield afterwards.
    EXPECT_EQ(LOAD_SHIELD(empty_a, empty_b), 1);
    EXPECT_EQ(PHOTONATTEN(1e6), -11.0);
    EXPECT_EQ(PHOTONENGABS(1e6), -13.0);
    EXPECT_EQ(GETMFP(1e6), -11.0);
    EXPECT_EQ(GETATTEN(27, 60, 0), -13.0);
}

TEST(ShieldExports, HundredComponentsReturnMinus12AndKeepThem) {
    double a[102] = {2.0};
    double b[102] = {1.0};
    for (int i = 1; i <= 101; ++i) {
        a[i] = 82.0;
        b[i] = 0.01;
    }
    // The error code does not mean that nothing was stored: the first 100 components are in use
    // afterwards.
    EXPECT_EQ(LOAD_SHIELD(a, b), -12);
    double want = 0.0;
    for (int k = 0; k < 100; ++k)
        want = want + GETELEM_ATTEN(82, 1e6) * 0.01;
    // The density is applied once, after the components are summed; multiplying each term by it
    // could round differently.
    EXPECT_EQ(PHOTONATTEN(1e6), want * 2.0);
}

// The line sum of a nuclide: its lines from the line export, the shield's
// components at each line energy; no intensities, no density.
TEST(ShieldExports, LineSumOfANuclide) {
    const double a[] = {11.35, 82.0, 26.0, 0.0};
    const double b[] = {5.0, 0.9, 0.1, 0.0};
    ASSERT_EQ(LOAD_SHIELD(a, b), 3);
    // The floor is shared state too and affects which lines count, so it is set here and not taken
    // over from another test.
    ASSERT_EQ(SETENERGYMIN(0), 0);
    for (const auto &k : {std::array<int, 3>{27, 60, 0}, std::array<int, 3>{56, 137, 1}}) {
        static double energy[1000];
        static double intensity[1000];
        const int n = GETPHOTONS(energy, intensity, k[0], k[1], k[2]);
        // Without lines both sums would be 0 and the comparison would prove nothing.
        ASSERT_GT(n, 0);
        double want = 0.0;
        // The line export fills slots 1 to n, leaving slot 0 out.
        for (int i = 1; i <= n; ++i) {
            want = want + GETELEM_ATTEN(82, energy[i]) * 0.9;
            want = want + GETELEM_ATTEN(26, energy[i]) * 0.1;
        }
        EXPECT_EQ(GETATTEN(k[0], k[1], k[2]), want) << k[0] << "-" << k[1];
    }
}

TEST(ShieldExports, LineSumKeys) {
    const double a[] = {11.35, 82.0, 0.0};
    const double b[] = {5.0, 1.0, 0.0};
    ASSERT_EQ(LOAD_SHIELD(a, b), 2);
    // A valid key without lines gives 0, which differs from the -2 for a key out of range. A third
    // number of 2 is still in range, 3 is not.
    EXPECT_EQ(GETATTEN(1, 3, 0), 0.0);   // H-3: no lines
    EXPECT_EQ(GETATTEN(27, 60, 2), 0.0); // no such nuclide
    EXPECT_EQ(GETATTEN(0, 0, 0), -2.0);  // out of range once a shield is defined
    EXPECT_EQ(GETATTEN(27, 271, 0), -2.0);
    EXPECT_EQ(GETATTEN(27, 60, 3), -2.0);
}

TEST(ShieldExports, LineSumBelowTheFloorIsZero) {
    const double a[] = {11.35, 82.0, 0.0};
    const double b[] = {5.0, 1.0, 0.0};
    ASSERT_EQ(LOAD_SHIELD(a, b), 2);
    ASSERT_EQ(SETENERGYMIN(1000), 0);
    // Co-60 above 1 keV: the 6 gamma and 6 x-ray lines, none below the grid.
    EXPECT_GT(GETATTEN(27, 60, 0), 0.0);
    // A floor of 3 MeV lies above every Co-60 line, so nothing is summed and the result is 0, not
    // an error.
    ASSERT_EQ(SETENERGYMIN(3000000), 0);
    EXPECT_EQ(GETATTEN(27, 60, 0), 0.0);
    // The floor outlives this test, so it is put back to 0 for whatever runs next in the same
    // program.
    ASSERT_EQ(SETENERGYMIN(0), 0);
}

} // namespace
