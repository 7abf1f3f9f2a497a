// The evaluation forms of one cell (a member's amount at one time): each
// returns the amount and a bound of its error, and evaluate_tree takes the
// first whose bound meets the target (see settle in evaluate.cpp for the
// order). Each form's block gives its formula, where it serves, its bound
// and where the method comes from.
#pragma once

#include <algorithm>
#include <cmath>

#include "decay/tree/numbers.h"

namespace rpcalc::decay::tree {

// A candidate value of one cell and its estimated error.
struct Cell {
    double value;
    double error;
    // For the plain sum: the least error that the double-double sum could
    // reach (its rounding over the same terms and the coefficients' errors).
    double double_double_floor = 0.0;
};

inline bool good_enough(const Cell &c) {
    return c.error <= RELATIVE_TARGET * std::fabs(c.value) || c.error <= ABSOLUTE_FLOOR;
}

// What the coefficients' own errors do to a member's sum, up to its last
// term (past) that has not underflowed: where the member has no confluent
// terms (each exp(-mu t) is at most 1) at most the sum of those errors, a
// prefix sum formed in the preparation, which is taken where it is below a
// hundredth of what the cell may be off by; else the sum of each error
// times its factor, slot s's factor read at slot_factor[s * stride] (the
// evaluation's own slots, or those of one time of several).
inline double coefficient_error_of(const TreeWorkspace &ws, int i, int past, double tolerable,
                                   const double *slot_factor, int stride) {
    const int first = ws.shape.term_start[i];
    if (past == first) return 0.0;
    const double total = ws.shape.term_error_prefix[past - 1];
    if (ws.shape.member_power[i] == 0 && total <= 0.01 * std::max(tolerable, ABSOLUTE_FLOOR))
        return total;
    double error = 0.0;
    for (int q = first; q < past; ++q)
        error += ws.shape.term_error[q] * slot_factor[ws.shape.term_slot[q] * stride];
    return error;
}

inline double coefficient_error_of(const TreeWorkspace &ws, int i, int past, double tolerable) {
    return coefficient_error_of(ws, i, past, tolerable, ws.caches.slot_factor, 1);
}

// In every bound below, u = 2^-53 (EPSILON) is the rounding of one double
// operation and DD_EPSILON that of one double-double operation; "its terms"
// are the member's terms whose exponential has not underflowed; each bound
// also carries the coefficients' own error bounds (term_error) times their
// factors.

// The split sum (evaluate.cpp), first for every cell:
//   N_i(t) = sum_slow c (exp(-mu t) - 1) + P_slow + sum_other c t^k exp(-mu t)
// with the slow rates those of mu t below ln 2, exp(-mu t) - 1 from expm1,
// and P_slow the double-double prefix sum of the slow terms' constants formed
// in the preparation. At early times it is the sum of the differences (a
// daughter's constants sum to 0), late it is the plain sum. Bound: u (sum of
// the running sums' magnitudes + |N| + |P| + the terms' magnitudes times
// their slot weights) + P's own bound. The classical exponential (Bateman)
// solution, H. Bateman, Proc. Cambridge Philos. Soc. 15 (1910) 423, in the
// coefficient form of coefficients.cpp.

// The plain sum: sum c t^k exp(-mu t) in doubles. Where the split sum
// leaves a cell and some rate is slow. Bound: u (sum of |running sums| +
// (3 + max power) sum |c t^k e| + sum |c| x e), x = mu t: each addition
// rounds by u of its sum, each product, t^k and exp by up to three u of its
// term, and x's own rounding moves e by x e.
Cell evaluate_plain(const TreeWorkspace &ws, int i);

// The split series: the slow terms (mu t below SPLIT_SERIES_BELOW, t^0
// only) as their Taylor series at t = 0,
//   sum_slow c exp(-mu t) = sum_{l<K} (-t)^l / l! S_l + sum_slow c R_K(mu t),
// S_l = sum c mu^l the moments (double-double, moments.cpp), K =
// SPLIT_SERIES_ORDER, R_K the remainder after K terms; the other terms as
// in the plain sum. For daughters whose slow ancestors cancel while faster
// ones have died away. Bound: u (running sums + 3 sum |terms| + weighted
// remainders) + the moments' bound (DD_EPSILON (l + 2 + terms) sum |c mu^l|
// + their coefficients' errors) times t^l / l!. Moments of the exponential
// sum: the same algebra as the Taylor form of the matrix exponential, C.
// Moler and C. Van Loan, SIAM Review 45 (2003) 3, method 1.
Cell evaluate_split_series(TreeWorkspace &ws, int i, double t_s);

// The sum of remainders, for members m >= 2 branches below the parent
// (m = vanishing_order) without confluent terms:
//   N_i(t) = sum c (exp(-mu t) - sum_{l<m} (-mu t)^l / l!),
// exact since a member's first m - 1 derivatives at 0 vanish (the moments
// sum c mu^l for l < m are 0); it keeps the early t^m behaviour instead of
// cancelling towards it. Bound: u (running sums + 2 sum |terms|) + sum |c|
// times each remainder's rounding bound ((2l + 4) u of its terms'
// magnitudes) + the coefficients' errors times the remainders' size.
Cell evaluate_remainders(TreeWorkspace &ws, int i);

// The early-time series in doubles: N_i = sum_{k<40} a_k u^k with u = t
// 2^scale_i <= SERIES_U_LIMIT, a_k from the decay equations (series.cpp).
// Where the sums cancel at very early times and the terms of the series
// do not. Bound: 4 u 40 sum |a_k| u^k + the last term times u^40 (the tail).
// Taylor's series of the solution of the linear system, the recurrence of
// the decay equations term by term.
Cell evaluate_series_double(TreeWorkspace &ws, int i, double t_s);

// The plain sum in double-double: the same terms with exp(-mu t) from
// dd::exp_negative; terms whose double value's rounding stays below
// `tolerable` keep that value. Where no form in doubles meets the target
// and the double-double floor of the split sum shows that it could.
// Bound: DD_EPSILON ((terms + 8 + 4 max power) sum |v| + sum |v| x) + the
// cheap terms' n u bound each + the coefficients' errors.
Cell evaluate_double_double(TreeWorkspace &ws, int i, double t_s, const DoubleDouble *power_of_t,
                            double tolerable);

// The early-time series in double-double, the last resort where the series
// converges (u <= SERIES_U_LIMIT). Bound: DD_EPSILON 40 sum |a_k| u^k + the
// tail.
Cell evaluate_series(TreeWorkspace &ws, int i, double t_s);

// moments.cpp: the moments S_l of member i over the slow terms of the
// current evaluation, scaled by 2^-e (2^e at least the fastest slow rate),
// with their error bounds; kept until the slow rates change.
void split_series_moments(TreeWorkspace &ws, int i);

} // namespace rpcalc::decay::tree
