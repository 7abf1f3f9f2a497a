// Double-double arithmetic: a value is the unevaluated sum hi + lo of two
// doubles, good for about 32 significant digits. The sums and products are
// built on error-free transformations (Knuth's TwoSum, and TwoProduct on
// Dekker's split), which need no fused multiply-add: they stay exact where
// fma is a slow software routine. The sources that use them are compiled
// with floating-point contraction off, so that no compiler fuses a product
// into a sum and breaks the exactness.
#pragma once

#include <cmath>

#include "decay/decay_tree.h"

namespace rpcalc::decay::dd {

// a + b = s + e exactly, for any a and b (no overflow).
inline DoubleDouble two_sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// As two_sum, for |a| >= |b| (or a == 0).
inline DoubleDouble quick_two_sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Dekker's split: a = hi + lo with hi and lo of at most 26 significant bits.
// Values too large for the splitter constant are scaled down and back by
// powers of two, which is exact.
inline void split(double a, double &hi, double &lo) {
    constexpr double SPLITTER = 134217729.0;              // 2^27 + 1
    constexpr double SPLIT_LIMIT = 6.69692879491417e+299; // 2^996
    if (std::fabs(a) > SPLIT_LIMIT) {
        const double scaled = a * 3.7252902984619140625e-09; // 2^-28
        const double t = SPLITTER * scaled;
        hi = t - (t - scaled);
        lo = scaled - hi;
        hi *= 268435456.0; // 2^28
        lo *= 268435456.0;
        return;
    }
    const double t = SPLITTER * a;
    hi = t - (t - a);
    lo = a - hi;
}

// a * b = p + e exactly (barring overflow and underflow of the halves).
inline DoubleDouble two_product(double a, double b) {
    const double p = a * b;
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    const double e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    return {p, e};
}

inline DoubleDouble from(double a) {
    return {a, 0.0};
}

inline DoubleDouble negate(DoubleDouble a) {
    return {-a.hi, -a.lo};
}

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

inline DoubleDouble mul(DoubleDouble a, double b) {
    DoubleDouble p = two_product(a.hi, b);
    p.lo += a.lo * b;
    return quick_two_sum(p.hi, p.lo);
}

inline DoubleDouble mul(DoubleDouble a, DoubleDouble b) {
    DoubleDouble p = two_product(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return quick_two_sum(p.hi, p.lo);
}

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

// a * 2^e, exact unless the result underflows.
inline DoubleDouble scale(DoubleDouble a, int e) {
    return {std::ldexp(a.hi, e), std::ldexp(a.lo, e)};
}

// exp(-x) for x >= 0 to about 1e-30 of itself; 0 where it underflows.
DoubleDouble exp_negative(DoubleDouble x);

// The table behind exp_negative: 2^(-j / EXP_TABLE_STEPS) for
// 0 <= j < EXP_TABLE_STEPS, each the double-double nearest its value (its
// checks read it here).
inline constexpr int EXP_TABLE_STEPS = 256;
DoubleDouble exp_table_entry(int j);

} // namespace rpcalc::decay::dd
