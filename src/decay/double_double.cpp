#include "decay/double_double.h"

namespace rpcalc::decay::dd {

namespace {

// ln 2 to about 1e-33.
constexpr DoubleDouble LN2{0.6931471805599453, 2.3190468138462996e-17};
// Beyond this exp(-x) is below the smallest subnormal.
constexpr double UNDERFLOW_ARGUMENT = 746.0;
// The reduced argument is divided by 2^HALVINGS before the series and the
// result squared as often: few enough squarings that their rounding stays
// near 1e-31, enough that the series needs few terms.
constexpr int HALVINGS = 5;
constexpr int SERIES_TERMS = 16;
// The Horner steps from this term on are formed in doubles: their rounding
// reaches the result times s^7 / 7! (below 4e-18 for |s| <= 0.011), so it
// stays near 1e-33.
constexpr int DOUBLE_TERMS_FROM = 8;

// 1 / n in double-double for the Horner steps, formed at compile time: the
// remainder 1 - n hi is exact by Dekker's product (no fused multiply-add).
constexpr DoubleDouble reciprocal(int n) {
    const double hi = 1.0 / n;
    constexpr double SPLITTER = 134217729.0; // 2^27 + 1
    const double t = SPLITTER * hi;
    const double h = t - (t - hi);
    const double l = hi - h;
    const double nd = n; // at most 3 bits: its own split is exact
    const double p = nd * hi;
    const double e = ((nd * h - p) + nd * l);
    // n hi = p + e exactly, so 1 - n hi = (1 - p) - e with 1 - p exact.
    return {hi, ((1.0 - p) - e) / nd};
}
// The products below at compile time: TwoProduct on Dekker's split for
// values far from overflow, as in the header (whose split is not constexpr).
constexpr DoubleDouble exact_product(double a, double b) {
    constexpr double SPLITTER = 134217729.0; // 2^27 + 1
    const double p = a * b;
    const double ta = SPLITTER * a;
    const double ah = ta - (ta - a);
    const double al = a - ah;
    const double tb = SPLITTER * b;
    const double bh = tb - (tb - b);
    const double bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}
constexpr DoubleDouble product(DoubleDouble a, DoubleDouble b) {
    DoubleDouble p = exact_product(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    const double s = p.hi + p.lo;
    return {s, p.lo - (s - p.hi)};
}
// 1 / n! in double-double, n < DOUBLE_TERMS_FROM: the Taylor coefficients of
// the Horner steps, so that each step is one product and one sum.
struct InverseFactorials {
    DoubleDouble of[DOUBLE_TERMS_FROM];
    constexpr InverseFactorials() : of{} {
        of[0] = {1.0, 0.0};
        for (int n = 1; n < DOUBLE_TERMS_FROM; ++n)
            of[n] = product(of[n - 1], reciprocal(n));
    }
};
constexpr InverseFactorials INVERSE_FACTORIAL;
constexpr double TWO_TO_MINUS_HALVINGS = 1.0 / (1 << HALVINGS);

} // namespace

DoubleDouble exp_negative(DoubleDouble x) {
    if (x.hi == 0.0) return from(1.0);
    if (x.hi > UNDERFLOW_ARGUMENT) return from(0.0);
    // x = k ln 2 + r with |r| <= ln 2 / 2, then exp(-x) = 2^-k exp(-r).
    const double k = std::nearbyint(x.hi / LN2.hi);
    const DoubleDouble r = sub(x, mul(LN2, k));
    const DoubleDouble s{r.hi * TWO_TO_MINUS_HALVINGS, r.lo * TWO_TO_MINUS_HALVINGS};
    // exp(-s) by its Taylor series, Horner from the highest term: the small
    // terms in doubles (tail = 7! times the sum of (-s)^j / (7 + j)!), the
    // first ones in double-double on the coefficients 1 / n!.
    double tail = 1.0;
    for (int n = SERIES_TERMS; n >= DOUBLE_TERMS_FROM; --n)
        tail = 1.0 - s.hi * tail / n;
    const DoubleDouble minus_s = negate(s);
    DoubleDouble sum = mul(INVERSE_FACTORIAL.of[DOUBLE_TERMS_FROM - 1], tail);
    for (int n = DOUBLE_TERMS_FROM - 2; n >= 0; --n)
        sum = add(INVERSE_FACTORIAL.of[n], mul(sum, minus_s));
    for (int i = 0; i < HALVINGS; ++i)
        sum = mul(sum, sum);
    return scale(sum, -static_cast<int>(k));
}

} // namespace rpcalc::decay::dd
