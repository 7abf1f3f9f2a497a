// Buildup factors from the built-in G-P coefficients: the form at tabulated
// energies against a hand evaluation and the published spot values, the
// interpolation in energy, the rules past 40 mfp and outside the energy
// range, and the refused arguments.
#include <gtest/gtest.h>

#include <cmath>

#include "shielding/gp_buildup.h"

namespace {

using rpcalc::shielding::BUILDUP_ABOVE_TABLE;
using rpcalc::shielding::BUILDUP_BELOW_TABLE;
using rpcalc::shielding::BUILDUP_PAST_FIT_DEPTH;
using rpcalc::shielding::BUILDUP_SUSPECT_ROW;
using rpcalc::shielding::find_gp_medium;
using rpcalc::shielding::gp_buildup;

// The G-P form written out independently of the library, for coefficients
// copied from the source table.
struct Coefficients {
    // b is the factor at 1 mfp: at x = 1 the quotient in hand_gp is 1 whatever K is, so
    // WATER_1_MEV gives 2.103. The other four shape K, the growth per mfp.
    double b, c, a, xk, d;
};

// Evaluates B = 1 + (b - 1)(K^x - 1)/(K - 1) with no branch for K = 1, where it would divide 0 by
// 0; coefficients and depths used with it must keep K away from 1. For LEAD_1_MEV at 2 mfp K is
// about 0.840, the quotient is K + 1 = 1.840, and B = 1 + 0.367 * 1.840 = 1.675, against the
// published 1.68.
double hand_gp(const Coefficients &k, double x) {
    // The tanh quotient is 0 at x = 0 and tends to 1 at great depth, so d enters gradually; at x =
    // 2 xk it is about 0.49.
    const double K = k.c * std::pow(x, k.a) +
                     k.d * (std::tanh(x / k.xk - 2) - std::tanh(-2.0)) / (1 - std::tanh(-2.0));
    return 1 + (k.b - 1) * (std::pow(K, x) - 1) / (K - 1);
}

// Rows of gp_exposure.csv.
constexpr Coefficients WATER_0_6_MEV{2.377, 1.679, -0.124, 14.23, 0.0503};
constexpr Coefficients WATER_0_8_MEV{2.212, 1.544, -0.105, 14.36, 0.0437};
constexpr Coefficients WATER_1_MEV{2.103, 1.441, -0.089, 14.22, 0.0378};
constexpr Coefficients LEAD_1_MEV{1.367, 0.811, 0.051, 13.67, -0.0283};

// An unknown name is recorded as a failure but does not stop the test, since ASSERT macros cannot
// be used in a function that returns a value.
int medium(const char *name) {
    const int m = find_gp_medium(name).value;
    EXPECT_GE(m, 0) << name;
    return m;
}

TEST(GpBuildup, TabulatedEnergiesFollowTheFormByHand) {
    struct Case {
        const char *medium;
        double energy_ev;
        Coefficients k;
    };
    const Case cases[] = {{"water", 0.6e6, WATER_0_6_MEV},
                          {"water", 0.8e6, WATER_0_8_MEV},
                          {"water", 1e6, WATER_1_MEV},
                          {"lead", 1e6, LEAD_1_MEV}};
    for (const Case &c : cases) {
        for (double x : {0.5, 1.0, 2.0, 7.0, 20.0, 40.0}) {
            const auto got = gp_buildup(medium(c.medium), c.energy_ev, x);
            EXPECT_NEAR(got.factor, hand_gp(c.k, x), 1e-12 * got.factor)
                << c.medium << " " << c.energy_ev << " eV, " << x << " mfp";
            // The sweep includes 40 mfp itself, so the fitted range is closed at that end: the
            // past-fit note may appear only beyond it.
            EXPECT_EQ(got.notes, 0u);
        }
        // Depth 0 must give exactly 1, not a value near it, so no tolerance is allowed.
        EXPECT_EQ(gp_buildup(medium(c.medium), c.energy_ev, 0.0).factor, 1.0);
    }
}

// The standard's published factors at 1 MeV, printed to three digits: the fit
// reproduces them within their rounding.
TEST(GpBuildup, PublishedSpotValuesAtOneMeV) {
    struct Case {
        const char *medium;
        double mfp, published;
    };
    const Case cases[] = {{"water", 1, 2.10},  {"water", 2, 3.60}, {"water", 4, 7.58},
                          {"water", 10, 26.4}, {"lead", 1, 1.37},  {"lead", 2, 1.68},
                          {"lead", 4, 2.21},   {"lead", 10, 3.50}};
    // The 0.5 % margin covers the rounding of the printed values: 2.10 for water at 1 mfp allows
    // 0.0105, and the coefficients give 2.103.
    for (const Case &c : cases)
        EXPECT_NEAR(gp_buildup(medium(c.medium), 1e6, c.mfp).factor, c.published,
                    0.005 * c.published)
            << c.medium << " " << c.mfp;
}

TEST(GpBuildup, LogFactorIsLinearInLogEnergyBetweenRows) {
    const double e_lo = 0.6e6, e_hi = 0.8e6;
    // f is the position between the rows in ln E. At f = 0.5 the energy is the geometric mean,
    // about 0.693 MeV, and the expected factor is the geometric mean of the two rows' factors: at
    // 1 mfp sqrt(2.377 * 2.212) = 2.293. Interpolating B or E linearly would miss this.
    for (double f : {0.25, 0.5, 0.9}) {
        const double e = std::exp(std::log(e_lo) + f * (std::log(e_hi) - std::log(e_lo)));
        for (double x : {1.0, 5.0, 30.0}) {
            const double want = std::exp((1 - f) * std::log(hand_gp(WATER_0_6_MEV, x)) +
                                         f * std::log(hand_gp(WATER_0_8_MEV, x)));
            EXPECT_NEAR(gp_buildup(medium("water"), e, x).factor, want, 1e-10 * want);
        }
    }
}

// Past 40 mfp ln B goes on along its 35-40 mfp slope: never above that line
// (held at 1 where the line falls below 1), for every medium and energy.
TEST(GpBuildup, PastFortyMfpNoFactorAboveTheSlopeContinuation) {
    for (int m = 0; m < rpcalc::shielding::gp_medium_count(); ++m) {
        const rpcalc::data::GpMedium &gm = rpcalc::data::GP_MEDIA[m];
        for (int i = 0; i < gm.count; ++i) {
            const rpcalc::data::GpRow &row = rpcalc::data::GP_ROWS[gm.first + i];
            // Taking the energy from the row itself keeps interpolation out, so the result can be
            // compared with that one row's form.
            const double e = row.energy_mev * 1e6;
            const double at40 = std::log(rpcalc::shielding::gp_form(row, 40));
            // Slope of ln B per mfp, from the chord between 35 and 40 mfp.
            const double slope = (at40 - std::log(rpcalc::shielding::gp_form(row, 35))) / 5;
            for (double x : {40.5, 60.0, 100.0, 300.0, 3000.0}) {
                const auto got = gp_buildup(m, e, x);
                // The line may fall below 0 when ln B is decreasing. With at40 = 0.2 and a slope
                // of -0.01, it reaches -0.4 at 100 mfp; the upper bound is then 0, and together
                // with the lower bound below that pins ln B at 0 within the tolerance.
                const double line = at40 + slope * (x - 40);
                ASSERT_TRUE(std::isfinite(got.ln_factor)) << gm.name << " " << e << " " << x;
                EXPECT_LE(got.ln_factor, std::max(line, 0.0) + 1e-12 * std::abs(line))
                    << gm.name << " " << e;
                EXPECT_GE(got.ln_factor, 0.0);
                EXPECT_TRUE(got.notes & BUILDUP_PAST_FIT_DEPTH);
                // The slope stays below 1 per mfp: the transmission still falls.
                EXPECT_LT(got.ln_factor - x, gp_buildup(m, e, 40.0).ln_factor - 40.0);
                // At 3000 mfp ln B may exceed about 709.8, where exp overflows a double, so only
                // the logarithm is required to be finite there.
                if (x <= 300) {
                    EXPECT_TRUE(std::isfinite(got.factor));
                }
            }
            // Continuous at 40 mfp.
            EXPECT_NEAR(gp_buildup(m, e, 40.0 + 1e-9).factor, gp_buildup(m, e, 40.0).factor,
                        1e-6 * gp_buildup(m, e, 40.0).factor);
        }
    }
}

TEST(GpBuildup, IronAtTwentyKeVStaysSmallAtThreeHundredMfp) {
    const int iron = medium("iron");
    // The second row is picked by position; the assertion after it stops the test if the table's
    // order changes.
    const rpcalc::data::GpRow &row = rpcalc::data::GP_ROWS[rpcalc::data::GP_MEDIA[iron].first + 1];
    ASSERT_EQ(row.energy_mev, 0.02);
    EXPECT_GT(rpcalc::shielding::gp_form(row, 300), 1e100); // the raw form explodes
    const auto got = gp_buildup(iron, 20e3, 300);
    EXPECT_TRUE(std::isfinite(got.factor));
    EXPECT_LT(got.factor, 2.0);
    // Equality rather than a bit test: both notes must be set and no others.
    EXPECT_EQ(got.notes, BUILDUP_PAST_FIT_DEPTH | BUILDUP_SUSPECT_ROW);
}

TEST(GpBuildup, OutsideTheEnergyRangeTheNearestTabulatedEnergy) {
    struct Case {
        const char *medium;
        double energy_ev, table_ev;
        unsigned note;
    };
    // Lead and uranium start at 30 keV, the others at 15 keV; all end at 15 MeV.
    const Case cases[] = {{"lead", 20e3, 30e3, BUILDUP_BELOW_TABLE},
                          {"water", 5e3, 15e3, BUILDUP_BELOW_TABLE},
                          {"concrete", 18e6, 15e6, BUILDUP_ABOVE_TABLE}};
    for (const Case &c : cases) {
        for (double x : {1.0, 10.0}) {
            const auto got = gp_buildup(medium(c.medium), c.energy_ev, x);
            // Exact equality holds only if the energy is replaced by the end row's before
            // evaluation, not extrapolated.
            EXPECT_EQ(got.factor, gp_buildup(medium(c.medium), c.table_ev, x).factor) << c.medium;
            // Tested as a bit, so another note on the same row does not fail the case.
            EXPECT_TRUE(got.notes & c.note) << c.medium;
        }
    }
}

TEST(GpBuildup, SuspectRowsAreNoted) {
    EXPECT_TRUE(gp_buildup(medium("potassium"), 15e3, 2).notes & BUILDUP_SUSPECT_ROW);
    EXPECT_TRUE(gp_buildup(medium("air"), 2.5e6, 2).notes & BUILDUP_SUSPECT_ROW);
    EXPECT_FALSE(gp_buildup(medium("water"), 1e6, 2).notes & BUILDUP_SUSPECT_ROW);
}

TEST(GpBuildup, MediaByNameAndRefusedArguments) {
    EXPECT_EQ(find_gp_medium("WATER").value, find_gp_medium("water").value);
    EXPECT_STREQ(rpcalc::shielding::gp_medium_name(find_gp_medium("Concrete").value), "concrete");
    // The material catalog knows steel and assigns it iron's data, but this lookup accepts only
    // the G-P media's own names.
    EXPECT_EQ(find_gp_medium("steel").status, rpcalc::core::Status::unknown_medium);
    EXPECT_EQ(find_gp_medium(nullptr).status, rpcalc::core::Status::unknown_medium);
    // The refused index 26 in the cases below is the first past the end and depends on this count.
    EXPECT_EQ(rpcalc::shielding::gp_medium_count(), 26);
    const int water = medium("water");
    const double nan = std::nan("");
    using rpcalc::core::Status;
    struct Case {
        int medium;
        double energy_ev, mfp;
        Status status;
    };
    // Each case spoils one argument and leaves the others valid, so the status can be traced to
    // it. Infinite depth is refused, although finite depths far past the fit, such as 3000 mfp,
    // are accepted with a note.
    const Case cases[] = {{-1, 1e6, 1, Status::unknown_medium},
                          {26, 1e6, 1, Status::unknown_medium},
                          {water, 0, 1, Status::energy_not_positive},
                          {water, -1e6, 1, Status::energy_not_positive},
                          {water, nan, 1, Status::energy_not_positive},
                          {water, HUGE_VAL, 1, Status::energy_not_positive},
                          {water, 1e6, -0.1, Status::depth_out_of_table},
                          {water, 1e6, nan, Status::depth_out_of_table},
                          {water, 1e6, HUGE_VAL, Status::depth_out_of_table}};
    for (const Case &c : cases)
        EXPECT_EQ(gp_buildup(c.medium, c.energy_ev, c.mfp).status, c.status)
            << c.medium << " " << c.energy_ev << " " << c.mfp;
}

} // namespace
