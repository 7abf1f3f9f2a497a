// Bodies that touch are accepted; bodies that share space are found, also
// when they are pressed into each other by a hair along a line through a
// centre.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "body_builders.h"
#include "geometry/overlap.h"

namespace rpcalc::geometry {
namespace {

using namespace test;

struct PairCase {
    std::string name;
    Body first;
    Body second;
    // Symmetric by meaning, so one value serves both orders of the pair.
    bool overlap;
};

TEST(BodiesOverlap, TableOfPairs) {
    // The drum stands on z = 0 with radius 28 and height 85. The wall, plate and lid rows are
    // built to fit these numbers exactly or to miss by a little.
    const Body drum = cylinder({0, 0, 0}, 2, 28, 85);
    // The rows bound the tolerance from both sides. The base plate that ends about 3e-17 above the
    // drum's base must count as touching, while the lid that starts at 84.999 sinks 0.001 into the
    // drum and must be found. The sphere in the shell touches the hole from inside: offset 1 plus
    // radius 4 is the hole's radius 5. The last two cylinders have axes 3 apart and radii that add
    // up to 2, which leaves a gap of 1.
    const std::vector<PairCase> cases = {
        {"drum in its side wall", drum, cylinder({0, 0, 0}, 2, 28.15, 85, 28), false},
        {"drum on its base plate", drum, cylinder({0, 0, -0.15}, 2, 28.15, 0.15), false},
        {"drum under its lid", drum, cylinder({0, 0, 85}, 2, 28.15, 0.15), false},
        {"base plate ending a rounding above the drum's base", drum,
         cylinder({0, 0, -0.15}, 2, 28.15, 0.15000000000000002), false},
        {"wall too tight", drum, cylinder({0, 0, 0}, 2, 28.15, 85, 27.99), true},
        {"lid sunk by a hair", drum, cylinder({0, 0, 84.999}, 2, 28.15, 0.15), true},
        {"sphere pressed into a slab by a hair", sphere({0, 0, 0}, 10), slab(0, 9.999, 20), true},
        {"sphere touching a slab", sphere({0, 0, 0}, 10), slab(0, 10, 20), false},
        {"sphere in the hole of a shell", sphere({1, 0, 0}, 4), sphere({0, 0, 0}, 10, 5), false},
        {"sphere wider than the hole", sphere({0, 0, 0}, 5.01), sphere({0, 0, 0}, 10, 5), true},
        {"boxes sharing a face", box({0, 0, 0}, {1, 1, 1}), box({1, 0, 0}, {2, 1, 1}), false},
        {"boxes sharing an edge", box({0, 0, 0}, {1, 1, 1}), box({1, 1, 0}, {2, 2, 1}), false},
        {"boxes overlapping a corner", box({0, 0, 0}, {1, 1, 1}), box({0.9, 0.9, 0.9}, {2, 2, 2}),
         true},
        {"parallel slabs touching", slab(1, 0, 1), slab(1, 1, 3), false},
        {"crossing slabs", slab(0, 0, 1), slab(1, 5, 6), true},
        {"infinite pipe through a wall", cylinder({0, 0, 0}, 1, 2, INF), slab(1, 100, 130), true},
        {"pipe along x beside a box", cylinder({0, 0, 5}, 0, 2, 10), box({-5, -5, -5}, {5, 5, 3}),
         false},
        {"pipe along x grazing into a box", cylinder({0, 0, 5}, 0, 2, 10),
         box({-5, -5, -5}, {5, 5, 3.01}), true},
        {"box inside a slab", box({0, 0, 0}, {1, 1, 1}), slab(2, -10, 10), true},
        {"cylinders along x and y apart", cylinder({0, 0, 0}, 0, 1, 10),
         cylinder({0, 0, 3}, 1, 1, 10), false},
    };
    // Each pair is tested in both orders, because the answer must not depend on which body comes
    // first, even when the shapes differ.
    for (const PairCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bodies_overlap(c.first, c.second), c.overlap);
        EXPECT_EQ(bodies_overlap(c.second, c.first), c.overlap);
    }
}

} // namespace
} // namespace rpcalc::geometry
