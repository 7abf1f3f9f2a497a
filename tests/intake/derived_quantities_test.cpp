// ALI, DAC, committed dose and the sum of fractions against hand arithmetic.
#include <gtest/gtest.h>

#include "intake/derived_quantities.h"

namespace {

using namespace rpcalc::intake;

TEST(DerivedQuantities, Cs137TypeFFiveMicrometres) {
    // 20 mSv / 6.7e-9 Sv/Bq = 2.985e6 Bq; / 2,400 m3 = 1.244e3 Bq/m3.
    const double ali = annual_limit_on_intake_bq(6.7e-9, WORKER_ANNUAL_LIMIT_SV);
    EXPECT_NEAR(ali, 2.98507462686567e6, 1e-6);
    EXPECT_NEAR(derived_air_concentration_bq_per_m3(ali), 1243.78109452736, 1e-9);
    EXPECT_NEAR(annual_limit_on_intake_bq(6.7e-9, 0.05), 7.46268656716418e6, 1e-6);
    EXPECT_DOUBLE_EQ(committed_dose_sv(1000.0, 6.7e-9), 6.7e-6);
}

TEST(DerivedQuantities, SumOfFractions) {
    // 1e6 Bq of Cs-137 F (ALI 2.985e6) and 100 Bq of Pu-239 M (ALI 625):
    // 0.335 + 0.16 = 0.495.
    const double intake[] = {1e6, 100.0};
    const double ali[] = {0.02 / 6.7e-9, 0.02 / 3.2e-5};
    EXPECT_NEAR(sum_of_fractions(intake, ali, 2), 0.335 + 0.16, 1e-12);
    EXPECT_EQ(sum_of_fractions(intake, ali, 0), 0.0);
}

} // namespace
