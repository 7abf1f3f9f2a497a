// The decay tree core's constants and small helpers on doubles, shared by
// its files.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "decay/decay_tree.h"
#include "decay/double_double.h"
#include "decay/double_double_pair.h"
#include "decay/fast_paths.h"

namespace rpcalc::decay::tree {

inline constexpr double PERCENT = 0.01;
inline constexpr double EPSILON = 1.1102230246251565e-16; // 2^-53
// A bound of one double-double operation's rounding, relative to its
// result (each operation's own bound is in double_double.h).
inline constexpr double DD_EPSILON = 1e-31;
// A cell is taken once its estimated error is below this share of itself, or
// below ABSOLUTE_FLOOR atoms per parent atom (where terms may be dropped).
inline constexpr double RELATIVE_TARGET = 1e-12;
inline constexpr double ABSOLUTE_FLOOR = 1e-26;
// The early-time series is used up to this u = t * 2^scale (its terms then
// fall below 1e-23 of the largest by TREE_SERIES_TERMS; the tail that is left
// out counts in each estimate).
inline constexpr double SERIES_U_LIMIT = 4.0;
// Coefficients smaller than this (in atoms per parent atom) are dropped.
inline constexpr double NEGLIGIBLE_COEFFICIENT = 1e-250;
// Beyond this rate * t, exp(-rate * t) is 0 in doubles.
inline constexpr double UNDERFLOW_ARGUMENT = 746.0;
// From this rate * t on, exp(-rate * t) is below 1/2.
inline constexpr double EXPM1_FROM_EXP = 0.6931471805599453;
// The split series takes rates with rate * t below this as slow, and their
// first SPLIT_SERIES_ORDER Taylor terms as moments (the series then converges
// fast, and moments beyond that order rarely cancel further).
inline constexpr double SPLIT_SERIES_BELOW = 3.0;
inline constexpr int NO_MOMENTS = -100000;

// 2^e for the exponents of normal doubles, built in the exponent field
// (std::ldexp(1.0, e) without its call).
inline double power_of_two(int e) {
    if (!FAST_PATHS || e < -1022 || e > 1023) return std::ldexp(1.0, e);
    return std::bit_cast<double>(static_cast<uint64_t>(e + 1023) << 52);
}

// x 2^e, as std::ldexp(x, e) gives it (a product by a power of two is
// rounded once, as ldexp rounds).
inline double times_power_of_two(double x, int e) {
    if (!FAST_PATHS || e < -1022 || e > 1023) return std::ldexp(x, e);
    return x * power_of_two(e);
}

// The exponent std::frexp gives a positive normal double (x in
// [2^(e-1), 2^e)), read from its exponent field.
inline int exponent_of(double x) {
    const int field = static_cast<int>((std::bit_cast<uint64_t>(x) >> 52) & 0x7ff);
    if (!FAST_PATHS || field == 0 || field == 0x7ff || x < 0.0) {
        int e = 0;
        std::frexp(x, &e);
        return e;
    }
    return field - 1022;
}

using dd::load_aligned_pair;
using dd::load_pair;
using dd::Pair;
using dd::pair_abs;
using dd::pair_of;
using dd::PairBits;
using dd::PairDoubleDouble;
using dd::PairSplit;
using dd::store_pair;

} // namespace rpcalc::decay::tree
