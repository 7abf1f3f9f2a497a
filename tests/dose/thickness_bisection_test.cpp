// The bisection of the thickness search: it converges on a falling rate, hands
// back a status that ends it, and stops at its step cap when the rate drops
// from above the target at 0 to below it at every thickness above 0.
#include <gtest/gtest.h>

#include <cmath>

#include "dose/thickness_bisection.h"

namespace {

using namespace rpcalc::dose;

struct Rate {
    double rate_per_h;
    int status;
};

TEST(ThicknessBisection, ConvergesOnAFallingRate) {
    int calls = 0;
    const auto falling = [&calls](double t) {
        ++calls;
        return Rate{std::exp(-2.0 * t), 0};
    };
    const double target = 1e-3;
    const Bisection<Rate> b = bisect_thickness(0.0, 1e4, falling(1e4), target, 1e-9, falling);
    ASSERT_TRUE(b.found);
    EXPECT_EQ(b.at.status, 0);
    EXPECT_NEAR(b.thickness_cm, std::log(1e3) / 2.0, 1e-8);
    EXPECT_LE(b.at.rate_per_h, target);
    EXPECT_LT(calls, MAX_BISECTION_STEPS);
}

TEST(ThicknessBisection, AStatusEndsTheSearch) {
    const auto failing = [](double t) { return Rate{0.0, t < 1.0 ? -11 : 0}; };
    const Bisection<Rate> b = bisect_thickness(0.0, 16.0, Rate{0.0, 0}, 1.0, 1e-6, failing);
    EXPECT_TRUE(b.found);
    EXPECT_EQ(b.at.status, -11);
}

// The rate of a layer whose attenuation overflows: above the target at 0,
// nothing at any thickness above 0. Halving reaches the subnormals, where
// the tolerance underflows to 0 and the interval never closes.
TEST(ThicknessBisection, StopsAtItsCapWithoutAThickness) {
    int calls = 0;
    const auto step = [&calls](double t) {
        ++calls;
        return Rate{t > 0 ? 0.0 : 1.0, 0};
    };
    const Bisection<Rate> b = bisect_thickness(0.0, 1e4, step(1e4), 0.5, 1e-6, step);
    EXPECT_FALSE(b.found);
    EXPECT_EQ(calls, MAX_BISECTION_STEPS + 1);
}

} // namespace
