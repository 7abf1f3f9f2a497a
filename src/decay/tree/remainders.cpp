// The forms built on Taylor remainders of the exponentials: the split
// series and the sum of remainders.
#include "decay/tree/forms.h"

#include <cmath>

namespace rpcalc::decay::tree {

namespace {

// exp(-x) less its first m Taylor terms, sum over l >= m of (-x)^l / l!, and
// a bound of the rounding error of the value.
struct Remainder {
    double value;
    double error;
};
// 1 / l for the Taylor terms, formed at compile time.
constexpr int RECIPROCAL_COUNT = TREE_MAX_GENERATIONS + 64;
struct Reciprocals {
    double of[RECIPROCAL_COUNT];
    constexpr Reciprocals() : of{} {
        for (int l = 1; l < RECIPROCAL_COUNT; ++l)
            of[l] = 1.0 / l;
    }
};
constexpr Reciprocals RECIPROCAL;

// The sum over l >= m of the Taylor terms T_l = (-x)^l / l! of exp(-x), from
// term = T_m on until they fall below 1e-18 of the sum (60 at most), and a
// bound of its rounding: each term is a product of up to l + 60 factors,
// each rounded twice.
Remainder taylor_tail(double term, double x, int m) {
    double sum = 0.0, magnitude = 0.0;
    int l = m;
    for (; l < m + 60 && term != 0.0; ++l) {
        sum += term;
        magnitude += std::fabs(term);
        if (std::fabs(term) < 1e-18 * std::fabs(sum)) break;
        term *= -x * RECIPROCAL.of[l + 1];
    }
    return {sum, (2.0 * l + 4.0) * EPSILON * magnitude};
}

// e = exp(-x) with x = rate r times t, already formed. Each Taylor term is a
// product of up to m + 60 factors, each rounded twice. The first m terms'
// product (and, from SERIES_BELOW on, their sum and magnitude) are carried on
// per rate from the last m asked for: members further down ask for larger m,
// and continuing the same products in the same order gives the same values.
Remainder taylor_remainder(TreeWorkspace &ws, int r, int m) {
    constexpr double SERIES_BELOW = 2.0;
    const double x = ws.caches.rate_time[r];
    if (!FAST_PATHS || ws.caches.taylor_stamp[r] != ws.caches.evaluation ||
        ws.caches.taylor_steps[r] > m) {
        ws.caches.taylor_stamp[r] = ws.caches.evaluation;
        ws.caches.taylor_steps[r] = 0;
        ws.caches.taylor_term[r] = 1.0;
        ws.caches.taylor_polynomial[r] = 0.0;
        ws.caches.taylor_magnitude[r] = 0.0;
    }
    double term = ws.caches.taylor_term[r];
    if (x < SERIES_BELOW) {
        for (int l = ws.caches.taylor_steps[r] + 1; l <= m; ++l)
            term *= -x * RECIPROCAL.of[l];
        ws.caches.taylor_steps[r] = m;
        ws.caches.taylor_term[r] = term;
        return taylor_tail(term, x, m);
    }
    double polynomial = ws.caches.taylor_polynomial[r], magnitude = ws.caches.taylor_magnitude[r];
    for (int l = ws.caches.taylor_steps[r]; l < m; ++l) {
        polynomial += term;
        magnitude += std::fabs(term);
        term *= -x * RECIPROCAL.of[l + 1];
    }
    ws.caches.taylor_steps[r] = m;
    ws.caches.taylor_term[r] = term;
    ws.caches.taylor_polynomial[r] = polynomial;
    ws.caches.taylor_magnitude[r] = magnitude;
    const double e = ws.caches.exp_rate[r];
    return {e - polynomial, EPSILON * ((2.0 * m + 4.0) * magnitude + (x + 2.0) * e)};
}

// The split series: the slow terms (rates with mu t below
// SPLIT_SERIES_BELOW, t^0 only) are written as their Taylor series at t = 0,
// c exp(-x) = c (T_0 + .. + T_(K-1)) + c R_K(x) with T_l = (-x)^l / l! and
// K = SPLIT_SERIES_ORDER, and the first K powers are summed over the slow
// terms at once as moments S_l = sum c mu^l, formed in double-double: the
// slow terms' cancellation (up to their first K derivatives) is then exact,
// and what is left, sum c R_K, is small. The other terms are summed as in
// the plain sum. It settles the members whose slow ancestors cancel while
// faster ones have died away (a daughter deep below long-lived members).

// R_K(x) = T_K(x) g(x) with T_K = x^K / K! and g(x) = sum over j of a_j
// (-x)^j, a_j = K! / (K + j)!, by Horner's rule on as many a_j as x needs:
// for x below SPLIT_SERIES_BELOW the terms fall fast, and what is left out,
// at most twice the first term omitted, stays below 1e-18 of g (g(x) >=
// g(3) > 0.74 there).
static_assert(SPLIT_SERIES_ORDER == 8, "T_K is formed by three squarings");
constexpr int SERIES_REMAINDER_TERMS = 40;
constexpr int SERIES_REMAINDER_BINADES = 64;
constexpr int SERIES_REMAINDER_EIGHTHS = 32;
struct SeriesRemainderTable {
    double a[SERIES_REMAINDER_TERMS];
    // Each a_j twice, for both lanes of a pair at once.
    alignas(16) double a_pair[2 * SERIES_REMAINDER_TERMS];
    // The largest x for which the first n coefficients suffice.
    double x_max[SERIES_REMAINDER_TERMS];
    constexpr SeriesRemainderTable()
        : a{}, a_pair{}, x_max{}, terms_by_binade{}, terms_by_eighth{} {
        a[0] = 1.0;
        for (int j = 1; j < SERIES_REMAINDER_TERMS; ++j)
            a[j] = a[j - 1] / (SPLIT_SERIES_ORDER + j);
        for (int j = 0; j < SERIES_REMAINDER_TERMS; ++j)
            a_pair[2 * j] = a_pair[2 * j + 1] = a[j];
        for (int n = 1; n < SERIES_REMAINDER_TERMS; ++n) {
            // 2 a_n x^n <= 1e-18 * 0.74, by bisection (x^n grows with x);
            // 0.99 of it leaves room for the rounding of the bisection.
            double low = 0.0, high = 4.0;
            for (int step = 0; step < 100; ++step) {
                const double mid = 0.5 * (low + high);
                double power = 1.0;
                for (int j = 0; j < n; ++j)
                    power *= mid;
                if (2.0 * a[n] * power <= 0.74e-18) {
                    low = mid;
                } else {
                    high = mid;
                }
            }
            x_max[n] = 0.99 * low;
        }
        for (int b = 0; b < SERIES_REMAINDER_BINADES; ++b) {
            double upper = 1.0;
            for (int k = 0; k < b; ++k)
                upper *= 0.5;
            terms_by_binade[b] = terms_up_to(upper);
        }
        for (int k = 0; k < SERIES_REMAINDER_EIGHTHS; ++k)
            terms_by_eighth[k] = terms_up_to((k + 1) / 8.0);
    }
    // The least n whose x_max is at least x.
    constexpr int terms_up_to(double x) const {
        int n = 1;
        while (n < SERIES_REMAINDER_TERMS - 1 && x > x_max[n])
            ++n;
        return n;
    }
    // The n for every x of a bucket: x below 1/2 by its binade [2^-b-1,
    // 2^-b) (n = 1 far below), larger x by its eighth.
    int terms_by_binade[SERIES_REMAINDER_BINADES];
    int terms_by_eighth[SERIES_REMAINDER_EIGHTHS];
};
constexpr SeriesRemainderTable SERIES_REMAINDER;
static_assert(SERIES_REMAINDER.x_max[SERIES_REMAINDER_TERMS - 1] > SPLIT_SERIES_BELOW &&
              SPLIT_SERIES_BELOW * 8 < SERIES_REMAINDER_EIGHTHS);

// How many coefficients x > 0 below SPLIT_SERIES_BELOW needs.
int series_remainder_terms(double x) {
    if (x >= 0.5) return SERIES_REMAINDER.terms_by_eighth[static_cast<int>(x * 8.0)];
    // x in [2^(e-1), 2^e) with e <= -1.
    const int binade = -exponent_of(x);
    return binade < SERIES_REMAINDER_BINADES ? SERIES_REMAINDER.terms_by_binade[binade] : 1;
}
constexpr double INVERSE_FACTORIAL_K = 1.0 / 40320.0;

// R_K(x) for x = rate t, and a bound of its error (its rounding, and what
// the rounding of x does to it).
Remainder series_remainder(double x) {
    if (x == 0.0) return {0.0, 0.0};
    const int n = series_remainder_terms(x);
    // g(x) in the first lane and sum a_j x^j, which bounds the rounding, in
    // the second.
    const Pair y{-x, x};
    Pair sum = load_aligned_pair(SERIES_REMAINDER.a_pair + 2 * (n - 1));
    for (int j = n - 2; j >= 0; --j)
        sum = sum * y + load_aligned_pair(SERIES_REMAINDER.a_pair + 2 * j);
    const double x2 = x * x;
    const double x4 = x2 * x2;
    const double t_k = x4 * x4 * INVERSE_FACTORIAL_K;
    const double value = t_k * sum[0];
    // Horner's rule rounds by 2n, the coefficients by n, T_K (three
    // squarings and 1 / K!) and the last product by 10 roundings of the
    // magnitudes T_K sum a_j x^j; what is left out is below 0.01 of one.
    // And x |R_(K-1)(x)| <= K |T_K| + x |R_K|, with |T_K| <= 1.5 |R_K| for
    // x < K / 2 (SPLIT_SERIES_BELOW is below that), bounds what the
    // rounding of x does.
    return {value, (3.0 * n + 12.0) * EPSILON * (t_k * sum[1]) +
                       (1.5 * SPLIT_SERIES_ORDER + x + 1.0) * EPSILON * value};
}

// The split series' slots, once per evaluation: the remainder of every slow
// rate (those are live), every other rate's factor. A term's weight: its
// product and the factor round by up to three of it; a remainder's own
// error, or the argument's rounding, which moves exp(-x) by x exp(-x).
void form_series_slots(TreeWorkspace &ws) {
    const auto set = [&ws](int slot, double factor, double weight) {
        ws.caches.slot_series[2 * slot] = factor;
        ws.caches.slot_series[2 * slot + 1] = weight;
    };
    for (int r = 0; r < ws.caches.live_rate_count; ++r) {
        if (r < ws.caches.series_slow_count) {
            const Remainder remainder = series_remainder(ws.caches.rate_time[r]);
            set(r, remainder.value, 3.0 * std::fabs(remainder.value) + remainder.error / EPSILON);
        } else {
            set(r, ws.caches.slot_factor[r],
                3.0 * ws.caches.slot_factor[r] + ws.caches.slot_factor_x[r]);
        }
    }
    for (int c = 0; c < ws.shape.confluent_slot_count; ++c) {
        const int slot = ws.shape.confluent_slot[c];
        if (slot % ws.shape.rate_count >= ws.caches.live_rate_count) continue;
        set(slot, ws.caches.slot_factor[slot],
            3.0 * ws.caches.slot_factor[slot] + ws.caches.slot_factor_x[slot]);
    }
    ws.caches.series_evaluation = ws.caches.evaluation;
}

} // namespace

Cell evaluate_split_series(TreeWorkspace &ws, int i, double t_s) {
    const int slow = ws.caches.series_slow_count;
    const int first = ws.shape.term_start[i];
    if (slow == 0 || ws.shape.term_start[i + 1] == first || ws.shape.term_rate[first] >= slow)
        return {0.0, INFINITY};
    split_series_moments(ws, i);
    if (ws.caches.moments_exponent[i] == NO_MOMENTS) return {0.0, INFINITY};
    if (!FAST_PATHS || ws.caches.series_evaluation != ws.caches.evaluation) form_series_slots(ws);
    // The slow rates' t^0 terms take their remainder, the others their
    // factor: c times it and |c| times the slot's weight in the two lanes of
    // a pair, each added to its own sum.
    double partial = 0.0, bound = 0.0, coefficient_error = 0.0;
    const int live_end = first + ws.shape.term_offset[i][ws.caches.live_rate_count];
    Pair sum_weighted = pair_of(0.0);
    for (int q = first; q < live_end; ++q) {
        const Pair factor = load_aligned_pair(ws.caches.slot_series + ws.shape.term_split_index[q]);
        sum_weighted += load_aligned_pair(ws.shape.term_signed_magnitude + 2 * q) * factor;
        partial += std::fabs(sum_weighted[0]);
        coefficient_error += ws.shape.term_error[q] * std::fabs(factor[0]);
    }
    double sum = sum_weighted[0];
    const double weighted = sum_weighted[1];
    // sum over l of (-y)^l / l! times the scaled moments, y = t 2^e (exact).
    const double y = times_power_of_two(t_s, ws.caches.moments_exponent[i]);
    double power = 1.0;
    for (int l = 0; l < SPLIT_SERIES_ORDER; ++l) {
        const double v = power * ws.caches.moments[i][l];
        sum += v;
        partial += std::fabs(sum);
        // y^l / l! is a product of 2l roundings.
        bound += (2.0 * l) * std::fabs(v);
        coefficient_error += std::fabs(power) * ws.caches.moments_error[i][l];
        power *= -y * RECIPROCAL.of[l + 1];
    }
    // Each addition rounds by ulp/2 of the running sum, each product by up
    // to three of its term, each term's factor by what its weight says.
    return {sum, EPSILON * (partial + 3.0 * bound + weighted) + coefficient_error};
}

// A member m >= 2 branches below the parent, from the Taylor remainders of
// its exponentials: its amount starts as t^m, and the sum of remainders
// keeps that leading behaviour instead of cancelling towards it.
Cell evaluate_remainders(TreeWorkspace &ws, int i) {
    const int m = ws.shape.vanishing_order[i];
    double sum = 0.0, partial = 0.0, bound = 0.0, rounding = 0.0, magnitude = 0.0;
    const int first = ws.shape.term_start[i];
    const int last = ws.shape.term_start[i + 1];
    for (int q = first; q < last; ++q) {
        // Confluent terms have remainders of their own; not taken here.
        if (ws.shape.term_power[q] != 0) return {0.0, INFINITY};
        const double c = ws.shape.term_coefficient[q];
        const int r = ws.shape.term_rate[q];
        if (!FAST_PATHS || ws.caches.remainder_stamp[r] != ws.caches.evaluation ||
            ws.caches.remainder_order[r] != m) {
            const Remainder fresh = taylor_remainder(ws, r, m);
            ws.caches.remainder_value[r] = fresh.value;
            ws.caches.remainder_error[r] = fresh.error;
            ws.caches.remainder_order[r] = m;
            ws.caches.remainder_stamp[r] = ws.caches.evaluation;
        }
        const Remainder rem{ws.caches.remainder_value[r], ws.caches.remainder_error[r]};
        const double v = c * rem.value;
        sum += v;
        partial += std::fabs(sum);
        bound += std::fabs(v);
        rounding += std::fabs(c) * rem.error;
        // The coefficients' own error leaves the moments sum c mu^l (l < m)
        // near, not at, 0: it counts with the size of the Taylor terms.
        magnitude += ws.shape.term_error[q] * (std::fabs(rem.value) + rem.error / EPSILON);
    }
    // Each addition rounds by at most ulp/2 of the running sum, each product
    // by ulp/2 of itself (with as much again to spare).
    return {sum, EPSILON * (partial + 2.0 * bound) + rounding + magnitude};
}

} // namespace rpcalc::decay::tree
