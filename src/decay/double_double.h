// Double-double arithmetic: a value is the unevaluated sum hi + lo of two
// doubles, good for about 32 significant digits. Every operation of the
// decay core on such values is defined here (and, lane by lane, in
// double_double_pair.h), each with its error bound. The sums and products
// are built on error-free transformations (Knuth's TwoSum, and TwoProduct on
// Dekker's split), which need no fused multiply-add: they stay exact where
// fma is a slow software routine. The sources that use them are compiled
// with floating-point contraction off (the rpcalc_exact_arithmetic target),
// so that no compiler fuses a product into a sum and breaks the exactness.
//
// Bounds are in u = 2^-53, the unit roundoff of doubles, for results that
// neither overflow nor fall into the subnormal range. "JMP 2017" is M.
// Joldes, J.-M. Muller and V. Popescu, "Tight and rigorous error bounds for
// basic building blocks of double-word arithmetic", ACM Transactions on
// Mathematical Software 44(2), 2017, whose algorithm numbers are given;
// Dekker 1971 is T. J. Dekker, "A floating-point technique for extending the
// available precision", Numerische Mathematik 18; Knuth is The Art of
// Computer Programming vol. 2, 4.2.2.
#pragma once

#include <cmath>

namespace rpcalc::decay {

// A double-double number: the unevaluated sum hi + lo with |lo| <= ulp(hi)/2.
struct DoubleDouble {
    double hi;
    double lo;
};

} // namespace rpcalc::decay

namespace rpcalc::decay::dd {

// The unit roundoff of doubles, u = 2^-53.
inline constexpr double UNIT_ROUNDOFF = 0x1p-53;

// TwoSum (Knuth): a + b = s + e exactly, for any a and b (no overflow).
inline DoubleDouble two_sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// Fast2Sum (Dekker 1971): as two_sum, exact for |a| >= |b| (or a == 0).
inline DoubleDouble quick_two_sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// A double with its Dekker split: value = hi + lo exactly, hi and lo of at
// most 26 significant bits, so that a product of two halves is exact.
struct SplitDouble {
    double value;
    double hi;
    double lo;
};

// Dekker's splitter 2^27 + 1, and the magnitude above which its product
// could overflow.
inline constexpr double SPLITTER = 134217729.0;              // 2^27 + 1
inline constexpr double SPLIT_LIMIT = 6.69692879491417e+299; // 2^996

// Dekker's split of an a with |a| <= SPLIT_LIMIT (exact: Dekker 1971).
inline SplitDouble split_within_limit(double a) {
    const double t = SPLITTER * a;
    const double hi = t - (t - a);
    return {a, hi, a - hi};
}

// Dekker's split of any finite a: values too large for the splitter are
// scaled down and back by powers of two, which is exact.
inline SplitDouble split(double a) {
    if (std::fabs(a) > SPLIT_LIMIT) {
        const SplitDouble scaled = split_within_limit(a * 3.7252902984619140625e-09); // 2^-28
        return {a, scaled.hi * 268435456.0, scaled.lo * 268435456.0};                 // 2^28
    }
    return split_within_limit(a);
}

// TwoProduct (Dekker 1971) of two split doubles: a b = p + e exactly,
// barring overflow and underflow of the halves' products.
inline DoubleDouble two_product(const SplitDouble &a, const SplitDouble &b) {
    const double p = a.value * b.value;
    const double e = ((a.hi * b.hi - p) + a.hi * b.lo + a.lo * b.hi) + a.lo * b.lo;
    return {p, e};
}

inline DoubleDouble two_product(double a, double b) {
    return two_product(split(a), split(b));
}

inline DoubleDouble from(double a) {
    return {a, 0.0};
}

inline DoubleDouble negate(DoubleDouble a) {
    return {-a.hi, -a.lo};
}

// AccurateDWPlusDW (JMP 2017, algorithm 6): relative error at most
// 3u^2 / (1 - 4u), about 3.7e-32.
inline DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = two_sum(a.hi, b.hi);
    const DoubleDouble t = two_sum(a.lo, b.lo);
    s.lo += t.hi;
    s = quick_two_sum(s.hi, s.lo);
    s.lo += t.lo;
    return quick_two_sum(s.hi, s.lo);
}

inline DoubleDouble sub(DoubleDouble a, DoubleDouble b) {
    return add(a, negate(b));
}

// DWTimesFP2 (JMP 2017, algorithm 8: the exact product of the high part,
// the low part's product added in doubles): relative error at most 3u^2,
// about 3.7e-32. With b's split formed once for many products.
inline DoubleDouble mul(DoubleDouble a, const SplitDouble &b) {
    DoubleDouble p = two_product(split(a.hi), b);
    p.lo += a.lo * b.value;
    return quick_two_sum(p.hi, p.lo);
}

inline DoubleDouble mul(DoubleDouble a, double b) {
    return mul(a, split(b));
}

// A double-double factor with the split of its high part formed once, for
// many products by it.
struct SplitDoubleDouble {
    SplitDouble hi;
    double lo;
};

inline SplitDoubleDouble split(DoubleDouble b) {
    return {split(b.hi), b.lo};
}

// DWTimesDW1 (JMP 2017, algorithm 10: the exact product of the high parts,
// the two cross products added in doubles): relative error at most 7u^2,
// about 8.7e-32.
inline DoubleDouble mul(DoubleDouble a, const SplitDoubleDouble &b) {
    DoubleDouble p = two_product(split(a.hi), b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi.value;
    return quick_two_sum(p.hi, p.lo);
}

inline DoubleDouble mul(DoubleDouble a, DoubleDouble b) {
    return mul(a, split(b));
}

// a / b by three quotients of the high parts, each of the remainder left by
// the ones before (the accurate division of Y. Hida, X. S. Li and D. H.
// Bailey's QD library, 2001). Each remainder is formed by mul and sub, whose
// bounds (3u^2 each, relative to the remainder, which shrinks by u a step)
// reach the result at about 3u^2 for the first; the third quotient's own
// rounding and the last add's add 4u^2: relative error below 8u^2, about
// 1e-31. Used for divisions by small integers, where it is exact more often
// than not.
inline DoubleDouble div(DoubleDouble a, DoubleDouble b) {
    const double q1 = a.hi / b.hi;
    DoubleDouble r = sub(a, mul(b, q1));
    const double q2 = r.hi / b.hi;
    r = sub(r, mul(b, q2));
    const double q3 = r.hi / b.hi;
    DoubleDouble q = quick_two_sum(q1, q2);
    return add(q, from(q3));
}

inline DoubleDouble div(DoubleDouble a, double b) {
    return div(a, from(b));
}

// a / d by two quotients of the high parts (in the manner of DWDivDW1, JMP
// 2017 algorithm 16): q0 = a.hi / d.hi, and q1 the same quotient of the
// remainder r = a - q0 d. a.hi - q0 d.hi is exact (the remainder of a
// rounded quotient is a double), |r| <= 3u |a|, and forming r rounds by at
// most 6u^2 |a|; q1's own rounding and the d.lo left out of its divisor add
// 3u^2 each: relative error at most 12u^2, about 1.5e-31. Two divisions and
// one exact product instead of div's three and three products.
inline DoubleDouble quotient(DoubleDouble a, DoubleDouble d) {
    const double q0 = a.hi / d.hi;
    const DoubleDouble p = two_product(q0, d.hi);
    // q0 d.hi lies within a few ulp of a.hi, so a.hi - p.hi is exact.
    const double remainder = (((a.hi - p.hi) - p.lo) + a.lo) - q0 * d.lo;
    return quick_two_sum(q0, remainder / d.hi);
}

// 1 / d by one Newton step from the double reciprocal x0: with r = 1 - d x0
// (|r| <= 2u), 1 / d = x0 (1 + r + r^2 + ...), and x0 (r + r^2) is formed
// exactly but for its low part. r is exact but for the rounding of d.lo x0
// (u^2 of the result); the r^3 left out is below 8u^3, the correction's low
// part rounds by about u^3, and the sum of the low parts by u^2: relative
// error below 2.1u^2, about 2.6e-32. One division instead of div's three.
inline DoubleDouble reciprocal(DoubleDouble d) {
    const double x0 = 1.0 / d.hi;
    const DoubleDouble p = two_product(d.hi, x0);
    // d.hi x0 lies within 2^-52 of 1, so 1 - p.hi is exact.
    DoubleDouble r = two_sum(1.0 - p.hi, -p.lo);
    r.lo -= d.lo * x0;
    r = quick_two_sum(r.hi, r.lo);
    r.lo += r.hi * r.hi;
    DoubleDouble correction = two_product(x0, r.hi);
    correction.lo += x0 * r.lo;
    const DoubleDouble x = quick_two_sum(x0, correction.hi);
    return quick_two_sum(x.hi, x.lo + correction.lo);
}

// a * 2^e, exact unless the result underflows.
inline DoubleDouble scale(DoubleDouble a, int e) {
    return {std::ldexp(a.hi, e), std::ldexp(a.lo, e)};
}

// exp(-x) for x >= 0 (see double_double.cpp for the reduction and the
// series): within 1e-31 of itself where the argument reduction is exact,
// and within 1e-30 (1 + x / 100) everywhere (the reduction by k ln 2 / 256
// leaves up to k 1e-34); 0 where it underflows (x above 746).
DoubleDouble exp_negative(DoubleDouble x);

// The table behind exp_negative: 2^(-j / EXP_TABLE_STEPS) for
// 0 <= j < EXP_TABLE_STEPS, each the double-double nearest its value (its
// checks read it here).
inline constexpr int EXP_TABLE_STEPS = 256;
DoubleDouble exp_table_entry(int j);

} // namespace rpcalc::decay::dd
