#include "decay/double_double.h"

#include <bit>
#include <cstdint>

#include "decay/fast_paths.h"

namespace rpcalc::decay::dd {

namespace {

// The constants below are formed at compile time in 128-bit fixed point, a
// value v held as the integer v 2^127 (so 1 is 2^127), and rounded once to
// double-double: each is then correct to within half a unit of its low part.
__extension__ typedef unsigned __int128 Fixed;
constexpr int FIXED_BITS = 127;
constexpr Fixed FIXED_ONE = Fixed{1} << FIXED_BITS;
constexpr double FIXED_UNIT = 0x1p-127;

// a b / 2^127, truncated, for a, b <= 2^127: the high half of the 256-bit
// product from four 64-bit partial products.
constexpr Fixed fixed_product(Fixed a, Fixed b) {
    const uint64_t a1 = static_cast<uint64_t>(a >> 64), a0 = static_cast<uint64_t>(a);
    const uint64_t b1 = static_cast<uint64_t>(b >> 64), b0 = static_cast<uint64_t>(b);
    const Fixed p00 = Fixed{a0} * b0, p01 = Fixed{a0} * b1;
    const Fixed p10 = Fixed{a1} * b0, p11 = Fixed{a1} * b1;
    const Fixed middle = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
    const Fixed high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64); // product >> 128
    const Fixed low = (middle << 64) | static_cast<uint64_t>(p00);       // product mod 2^128
    return (high << 1) | (low >> FIXED_BITS);
}

// ln 2 = 2 atanh(1/3) = sum of 2 / ((2n + 1) 3^(2n + 1)), to within 50 units
// of 2^-127 (two truncations per term, about 40 terms).
constexpr Fixed fixed_ln2() {
    Fixed sum = 0;
    Fixed power = (FIXED_ONE / 3) * 2; // 2 / 3^(2n + 1)
    for (int n = 0; power != 0; ++n, power /= 9)
        sum += power / (2 * n + 1);
    return sum;
}
constexpr Fixed FIXED_LN2 = fixed_ln2();

// exp(-y) for 0 <= y < 1 by its Taylor series, the positive and the negative
// terms summed apart: about two units of 2^-127 per term.
constexpr Fixed fixed_exp_negative(Fixed y) {
    Fixed positive = FIXED_ONE, negative = 0, term = FIXED_ONE;
    for (int n = 1; term != 0; ++n) {
        term = fixed_product(term, y) / n;
        (n % 2 ? negative : positive) += term;
    }
    return positive - negative;
}

// The double nearest v, and the double nearest what it leaves.
constexpr DoubleDouble to_double_double(Fixed v) {
    const double hi = static_cast<double>(v) * FIXED_UNIT;
    const Fixed held = static_cast<Fixed>(hi * 0x1p127); // exact: hi has 53 bits
    const double rest = held <= v ? static_cast<double>(v - held) : -static_cast<double>(held - v);
    return {hi, rest * FIXED_UNIT};
}

// x = k ln 2 / STEPS + r with |r| <= ln 2 / (2 STEPS), k = STEPS m + j, so
// that exp(-x) = 2^-m 2^(-j / STEPS) exp(-r): the powers 2^(-j / STEPS) come
// from a table, and exp(-r) from ten terms of its series with no squaring.
constexpr int STEP_BITS = 8;
constexpr int STEPS = 1 << STEP_BITS;
static_assert(STEPS == EXP_TABLE_STEPS);

// 2^(-j / STEPS) = exp(-j ln 2 / STEPS), j = 0 .. STEPS - 1.
struct PowersOfTwo {
    DoubleDouble of[STEPS];
    constexpr PowersOfTwo() : of{} {
        for (int j = 0; j < STEPS; ++j)
            of[j] = to_double_double(
                fixed_exp_negative(FIXED_LN2 / STEPS * j + FIXED_LN2 % STEPS * j / STEPS));
    }
};
constexpr PowersOfTwo POWER_OF_TWO;

// ln 2 / STEPS = STEP1 + STEP2 + STEP3 (Cody and Waite): STEP1 and STEP2 of
// at most 34 significant bits, so that k STEP1 and k STEP2 are exact for the
// k below 2^19 that x <= UNDERFLOW_ARGUMENT gives; STEP3 the rest, whose
// product with k rounds by below 1e-33. Their sum is ln 2 / STEPS to about
// 1e-39, so k of them are off by below 1e-34 even for the largest k.
constexpr double STEP_UNIT = 0x1p-135; // 2^-127 / STEPS
constexpr int LN2_TOP_BIT = 126;       // 1/2 <= ln 2 < 1
constexpr Fixed high_bits(Fixed v, int from_bit, int count) {
    return v & ~((Fixed{1} << (from_bit + 1 - count)) - 1);
}
constexpr Fixed LN2_PART1 = high_bits(FIXED_LN2, LN2_TOP_BIT, 34);
constexpr Fixed LN2_PART2 = high_bits(FIXED_LN2 - LN2_PART1, LN2_TOP_BIT - 34, 34);
constexpr double STEP1 = static_cast<double>(LN2_PART1) * STEP_UNIT;
constexpr double STEP2 = static_cast<double>(LN2_PART2) * STEP_UNIT;
constexpr double STEP3 = static_cast<double>(FIXED_LN2 - LN2_PART1 - LN2_PART2) * STEP_UNIT;
constexpr double STEPS_PER_X = 1.0 / (STEP1 + STEP2);

// Beyond this exp(-x) is below the smallest subnormal.
constexpr double UNDERFLOW_ARGUMENT = 746.0;
// Adding 1.5 2^52 rounds a double below 2^51 in magnitude to an integer,
// which then stands in the low bits of the sum.
constexpr double ROUNDER = 0x1.8p52;
// 2^-m for |m| up to this is a normal double, built in its exponent field.
constexpr int NORMAL_SCALE_LIMIT = 1022;
constexpr int EXPONENT_BIAS = 1023;
constexpr int MANTISSA_BITS = 52;

// 1 / n! for the series, |h| <= 1.36e-3: in double-double up to n = 5 (the
// term h^5 / 5! reaches 4e-17, more than a double holds to 1e-32); in doubles
// from n = 6 on, whose terms stay below 1e-20.
constexpr DoubleDouble INVERSE_3_FACTORIAL = to_double_double(FIXED_ONE / 6);
constexpr DoubleDouble INVERSE_4_FACTORIAL = to_double_double(FIXED_ONE / 24);
constexpr DoubleDouble INVERSE_5_FACTORIAL = to_double_double(FIXED_ONE / 120);
constexpr double INVERSE_6_FACTORIAL = 1.0 / 720;
constexpr double INVERSE_7_FACTORIAL = 1.0 / 5040;
constexpr double INVERSE_8_FACTORIAL = 1.0 / 40320;
constexpr double INVERSE_9_FACTORIAL = 1.0 / 362880;

// c - q h for the Horner steps whose product must be exact: |q h| < |c|, h
// given with its Dekker split, q of magnitude below 1. The result is left
// unnormalised (its low part within a few units of the high part's last).
inline DoubleDouble minus_product(DoubleDouble c, DoubleDouble q, const SplitDouble &h) {
    const DoubleDouble p = two_product(split_within_limit(q.hi), h);
    const double s = c.hi - p.hi;
    return {s, ((c.hi - s) - p.hi) + (c.lo - (p.lo + q.lo * h.value))};
}

// c - q h for the two highest Horner steps in double-double, where q h is at
// most h / 5 of c: its rounding in doubles reaches the result times below
// h^5 2^-53 / 5!, about 4e-33.
inline DoubleDouble minus_small_product(DoubleDouble c, DoubleDouble q, double h) {
    const DoubleDouble s = quick_two_sum(c.hi, -(q.hi * h));
    return {s.hi, s.lo + (c.lo - q.lo * h)};
}

} // namespace

DoubleDouble exp_negative(DoubleDouble x) {
    if (x.hi == 0.0) return from(1.0);
    if (x.hi > UNDERFLOW_ARGUMENT) return from(0.0);
    const double shifted = x.hi * STEPS_PER_X + ROUNDER;
    const double k = shifted - ROUNDER;
    const int64_t k_integer = std::bit_cast<int64_t>(shifted) - std::bit_cast<int64_t>(ROUNDER);
    // r = h + l: x.hi - k STEP1 is exact (the two are within a factor of 2),
    // k STEP2 is exact, and the small rest is summed in doubles.
    const DoubleDouble reduced = two_sum(x.hi - k * STEP1, -(k * STEP2));
    const DoubleDouble with_low = two_sum(reduced.hi, x.lo);
    const double h = with_low.hi;
    const double l = (with_low.lo + reduced.lo) - k * STEP3;
    // exp(-r) = exp(-h) (1 - l) to l^2 / 2 (below 1e-35); exp(-h) by Horner
    // from the highest term.
    double tail = INVERSE_8_FACTORIAL - h * INVERSE_9_FACTORIAL;
    tail = INVERSE_7_FACTORIAL - h * tail;
    tail = INVERSE_6_FACTORIAL - h * tail;
    DoubleDouble sum = minus_small_product(INVERSE_5_FACTORIAL, from(tail), h);
    sum = minus_small_product(INVERSE_4_FACTORIAL, sum, h);
    // h's Dekker split, shared by the four exact products.
    const SplitDouble h_split = split_within_limit(h);
    sum = minus_product(INVERSE_3_FACTORIAL, sum, h_split);
    sum = minus_product(from(0.5), sum, h_split);
    sum = minus_product(from(1.0), sum, h_split);
    sum = minus_product(from(1.0), sum, h_split);
    sum = quick_two_sum(sum.hi, sum.lo);
    sum.lo -= l * sum.hi;
    const DoubleDouble power = POWER_OF_TWO.of[k_integer & (STEPS - 1)];
    const DoubleDouble result = mul(power, sum);
    const int64_t m = k_integer >> STEP_BITS;
    // 2^-m from its exponent field while it is a normal double (the product
    // by it is then exact, or rounds as std::ldexp would); std::ldexp only
    // near the underflow edge (and for the overflow of a negative x).
    if (FAST_PATHS && static_cast<uint64_t>(m + NORMAL_SCALE_LIMIT) <= 2 * NORMAL_SCALE_LIMIT) {
        const double scale_factor =
            std::bit_cast<double>(static_cast<uint64_t>(EXPONENT_BIAS - m) << MANTISSA_BITS);
        return {result.hi * scale_factor, result.lo * scale_factor};
    }
    return scale(result, -static_cast<int>(m));
}

DoubleDouble exp_table_entry(int j) {
    return POWER_OF_TWO.of[j];
}

} // namespace rpcalc::decay::dd
