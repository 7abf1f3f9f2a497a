// The lane-wise forms of double_double_pair.h against the scalar operations
// they stand for: each lane must give the scalar result bit for bit, on
// values of every sign and of magnitudes across the whole range the core
// meets, for both lanes independently.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "decay/double_double.h"
#include "decay/double_double_pair.h"

namespace {

namespace dd = rpcalc::decay::dd;
using rpcalc::decay::DoubleDouble;

bool same(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool same(DoubleDouble a, DoubleDouble b) {
    return same(a.hi, b.hi) && same(a.lo, b.lo);
}

DoubleDouble lane(const dd::PairDoubleDouble &p, int b) {
    return {p.hi[b], p.lo[b]};
}

// Normalised double-doubles with magnitudes 2^-600 .. 2^600, some exactly
// zero, some with a zero low part.
std::vector<DoubleDouble> values(int count, uint32_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-600, 600);
    std::vector<DoubleDouble> v;
    for (int i = 0; i < count; ++i) {
        if (i % 17 == 0) {
            v.push_back({0.0, 0.0});
            continue;
        }
        const double sign = random() % 2 ? -1.0 : 1.0;
        const double hi = sign * std::ldexp(mantissa(random), exponent(random));
        const double lo = i % 5 == 0 ? 0.0 : std::ldexp(mantissa(random) - 1.5, -54) * hi;
        v.push_back(dd::quick_two_sum(hi, lo));
    }
    return v;
}

TEST(DoubleDoublePair, EachLaneIsTheScalarOperation) {
    const std::vector<DoubleDouble> a = values(4000, 1), b = values(4000, 2);
    int compared = 0;
    for (size_t i = 0; i + 1 < a.size(); i += 2) {
        const DoubleDouble a0 = a[i], a1 = a[i + 1], b0 = b[i], b1 = b[i + 1];
        const dd::PairDoubleDouble pa = {dd::Pair{a0.hi, a1.hi}, dd::Pair{a0.lo, a1.lo}};
        const dd::PairDoubleDouble pb = {dd::Pair{b0.hi, b1.hi}, dd::Pair{b0.lo, b1.lo}};
        const DoubleDouble as[2] = {a0, a1}, bs[2] = {b0, b1};

        const dd::PairDoubleDouble sum = dd::pair_add(pa, pb);
        const dd::PairDoubleDouble two_sum = dd::pair_two_sum(pa.hi, pb.hi);
        const dd::PairSplit split = dd::pair_split(pb.hi);
        const dd::PairDoubleDouble product = dd::pair_two_product(dd::pair_split(pa.hi), split);
        const dd::PairDoubleDouble by_double = dd::pair_mul(pa, split);
        const dd::SplitDoubleDouble factor = dd::split(b0);
        const dd::PairDoubleDouble by_factor = dd::pair_mul(pa, factor);
        const dd::PairDoubleDouble sloppy = dd::pair_sloppy_add(pa, pb);
        dd::PairDoubleDouble quotient;
        const bool quotient_formed = dd::pair_quotient(pa, pb, quotient);
        for (int l = 0; l < 2; ++l) {
            const DoubleDouble x = as[l], y = bs[l];
            EXPECT_TRUE(same(lane(sum, l), dd::add(x, y))) << i << " lane " << l;
            EXPECT_TRUE(same(lane(two_sum, l), dd::two_sum(x.hi, y.hi))) << i;
            EXPECT_TRUE(same(lane(product, l), dd::two_product(x.hi, y.hi))) << i;
            EXPECT_TRUE(same(lane(by_double, l), dd::mul(x, y.hi))) << i;
            EXPECT_TRUE(same(lane(by_factor, l), dd::mul(x, b0))) << i;
            // The sloppy sum: one TwoSum of the high parts, the low parts in
            // doubles.
            const DoubleDouble high = dd::two_sum(x.hi, y.hi);
            EXPECT_TRUE(same(lane(sloppy, l), dd::quick_two_sum(high.hi, high.lo + (x.lo + y.lo))))
                << i;
            if (quotient_formed && y.hi != 0.0) {
                EXPECT_TRUE(same(lane(quotient, l), dd::quotient(x, y))) << i;
            }
            ++compared;
        }
    }
    EXPECT_EQ(compared, 4000);
}

// The lanes never mix: a lane's result does not depend on the other's.
TEST(DoubleDoublePair, LanesAreIndependent) {
    const std::vector<DoubleDouble> a = values(200, 3), b = values(200, 4);
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        const dd::PairDoubleDouble one = {dd::Pair{a[i].hi, a[0].hi}, dd::Pair{a[i].lo, a[0].lo}};
        const dd::PairDoubleDouble other = {dd::Pair{a[i].hi, a[i + 1].hi},
                                            dd::Pair{a[i].lo, a[i + 1].lo}};
        const dd::PairDoubleDouble divisor = {dd::Pair{b[i].hi, b[i + 1].hi},
                                              dd::Pair{b[i].lo, b[i + 1].lo}};
        EXPECT_TRUE(
            same(lane(dd::pair_add(one, divisor), 0), lane(dd::pair_add(other, divisor), 0)));
    }
}

// Values beyond the split's limit are refused, not split wrongly; the scalar
// split scales them and stays exact.
TEST(DoubleDoublePair, QuotientRefusesValuesBeyondTheSplitLimit) {
    const double large = 0x1p1000;
    dd::PairDoubleDouble q;
    EXPECT_FALSE(dd::pair_quotient({dd::Pair{large, 1.0}, dd::Pair{0.0, 0.0}},
                                   {dd::Pair{0.5, 1.0}, dd::Pair{0.0, 0.0}}, q));
    EXPECT_FALSE(dd::pair_splits(dd::Pair{1.0, -large}));
    EXPECT_TRUE(dd::pair_splits(dd::Pair{dd::SPLIT_LIMIT, -dd::SPLIT_LIMIT}));
    const dd::SplitDouble s = dd::split(large * 3.0);
    EXPECT_EQ(s.hi + s.lo, large * 3.0);
    const DoubleDouble p = dd::two_product(large * 3.0, 0x1p-1000 / 3.0);
    EXPECT_TRUE(same(p.hi, large * 3.0 * (0x1p-1000 / 3.0)));
}

} // namespace
