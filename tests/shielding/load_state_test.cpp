// The shield and buildup stores as the library is loaded: nothing defined.
// A binary of its own, so that no other test has loaded either store first.
#include <gtest/gtest.h>

#include "rpcalc.h"
#include "shielding/taylor_store.h"

namespace {

TEST(ShieldExports, NoShieldAtLoad) {
    EXPECT_EQ(PHOTONATTEN(1e6), -11.0);
    EXPECT_EQ(PHOTONENGABS(1e6), -13.0);
    EXPECT_EQ(GETMFP(1e6), -11.0);
    EXPECT_EQ(GETATTEN(27, 60, 0), -13.0);
    EXPECT_EQ(GETATTEN(0, 0, 0), -13.0); // before the key check
    EXPECT_EQ(PHOTONATTEN(0.0), -9.0);
    EXPECT_EQ(GETMFP(-1.0), -9.0);
    EXPECT_EQ(PHOTONENGABS(-1.0), -9.0);
}

TEST(BuildupExports, NoTableAtLoad) {
    for (double e : {0.0, 1.0, 5.0})
        for (double d : {-1.0, 0.0, 2.0})
            EXPECT_EQ(GETBUILDUP(e, d), -14.0);
}

TEST(TaylorStore, ZeroAtLoad) {
    for (const auto &table : rpcalc::shielding::current_taylor_store().tables)
        for (const auto &row : table)
            for (double cell : row)
                ASSERT_EQ(cell, 0.0);
}

} // namespace
