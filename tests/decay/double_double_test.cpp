// The double-double arithmetic of the decay engine's core.
#include <gtest/gtest.h>

#include "decay/double_double_cases.h"

namespace {

TEST(DoubleDouble, SumsProductsAndExponentialsAreExactOrWithinTheirBound) {
    rpcalc::test::DoubleDoubleReport report;
    rpcalc::test::check_double_double(report);
    EXPECT_GT(report.checks, 60000);
    EXPECT_EQ(report.failures, 0);
}

} // namespace
