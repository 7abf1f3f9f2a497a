// The double-double operations of double_double.h on two independent values
// at once: a Pair holds two doubles in one register, each operation acts on
// both lanes, and each lane is exactly the same operation on doubles (the
// lanes never mix), with the same result and bound. Values whose split
// would need double_double.h's scaling (|x| above SPLIT_LIMIT) are the
// caller's to route to the scalar forms (pair_splits tells).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "decay/double_double.h"

namespace rpcalc::decay::dd {

typedef double Pair __attribute__((vector_size(16)));
typedef int64_t PairBits __attribute__((vector_size(16)));

inline Pair pair_of(double a) {
    return Pair{a, a};
}

// |x| per lane, as std::fabs: the sign bit cleared.
inline Pair pair_abs(Pair x) {
    return std::bit_cast<Pair>(std::bit_cast<PairBits>(x) & PairBits{INT64_MAX, INT64_MAX});
}

// Two consecutive doubles of an array (of any alignment) as a Pair, and back.
inline Pair load_pair(const double *p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store_pair(double *p, Pair v) {
    std::memcpy(p, &v, sizeof v);
}

// The same for an array aligned to a Pair.
inline Pair load_aligned_pair(const double *p) {
    return *static_cast<const Pair *>(__builtin_assume_aligned(p, alignof(Pair)));
}

// Two double-doubles, lane by lane.
struct PairDoubleDouble {
    Pair hi;
    Pair lo;
};

// Two doubles with their Dekker splits (SplitDouble per lane).
struct PairSplit {
    Pair value;
    Pair hi;
    Pair lo;
};

// Whether both lanes are within SPLIT_LIMIT, where split_within_limit holds.
inline bool pair_splits(Pair a) {
    const PairBits large = pair_abs(a) > pair_of(SPLIT_LIMIT);
    return (large[0] | large[1]) == 0;
}

// split_within_limit per lane.
inline PairSplit pair_split(Pair a) {
    const Pair t = pair_of(SPLITTER) * a;
    const Pair hi = t - (t - a);
    return {a, hi, a - hi};
}

// two_sum per lane.
inline PairDoubleDouble pair_two_sum(Pair a, Pair b) {
    const Pair s = a + b;
    const Pair bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// quick_two_sum per lane.
inline PairDoubleDouble pair_quick_two_sum(Pair a, Pair b) {
    const Pair s = a + b;
    return {s, b - (s - a)};
}

// two_product per lane, of split values.
inline PairDoubleDouble pair_two_product(const PairSplit &a, const PairSplit &b) {
    const Pair p = a.value * b.value;
    return {p, ((a.hi * b.hi - p) + a.hi * b.lo + a.lo * b.hi) + a.lo * b.lo};
}

// add per lane (AccurateDWPlusDW: relative error at most 3u^2 / (1 - 4u)).
inline PairDoubleDouble pair_add(const PairDoubleDouble &a, const PairDoubleDouble &b) {
    const PairDoubleDouble s = pair_two_sum(a.hi, b.hi);
    const PairDoubleDouble t = pair_two_sum(a.lo, b.lo);
    const PairDoubleDouble u = pair_quick_two_sum(s.hi, s.lo + t.hi);
    return pair_quick_two_sum(u.hi, u.lo + t.lo);
}

// The sloppy sum of two double-doubles per lane (SloppyDWPlusDW, JMP 2017
// algorithm 5): one TwoSum of the high parts, the low parts added in
// doubles. Not accurate relative to the result where the two cancel, but
// its error stays within 2u^2 (|a| + |b|) of the magnitudes added, which is
// what the running moments' bounds count; a TwoSum less than pair_add.
inline PairDoubleDouble pair_sloppy_add(const PairDoubleDouble &a, const PairDoubleDouble &b) {
    const PairDoubleDouble s = pair_two_sum(a.hi, b.hi);
    return pair_quick_two_sum(s.hi, s.lo + (a.lo + b.lo));
}

// mul(a, b) per lane for a split double b (DWTimesFP2: at most 3u^2); the
// lanes of a.hi within SPLIT_LIMIT.
inline PairDoubleDouble pair_mul(const PairDoubleDouble &a, const PairSplit &b) {
    const PairDoubleDouble p = pair_two_product(pair_split(a.hi), b);
    return pair_quick_two_sum(p.hi, p.lo + a.lo * b.value);
}

// mul(a, b) per lane for one split double-double b in both lanes
// (DWTimesDW1: at most 7u^2); the lanes of a.hi within SPLIT_LIMIT.
inline PairDoubleDouble pair_mul(const PairDoubleDouble &a, const SplitDoubleDouble &b) {
    const PairSplit b_hi{pair_of(b.hi.value), pair_of(b.hi.hi), pair_of(b.hi.lo)};
    const PairDoubleDouble p = pair_two_product(pair_split(a.hi), b_hi);
    return pair_quick_two_sum(p.hi, p.lo + (a.hi * pair_of(b.lo) + a.lo * b_hi.value));
}

// quotient(a, d) per lane (at most 12u^2). False (nothing written) where a
// lane's first quotient or divisor is beyond SPLIT_LIMIT.
inline bool pair_quotient(const PairDoubleDouble &a, const PairDoubleDouble &d,
                          PairDoubleDouble &q) {
    const Pair q0 = a.hi / d.hi;
    if (!pair_splits(q0) || !pair_splits(d.hi)) return false;
    const PairDoubleDouble p = pair_two_product(pair_split(q0), pair_split(d.hi));
    const Pair remainder = (((a.hi - p.hi) - p.lo) + a.lo) - q0 * d.lo;
    q = pair_quick_two_sum(q0, remainder / d.hi);
    return true;
}

} // namespace rpcalc::decay::dd
