// Chords of lines through the bodies against their elementary geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "body_builders.h"
#include "geometry/ray.h"

namespace rpcalc::geometry {
namespace {

using namespace test;

// Makes positions along the line come out as lengths. The vector must not be zero.
Vec3 unit(Vec3 v) {
    return (1.0 / norm(v)) * v;
}

struct ChordCase {
    std::string name;
    Body body;
    Vec3 origin;
    Vec3 direction;
    // Distances from the origin along the direction, nearest first and negative behind the origin.
    // Empty when the line misses the body or only touches it.
    std::vector<Interval> expected;
};

TEST(BodyIntervals, MatchElementaryGeometry) {
    // The cube's diagonal: from (-1, -1, -1) the near corner is sqrt(3) away and the far one 2
    // sqrt(3).
    const double s3 = std::sqrt(3.0);
    // The expected values follow by hand. At impact parameter 3 a sphere of radius 5 has a half
    // chord of sqrt(25 - 9) = 4 around the centre at 10, giving 6 to 14. The line from base to
    // side climbs 0.8 per unit and meets the base at 1 / 0.8 = 1.25, then moves 0.6 sideways per
    // unit and meets the side at 1 / 0.6.
    const std::vector<ChordCase> cases = {
        {"sphere through its centre", sphere({1, 2, 3}, 5), {-9, 2, 3}, {1, 0, 0}, {{5, 15}}},
        {"sphere at impact parameter 3", sphere({0, 0, 0}, 5), {-10, 3, 0}, {1, 0, 0}, {{6, 14}}},
        {"sphere, line starting inside", sphere({0, 0, 0}, 5), {0, 0, 0}, {0, 0, 1}, {{-5, 5}}},
        {"sphere missed", sphere({0, 0, 0}, 5), {-10, 5.5, 0}, {1, 0, 0}, {}},
        {"sphere touched", sphere({0, 0, 0}, 5), {-10, 5, 0}, {1, 0, 0}, {}},
        {"shell through its hole",
         sphere({0, 0, 0}, 5, 3),
         {-10, 0, 0},
         {1, 0, 0},
         {{5, 7}, {13, 15}}},
        {"shell beside its hole", sphere({0, 0, 0}, 5, 3), {-10, 4, 0}, {1, 0, 0}, {{7, 13}}},
        {"cylinder along z across",
         cylinder({0, 0, -1}, 2, 5, 2),
         {-10, 3, 0},
         {1, 0, 0},
         {{6, 14}}},
        {"cylinder along x along its axis",
         cylinder({2, 0, 0}, 0, 5, 10),
         {0, 1, 1},
         {1, 0, 0},
         {{2, 12}}},
        {"cylinder along y, base to side",
         cylinder({0, 0, 0}, 1, 1, 10),
         {0, -1, 0},
         {0.6, 0.8, 0},
         {{1.25, 1 / 0.6}}},
        {"annular cylinder through its hole",
         cylinder({0, 0, 0}, 2, 5, 1, 4),
         {-10, 0, 0.5},
         {1, 0, 0},
         {{5, 6}, {14, 15}}},
        {"annular cylinder along its axis in the hole",
         cylinder({0, 0, 0}, 2, 5, 1, 4),
         {0, 0, -3},
         {0, 0, 1},
         {}},
        {"infinite cylinder, oblique",
         cylinder({0, 0, 0}, 2, 1, INF),
         {-2, 0, 7},
         unit({1, 0, 1}),
         {{std::sqrt(2.0), 3 * std::sqrt(2.0)}}},
        {"box corner to corner",
         box({0, 0, 0}, {1, 1, 1}),
         {-1, -1, -1},
         unit({1, 1, 1}),
         {{s3, 2 * s3}}},
        {"box missed", box({0, 0, 0}, {1, 1, 1}), {-1, 2, 0.5}, {1, 0, 0}, {}},
        {"slab at 60 degrees", slab(0, 2, 3), {0, 0, 0}, {0.5, std::sqrt(0.75), 0}, {{4, 6}}},
        {"slab, line in it", slab(2, -1, 1), {0, 0, 0}, {1, 0, 0}, {{-INF, INF}}},
        {"slab, line in its face", slab(2, -1, 1), {0, 0, 1}, {1, 0, 0}, {}},
    };
    for (const ChordCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Two are enough: a hole splits a chord into at most two pieces.
        Interval got[2];
        const int n = body_intervals(c.body, c.origin, c.direction, got);
        // Must stop the case on a mismatch, since the loop indexes both lists up to n.
        ASSERT_EQ(n, static_cast<int>(c.expected.size()));
        for (int i = 0; i < n; ++i) {
            // Infinite ends are compared exactly, because the difference of two equal infinities
            // is NaN and EXPECT_NEAR would fail.
            if (std::isinf(c.expected[i].enter)) {
                EXPECT_EQ(got[i].enter, c.expected[i].enter);
                EXPECT_EQ(got[i].leave, c.expected[i].leave);
                continue;
            }
            // The tolerance is absolute near 0 and grows with the distance: at 15 it is 1.6e-11.
            EXPECT_NEAR(got[i].enter, c.expected[i].enter, 1e-12 * (1 + std::fabs(got[i].enter)));
            EXPECT_NEAR(got[i].leave, c.expected[i].leave, 1e-12 * (1 + std::fabs(got[i].leave)));
        }
    }
}

TEST(BodyIntervals, FarLinesKeepTheChordAccurate) {
    // A 1 cm sphere seen from 1e7 cm: the roots are near 1e7 and their
    // difference must not lose digits (chord 2 sqrt(1 - 0.6^2) = 1.6).
    const Body s = sphere({0, 0, 0}, 1);
    Interval got[2];
    ASSERT_EQ(body_intervals(s, {-1e7, 0.6, 0}, {1, 0, 0}, got), 1);
    // Doubles near 1e7 lie about 2e-9 apart, so 1e-8 allows only a few roundings in the two ends.
    EXPECT_NEAR(got[0].leave - got[0].enter, 1.6, 1e-8);
    // The same check for a cylinder's side: at offset 0.8 the chord is 2 sqrt(1 - 0.8^2) = 1.2.
    const Body c = cylinder({0, 0, -5}, 2, 1, 10);
    ASSERT_EQ(body_intervals(c, {0.8, -1e7, 0}, {0, 1, 0}, got), 1);
    EXPECT_NEAR(got[0].leave - got[0].enter, 1.2, 1e-8);
}

TEST(PathLength, ClipsToTheSegmentAndReportsWhereItLeaves) {
    // Solid between radius 3 and 5, so a line through the centre crosses 2 cm on each side.
    const Body shell = sphere({0, 0, 0}, 5, 3);
    double leave = 0;
    // From the centre outwards: 2 cm of shell, leaving at 5.
    EXPECT_DOUBLE_EQ(path_length(shell, {0, 0, 0}, {0, 1, 0}, 100, &leave), 2.0);
    EXPECT_DOUBLE_EQ(leave, 5.0);
    // Stopping at 4: 1 cm, leaving at 4.
    EXPECT_DOUBLE_EQ(path_length(shell, {0, 0, 0}, {0, 1, 0}, 4, &leave), 1.0);
    EXPECT_DOUBLE_EQ(leave, 4.0);
    // A segment that ends before the body.
    EXPECT_EQ(path_length(shell, {-10, 0, 0}, {1, 0, 0}, 4, &leave), 0.0);
    // -1 tells that the segment never met the body; it ends at x = -6, short of the surface at -5.
    EXPECT_EQ(leave, -1.0);
    // Through both sides of the shell.
    EXPECT_DOUBLE_EQ(path_length(shell, {-10, 0, 0}, {1, 0, 0}, 20, nullptr), 4.0);
    // Bodies without volume have no path.
    const Body point{Shape::POINT, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0};
    // The segment runs straight through the point and still yields 0. A null leave pointer is
    // accepted.
    EXPECT_EQ(path_length(point, {-1, 0, 0}, {1, 0, 0}, 2, nullptr), 0.0);
}

} // namespace
} // namespace rpcalc::geometry
