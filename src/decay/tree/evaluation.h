// The steps of evaluate_tree that the evaluation of several times at once
// (evaluate_times.cpp) shares with it: the per-time factors of every rate,
// the split sum's bound from its running sums, and the cascade of the other
// forms for the cells the split sum leaves.
#pragma once

#include "decay/tree/forms.h"

namespace rpcalc::decay::tree {

// The next evaluation's number: the stamped caches formed before it are no
// longer valid (all of them are cleared when the counter wraps).
void start_evaluation(TreeWorkspace &ws);

// Where the factors of every rate at one time go: exp(-mu t), exp(-mu t) - 1
// and mu t per rate (the evaluation's own, in TreeCaches, or one time's of
// several).
struct RateFactors {
    double *exp_rate;
    double *expm1_rate;
    double *rate_time;
};

// The factors of every rate at t_s > 0 into f: mu t, exp(-mu t) (from
// expm1 for the slow rates, mu t below ln 2) and exp(-mu t) - 1, and the
// counts of the slow and the live rates into the caches (the rates rise:
// the slow ones lead, the underflowed ones trail).
void form_rate_factors(TreeWorkspace &ws, double t_s, const RateFactors &f);

// From the rate factors f and the caches' counts: the split series' count
// of slow rates, t^k in double-double (power_of_t, TREE_MAX_POWER + 1
// entries) and each slot's factor t^k exp(-mu t) and that times mu t, all
// that the cascade reads.
void form_factor_slots(TreeWorkspace &ws, double t_s, const RateFactors &f,
                       DoubleDouble *power_of_t);

// form_factor_slots, and the weights and the split sum's slots.
void form_slots(TreeWorkspace &ws, double t_s, const RateFactors &f, DoubleDouble *power_of_t);

// The split sum's cell from its running sums over the member's terms up to
// live_end, the slow ones those before slow_end (sum, the weighted magnitudes, the sum of the
// running sums' magnitudes and, with confluent terms, the coefficients' errors times their
// factors); slot_factor[s * stride] is slot s's factor at the time in hand.
template <bool CONFLUENT>
inline Cell finish_split(const TreeWorkspace &ws, int i, int slow_end, int live_end, double sum,
                         double weighted, double partial, double factor_error,
                         const double *slot_factor, int stride) {
    const int first = ws.shape.term_start[i];
    // The slow terms lead the member's terms: their constants' prefix sum.
    double prefix = 0.0, prefix_error = 0.0;
    if (slow_end > first) {
        prefix = ws.shape.term_prefix[slow_end - 1];
        prefix_error = ws.shape.term_prefix_error[slow_end - 1];
    }
    // Each addition rounds by at most ulp/2 of the running sum it makes (the
    // prefix is added last), each term by what its slot's weight says.
    const double value = sum + prefix;
    const double rounding = partial + std::fabs(value) + weighted + std::fabs(prefix);
    const double coefficient_error =
        CONFLUENT ? factor_error
                  : coefficient_error_of(ws, i, live_end, RELATIVE_TARGET * std::fabs(value),
                                         slot_factor, stride);
    return {value, EPSILON * rounding + prefix_error + coefficient_error,
            DD_EPSILON * rounding + prefix_error + coefficient_error};
}

// The amount of a cell that the split sum left unsettled, from the other
// forms at the time of the rate factors and slots in hand.
double settle(TreeWorkspace &ws, int i, double t_s, const Cell &split,
              const DoubleDouble *power_of_t_dd);

} // namespace rpcalc::decay::tree
