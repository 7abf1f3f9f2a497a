// The frame: interface version and the photon energy floor.
#include <gtest/gtest.h>

#include <climits>

#include "rpcalc.h"

namespace {

// Runs first in a fresh process (CTest starts one per test).
TEST(EnergyFloor, IsZeroAtLoad) {
    EXPECT_EQ(GETENERGYMIN(), 0);
}

TEST(Version, IsOneHundredAndOne) {
    EXPECT_EQ(GETVERSION(), 101);
}

TEST(EnergyFloor, StoresTheFloorAndClampsNegativeValues) {
    const struct {
        int set, stored;
    } cases[] = {{1000, 1000}, {-5, 0}, {INT_MAX, INT_MAX}, {INT_MIN, 0}, {0, 0}, {1, 1}};
    for (const auto &c : cases) {
        EXPECT_EQ(SETENERGYMIN(c.set), 0);
        EXPECT_EQ(GETENERGYMIN(), c.stored) << c.set;
    }
    SETENERGYMIN(0);
}

TEST(EnergyFloor, ClearingTheInventoryLeavesTheFloor) {
    SETENERGYMIN(2500);
    EXPECT_EQ(RESETMEM(), 0);
    EXPECT_EQ(GETENERGYMIN(), 2500);
    static double result[1001 * 301];
    EXPECT_EQ(DECAY(result, 27, 60, 0, 1.0, 1.0, 1e9, 10, 0), 0); // mode 0 clears too
    EXPECT_EQ(GETENERGYMIN(), 2500);
    SETENERGYMIN(0);
}

} // namespace
