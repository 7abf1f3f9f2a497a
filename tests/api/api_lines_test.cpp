// The lines of one nuclide with the floor as an argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "rpcalc.h"
#include "rpcalc_api.h"

namespace {

std::vector<rpcalc_nuclide_line> lines_of(rpcalc_nuclide key, int32_t flags, double floor_ev) {
    size_t count = 0;
    const rpcalc_status asked = rpcalc_nuclide_lines(key, flags, floor_ev, nullptr, 0, &count);
    EXPECT_EQ(asked, count == 0 ? RPCALC_OK : RPCALC_ERROR_CAPACITY);
    std::vector<rpcalc_nuclide_line> lines(count);
    size_t written = 0;
    EXPECT_EQ(rpcalc_nuclide_lines(key, flags, floor_ev, lines.data(), lines.size(), &written),
              RPCALC_OK);
    EXPECT_EQ(written, count);
    return lines;
}

TEST(ApiNuclideLines, TheFloorIsExclusiveAndTakesNoGlobalState) {
    // The global floor of the older interface must not matter.
    SETENERGYMIN(2000000);
    const auto all = lines_of({27, 60, 0}, RPCALC_LINES_GAMMA, 0);
    const auto above = lines_of({27, 60, 0}, RPCALC_LINES_GAMMA, 1173228);
    SETENERGYMIN(0);
    double e[1000], in[1000];
    const int n = GETGAMMA(e, in, 27, 60, 0);
    ASSERT_EQ(all.size(), static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(all[static_cast<size_t>(i - 1)].energy_ev, e[i]);
        EXPECT_EQ(all[static_cast<size_t>(i - 1)].per_decay, in[i]);
        EXPECT_EQ(all[static_cast<size_t>(i - 1)].line_flag, RPCALC_LINES_GAMMA);
    }
    // The 1,173,228 eV line equals the floor and is left out.
    ASSERT_EQ(above.size(), 3u);
    EXPECT_EQ(above[0].energy_ev, 1332492.0);
    EXPECT_EQ(above.back().energy_ev, all.back().energy_ev);
    EXPECT_EQ(lines_of({27, 60, 0}, RPCALC_LINES_GAMMA, 1173227).size(), 4u);
}

// Both kinds together are the two lists merged in ascending energy, each
// line keeping its kind, for a set of nuclides with both kinds.
TEST(ApiNuclideLines, BothKindsMergeAscending) {
    const rpcalc_nuclide keys[] = {{95, 241, 0}, {53, 131, 0}, {77, 192, 0},
                                   {92, 238, 0}, {56, 137, 1}, {43, 99, 1}};
    for (const rpcalc_nuclide &k : keys) {
        const auto gamma = lines_of(k, RPCALC_LINES_GAMMA, 0);
        const auto xray = lines_of(k, RPCALC_LINES_XRAY, 0);
        const auto both = lines_of(k, RPCALC_LINES_ALL, 0);
        ASSERT_EQ(both.size(), gamma.size() + xray.size());
        EXPECT_FALSE(xray.empty()) << k.z;
        for (size_t i = 1; i < both.size(); ++i) {
            EXPECT_LE(both[i - 1].energy_ev, both[i].energy_ev);
            if (both[i - 1].energy_ev == both[i].energy_ev) {
                EXPECT_LE(both[i - 1].line_flag, both[i].line_flag);
            }
        }
        size_t g = 0, x = 0;
        for (const auto &line : both) {
            const auto &from = line.line_flag == RPCALC_LINES_GAMMA ? gamma[g++] : xray[x++];
            EXPECT_EQ(line.energy_ev, from.energy_ev);
            EXPECT_EQ(line.per_decay, from.per_decay);
        }
        double e[1000], in[1000];
        ASSERT_EQ(static_cast<size_t>(GETXRAYS(e, in, k.z, k.a, k.state)), xray.size());
    }
}

TEST(ApiNuclideLines, ErrorsAndCapacity) {
    rpcalc_nuclide_line lines[4];
    size_t count = 0;
    const rpcalc_nuclide co60{27, 60, 0};
    for (int32_t flags : {0, 4, -1, 7})
        EXPECT_EQ(rpcalc_nuclide_lines(co60, flags, 0, lines, 4, &count), RPCALC_ERROR_BAD_FLAGS);
    for (double floor :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(rpcalc_nuclide_lines(co60, 1, floor, lines, 4, &count), RPCALC_ERROR_BAD_ENERGY);
    EXPECT_EQ(rpcalc_nuclide_lines({27, 61, 2}, 1, 0, lines, 4, &count),
              RPCALC_ERROR_UNKNOWN_NUCLIDE);
    EXPECT_EQ(rpcalc_nuclide_lines(co60, 1, 0, nullptr, 4, &count), RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(rpcalc_nuclide_lines(co60, 1, 0, lines, 4, nullptr), RPCALC_ERROR_NULL_ARGUMENT);
    // Co-60 has more than one gamma line: one slot is too few, and stays unwritten.
    lines[0].energy_ev = -5;
    ASSERT_EQ(rpcalc_nuclide_lines(co60, 1, 0, lines, 1, &count), RPCALC_ERROR_CAPACITY);
    EXPECT_GT(count, 1u);
    EXPECT_EQ(lines[0].energy_ev, -5.0);
    // A floor above every line, and a negative one that keeps them all.
    ASSERT_EQ(rpcalc_nuclide_lines(co60, 3, 1e12, nullptr, 0, &count), RPCALC_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(lines_of(co60, 3, -1e9).size(), lines_of(co60, 3, 0).size());
}

} // namespace
