// Dose rate at 1 m and photons per decay from photon line lists.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dose/dose_estimates.h"
#include "frame/legacy_codes.h"
#include "rpcalc.h"

namespace {

using rpcalc::core::Result;
using rpcalc::core::Status;
using rpcalc::dose::LineList;

// The estimates with the exports' numbers for a line the table refuses.
Result<double> per_becquerel(const LineList &lines, int floor_ev) {
    return rpcalc::dose::dose_rate_per_becquerel(lines, floor_ev, rpcalc::frame::legacy_value);
}
Result<double> dose_rate(const LineList &lines, int floor_ev, double activity_bq) {
    return rpcalc::dose::dose_rate(lines, floor_ev, activity_bq, rpcalc::frame::legacy_value);
}

// The conversion of (cm^2/g) * eV * photons per decay into Sv/h at 1 m per
// Bq, from its physical factors: J per eV, cm^2/g to m^2/kg, s per h and the
// sphere of 1 m radius, 4.5898e-18. The library's constant, 4.5916e-18, lies
// 0.04 % above it, so the two agree within 5e-4.
// A result that is 0 and no failure (a failure carries 0 as well).
void expect_ok_zero(const Result<double> &r) {
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value, 0.0);
}

const double SV_PER_H_FACTOR = 1.602176634e-19 * 0.1 * 3600.0 / (4.0 * std::numbers::pi);
constexpr double FACTOR_DIGITS = 5e-4;

// One or two lines at elements 1.. (element 0 unused).
struct Lines {
    double energy_ev[4];
    double intensity[4];
    int count;
    LineList list() const { return {energy_ev, intensity, count}; }
};

TEST(DoseEstimates, OneLineFollowsThePhysicalConversion) {
    const Lines one{{0, 1e6}, {0, 1.0}, 1};
    const double want = GETABSORB(1e6) * 1e6 * 1.0 * SV_PER_H_FACTOR;
    EXPECT_NEAR(per_becquerel(one.list(), 0).value, want, want * FACTOR_DIGITS);
    EXPECT_NEAR(dose_rate(one.list(), 0, 1e6).value, want * 1e6, want * 1e6 * FACTOR_DIGITS);
    EXPECT_EQ(rpcalc::dose::photons_per_decay(one.list(), 0).value, 1.0);
}

TEST(DoseEstimates, LinesAtOrBelowTheFloorDoNotCount) {
    const Lines two{{0, 2000.0, 1e6}, {0, 0.5, 0.25}, 2};
    const Lines high{{0, 1e6}, {0, 0.25}, 1};
    EXPECT_EQ(per_becquerel(two.list(), 2000).value, per_becquerel(high.list(), 0).value);
    EXPECT_EQ(rpcalc::dose::photons_per_decay(two.list(), 2000).value, 0.25);
    EXPECT_EQ(rpcalc::dose::photons_per_decay(two.list(), 1999).value, 0.75);
    expect_ok_zero(rpcalc::dose::photons_per_decay(two.list(), 1000000));
    expect_ok_zero(dose_rate(two.list(), 1000000, 5.0));
}

TEST(DoseEstimates, LinesBelow1keVAreWeightedByTheFit) {
    const Lines soft{{0, 500.0}, {0, 1.0}, 1};
    const double want = GETABSORB(500.0) * 500.0 * SV_PER_H_FACTOR;
    EXPECT_GT(GETABSORB(500.0), 20000.0);
    EXPECT_NEAR(per_becquerel(soft.list(), 0).value, want, want * FACTOR_DIGITS);
}

TEST(DoseEstimates, NegativeTotalsAreRefused) {
    const Lines one{{0, 1e6}, {0, 1.0}, 1};
    EXPECT_EQ(dose_rate(one.list(), 0, -1.0).status, Status::negative_result);
    expect_ok_zero(dose_rate(one.list(), 0, 0.0));
    const Lines negative{{0, 1e6, 2e6}, {0, 0.5, -1.0}, 2};
    EXPECT_EQ(rpcalc::dose::photons_per_decay(negative.list(), 0).status, Status::negative_result);
    EXPECT_EQ(per_becquerel(negative.list(), 0).status, Status::negative_result);
    // Above 20 MeV the coefficient is -9 and enters the sum as it is.
    const Lines too_high{{0, 25e6}, {0, 1.0}, 1};
    EXPECT_EQ(per_becquerel(too_high.list(), 0).status, Status::negative_result);
}

// ----------------------------------------------------------------- exports

// Co-60 with the floor at 0: 16 lines (6 gamma, 10 x-ray).
TEST(DoseExports, Cobalt60) {
    ASSERT_EQ(SETENERGYMIN(0), 0);
    // Photons per decay: 0.9985 + 0.9998 from the two strong lines, 1.9986 in
    // all to five digits from the ENDF/B-VIII.1 lines.
    EXPECT_NEAR(GETMCNPWT(27, 60, 0), 1.9986, 5e-5);
    // 3.3708e-13 Sv/h per Bq at 1 m from our line data; the older evaluation's
    // 3.371e-13 agrees to its four digits.
    const double per_bq = GETDOSE(27, 60, 0);
    EXPECT_NEAR(per_bq, 3.3708e-13, 5e-18);
    EXPECT_NEAR(per_bq, 3.371e-13, 5e-17);
    EXPECT_NEAR(GETSV(27, 60, 0, 1e9), per_bq * 1e9, per_bq * 1e9 * 1e-14);
    EXPECT_NEAR(GETSV(27, 60, 0, 1e9), 3.371e-4, 5e-8);
}

// The export equals the sum over the nuclide's own lines with the physical
// conversion, for nuclides with gamma lines, x-ray lines or both.
TEST(DoseExports, AgreeWithTheLineListAndThePhysicalConversion) {
    const int keys[][3] = {{27, 60, 0}, {56, 137, 1}, {55, 137, 0}, {11, 22, 0}, {9, 18, 0}};
    for (const auto &k : keys) {
        static double energy[1000];
        static double intensity[1000];
        const int n = GETPHOTONS(energy, intensity, k[0], k[1], k[2]);
        ASSERT_GT(n, 0);
        double sum = 0.0;
        double photons = 0.0;
        for (int i = 1; i <= n; ++i) {
            sum += GETABSORB(energy[i]) * energy[i] * intensity[i];
            photons += intensity[i];
        }
        const double want = sum * SV_PER_H_FACTOR;
        EXPECT_NEAR(GETDOSE(k[0], k[1], k[2]), want, want * FACTOR_DIGITS) << k[0] << "-" << k[1];
        EXPECT_NEAR(GETMCNPWT(k[0], k[1], k[2]), photons, photons * 1e-14) << k[0] << "-" << k[1];
    }
}

TEST(DoseExports, Barium137m) {
    // 1.0096e-13 and 0.9811 in the older evaluation; ours agree to those digits.
    EXPECT_NEAR(GETDOSE(56, 137, 1), 1.0096e-13, 5e-18);
    EXPECT_NEAR(GETMCNPWT(56, 137, 1), 0.9811, 5e-5);
}

struct KeyCase {
    const char *what;
    int Z, A, state;
    double dose, sv, weight;
};

class DoseKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(DoseKeys, GiveTheirCodes) {
    const KeyCase &c = GetParam();
    EXPECT_EQ(GETDOSE(c.Z, c.A, c.state), c.dose) << c.what;
    EXPECT_EQ(GETSV(c.Z, c.A, c.state, 1e6), c.sv) << c.what;
    EXPECT_EQ(GETMCNPWT(c.Z, c.A, c.state), c.weight) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Keys, DoseKeys,
                         testing::Values(KeyCase{"H-3 has no lines", 1, 3, 0, 0, 0, 0},
                                         KeyCase{"no such nuclide", 27, 60, 2, -2, 0, 0},
                                         KeyCase{"Z 0", 0, 60, 0, -2, -2, -2},
                                         KeyCase{"all-zero key", 0, 0, 0, -2, -2, -2},
                                         KeyCase{"Z 111", 111, 60, 0, -2, -2, -2},
                                         KeyCase{"A 271", 27, 271, 0, -2, -2, -2},
                                         KeyCase{"A 0", 27, 0, 0, -2, -2, -2},
                                         KeyCase{"state 3", 27, 60, 3, -2, -2, -2},
                                         KeyCase{"state -1", 27, 60, -1, -2, -2, -2}));

TEST(DoseExports, ActivityZeroAndNegative) {
    EXPECT_EQ(GETSV(27, 60, 0, 0.0), 0.0);
    EXPECT_EQ(GETSV(27, 60, 0, -1.0), -7.0);
}

TEST(DoseExports, TheFloorDropsLines) {
    ASSERT_EQ(SETENERGYMIN(0), 0);
    static double energy[1000];
    static double intensity[1000];
    const int n = GETPHOTONS(energy, intensity, 27, 60, 0);
    ASSERT_EQ(n, 16);
    double highest = 0.0;
    double at_most_1kev = 0.0;
    for (int i = 1; i <= n; ++i) {
        highest = std::fmax(highest, energy[i]);
        if (energy[i] <= 1000.0) at_most_1kev += intensity[i];
    }
    const double all = GETMCNPWT(27, 60, 0);
    ASSERT_EQ(SETENERGYMIN(1000), 0);
    EXPECT_NEAR(GETMCNPWT(27, 60, 0), all - at_most_1kev, 1e-15);
    // A floor at or above the highest line leaves nothing.
    ASSERT_EQ(SETENERGYMIN(static_cast<int>(std::ceil(highest))), 0);
    EXPECT_EQ(GETDOSE(27, 60, 0), 0.0);
    EXPECT_EQ(GETSV(27, 60, 0, 1e9), 0.0);
    EXPECT_EQ(GETMCNPWT(27, 60, 0), 0.0);
    ASSERT_EQ(SETENERGYMIN(0), 0);
}

// The internal estimates take the floor as an argument and do not see the one
// that SETENERGYMIN stores: the stateless interface passes its own.
TEST(DoseEstimates, TheFloorArgumentIsTheOnlyFloor) {
    ASSERT_EQ(SETENERGYMIN(0), 0);
    const double all = GETMCNPWT(27, 60, 0);
    const double per_bq = GETDOSE(27, 60, 0);
    ASSERT_GT(all, 1.9);
    ASSERT_EQ(SETENERGYMIN(3000000), 0);
    EXPECT_EQ(rpcalc::dose::nuclide_photons_per_decay(27, 60, 0, 0).value, all);
    EXPECT_EQ(
        rpcalc::dose::nuclide_dose_rate_per_becquerel(27, 60, 0, 0, rpcalc::frame::legacy_value)
            .value,
        per_bq);
    ASSERT_EQ(SETENERGYMIN(0), 0);
    expect_ok_zero(rpcalc::dose::nuclide_photons_per_decay(27, 60, 0, 3000000));
    EXPECT_EQ(
        rpcalc::dose::nuclide_dose_rate(27, 60, 0, 3000000, 1e9, rpcalc::frame::legacy_value).value,
        0.0);
}

} // namespace
